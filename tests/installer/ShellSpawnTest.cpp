// The settings with which the install child starts the package commands'
// shells (and the installer the browser): whatever signals the starting
// thread blocks, the shell starts with none blocked. The shell reports its
// own mask with an exec in its own place, as it is before it starts any
// command of its own.
#include "ShellSpawn.h"

#include "ScratchDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace
{
struct SBlockedCase
{
    const char* szName;
    std::vector<int> anSignals; // blocked in the starting thread
    bool bAll;                  // every signal blocked there
};

// Starts the shell line from a thread of its own that blocks the case's
// signals, with the settings of the package commands; its wait status.
int SpawnFromThread(const SBlockedCase& blocked, const std::string& strLine)
{
    int nStatus = -1;
    std::thread thread(
        [&]
        {
            sigset_t mask;
            sigemptyset(&mask);
            if (blocked.bAll)
                sigfillset(&mask);
            for (int nSignal : blocked.anSignals)
                sigaddset(&mask, nSignal);
            pthread_sigmask(SIG_SETMASK, &mask, nullptr);
            posix_spawnattr_t attr;
            if (!CShellSpawn::InitDefaultSignals(&attr))
                return;
            nStatus = CShellSpawn::WaitForExit(CShellSpawn::Start(strLine.c_str(), nullptr, &attr));
            posix_spawnattr_destroy(&attr);
        });
    thread.join();
    return nStatus;
}
} // namespace

TEST(ShellSpawnTest, PackageCommandShellStartsWithNoSignalBlocked)
{
    ScratchDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString strReport = scratch.filePath("sigblk");
    const std::string strLine =
        "exec sed -n 's/^SigBlk:[[:space:]]*//p' /proc/self/status > '" + strReport.toStdString() + "'";
    const SBlockedCase cases[] = {
        {"none", {}, false},
        {"SIGALRM and SIGUSR1", {SIGALRM, SIGUSR1}, false},
        {"the three the installer handles", {SIGTERM, SIGINT, SIGHUP}, false},
        {"a real-time signal and SIGCHLD", {SIGRTMIN + 3, SIGCHLD}, false},
        {"every signal", {}, true},
    };
    for (const SBlockedCase& blocked : cases)
    {
        SCOPED_TRACE(blocked.szName);
        QFile::remove(strReport);
        const int nStatus = SpawnFromThread(blocked, strLine);
        ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "wait status " << nStatus;
        QFile report(strReport);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_EQ(report.readAll().trimmed().toStdString(), "0000000000000000");
    }
}
