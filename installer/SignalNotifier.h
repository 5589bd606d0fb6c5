// CSignalNotifier: brings SIGTERM, SIGINT and SIGHUP into the main thread's
// event loop. The handler only records the signal and writes one byte to a
// pipe (both async-signal-safe); a socket notifier on the pipe's other end
// emits Caught() on the main thread, where the run can end in order.
#ifndef SIGNALNOTIFIER_H
#define SIGNALNOTIFIER_H

#include <QObject>

class QSocketNotifier;

class CSignalNotifier : public QObject
{
    Q_OBJECT

public:
    // The one notifier of the process. The first call, on the main thread
    // after the application object exists, makes the pipe and installs the
    // handlers; later calls return the same object.
    static CSignalNotifier* Instance();

    // The first of the three signals caught so far, 0 when none was. Safe to
    // read from any thread at any time, so a wait outside the event loop can
    // look at it too.
    static int Received();

    // Forgets the signal recorded so far (for a new run in the same process).
    static void Reset();

    // The signals the notifier takes over.
    static const int kaSignals[3];

signals:
    // Emitted once for every signal caught, on the main thread.
    void Caught(int nSignal);

private:
    CSignalNotifier();
    void ReadPipe();
    static void Handler(int nSignal);

    QSocketNotifier* m_pNotifier = nullptr;
};

#endif
