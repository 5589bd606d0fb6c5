#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

int RunInChild(const std::function<int()>& body, bool bUnprivileged)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        if (bUnprivileged)
        {
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGid) != 0 || setuid(kUnprivilegedUid) != 0)
                _exit(126);
        }
        const int nResult = body();
        std::fflush(nullptr);
        _exit(nResult);
    }
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

bool UnprivilegedCanReach(const std::string& strDir)
{
    return RunInChild([&] { return access(strDir.c_str(), X_OK) == 0 ? 0 : 1; }) == 0;
}
