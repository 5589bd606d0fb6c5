#include "TestRun.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
const char kszAllSkipped[] = "--all-skipped-status=";
const int kStatusUsage = 2;
// The statuses that tell a skip apart from every other end: 1 is a failing
// run's (and the sanitizers'), 2 a misused one's; timeout ends a run it
// stopped with 124, and env and timeout end with 125 when they fail
// themselves (so does the seccomp driver); a shell reports 126 and 127 for a
// program it could not run or find, and above 128 one that a signal ended,
// which a skip status there would hide.
const int kFirstSkipStatus = 3;
const int kLastSkipStatus = 123;

// The status the option names: -1 without the option, 0 for a value that is
// not a whole number from 3 to 123, which is wrong use.
int AllSkippedStatus(int argc, char** argv)
{
    int nStatus = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], kszAllSkipped, sizeof(kszAllSkipped) - 1) != 0)
            continue;
        const std::string_view value(argv[i] + sizeof(kszAllSkipped) - 1);
        int nValue = 0;
        const auto [pEnd, error] = std::from_chars(value.data(), value.data() + value.size(), nValue);
        const bool bWhole = !value.empty() && error == std::errc() && pEnd == value.data() + value.size();
        if (!bWhole || nValue < kFirstSkipStatus || nValue > kLastSkipStatus)
        {
            std::fprintf(stderr, "usage: %sN takes a whole number N from %d to %d, not \"%s\"\n", kszAllSkipped,
                         kFirstSkipStatus, kLastSkipStatus, std::string(value).c_str());
            return 0;
        }
        nStatus = nValue;
    }
    return nStatus;
}
} // namespace

int RunSelectedTests(int& argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int nAllSkipped = AllSkippedStatus(argc, argv);
    if (nAllSkipped == 0)
        return kStatusUsage;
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
