#include "StartState.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
bool IsClosed(int fd)
{
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}
} // namespace

void CStartState::Prepare()
{
    OpenClosedStandardDescriptors();
    DefaultChildSignal();
    UnblockAllSignals();
}

void CStartState::OpenClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        if (!IsClosed(fd))
            continue;
        // The lowest free descriptor is this one, as the ones below it are
        // open by now; the move covers an open that lands elsewhere anyway.
        const int fdNull = open("/dev/null", (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) | O_NOCTTY);
        if (fdNull >= 0 && fdNull != fd)
        {
            dup2(fdNull, fd);
            close(fdNull);
        }
    }
}

void CStartState::DefaultChildSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

void CStartState::UnblockAllSignals()
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
