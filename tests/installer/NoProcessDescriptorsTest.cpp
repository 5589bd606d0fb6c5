// The stand-in for a kernel without process descriptors that the tests run
// programs under: the descriptor calls fail with the errno it is given, a
// call made by another architecture's number ends the program instead of
// slipping past the filter, and a machine that takes no seccomp filter at
// all is told apart from a filter that the kernel refused. The tests skip
// only on the driver's statement that the machine takes none. The variable
// NO_PROCESS_DESCRIPTORS_DRIVER names another driver to test.
#include "ChildSignalCheck.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct SRun
{
    int nStatus = -1; // the wait status
    std::string strOutput;
};

// Runs the program and keeps what it writes to fdCaptured (its standard
// output or error).
SRun RunDriver(std::vector<std::string> astrArguments, int fdCaptured = STDOUT_FILENO)
{
    SRun run;
    int afdPipe[2];
    if (pipe(afdPipe) != 0)
        return run;
    std::vector<char*> argv;
    for (std::string& str : astrArguments)
        argv.push_back(str.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, afdPipe[1], fdCaptured);
    posix_spawn_file_actions_addclose(&actions, afdPipe[0]);
    pid_t nPid = 0;
    const int nError = posix_spawn(&nPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(afdPipe[1]);
    char szBuffer[256];
    ssize_t nRead;
    while ((nRead = read(afdPipe[0], szBuffer, sizeof(szBuffer))) > 0)
        run.strOutput.append(szBuffer, static_cast<size_t>(nRead));
    close(afdPipe[0]);
    if (nError == 0)
        waitpid(nPid, &run.nStatus, 0);
    return run;
}

const char kszTakesNoFilter[] = "no_process_descriptors: the machine takes no seccomp filter (";

std::string Driver()
{
    const char* szDriver = std::getenv("NO_PROCESS_DESCRIPTORS_DRIVER");
    return szDriver && *szDriver ? szDriver : NO_PROCESS_DESCRIPTORS;
}

bool ExitedWith(const SRun& run, int nStatus)
{
    return WIFEXITED(run.nStatus) && WEXITSTATUS(run.nStatus) == nStatus;
}

std::string FirstLine(const std::string& str)
{
    return str.substr(0, str.find('\n'));
}

// What the driver finds when it runs "true": bTakesNone with its statement
// where the machine takes no seccomp filter at all, bWorks where it ran the
// program under its filter, neither (and what happened) otherwise.
struct SFilterFinding
{
    bool bTakesNone = false;
    bool bWorks = false;
    std::string strText;
};

SFilterFinding FindFilter()
{
    const SRun run = RunDriver({Driver(), "true"}, STDERR_FILENO);
    SFilterFinding finding;
    finding.strText = FirstLine(run.strOutput);
    finding.bTakesNone = ExitedWith(run, 126) && finding.strText.starts_with(kszTakesNoFilter);
    finding.bWorks = ExitedWith(run, 0);
    if (!finding.bTakesNone && !finding.bWorks)
        finding.strText =
            "the driver does not work (wait status " + std::to_string(run.nStatus) + "): " + run.strOutput;
    return finding;
}
} // namespace

// The tests that need the filter skip only on the driver's statement that
// the machine takes none; a driver that does not work fails them.
#define REQUIRE_FILTER()                                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        const SFilterFinding finding = FindFilter();                                                                   \
        if (finding.bTakesNone)                                                                                        \
            GTEST_SKIP() << finding.strText;                                                                           \
        ASSERT_TRUE(finding.bWorks) << finding.strText;                                                                \
    } while (false)

TEST(NoProcessDescriptorsTest, DescriptorCallsFailWithTheChosenErrno)
{
    REQUIRE_FILTER();
    const struct
    {
        std::vector<std::string> astrOptions;
        const char* szOutput;
    } cases[] = {
        {{}, "pidfd_open: ENOSYS\n"},
        {{"--errno=ENOSYS"}, "pidfd_open: ENOSYS\n"},
        {{"--errno=EPERM"}, "pidfd_open: EPERM\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> astrArguments = {Driver()};
        astrArguments.insert(astrArguments.end(), c.astrOptions.begin(), c.astrOptions.end());
        astrArguments.push_back(PIDFD_PROBE);
        const SRun run = RunDriver(astrArguments);
        EXPECT_EQ(run.strOutput, c.szOutput);
        EXPECT_TRUE(WIFEXITED(run.nStatus) && WEXITSTATUS(run.nStatus) == 1) << run.nStatus;
    }
    // The probe itself gets a descriptor where the kernel gives them.
    const SDescriptorFinding& descriptors = ProcessDescriptorsFinding();
    EXPECT_NE(descriptors.eKind, SDescriptorFinding::eFailed) << descriptors.strText;
    if (descriptors.eKind == SDescriptorFinding::eGiven)
        EXPECT_EQ(RunDriver({PIDFD_PROBE}).strOutput, "pidfd_open: ok\n");
}

TEST(NoProcessDescriptorsTest, WrongUseRunsNothing)
{
    for (const std::vector<std::string>& astrArguments :
         {std::vector<std::string>{Driver()}, std::vector<std::string>{Driver(), "--errno=EINVAL", PIDFD_PROBE},
          std::vector<std::string>{Driver(), "--seccomp-errno=EINVAL", PIDFD_PROBE},
          std::vector<std::string>{Driver(), "--errno=EPERM"},
          std::vector<std::string>{Driver(), "--without-seccomp", "--malformed-filter"}})
    {
        const SRun run = RunDriver(astrArguments);
        EXPECT_TRUE(ExitedWith(run, 2)) << astrArguments.size();
        EXPECT_EQ(run.strOutput, "");
    }
}

// A machine that takes no filter at all (the driver run as on a kernel
// without seccomp filters, or in a sandbox that refuses them with EPERM)
// gives the statement the tests skip on; seccomp failing with another errno,
// and a filter that the kernel refuses on a machine that takes filters, give
// another end, on which they fail.
TEST(NoProcessDescriptorsTest, MachineWithoutFiltersIsToldApartFromARefusedFilter)
{
    REQUIRE_FILTER();
    const struct
    {
        std::vector<std::string> astrArguments;
        int nStatus;
        const char* szStatement;
    } cases[] = {
        {{Driver(), "--without-seccomp", Driver(), "true"},
         126,
         "no_process_descriptors: the machine takes no seccomp filter (seccomp: Invalid argument)"},
        {{Driver(), "--seccomp-errno=EPERM", Driver(), "true"},
         126,
         "no_process_descriptors: the machine takes no seccomp filter (seccomp: Operation not permitted)"},
        {{Driver(), "--seccomp-errno=ENOMEM", Driver(), "true"},
         125,
         "no_process_descriptors: seccomp failed with ENOMEM, which does not say that the machine takes no seccomp "
         "filter (seccomp: Cannot allocate memory)"},
        {{Driver(), "--malformed-filter", "true"},
         125,
         "no_process_descriptors: the machine takes seccomp filters but refused this one (seccomp: Invalid argument)"},
    };
    for (const auto& c : cases)
    {
        const SRun run = RunDriver(c.astrArguments, STDERR_FILENO);
        EXPECT_TRUE(ExitedWith(run, c.nStatus)) << c.szStatement << ": " << run.nStatus;
        EXPECT_EQ(run.strOutput, std::string(c.szStatement) + "\n");
    }
    // Without seccomp filters the program itself runs on.
    const SRun run = RunDriver({Driver(), "--without-seccomp", PIDFD_PROBE});
    EXPECT_EQ(run.strOutput, "pidfd_open: ENOSYS\n");
}

#if defined(__x86_64__) && !defined(__ILP32__)
// The x32 number of a call shares x86_64's architecture in the filter; it
// ends the program rather than reach the kernel unfiltered.
TEST(NoProcessDescriptorsTest, AnotherArchitecturesCallEndsTheProgram)
{
    REQUIRE_FILTER();
    const SRun run = RunDriver({Driver(), PIDFD_PROBE, "--x32"});
    EXPECT_TRUE(WIFSIGNALED(run.nStatus) && WTERMSIG(run.nStatus) == SIGSYS) << run.nStatus;
    EXPECT_EQ(run.strOutput, "");
}
#endif
