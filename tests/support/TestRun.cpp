#include "TestRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const char kszAllSkipped[] = "--all-skipped-status=";

// The status the option names; -1 without the option.
int AllSkippedStatus(int argc, char** argv)
{
    int nStatus = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], kszAllSkipped, sizeof(kszAllSkipped) - 1) == 0)
            nStatus = std::atoi(argv[i] + sizeof(kszAllSkipped) - 1);
    }
    return nStatus;
}
} // namespace

int RunSelectedTests(int& argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int nAllSkipped = AllSkippedStatus(argc, argv);
    const int nResult = RUN_ALL_TESTS();
    if (nAllSkipped < 0)
        return nResult;
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (run.test_to_run_count() == 0)
    {
        std::fprintf(stderr, "FAILED: no test is selected\n");
        return 1;
    }
    if (nResult == 0 && run.skipped_test_count() == run.test_to_run_count())
        return nAllSkipped;
    return nResult;
}
