// CSignalNotifier: brings SIGTERM, SIGINT and SIGHUP into the main thread's
// event loop. The handler only records the signal and writes one byte to a
// pipe (both async-signal-safe); a socket notifier on the pipe's other end
// emits Caught() on the main thread, where the run can end in order.
// The handler also writes a byte to a second pipe, the stop pipe, whose read
// end the install child keeps: the child learns of the end from it before it
// starts another command, without waiting for the main thread.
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

    // Forgets the signal recorded so far, and empties the stop pipe, for a
    // new run in the same process; only while no run is going on. Apart from
    // this the handler alone writes the record.
    static void Reset();

    // The read end of the stop pipe, -1 before the notifier is set up. It is
    // readable once one of the signals was caught, and at its end once the
    // process that holds the write end is gone. Both ends close on exec, so
    // the commands the installer starts get neither.
    static int StopDescriptor();

    // In a child forked without exec (the install child): closes the child's
    // copy of the stop pipe's write end, so that the pipe's end tells it that
    // the installer is gone. Async-signal-safe.
    static void CloseStopWriter();

    // Whether the process inherited the signal ignored. The answer comes
    // from a record of the three signals' actions made once, when the
    // notifier is set up (before it installs its handlers, and before the
    // run starts any thread or command), or at the first question when that
    // comes first. An action changed later for a while, as system() does
    // with SIGINT, does not change the answer. Async-signal-safe, so a
    // forked child may ask too.
    static bool InheritedIgnored(int nSignal);

    // Records anew which of the three signals are ignored now. The setup
    // does it once; tests call it to stand for a start with other signals
    // ignored.
    static void RecordInheritedIgnored();

    // The signals the notifier takes over.
    static const int kaSignals[3];

signals:
    // Emitted once for every signal caught, on the main thread.
    void Caught(int nSignal);

private:
    CSignalNotifier();
    void ReadPipe();
    static void Handler(int nSignal);
    static bool IsIgnoredNow(int nSignal);

    QSocketNotifier* m_pNotifier = nullptr;
};

#endif
