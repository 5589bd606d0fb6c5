#include "InstallChild.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int OpenDescriptor(pid_t nPid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, nPid, 0));
}

int SignalDescriptor(int fdProcess, int nSignal)
{
    return static_cast<int>(syscall(SYS_pidfd_send_signal, fdProcess, nSignal, nullptr, 0));
}

CInstallChild::SCalls gCalls{&OpenDescriptor, &SignalDescriptor, &kill};

// The descriptor's signal call is missing, or a filter refuses it: the
// child, which this process may always signal, is reached by its id.
bool RefusedByTheKernel(int nError)
{
    return nError == ENOSYS || nError == EPERM;
}

// The descriptor moved above the standard three when it landed on one of
// them (in a process that had 0 closed): there other code takes it for
// standard input or output, and a close or dup2 of that descriptor (such as
// input given back to 0) would end it unseen. The kernel's descriptor
// closes on exec; so does the moved one.
int AboveStandardDescriptors(int fdProcess)
{
    if (fdProcess < 0 || fdProcess > STDERR_FILENO)
        return fdProcess;
    const int fdMoved = fcntl(fdProcess, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fdProcess);
    return fdMoved;
}
} // namespace

CInstallChild::SCalls CInstallChild::KernelCalls()
{
    return SCalls{&OpenDescriptor, &SignalDescriptor, &kill};
}

CInstallChild::SCalls CInstallChild::SetCalls(const SCalls& calls)
{
    const SCalls previous = gCalls;
    gCalls = calls;
    return previous;
}

CInstallChild::~CInstallChild()
{
    Release();
}

void CInstallChild::Adopt(pid_t nPid)
{
    const int fdProcess = AboveStandardDescriptors(gCalls.pfnOpenDescriptor(nPid));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fdProcess >= 0)
        close(m_fdProcess);
    m_fdProcess = fdProcess;
    m_nPid = nPid;
    m_bReaped = false;
}

int CInstallChild::Signal(int nSignal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fdProcess >= 0)
    {
        const int nResult = gCalls.pfnSignalDescriptor(m_fdProcess, nSignal);
        if (nResult == 0 || !RefusedByTheKernel(errno))
            return nResult;
    }
    // The worker reaps only under this lock, so an id not reaped yet still
    // names the child (running, stopped or ended).
    if (m_nPid <= 0 || m_bReaped)
    {
        errno = ESRCH;
        return -1;
    }
    return gCalls.pfnSignalId(m_nPid, nSignal);
}

pid_t CInstallChild::Wait(int& nStatus)
{
    pid_t nPid;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        nPid = m_nPid;
    }
    if (nPid <= 0)
        return -1;
    // The end is seen first, the child left unreaped; a signal meanwhile
    // reaches the ended child and does nothing.
    siginfo_t info = {};
    int nSeen;
    do
        nSeen = waitid(P_PID, static_cast<id_t>(nPid), &info, WEXITED | WNOWAIT);
    while (nSeen < 0 && errno == EINTR);

    std::lock_guard<std::mutex> lock(m_mutex);
    m_bReaped = true;
    if (nSeen < 0)
        return -1;
    pid_t nWaited;
    do
        nWaited = waitpid(nPid, &nStatus, 0);
    while (nWaited < 0 && errno == EINTR);
    return nWaited;
}

void CInstallChild::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fdProcess >= 0)
        close(m_fdProcess);
    m_fdProcess = -1;
    m_nPid = 0;
    m_bReaped = false;
}
