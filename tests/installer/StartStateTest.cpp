// The process state put in order at the installer's start: each closed
// standard descriptor is /dev/null afterwards (0 for reading, 1 and 2 for
// writing) and open ones are left alone; SIGCHLD is at its default action;
// no signal stays blocked, and one of SIGTERM, SIGINT and SIGHUP inherited
// ignored stays ignored. Each case runs in a forked child, which starts in
// the state of the case and reports what it finds through a pipe.
#include "StartState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// What the child finds after the preparation.
struct SFound
{
    bool abNull[3];      // the descriptor is /dev/null
    int anAccess[3];     // its access mode, -1 when closed
    bool abSame[3];      // an open descriptor is still the one it was
    bool bChildDefault;  // SIGCHLD at its default action
    int nBlocked;        // the signals below 32 still blocked, one bit each
    bool bHigherBlocked; // a real-time signal still blocked
    int nIgnored;        // the three signals ignored, one bit each
};

struct SStart
{
    const char* szName;
    int nClosed;         // standard descriptors closed at the start, one bit each
    bool bChildIgnored;  // SIGCHLD ignored at the start
    int nBlocked;        // signals below 32 blocked at the start, one bit each
    bool bHigherBlocked; // real-time signals blocked at the start too
    int nIgnored;        // of the three, those ignored at the start, one bit each
};

const int kaThree[3] = {SIGTERM, SIGINT, SIGHUP};
const int kFirstHigher = 32;

int Bit(int nSignal)
{
    return 1 << nSignal;
}

bool IsDevice(int fd, const struct stat& null)
{
    struct stat info = {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev;
}

// In the forked child: async-signal-safe calls only, the end by _exit.
[[noreturn]] void RunCase(const SStart& start, const struct stat& null, int fdReport)
{
    struct stat aBefore[3] = {};
    for (int fd = 0; fd < 3; ++fd)
    {
        if (start.nClosed & (1 << fd))
            close(fd);
        else
            fstat(fd, &aBefore[fd]);
    }
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = start.bChildIgnored ? SIG_IGN : SIG_DFL;
    sigaction(SIGCHLD, &action, nullptr);
    for (int nSignal : kaThree)
    {
        action.sa_handler = (start.nIgnored & Bit(nSignal)) ? SIG_IGN : SIG_DFL;
        sigaction(nSignal, &action, nullptr);
    }
    sigset_t mask;
    sigemptyset(&mask);
    for (int nSignal = 1; nSignal < kFirstHigher; ++nSignal)
    {
        if (start.nBlocked & Bit(nSignal))
            sigaddset(&mask, nSignal);
    }
    for (int nSignal = kFirstHigher; start.bHigherBlocked && nSignal < NSIG; ++nSignal)
        sigaddset(&mask, nSignal);
    sigprocmask(SIG_SETMASK, &mask, nullptr);

    CStartState::Prepare();

    SFound found = {};
    for (int fd = 0; fd < 3; ++fd)
    {
        found.abNull[fd] = IsDevice(fd, null);
        const int nFlags = fcntl(fd, F_GETFL);
        found.anAccess[fd] = nFlags < 0 ? -1 : (nFlags & O_ACCMODE);
        struct stat now = {};
        found.abSame[fd] = fstat(fd, &now) == 0 && now.st_dev == aBefore[fd].st_dev && now.st_ino == aBefore[fd].st_ino;
    }
    struct sigaction current = {};
    sigaction(SIGCHLD, nullptr, &current);
    found.bChildDefault = current.sa_handler == SIG_DFL;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    for (int nSignal = 1; nSignal < kFirstHigher; ++nSignal)
    {
        if (sigismember(&mask, nSignal) == 1)
            found.nBlocked |= Bit(nSignal);
    }
    for (int nSignal = kFirstHigher; nSignal < NSIG; ++nSignal)
        found.bHigherBlocked = found.bHigherBlocked || sigismember(&mask, nSignal) == 1;
    for (int nSignal : kaThree)
    {
        sigaction(nSignal, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            found.nIgnored |= Bit(nSignal);
    }
    const bool bSent = write(fdReport, &found, sizeof(found)) == static_cast<ssize_t>(sizeof(found));
    _exit(bSent ? 0 : 1);
}

// Runs the case in a child; false when the child could not report.
bool FindAfterStart(const SStart& start, SFound& found)
{
    struct stat null = {};
    if (stat("/dev/null", &null) != 0)
        return false;
    int afdReport[2];
    if (pipe2(afdReport, O_CLOEXEC) != 0)
        return false;
    const pid_t nPid = fork();
    if (nPid == 0)
        RunCase(start, null, afdReport[1]);
    close(afdReport[1]);
    bool bRead = false;
    if (nPid > 0)
    {
        bRead = read(afdReport[0], &found, sizeof(found)) == static_cast<ssize_t>(sizeof(found));
        int nStatus = 0;
        while (waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR)
        {
        }
    }
    close(afdReport[0]);
    return bRead;
}
} // namespace

TEST(StartStateTest, ClosedDescriptorsBecomeDevNullAndSignalsReachTheProgram)
{
    const int nAll = Bit(SIGTERM) | Bit(SIGINT) | Bit(SIGHUP);
    const int nOthers = Bit(SIGALRM) | Bit(SIGUSR1) | Bit(SIGCHLD) | Bit(SIGPIPE);
    const SStart starts[] = {
        {"all open", 0, false, 0, false, 0},
        {"0 closed", 1, false, 0, false, 0},
        {"1 closed", 2, false, 0, false, 0},
        {"2 closed", 4, false, 0, false, 0},
        {"0 and 2 closed", 5, false, 0, false, 0},
        {"1 and 2 closed", 6, false, 0, false, 0},
        {"0 and 1 closed", 3, false, 0, false, 0},
        {"all closed", 7, false, 0, false, 0},
        {"SIGCHLD ignored", 0, true, 0, false, 0},
        {"SIGTERM blocked", 0, false, Bit(SIGTERM), false, 0},
        {"SIGINT blocked", 0, false, Bit(SIGINT), false, 0},
        {"SIGHUP blocked", 0, false, Bit(SIGHUP), false, 0},
        {"all three blocked, SIGHUP ignored", 0, false, nAll, false, Bit(SIGHUP)},
        {"SIGALRM and SIGUSR1 blocked", 0, false, Bit(SIGALRM) | Bit(SIGUSR1), false, 0},
        {"SIGCHLD, SIGPIPE and the real-time signals blocked", 0, false, Bit(SIGCHLD) | Bit(SIGPIPE), true, 0},
        {"everything at once", 7, true, nAll | nOthers, true, Bit(SIGINT)},
    };
    for (const SStart& start : starts)
    {
        SCOPED_TRACE(start.szName);
        SFound found = {};
        ASSERT_TRUE(FindAfterStart(start, found));
        for (int fd = 0; fd < 3; ++fd)
        {
            SCOPED_TRACE(fd);
            if (start.nClosed & (1 << fd))
            {
                EXPECT_TRUE(found.abNull[fd]);
                EXPECT_EQ(found.anAccess[fd], fd == 0 ? O_RDONLY : O_WRONLY);
            }
            else
                EXPECT_TRUE(found.abSame[fd]) << "an open descriptor was replaced";
        }
        EXPECT_TRUE(found.bChildDefault);
        EXPECT_EQ(found.nBlocked, 0);
        EXPECT_FALSE(found.bHigherBlocked);
        EXPECT_EQ(found.nIgnored, start.nIgnored);
    }
}
