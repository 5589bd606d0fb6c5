// CRootTerminal: the terminal window in which su asks for the root password
// and runs a command as root, and the wait for that window to close.
//
// The terminal program ends with 0 whatever ran inside it, so its own status
// tells nothing. The shell that the terminal runs writes su's exit status to
// a pipe that the terminal passes on as descriptor 3; su, and what it starts
// as root, do not get that descriptor. The wait runs in a local event loop,
// so SIGTERM, SIGINT and SIGHUP, which the signal notifier brings into the
// loop, end the terminal; its hang-up ends su and what runs under it.
#ifndef ROOTTERMINAL_H
#define ROOTTERMINAL_H

#include <QByteArray>

#include <sys/types.h>

class CRootTerminal
{
public:
    enum EResult
    {
        // su ended with 0.
        eSucceeded,
        // The terminal did not start, su's status was not 0, or it never
        // arrived.
        eFailed,
        // A signal came before or during the wait; the terminal was not
        // started, or was ended and reaped.
        eInterrupted
    };

    // title: the window's title; command: the text su's shell runs as root.
    CRootTerminal(const QByteArray& title, const QByteArray& command);
    ~CRootTerminal();
    CRootTerminal(const CRootTerminal&) = delete;
    CRootTerminal& operator=(const CRootTerminal&) = delete;

    // Opens the terminal and waits until it closes or a signal arrives.
    EResult Run();

    // The descriptor on which the terminal's shell writes su's status.
    static const int kfdStatus = 3;
    // The line the terminal's shell runs; su's command is its first
    // argument, so it never becomes part of the line.
    static const char kszShellLine[];

private:
    bool Start();
    bool WaitForEnd();
    bool TryReap();
    void EndTerminal();
    bool StatusIsZero() const;

    QByteArray m_title;
    QByteArray m_command;
    pid_t m_nPid = -1;
    bool m_bReaped = false;
    // The read end of the status pipe.
    int m_fdStatus = -1;
};

#endif
