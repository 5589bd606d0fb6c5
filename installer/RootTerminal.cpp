#include "RootTerminal.h"

#include "SignalNotifier.h"

#include <QEventLoop>
#include <QList>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/syscall.h>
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
// The step of the wait where the kernel gives no process descriptor.
const int knPollMilliseconds = 100;

int OpenProcessDescriptor(pid_t nPid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, nPid, 0));
}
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

// Runs a local event loop until the terminal has ended (true), or until a
// signal came or every event loop was told to end (false).
bool CRootTerminal::WaitForEnd()
{
    QEventLoop loop;
    // A signal forgotten with Reset() may still arrive through the pipe; only
    // a recorded one ends the wait.
    QObject::connect(CSignalNotifier::Instance(), &CSignalNotifier::Caught, &loop,
                     [&loop]
                     {
                         if (CSignalNotifier::Received() != 0)
                             loop.quit();
                     });
    const auto checkEnd = [this, &loop]
    {
        if (TryReap())
            loop.quit();
    };

    const int fdProcess = OpenProcessDescriptor(m_nPid);
    std::unique_ptr<QSocketNotifier> pNotifier;
    QTimer timer;
    if (fdProcess >= 0)
    {
        pNotifier = std::make_unique<QSocketNotifier>(fdProcess, QSocketNotifier::Read);
        QObject::connect(pNotifier.get(), &QSocketNotifier::activated, &loop, checkEnd);
    }
    else
    {
        QObject::connect(&timer, &QTimer::timeout, &loop, checkEnd);
        timer.start(knPollMilliseconds);
    }

    // A signal caught before the loop runs is already recorded.
    if (!TryReap() && CSignalNotifier::Received() == 0)
        loop.exec();
    pNotifier.reset();
    if (fdProcess >= 0)
        close(fdProcess);
    return m_bReaped && CSignalNotifier::Received() == 0;
}

bool CRootTerminal::TryReap()
{
    if (m_bReaped || m_nPid <= 0)
        return true;
    int nStatus = 0;
    pid_t nWaited;
    do
        nWaited = waitpid(m_nPid, &nStatus, WNOHANG);
    while (nWaited < 0 && errno == EINTR);
    // ECHILD: nothing is left to wait for.
    if (nWaited == m_nPid || nWaited < 0)
        m_bReaped = true;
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
