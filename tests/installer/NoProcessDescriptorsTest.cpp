// The stand-in for a kernel without process descriptors that the tests run
// programs under: the descriptor calls fail with the errno it is given, and a
// call made by another architecture's number ends the program instead of
// slipping past the filter.
#include "ChildSignalCheck.h"

#include <gtest/gtest.h>

#include <csignal>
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

// Why the driver cannot put its filter in place here (a kernel without
// seccomp, a sandbox that refuses it); empty where it can.
std::string FilterRefused()
{
    const SRun run = RunDriver({NO_PROCESS_DESCRIPTORS, "true"}, STDERR_FILENO);
    if (WIFEXITED(run.nStatus) && WEXITSTATUS(run.nStatus) == 126)
        return "the machine refuses the filter: " + run.strOutput.substr(0, run.strOutput.find('\n'));
    return std::string();
}
} // namespace

TEST(NoProcessDescriptorsTest, DescriptorCallsFailWithTheChosenErrno)
{
    if (const std::string strRefused = FilterRefused(); !strRefused.empty())
        GTEST_SKIP() << strRefused;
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
        std::vector<std::string> astrArguments = {NO_PROCESS_DESCRIPTORS};
        astrArguments.insert(astrArguments.end(), c.astrOptions.begin(), c.astrOptions.end());
        astrArguments.push_back(PIDFD_PROBE);
        const SRun run = RunDriver(astrArguments);
        EXPECT_EQ(run.strOutput, c.szOutput);
        EXPECT_TRUE(WIFEXITED(run.nStatus) && WEXITSTATUS(run.nStatus) == 1) << run.nStatus;
    }
    // The probe itself gets a descriptor where the kernel gives them.
    if (ProcessDescriptorsMissing().empty())
        EXPECT_EQ(RunDriver({PIDFD_PROBE}).strOutput, "pidfd_open: ok\n");
}

TEST(NoProcessDescriptorsTest, WrongUseRunsNothing)
{
    for (const std::vector<std::string>& astrArguments :
         {std::vector<std::string>{NO_PROCESS_DESCRIPTORS},
          std::vector<std::string>{NO_PROCESS_DESCRIPTORS, "--errno=EINVAL", PIDFD_PROBE},
          std::vector<std::string>{NO_PROCESS_DESCRIPTORS, "--errno=EPERM"}})
    {
        const SRun run = RunDriver(astrArguments);
        EXPECT_TRUE(WIFEXITED(run.nStatus) && WEXITSTATUS(run.nStatus) == 2) << astrArguments.size();
        EXPECT_EQ(run.strOutput, "");
    }
}

#if defined(__x86_64__) && !defined(__ILP32__)
// The x32 number of a call shares x86_64's architecture in the filter; it
// ends the program rather than reach the kernel unfiltered.
TEST(NoProcessDescriptorsTest, AnotherArchitecturesCallEndsTheProgram)
{
    if (const std::string strRefused = FilterRefused(); !strRefused.empty())
        GTEST_SKIP() << strRefused;
    const SRun run = RunDriver({NO_PROCESS_DESCRIPTORS, PIDFD_PROBE, "--x32"});
    EXPECT_TRUE(WIFSIGNALED(run.nStatus) && WTERMSIG(run.nStatus) == SIGSYS) << run.nStatus;
    EXPECT_EQ(run.strOutput, "");
}
#endif
