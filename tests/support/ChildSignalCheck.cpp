#include "ChildSignalCheck.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace
{
std::atomic<int> gnSent{0};
std::atomic<int> gnToNoChild{0};
} // namespace

int RefuseOpenDescriptor(pid_t)
{
    errno = ENOSYS;
    return -1;
}

int RefuseSignalDescriptor(int, int)
{
    errno = ENOSYS;
    return -1;
}

int SignalIdChecked(pid_t nPid, int nSignal)
{
    ++gnSent;
    // Without consuming anything: 0 for a child that runs, stopped or ended
    // but not reaped; ECHILD for any other id.
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(nPid), &info, WEXITED | WSTOPPED | WCONTINUED | WNOHANG | WNOWAIT) != 0)
        ++gnToNoChild;
    return kill(nPid, nSignal);
}

int IdSignalsSent()
{
    return gnSent;
}

int IdSignalsToNoChild()
{
    return gnToNoChild;
}

void ResetIdSignalCounts()
{
    gnSent = 0;
    gnToNoChild = 0;
}
