// CSignalNotifier: brings SIGTERM, SIGINT and SIGHUP into the main thread's
// event loop. The handler only records the signal and writes one byte to a
// pipe (both async-signal-safe); a socket notifier on the pipe's other end
// emits Caught() on the main thread, where the run can end in order.
// A signal that the process inherited ignored (nohup, a background command
// of a shell) stays ignored: shells and nohup rely on it.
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

    // Forgets the signal recorded so far, for a new run in the same process;
    // only while no run is going on. Apart from this the handler alone
    // writes the record.
    static void Reset();

    // Whether the signal's action is to be ignored now. The handlers are
    // installed only for signals not ignored at that time, so after that
    // this tells which of the three the process inherited ignored.
    // Async-signal-safe, so a forked child may ask too.
    static bool IsIgnored(int nSignal);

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
