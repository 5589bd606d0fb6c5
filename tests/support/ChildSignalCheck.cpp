/*
 * Provides test replacements for the kernel calls used to signal a child, plus a probe of whether
 * the kernel offers process descriptors. The probe calls pidfd_open on the test's own id once and
 * keeps the finding in a function-local static. The two refusing replacements fail every call with
 * ENOSYS. SignalIdChecked forwards to kill() and bumps two atomic counters, which tests read back
 * and reset between cases.
 */
#include "ChildSignalCheck.h"

#include "TestTexts.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// These counters are atomic so that calls made from several threads are counted without a data
// race.
std::atomic<int> gnSent{0};
std::atomic<int> gnToNoChild{0};
} // namespace

SDescriptorFinding DescriptorFinding(int nError)
{
    SDescriptorFinding finding;
    if (nError == 0)
        return finding;
    // The C locale's texts whatever the language: scripts match these lines.
    if (nError == ENOSYS || nError == EPERM)
    {
        finding.eKind = SDescriptorFinding::eMissing;
        finding.strText =
            std::string("the kernel gives no process descriptors (pidfd_open: ") + strerrordesc_np(nError) + ")";
        return finding;
    }
    finding.eKind = SDescriptorFinding::eFailed;
    finding.strText = "pidfd_open of the test's own process failed with " + ErrnoText(nError) +
                      ", which does not tell whether the kernel gives process descriptors";
    return finding;
}

const SDescriptorFinding& ProcessDescriptorsFinding()
{
    static const SDescriptorFinding finding = []
    {
        // The descriptor only proves that the call works, so it is closed at once; the static's
        // initializer runs once, even when several threads ask at the same time.
        const int fdProcess = static_cast<int>(syscall(SYS_pidfd_open, getpid(), 0));
        if (fdProcess < 0)
            return DescriptorFinding(errno);
        close(fdProcess);
        return DescriptorFinding(0);
    }();
    return finding;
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
    // WNOWAIT leaves the child's state for the code under test to reap, and WNOHANG keeps the
    // check from blocking on a child that is still running.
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
