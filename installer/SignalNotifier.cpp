#include "SignalNotifier.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int gafdPipe[2] = {-1, -1};
volatile sig_atomic_t gnReceived = 0;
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
}

CSignalNotifier::CSignalNotifier() : QObject(QCoreApplication::instance())
{
    if (pipe2(gafdPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(gafdPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CSignalNotifier::ReadPipe);

    struct sigaction action = {};
    action.sa_handler = &CSignalNotifier::Handler;
    sigemptyset(&action.sa_mask);
    // Interrupted waits and reads start again by themselves; the event loop
    // learns of the signal through the pipe.
    action.sa_flags = SA_RESTART;
    for (int nSignal : kaSignals)
        sigaction(nSignal, &action, nullptr);
}

// Async-signal-safe only: a store to a sig_atomic_t and write(2).
void CSignalNotifier::Handler(int nSignal)
{
    const int nSavedErrno = errno;
    if (gnReceived == 0)
        gnReceived = nSignal;
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    ssize_t nWritten = write(gafdPipe[1], &byte, 1);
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
