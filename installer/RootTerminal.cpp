#include "RootTerminal.h"

#include "ProcessWait.h"
#include "SignalNotifier.h"

#include <QList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// How long a terminal asked to end may take before it is killed, and the
// step in which the end is looked for.
const int knEndMilliseconds = 3000;
const int knEndStepMicroseconds = 20000;
} // namespace

const char CRootTerminal::kszShellLine[] = "su - root -c \"$1\" 3>&-; echo \"$?\" >&3";

CRootTerminal::CRootTerminal(const QByteArray& title, const QByteArray& command) : m_title(title), m_command(command) {}

CRootTerminal::~CRootTerminal()
{
    EndTerminal();
    if (m_fdStatus >= 0)
        close(m_fdStatus);
}

CRootTerminal::EResult CRootTerminal::Run()
{
    if (CSignalNotifier::Received() != 0)
        return eInterrupted;
    if (!Start())
        return eFailed;
    if (!WaitForEnd())
    {
        EndTerminal();
        return eInterrupted;
    }
    return StatusIsZero() ? eSucceeded : eFailed;
}

bool CRootTerminal::Start()
{
    int afdPipe[2];
    if (pipe2(afdPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_fdStatus = afdPipe[0];
    // The write end is moved above the status descriptor, so the child's
    // dup2 always makes a copy without close-on-exec.
    int fdWrite = afdPipe[1];
    if (fdWrite <= kfdStatus)
    {
        fdWrite = fcntl(afdPipe[1], F_DUPFD_CLOEXEC, kfdStatus + 1);
        close(afdPipe[1]);
        if (fdWrite < 0)
            return false;
    }

    QList<QByteArray> aArguments = {"xterm", "-T", m_title, "-e", "/bin/sh", "-c", kszShellLine, "sh", m_command};
    std::vector<char*> argv;
    for (QByteArray& argument : aArguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fdWrite, kfdStatus);
    const int nError = posix_spawnp(&m_nPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fdWrite);
    if (nError != 0)
    {
        m_nPid = -1;
        return false;
    }
    return true;
}

// Waits until the terminal has ended (true), or until a signal came or every
// event loop was told to end (false).
bool CRootTerminal::WaitForEnd()
{
    if (!m_bReaped)
        m_bReaped = CProcessWait::Wait(m_nPid);
    return m_bReaped && CSignalNotifier::Received() == 0;
}

bool CRootTerminal::TryReap()
{
    if (m_bReaped || m_nPid <= 0)
        return true;
    m_bReaped = CProcessWait::TryReap(m_nPid);
    return m_bReaped;
}

// Asks the terminal to end, kills it when it does not, and reaps it. Closing
// the terminal hangs up the shell and su inside it.
void CRootTerminal::EndTerminal()
{
    if (TryReap())
        return;
    kill(m_nPid, SIGTERM);
    for (int nWaited = 0; nWaited < knEndMilliseconds * 1000; nWaited += knEndStepMicroseconds)
    {
        if (TryReap())
            return;
        usleep(knEndStepMicroseconds);
    }
    kill(m_nPid, SIGKILL);
    while (waitpid(m_nPid, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    m_bReaped = true;
}

// The shell wrote su's status before it ended, and the terminal ends only
// after its shell, so whatever arrived is in the pipe now.
bool CRootTerminal::StatusIsZero() const
{
    char szStatus[32];
    ssize_t nRead;
    do
        nRead = read(m_fdStatus, szStatus, sizeof(szStatus));
    while (nRead < 0 && errno == EINTR);
    return nRead > 0 && QByteArray(szStatus, nRead).trimmed() == "0";
}
