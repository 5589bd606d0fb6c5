#include "ProcessWait.h"

#include "SignalNotifier.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The step of the wait where the kernel gives no process descriptor.
const int knPollMilliseconds = 100;
} // namespace

bool CProcessWait::TryReap(pid_t nPid, int* pStatus)
{
    int nStatus = 0;
    pid_t nWaited;
    do
        nWaited = waitpid(nPid, &nStatus, WNOHANG);
    while (nWaited < 0 && errno == EINTR);
    if (nWaited == nPid && pStatus)
        *pStatus = nStatus;
    // ECHILD: nothing is left to wait for.
    return nWaited == nPid || nWaited < 0;
}

bool CProcessWait::Wait(pid_t nPid, int* pStatus)
{
    bool bReaped = false;
    QEventLoop loop;
    // A signal forgotten with Reset() may still arrive through the pipe; only
    // a recorded one ends the wait.
    QObject::connect(CSignalNotifier::Instance(), &CSignalNotifier::Caught, &loop,
                     [&loop]
                     {
                         if (CSignalNotifier::Received() != 0)
                             loop.quit();
                     });
    const auto checkEnd = [&]
    {
        if (!bReaped && TryReap(nPid, pStatus))
        {
            bReaped = true;
            loop.quit();
        }
    };

    const int fdProcess = static_cast<int>(syscall(SYS_pidfd_open, nPid, 0));
    std::unique_ptr<QSocketNotifier> pNotifier;
    QTimer timer;
    if (fdProcess >= 0)
    {
        pNotifier = std::make_unique<QSocketNotifier>(fdProcess, QSocketNotifier::Read);
        QObject::connect(pNotifier.get(), &QSocketNotifier::activated, &loop, checkEnd);
    }
    else
    {
        QObject::connect(&timer, &QTimer::timeout, &loop, checkEnd);
        timer.start(knPollMilliseconds);
    }

    // A signal caught before the loop runs is already recorded.
    checkEnd();
    if (!bReaped && CSignalNotifier::Received() == 0)
        loop.exec();
    pNotifier.reset();
    if (fdProcess >= 0)
        close(fdProcess);
    return bReaped;
}
