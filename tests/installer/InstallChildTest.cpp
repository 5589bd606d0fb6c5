// The install child's signals reach it through a process descriptor, or by
// its id where the kernel gives no descriptor; by id never once the child is
// reaped, when the id may name another process.
#include "InstallChild.h"

#include "ChildSignalCheck.h"
#include "StandardDescriptorScope.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
pid_t Spawn(const char* szProgram, const char* szArgument)
{
    char* argv[] = {const_cast<char*>(szProgram), const_cast<char*>(szArgument), nullptr};
    pid_t nPid = 0;
    return posix_spawnp(&nPid, szProgram, nullptr, nullptr, argv, environ) == 0 ? nPid : -1;
}

// The state letter of a process in /proc ("T" when stopped).
QByteArray State(pid_t nPid)
{
    QFile file(QString("/proc/%1/stat").arg(nPid));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2, 1);
}

bool WaitForState(pid_t nPid, bool bStopped)
{
    QElapsedTimer timer;
    timer.start();
    while ((State(nPid) == "T") != bStopped)
    {
        if (timer.elapsed() > 10000)
            return false;
        QThread::msleep(10);
    }
    return true;
}
} // namespace

// Run with the kernel's calls, or with the descriptor calls refused as on a
// kernel without them; the id calls are always checked. The run with the
// kernel's calls needs a kernel that gives descriptors.
class InstallChildTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        CInstallChild::SCalls calls = CInstallChild::KernelCalls();
        if (GetParam())
        {
            calls.pfnOpenDescriptor = &RefuseOpenDescriptor;
            calls.pfnSignalDescriptor = &RefuseSignalDescriptor;
        }
        calls.pfnSignalId = &SignalIdChecked;
        m_previous = CInstallChild::SetCalls(calls);
        ResetIdSignalCounts();
        if (!DescriptorsRefused())
            REQUIRE_PROCESS_DESCRIPTORS();
    }

    void TearDown() override { CInstallChild::SetCalls(m_previous); }

    bool DescriptorsRefused() const { return GetParam(); }

private:
    CInstallChild::SCalls m_previous{};
};

// Before the child, while it runs (stopped, continued, killed) and once it is
// reaped.
TEST_P(InstallChildTest, SignalsReachTheChildOnlyUntilItIsReaped)
{
    CInstallChild child;
    errno = 0;
    EXPECT_EQ(child.Signal(SIGKILL), -1);
    EXPECT_EQ(errno, ESRCH);

    const pid_t nPid = Spawn("sleep", "30");
    ASSERT_GT(nPid, 0);
    child.Adopt(nPid);
    EXPECT_EQ(child.Signal(SIGSTOP), 0);
    EXPECT_TRUE(WaitForState(nPid, true));
    EXPECT_EQ(child.Signal(SIGCONT), 0);
    EXPECT_TRUE(WaitForState(nPid, false));
    EXPECT_EQ(child.Signal(SIGKILL), 0);

    int nStatus = 0;
    EXPECT_EQ(child.Wait(nStatus), nPid);
    EXPECT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(WTERMSIG(nStatus), SIGKILL);

    errno = 0;
    EXPECT_EQ(child.Signal(SIGKILL), -1);
    EXPECT_EQ(errno, ESRCH);
    child.Release();
    EXPECT_EQ(child.Signal(SIGKILL), -1);

    EXPECT_EQ(IdSignalsSent(), DescriptorsRefused() ? 3 : 0);
    EXPECT_EQ(IdSignalsToNoChild(), 0);
}

// A stopped child is no ended child: the wait goes on until it ends.
TEST_P(InstallChildTest, WaitLastsUntilTheEndNotTheStop)
{
    CInstallChild child;
    const pid_t nPid = Spawn("sleep", "30");
    ASSERT_GT(nPid, 0);
    child.Adopt(nPid);
    std::atomic<bool> bWaited{false};
    int nStatus = 0;
    std::thread worker(
        [&]
        {
            child.Wait(nStatus);
            bWaited = true;
        });
    EXPECT_EQ(child.Signal(SIGSTOP), 0);
    EXPECT_TRUE(WaitForState(nPid, true));
    QThread::msleep(100);
    EXPECT_FALSE(bWaited);
    EXPECT_EQ(child.Signal(SIGKILL), 0);
    worker.join();
    EXPECT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(IdSignalsToNoChild(), 0);
}

// The worker reaps a child that ends at once while the main thread keeps
// signalling it: no signal by id comes after the reap.
TEST_P(InstallChildTest, NoSignalRacesTheReap)
{
    for (int nRound = 0; nRound < 100; ++nRound)
    {
        CInstallChild child;
        const pid_t nPid = Spawn("true", nullptr);
        ASSERT_GT(nPid, 0);
        child.Adopt(nPid);
        std::atomic<bool> bReaped{false};
        std::thread worker(
            [&]
            {
                int nStatus = 0;
                child.Wait(nStatus);
                bReaped = true;
            });
        while (!bReaped)
            child.Signal(0);
        worker.join();
        EXPECT_EQ(child.Signal(0), -1);
    }
    EXPECT_EQ(IdSignalsToNoChild(), 0);
    if (DescriptorsRefused())
        EXPECT_GT(IdSignalsSent(), 0);
}

// In a process whose descriptor 0 is free, the child's process descriptor
// is kept above the standard three: 0 stays free for the process's own use,
// and the child is still signalled through the descriptor that was moved.
TEST_P(InstallChildTest, KeepsItsDescriptorAboveTheStandardOnes)
{
    StandardDescriptorScope input(STDIN_FILENO);
    ASSERT_TRUE(input.Close());
    CInstallChild child;
    const pid_t nPid = Spawn("sleep", "30");
    ASSERT_GT(nPid, 0);
    child.Adopt(nPid);
    EXPECT_TRUE(input.IsFree()) << "descriptor 0 is taken: " << input.Target();

    EXPECT_EQ(child.Signal(SIGKILL), 0);
    int nStatus = 0;
    EXPECT_EQ(child.Wait(nStatus), nPid);
    EXPECT_TRUE(WIFSIGNALED(nStatus));
    EXPECT_EQ(IdSignalsSent(), DescriptorsRefused() ? 1 : 0);
    child.Release();
}

INSTANTIATE_TEST_SUITE_P(Descriptors, InstallChildTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("Refused") : std::string("Usable"); });
