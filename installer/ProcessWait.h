// CProcessWait: waits on the main thread for a process the installer started,
// in a local event loop, so that SIGTERM, SIGINT and SIGHUP, which the signal
// notifier brings into the loop, are acted on while the process runs. The
// loop learns of the process's end through a process descriptor, or, where
// the kernel gives none, by looking every 100 ms.
#ifndef PROCESSWAIT_H
#define PROCESSWAIT_H

#include <sys/types.h>

class CProcessWait
{
public:
    // Reaps the process when it has ended: true once it is reaped (or is no
    // child to wait for), with its wait status in *pStatus when given.
    static bool TryReap(pid_t nPid, int* pStatus = nullptr);

    // Runs a local event loop until the process has ended and is reaped
    // (true), or until a signal is recorded or every event loop was told to
    // end (false; the process is then left as it is).
    static bool Wait(pid_t nPid, int* pStatus = nullptr);
};

#endif
