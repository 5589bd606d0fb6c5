// Cases that end as their names say, for the test of the status a run of
// several cases ends with. They run only where that test selects them.
#include <gtest/gtest.h>

TEST(RunStatusCases, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}

TEST(RunStatusCases, Fails)
{
    ADD_FAILURE() << "failed on purpose";
}

TEST(RunStatusCases, Passes)
{
    SUCCEED();
}
