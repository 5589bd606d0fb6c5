#include "SignalNotifier.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int gafdPipe[2] = {-1, -1};
// The stop pipe: written by the handler, watched by the install child.
int gafdStop[2] = {-1, -1};
// Written by the handler, read by the main thread and the install worker.
// Only a lock-free atomic may be used from a signal handler.
std::atomic<int> gnReceived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the received signal must be a lock-free atomic");
// The signals the process inherited ignored, one bit each (1 << number);
// -1 until recorded. A child forked after the record reads the copy it got.
std::atomic<int> gnInheritedIgnored{-1};
} // namespace

const int CSignalNotifier::kaSignals[3] = {SIGTERM, SIGINT, SIGHUP};

CSignalNotifier* CSignalNotifier::Instance()
{
    static CSignalNotifier* s_pNotifier = new CSignalNotifier;
    return s_pNotifier;
}

int CSignalNotifier::Received()
{
    return gnReceived;
}

void CSignalNotifier::Reset()
{
    gnReceived = 0;
    unsigned char abBytes[16];
    while (gafdStop[0] >= 0 && read(gafdStop[0], abBytes, sizeof(abBytes)) > 0)
    {
    }
}

int CSignalNotifier::StopDescriptor()
{
    return gafdStop[0];
}

void CSignalNotifier::CloseStopWriter()
{
    if (gafdStop[1] >= 0)
        close(gafdStop[1]);
    gafdStop[1] = -1;
}

bool CSignalNotifier::InheritedIgnored(int nSignal)
{
    if (gnInheritedIgnored < 0)
        RecordInheritedIgnored();
    return (gnInheritedIgnored & (1 << nSignal)) != 0;
}

void CSignalNotifier::RecordInheritedIgnored()
{
    int nIgnored = 0;
    for (int nSignal : kaSignals)
    {
        if (IsIgnoredNow(nSignal))
            nIgnored |= 1 << nSignal;
    }
    gnInheritedIgnored = nIgnored;
}

bool CSignalNotifier::IsIgnoredNow(int nSignal)
{
    struct sigaction current = {};
    return sigaction(nSignal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == SIG_IGN;
}

CSignalNotifier::CSignalNotifier() : QObject(QCoreApplication::instance())
{
    RecordInheritedIgnored();
    if (pipe2(gafdPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (pipe2(gafdStop, O_CLOEXEC | O_NONBLOCK) != 0)
        gafdStop[0] = gafdStop[1] = -1;
    m_pNotifier = new QSocketNotifier(gafdPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CSignalNotifier::ReadPipe);

    struct sigaction action = {};
    action.sa_handler = &CSignalNotifier::Handler;
    sigemptyset(&action.sa_mask);
    // Interrupted waits and reads start again by themselves; the event loop
    // learns of the signal through the pipe.
    action.sa_flags = SA_RESTART;
    for (int nSignal : kaSignals)
    {
        if (!InheritedIgnored(nSignal))
            sigaction(nSignal, &action, nullptr);
    }
}

// Async-signal-safe only: a lock-free atomic exchange and write(2).
void CSignalNotifier::Handler(int nSignal)
{
    const int nSavedErrno = errno;
    int nNone = 0;
    gnReceived.compare_exchange_strong(nNone, nSignal);
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    ssize_t nWritten = write(gafdPipe[1], &byte, 1);
    if (gafdStop[1] >= 0)
        nWritten = write(gafdStop[1], &byte, 1);
    (void)nWritten;
    errno = nSavedErrno;
}

void CSignalNotifier::ReadPipe()
{
    unsigned char abSignals[16];
    ssize_t nRead;
    while ((nRead = read(gafdPipe[0], abSignals, sizeof(abSignals))) > 0)
    {
        for (ssize_t i = 0; i < nRead; ++i)
            emit Caught(abSignals[i]);
    }
}
