/*
 * Forks a child to run a piece of a test, optionally after switching to a fixed unprivileged user
 * and group, and returns the child's exit code. UnprivilegedReach uses both halves: its child
 * probes the folder with access(X_OK) and exits with 0 or errno. ReachFinding then turns that code
 * into reached, refused or failed, with a text for the skip or failure message.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

int RunInChild(const std::function<int()>& body, bool bUnprivileged)
{
    // Buffered stdio text is flushed before the fork so that it is not written twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        if (bUnprivileged)
        {
            // The order matters: groups are cleared and the group id is set while the process is
            // still root, because after setuid it can change neither.
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGid) != 0 || setuid(kUnprivilegedUid) != 0)
                _exit(kDropFailed);
        }
        const int nResult = body();
        std::fflush(nullptr);
        // _exit skips the atexit handlers and static destructors that the child inherited. Only
        // the low 8 bits of nResult reach the parent, which is enough for an errno such as EACCES
        // (13).
        _exit(nResult);
    }
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

SReachFinding ReachFinding(const std::string& strDir, int nChildResult, bool bRoot)
{
    SReachFinding finding;
    if (!bRoot)
    {
        finding.eKind = SReachFinding::eRefused;
        finding.strText = "only root can drop to the unprivileged user, whose search of " + strDir + " is tested";
        return finding;
    }
    if (nChildResult == 0)
    {
        finding.eKind = SReachFinding::eReached;
        return finding;
    }
    if (nChildResult == EACCES)
    {
        finding.eKind = SReachFinding::eRefused;
        finding.strText = "the unprivileged user cannot reach " + strDir;
        return finding;
    }
    if (nChildResult == kDropFailed)
        finding.strText = "the child could not drop to the unprivileged user";
    else if (nChildResult < 0)
        finding.strText = "the child that searches " + strDir + " could not be started or did not exit";
    else
    {
        // strerrorname_np gives the symbolic name, such as ENOENT, or null for an unknown number;
        // in that case the number itself is printed.
        const char* szName = strerrorname_np(nChildResult);
        finding.strText = "the unprivileged user's search of " + strDir + " failed with " +
                          (szName ? szName : std::to_string(nChildResult));
    }
    return finding;
}

SReachFinding UnprivilegedReach(const std::string& strDir)
{
    // Without root no drop is possible, so no child is forked, and the 0 passed here is ignored by
    // ReachFinding.
    if (geteuid() != 0)
        return ReachFinding(strDir, 0, false);
    return ReachFinding(strDir, RunInChild([&] { return access(strDir.c_str(), X_OK) == 0 ? 0 : errno; }), true);
}
