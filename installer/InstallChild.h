// CInstallChild: the install child as the main thread signals it and the
// install worker reaps it.
//
// Signals go through a process descriptor where the kernel gives one: it
// names that child only, even once its id is free again. Where the kernel
// gives none (before Linux 5.3, or where a filter refuses the calls), they go
// by the process id, and then only while the child is not reaped: the worker
// first sees the child's end without reaping it, then reaps it under the lock
// that every signal takes. An id that may already name another process is
// never signalled.
#ifndef INSTALLCHILD_H
#define INSTALLCHILD_H

#include <mutex>
#include <sys/types.h>

class CInstallChild
{
public:
    // The kernel calls the class makes, replaceable for tests: open a
    // process descriptor, signal through it, signal by id. Each returns what
    // the kernel call returns and sets errno the same way.
    struct SCalls
    {
        int (*pfnOpenDescriptor)(pid_t nPid);
        int (*pfnSignalDescriptor)(int fdProcess, int nSignal);
        int (*pfnSignalId)(pid_t nPid, int nSignal);
    };
    static SCalls KernelCalls();
    // Replaces the calls; returns the ones it replaces.
    static SCalls SetCalls(const SCalls& calls);

    CInstallChild() = default;
    ~CInstallChild();
    CInstallChild(const CInstallChild&) = delete;
    CInstallChild& operator=(const CInstallChild&) = delete;

    // On the worker, right after the fork: the child to signal and reap.
    // Its process descriptor is kept above the standard three.
    void Adopt(pid_t nPid);
    // Sends the signal to the child: 0 on success, else -1 with errno
    // (ESRCH when there is no child, or it is reaped already).
    int Signal(int nSignal);
    // On the worker: waits until the child has ended, without its stops and
    // continues, and reaps it. The result of waitpid, with the wait status
    // in nStatus; -1 when there is no child to wait for.
    pid_t Wait(int& nStatus);
    // Forgets the child and closes the descriptor.
    void Release();

private:
    std::mutex m_mutex;
    pid_t m_nPid = 0;
    bool m_bReaped = false;
    int m_fdProcess = -1;
};

#endif
