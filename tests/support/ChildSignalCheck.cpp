#include "ChildSignalCheck.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::atomic<int> gnSent{0};
std::atomic<int> gnToNoChild{0};
} // namespace

const std::string& ProcessDescriptorsMissing()
{
    static const std::string strReason = []
    {
        const int fdProcess = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
        if (fdProcess >= 0)
        {
            close(fdProcess);
            return std::string();
        }
        // The C locale's text whatever the language: scripts match this line.
        return std::string("the kernel gives no process descriptors (pidfd_open: ") + strerrordesc_np(errno) + ")";
    }();
    return strReason;
}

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
