// CShellSpawn: starts shell lines as "/bin/sh -c" the way system() and
// popen() do, but with the signal settings chosen by the caller, and waits
// for them. system() would ignore SIGINT and block SIGCHLD in the whole
// installer while it waits; these calls leave the installer's own signal
// handling in force.
#ifndef SHELLSPAWN_H
#define SHELLSPAWN_H

#include <csignal>
#include <spawn.h>
#include <sys/types.h>

class CShellSpawn
{
public:
    // Starts the line; the process id, -1 when the shell cannot be started.
    // The install child uses it too: it calls nothing but posix_spawn.
    static pid_t Start(const char* szLine, const posix_spawn_file_actions_t* pActions = nullptr,
                       const posix_spawnattr_t* pAttr = nullptr);

    // The process's wait status once it has ended; -1 when it cannot be
    // waited for. Only waitpid, so the install child may use it too.
    static int WaitForExit(pid_t nPid);

    // Settings for the package commands and the browser: SIGTERM, SIGINT and
    // SIGHUP at their default actions, except those the installer inherited
    // ignored, which stay ignored, and no signal blocked, whatever the
    // calling thread blocks: a maintainer script that bounds a wait with an
    // alarm must be woken by it. False when the settings cannot be made
    // (pAttr is then not initialised).
    static bool InitDefaultSignals(posix_spawnattr_t* pAttr);

    // Adds to settings made by InitDefaultSignals: the process started
    // leads a new session, out of reach of the signals of the installer's
    // terminal.
    static void LeadOwnSession(posix_spawnattr_t* pAttr);

    // Runs the line to its end with SIGTERM, SIGINT and SIGHUP ignored in the
    // shell and in what it starts, so that neither a signal to the
    // installer's process group (a Ctrl+C in its terminal) nor one to the
    // installer cuts it short; the installer meanwhile records its signals as
    // always. The wait status as system() gives it: -1 when no process could
    // be made, exit status 127 when the shell cannot be run.
    static int RunToEnd(const char* szLine);
};

#endif
