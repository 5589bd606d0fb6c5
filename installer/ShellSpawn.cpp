#include "ShellSpawn.h"

#include "SignalNotifier.h"

#include <cerrno>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t CShellSpawn::Start(const char* szLine, const posix_spawn_file_actions_t* pActions, const posix_spawnattr_t* pAttr)
{
    char szShell[] = "sh";
    char szOption[] = "-c";
    char* argv[] = {szShell, szOption, const_cast<char*>(szLine), nullptr};
    pid_t nPid = 0;
    if (posix_spawn(&nPid, "/bin/sh", pActions, pAttr, argv, environ) != 0)
        return -1;
    return nPid;
}

int CShellSpawn::WaitForExit(pid_t nPid)
{
    if (nPid < 0)
        return -1;
    int nStatus = 0;
    while (waitpid(nPid, &nStatus, 0) < 0)
    {
        if (errno != EINTR)
            return -1;
    }
    return nStatus;
}

bool CShellSpawn::InitDefaultSignals(posix_spawnattr_t* pAttr)
{
    if (posix_spawnattr_init(pAttr) != 0)
        return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int nSignal : CSignalNotifier::kaSignals)
    {
        if (!CSignalNotifier::InheritedIgnored(nSignal))
            sigaddset(&defaults, nSignal);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(pAttr, &defaults);
    posix_spawnattr_setsigmask(pAttr, &none);
    posix_spawnattr_setflags(pAttr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    return true;
}

void CShellSpawn::LeadOwnSession(posix_spawnattr_t* pAttr)
{
    short nFlags = 0;
    posix_spawnattr_getflags(pAttr, &nFlags);
    posix_spawnattr_setflags(pAttr, static_cast<short>(nFlags | POSIX_SPAWN_SETSID));
}

int CShellSpawn::RunToEnd(const char* szLine)
{
    char szShell[] = "sh";
    char szOption[] = "-c";
    char* argv[] = {szShell, szOption, const_cast<char*>(szLine), nullptr};
    // Blocked across the fork, so the child never runs the installer's
    // handler; the child then ignores them too, since the shell does not keep
    // them blocked: dash, the usual /bin/sh, clears its signal mask whenever
    // it starts a command in a child process, but keeps what it started
    // ignored, and so does all it runs.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (int nSignal : CSignalNotifier::kaSignals)
        sigaddset(&blocked, nSignal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    const pid_t nPid = fork();
    if (nPid == 0)
    {
        // A copy of a process with several threads: async-signal-safe calls
        // only, on data made before the fork.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (int nSignal : CSignalNotifier::kaSignals)
            sigaction(nSignal, &ignore, nullptr);
        execve("/bin/sh", argv, environ);
        // As system() reports a shell that cannot be run.
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return nPid < 0 ? -1 : WaitForExit(nPid);
}
