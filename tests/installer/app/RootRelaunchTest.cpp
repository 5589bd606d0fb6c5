// A start by a user other than root: the X server grant, the terminal in
// which su runs the program of the medium as root, the grant taken back,
// and the run's end.
#include "AppTestKit.h"
#include "RootTerminal.h"
#include "SignalNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <unistd.h>

namespace
{
const QList<QStringList> kGrantAndTakeBack = {{"+si:localuser:root"}, {"-si:localuser:root"}};

// The end of the process after a signal, recorded instead of carried out,
// with the number of xhost calls made by then.
const PathKit* gpKit = nullptr;
int gnEndStatus = 0;
qsizetype gnXhostCallsAtEnd = -1;

void RecordEnd(int nStatus)
{
    gnEndStatus = nStatus;
    gnXhostCallsAtEnd = gpKit ? gpKit->Calls("xhost").size() : -1;
}

// Stand-ins that do what the real programs do with their arguments. The
// terminal runs the command after "-e" in a session of its own and ends with
// 0 whatever that command did; asked to end, it hangs that session up. su
// runs the text after "-c" in a shell of its own.
const QByteArray kTerminal = "while [ $# -gt 0 ] && [ \"$1\" != -e ]; do shift; done\n"
                             "shift\n"
                             "trap 'kill -HUP -$child 2>/dev/null; exit 0' TERM\n"
                             "setsid \"$@\" &\n"
                             "child=$!\n"
                             "wait $child\n"
                             "exit 0\n";
const QByteArray kSu = "[ \"$1\" = - ] && [ \"$2\" = root ] && [ \"$3\" = -c ] || exit 99\nexec sh -c \"$4\"\n";

void AddTerminalChain(PathKit& kit)
{
    kit.AddScript("xterm", kTerminal);
    kit.AddScript("su", kSu);
}

// The program on the medium notes the display it got and ends with the given
// code. It also notes when it holds descriptor 3, the terminal's status
// pipe, which must not reach what runs as root.
QByteArray InstallScript(int nExitCode)
{
    return "#!/bin/sh\n"
           "[ -e /proc/self/fd/3 ] && touch \"$(dirname \"$0\")/had-status-pipe\"\n"
           "echo \"$DISPLAY\" > \"$(dirname \"$0\")/ran\"\n"
           "exit " +
           QByteArray::number(nExitCode) + "\n";
}

QByteArray ShellWord(const QString& strText)
{
    QByteArray text = QFile::encodeName(strText);
    text.replace("'", "'\\''");
    return "'" + text + "'";
}

// Ends the shell that system() started, by a signal; when the shell handed
// its process over to this script, the script itself.
const QByteArray kKillShell = "case \"$(cat /proc/$PPID/comm 2>/dev/null)\" in\n"
                              "  sh|dash|bash) kill -9 $PPID ;;\n"
                              "  *) kill -9 $$ ;;\n"
                              "esac\n";

// Sends SIGTERM to this test program, as a user or the system would.
QByteArray TerminateInstaller()
{
    return "kill -TERM " + QByteArray::number(getpid()) + "\n";
}

// Whether the process has ended within the time: it no longer exists, or
// it is a zombie that its new parent has not reaped yet.
bool ProcessGone(qint64 nPid, int nWithinMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;)
    {
        QFile stat("/proc/" + QString::number(nPid) + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        const qsizetype nEnd = text.lastIndexOf(')');
        if (nEnd >= 0 && text.mid(nEnd + 2, 1) == "Z")
            return true;
        if (timer.elapsed() > nWithinMs)
            return false;
        usleep(20000);
    }
}
} // namespace

class RootRelaunchTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_savedDisplay = qgetenv("DISPLAY");
        m_bHadDisplay = qEnvironmentVariableIsSet("DISPLAY");
        qputenv("DISPLAY", ":7");
        Kit().AddTool("whoami", "alice\n");
        Kit().AddTool("xhost", "");
        AddTerminalChain(Kit());
        // The run's failure flag is cleared so that its setting can be seen.
        App().m_bFailed = 0;
        ResetSignalState();
        gpKit = &Kit();
        m_pfnPreviousEnd = CSetupApp::SetProcessEnd(&RecordEnd);
    }

    void TearDown() override
    {
        // Signals raised in a test reach the event loop now and find the run
        // ended already, not in a later test.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        CSetupApp::SetProcessEnd(m_pfnPreviousEnd);
        gpKit = nullptr;
        ResetSignalState();
        if (m_bHadDisplay)
            qputenv("DISPLAY", m_savedDisplay);
        else
            qunsetenv("DISPLAY");
        AppTest::TearDown();
    }

    QByteArray Ran() const
    {
        QFile file(Medium() + "/ran");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not run>");
    }

    void ResetSignalState()
    {
        CSignalNotifier::Reset();
        App().m_nEndSignal = 0;
        gnEndStatus = 0;
        gnXhostCallsAtEnd = -1;
    }

    // A run ended by the signal: its result and process status are
    // 128 + the signal, the log says so, and the grant was taken back before
    // the end.
    void ExpectEndedBySignalAfterTheTakeBack(int nResult, int nSignal)
    {
        EXPECT_EQ(nResult, 128 + nSignal);
        EXPECT_EQ(gnEndStatus, 128 + nSignal);
        EXPECT_EQ(gnXhostCallsAtEnd, 2);
        EXPECT_EQ(CSignalNotifier::Received(), nSignal);
    }

    CSetupApp::ProcessEnd m_pfnPreviousEnd = nullptr;
    QByteArray m_savedDisplay;
    bool m_bHadDisplay = false;
};

TEST_F(RootRelaunchTest, TerminalRunsTheMediumProgramAsRootThenTheGrantIsTakenBack)
{
    WriteMediumFile("install", InstallScript(0), true);
    DistroAnswerer answerer;

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    const QList<QStringList> terminal = Kit().Calls("xterm");
    ASSERT_EQ(terminal.size(), 1);
    ASSERT_EQ(terminal[0].size(), 8);
    EXPECT_EQ(terminal[0].mid(0, 7), (QStringList{"-T", "Enter Super User(root) Password", "-e", "/bin/sh", "-c",
                                                  CRootTerminal::kszShellLine, "sh"}));
    EXPECT_TRUE(terminal[0][7].startsWith("export DISPLAY=':7';printf 'Super User '; "))
        << terminal[0][7].toStdString();
    EXPECT_EQ(Kit().Calls("su"), (QList<QStringList>{{"-", "root", "-c", terminal[0][7]}}));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_FALSE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(App().m_bFailed, 0);
    EXPECT_EQ(answerer.Shown(), 0);
    EXPECT_FALSE(QFile::exists(Medium() + "/had-status-pipe"));
}

TEST_F(RootRelaunchTest, FailedTerminalIsReportedAndTheGrantIsStillTakenBack)
{
    WriteMediumFile("install", InstallScript(1), true);
    DistroAnswerer answerer;

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
    EXPECT_EQ(Boxes().Last().nIcon, QMessageBox::NoIcon);
    EXPECT_EQ(App().m_bFailed, 1);
    EXPECT_EQ(answerer.Shown(), 0);
}

TEST_F(RootRelaunchTest, MissingTerminalProgramCountsAsAFailedTerminal)
{
    Kit().Hide("xterm");
    QFile::remove(Kit().BinDir() + "/xterm");

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
    EXPECT_EQ(App().m_bFailed, 1);
}

TEST_F(RootRelaunchTest, GrantEndedBySignalStopsBeforeTheTerminal)
{
    Kit().AddScript("xhost", kKillShell);
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+si:localuser:root"}}));
    EXPECT_TRUE(Kit().Calls("xterm").isEmpty());
    EXPECT_EQ(Ran(), "<not run>");
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
}

TEST_F(RootRelaunchTest, UserNameIsComparedCaseSensitively)
{
    Kit().AddTool("whoami", "Root\n");
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
}

TEST_F(RootRelaunchTest, RevokeEndedBySignalFailsTheRunWithoutABox)
{
    Kit().AddScript("xhost", "if [ \"$1\" = -si:localuser:root ]; then\n" + kKillShell + "fi\n");
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
}

// The terminal's own status tells nothing, so su's status must come through
// the terminal: one that does not pass the status pipe on leaves it unknown,
// which is a failure although the program on the medium ended with 0.
TEST_F(RootRelaunchTest, StatusThatNeverArrivesCountsAsAFailedTerminal)
{
    Kit().AddScript("xterm", "exec 3>&-\n" + kTerminal);
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
    EXPECT_EQ(App().m_bFailed, 1);
}

// A signal while an xhost call runs: the call is not cut short, and the
// signal is not lost. A Ctrl+C in the installer's terminal reaches every
// process of its group, so SIGINT also goes to the xhost stand-in and its
// shell; SIGTERM and SIGHUP go to the installer alone (during the take-back
// also in the table below).
struct SDuringXhost
{
    int nSignal;
    bool bDuringTheGrant; // else during the take-back
};

void PrintTo(const SDuringXhost& c, std::ostream* pStream)
{
    *pStream << "signal " << c.nSignal << (c.bDuringTheGrant ? " during the grant" : " during the take-back");
}

// An xhost that, for the call with sArgument, sends the signal, goes on for
// a while, and notes its end; every call notes its end.
QByteArray XhostSendingSignal(const char* szArgument, int nSignal, const QString& strEnded)
{
    const QByteArray targets =
        nSignal == SIGINT ? "$$ $PPID " + QByteArray::number(getpid()) : QByteArray::number(getpid());
    return "if [ \"$1\" = " + QByteArray(szArgument) + " ]; then kill -" + QByteArray::number(nSignal) + " " + targets +
           "; sleep 0.3; fi\necho \"$1\" >> " + ShellWord(strEnded) + "\n";
}

class RootRelaunchDuringXhostTest : public RootRelaunchTest, public ::testing::WithParamInterface<SDuringXhost>
{
};

TEST_P(RootRelaunchDuringXhostTest, SignalLetsTheCallEndThenEndsTheRunWithoutABox)
{
    const SDuringXhost& c = GetParam();
    const QString strEnded = Medium() + "/xhost.ended";
    Kit().AddScript("xhost", XhostSendingSignal(c.bDuringTheGrant ? "+si:localuser:root" : "-si:localuser:root",
                                                c.nSignal, strEnded));
    // The terminal ends without su's status, so the relaunch fails and the
    // box would follow.
    Kit().AddScript("xterm", "exec 3>&-\n" + kTerminal);
    WriteMediumFile("install", InstallScript(0), true);

    ExpectEndedBySignalAfterTheTakeBack(Run(), c.nSignal);
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    QFile ended(strEnded);
    ASSERT_TRUE(ended.open(QIODevice::ReadOnly));
    EXPECT_EQ(ended.readAll(), "+si:localuser:root\n-si:localuser:root\n");
    EXPECT_EQ(Kit().Calls("xterm").size(), c.bDuringTheGrant ? 0 : 1);
    EXPECT_TRUE(LogHasLine(QString("Received signal %1 (%2): the run ends")
                               .arg(c.nSignal)
                               .arg(c.nSignal == SIGTERM  ? "SIGTERM"
                                    : c.nSignal == SIGINT ? "SIGINT"
                                                          : "SIGHUP")));
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, RootRelaunchDuringXhostTest,
                         ::testing::Values(SDuringXhost{SIGINT, true}, SDuringXhost{SIGTERM, true},
                                           SDuringXhost{SIGHUP, true}, SDuringXhost{SIGINT, false}));

// A signal while su waits in the terminal for the password: the terminal is
// ended and reaped, its hang-up ends su, the grant is taken back, and the run
// ends without a box that would wait for the user.
class RootRelaunchSignalTest : public RootRelaunchTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(RootRelaunchSignalTest, SignalWhileTheTerminalIsOpenEndsItAndTakesTheGrantBack)
{
    const int nSignal = GetParam();
    const QString strSuPid = Medium() + "/su.pid";
    Kit().AddScript("su", "echo $$ > " + ShellWord(strSuPid) + "\nkill -" + QByteArray::number(nSignal) + " " +
                              QByteArray::number(getpid()) + "\nexec sleep 60\n");
    WriteMediumFile("install", InstallScript(0), true);

    ExpectEndedBySignalAfterTheTakeBack(Run(), nSignal);
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    EXPECT_EQ(Kit().Calls("xterm").size(), 1);
    EXPECT_EQ(Ran(), "<not run>");
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
    QFile pidFile(strSuPid);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const qint64 nSuPid = pidFile.readAll().trimmed().toLongLong();
    ASSERT_GT(nSuPid, 0);
    EXPECT_TRUE(ProcessGone(nSuPid, 5000)) << "su is still running";
}

INSTANTIATE_TEST_SUITE_P(EachSignal, RootRelaunchSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// Once the terminal's wait is over and the grant taken back, a signal ends
// the run as it does elsewhere: while the "not root" box waits for the user,
// at once; during the take-back, right after it, without the box. The
// terminal ends without su's status, so the relaunch failed.
struct SAfterTheWait
{
    int nSignal;
    bool bWhileTheBoxIsOpen; // else during the take-back
};

void PrintTo(const SAfterTheWait& c, std::ostream* pStream)
{
    *pStream << "signal " << c.nSignal << (c.bWhileTheBoxIsOpen ? " while the box is open" : " during the take-back");
}

class RootRelaunchAfterTheWaitTest : public RootRelaunchTest, public ::testing::WithParamInterface<SAfterTheWait>
{
};

TEST_P(RootRelaunchAfterTheWaitTest, SignalEndsTheRunWithoutWaitingForTheBox)
{
    const SAfterTheWait& c = GetParam();
    Kit().AddScript("xterm", "exec 3>&-\n" + kTerminal);
    WriteMediumFile("install", InstallScript(0), true);
    if (!c.bWhileTheBoxIsOpen)
        Kit().AddScript("xhost", "[ \"$1\" = -si:localuser:root ] && kill -" + QByteArray::number(c.nSignal) + " " +
                                     QByteArray::number(getpid()) + "\n");
    // The box answers only after the run has ended, or after ten seconds.
    bool bEndedWhileOpen = false;
    MessageBoxHook previous;
    previous = SetMessageBoxHook(
        [&](const SMessageBoxRequest& request)
        {
            if (c.bWhileTheBoxIsOpen)
                raise(c.nSignal);
            QElapsedTimer timer;
            timer.start();
            while (gnEndStatus == 0 && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            bEndedWhileOpen = gnEndStatus != 0;
            return previous(request);
        });
    const int nResult = Run();
    SetMessageBoxHook(previous);

    ExpectEndedBySignalAfterTheTakeBack(nResult, c.nSignal);
    EXPECT_EQ(Kit().Calls("xhost"), kGrantAndTakeBack);
    const QString strLine = QString("Received signal %1 (%2): the run ends")
                                .arg(c.nSignal)
                                .arg(c.nSignal == SIGTERM  ? "SIGTERM"
                                     : c.nSignal == SIGINT ? "SIGINT"
                                                           : "SIGHUP");
    EXPECT_TRUE(LogHasLine(strLine)) << strLine.toStdString();
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(App().m_bFailed, 1);
    if (c.bWhileTheBoxIsOpen)
    {
        ASSERT_EQ(Boxes().Count(), 1);
        EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
        EXPECT_TRUE(bEndedWhileOpen);
    }
    else
        EXPECT_EQ(Boxes().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, RootRelaunchAfterTheWaitTest,
                         ::testing::Values(SAfterTheWait{SIGTERM, true}, SAfterTheWait{SIGINT, true},
                                           SAfterTheWait{SIGHUP, true}, SAfterTheWait{SIGTERM, false},
                                           SAfterTheWait{SIGINT, false}, SAfterTheWait{SIGHUP, false}));
