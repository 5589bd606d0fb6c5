// A SIGTERM, SIGINT or SIGHUP ends the run without asking anything: a
// running install ends as a confirmed cancel ends it (also while the cancel's
// question is open and the child is stopped), no later package starts, the
// progress file goes, the log tells what happened, and the process ends with
// 128 + the signal's number. Here the process's end is replaced by a recorder
// that leaves the event loop.
#include "ChildSignalCheck.h"
#include "DistroSel.h"
#include "EngineTestKit.h"
#include "ProgressPage.h"
#include "SetupProduct.h"
#include "SignalNotifier.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const QString kNonFree = "dists/stable/non-free/binary-i386/";
const QString kRedHat = "dists/redhat/i386/";
const char kszFailed[] = "The Setup Wizard did not complete the installation successfully.";

int gnEndStatus = 0;
// The test's own event loop, which the recorded end leaves. Leaving the
// application's loops while none runs would make the next one that starts
// return at once.
QEventLoop* gpLoop = nullptr;

void RecordEnd(int nStatus)
{
    gnEndStatus = nStatus;
    if (gpLoop)
        gpLoop->exit(0);
}

// The process ids of a process's children, zombies included.
QStringList ChildrenOf(pid_t nPid)
{
    QFile file(QString("/proc/%1/task/%1/children").arg(nPid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split(' ', Qt::SkipEmptyParts);
}

bool ProcessIsGone(pid_t nPid)
{
    return kill(nPid, 0) != 0 && errno == ESRCH;
}
} // namespace

class SignalEndTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ResetSignalState();
        App().HandleSignals();
        m_pfnPreviousEnd = CSetupApp::SetProcessEnd(&RecordEnd);
    }

    void TearDown() override
    {
        // Signals raised in a test reach the event loop now and find the run
        // ended already.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        CSetupApp::SetProcessEnd(m_pfnPreviousEnd);
        ResetSignalState();
        EngineTest::TearDown();
    }

    void ResetSignalState()
    {
        CSignalNotifier::Reset();
        App().m_nEndSignal = 0;
        gnEndStatus = 0;
    }

    // The event loop until the run ends by the signal; false when it did not
    // within a minute.
    bool RunUntilEnd()
    {
        QEventLoop loop;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
        watchdog.start(60000);
        gpLoop = &loop;
        loop.exec();
        gpLoop = nullptr;
        return gnEndStatus != 0;
    }

private:
    CSetupApp::ProcessEnd m_pfnPreviousEnd = nullptr;
};

TEST_F(SignalEndTest, SignalDuringTheInstallEndsItAsAConfirmedCancel)
{
    const struct
    {
        int nSignal;
        const char* szLogLine;
        bool bQuestionOpen;       // the signal comes while the cancel's question is open
        bool bDescriptorsRefused; // as on a kernel without process descriptors
    } cases[] = {
        {SIGTERM, "Received signal 15 (SIGTERM): the run ends", false, false},
        {SIGHUP, "Received signal 1 (SIGHUP): the run ends", true, false},
        {SIGTERM, "Received signal 15 (SIGTERM): the run ends", false, true},
        {SIGHUP, "Received signal 1 (SIGHUP): the run ends", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.szLogLine << (c.bDescriptorsRefused ? ", without descriptors" : ""));
        ResetSignalState();
        ChildSignalCalls calls(c.bDescriptorsRefused);
        MakeProduct("dpkg", 2);
        SetPackages({"slow", "alpha"}, {"2", "2"});
        AddPackageFile(kNonFree + "slow_1_all.deb", 100, "slow");
        AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
        AddPackageManagers();
        for (const QString& strFile : {Work() + "/seen", SlowStarted(), SlowEnded()})
            QFile::remove(strFile);
        CloseGate();

        pid_t nChild = 0;
        QString strStateAtSignal;
        MessageBoxHook previous;
        previous = SetMessageBoxHook(
            [&](const SMessageBoxRequest& request)
            {
                if (request.strCaption.qstring() != "Abort installation")
                    return previous(request);
                nChild = App().m_nChildPid;
                SpinUntil([&] { return ProcessState(nChild) == "T"; });
                strStateAtSignal = ProcessState(nChild);
                raise(c.nSignal);
                SpinUntil([] { return gnEndStatus != 0; });
                return 1; // the answer comes too late to matter
            });
        QTimer trigger;
        QObject::connect(&trigger, &QTimer::timeout,
                         [&]
                         {
                             if (!QFile::exists(SlowStarted()) || !App().m_pProgress)
                                 return;
                             trigger.stop();
                             nChild = App().m_nChildPid;
                             if (c.bQuestionOpen)
                                 App().m_pProgress->cancel();
                             else
                                 raise(c.nSignal);
                         });
        trigger.start(20);
        qputenv("PATH", Kit().PathValue());
        App().WizardExit(1);
        const bool bEnded = RunUntilEnd();
        trigger.stop();
        SetMessageBoxHook(previous);
        // The slow package goes on only now that the run has ended.
        OpenGate();
        ASSERT_TRUE(bEnded);

        EXPECT_EQ(gnEndStatus, 128 + c.nSignal);
        if (c.bQuestionOpen)
            EXPECT_EQ(strStateAtSignal, "T");
        // The worker reaped the child: it is neither stopped nor running.
        ASSERT_GT(nChild, 0);
        EXPECT_TRUE(ProcessIsGone(nChild));
        EXPECT_EQ(App().m_bFinished, 1);
        EXPECT_FALSE(QFile::exists(ProgressFile()));

        const QStringList astrLog = LogLines();
        for (const char* szLine : {c.szLogLine, "In Cancel Process", "kill return val: 0",
                                   "exited due to signal 9causing child to terminate", kszFailed})
            EXPECT_TRUE(astrLog.contains(szLine)) << szLine;
        EXPECT_LT(astrLog.indexOf(c.szLogLine), astrLog.lastIndexOf(kszFailed));
        // Nothing waited for an answer: no report was shown.
        EXPECT_TRUE(Reports().isEmpty());

        // The package command that ran finishes by itself; the next package
        // never starts.
        EXPECT_TRUE(SpinUntil([this] { return QFile::exists(SlowEnded()); }));
        QThread::msleep(300);
        EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none"}));
        EXPECT_FALSE(LogHasLine("Package : " + kNonFree + "alpha_1_all.deb to be installed"));
        EXPECT_EQ(IdSignalsToNoChild(), 0);
        if (c.bDescriptorsRefused)
            EXPECT_GT(IdSignalsSent(), 0);
    }
}

// The handler only records the signal; the main thread kills the child
// when its event loop gets to it. Here the main thread is kept busy while
// the running package command (the first package's install, or the next
// package's size probe) ends: the child itself sees the signal and starts no
// later install, nor logs one, and the run then ends as a confirmed cancel.
TEST_F(SignalEndTest, SignalWhileTheMainThreadIsBusyLetsNoLaterCommandStart)
{
    const struct
    {
        const char* szManager;
        int nDistribution;
        QString strFirst;
        const char* szFirstMode;
        QString strNext;
        const char* szNextMode;
    } cases[] = {
        // The signal comes during the first package's install.
        {"dpkg", 2, kNonFree + "slow_1_all.deb", "slow", kNonFree + "alpha_1_all.deb", "ok"},
        {"rpm", 4, kRedHat + "slow-2.0-1.noarch.rpm", "slow", kRedHat + "alpha-2.0-1.noarch.rpm", "ok"},
        // The signal comes during the next package's size probe.
        {"dpkg", 2, kNonFree + "alpha_1_all.deb", "ok", kNonFree + "slow_1_all.deb", "slow-probe"},
        {"rpm", 4, kRedHat + "alpha-2.0-1.noarch.rpm", "ok", kRedHat + "slow-2.0-1.noarch.rpm", "slow-probe"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.szManager << ", signal during the " << c.szFirstMode << " and "
                                        << c.szNextMode << " packages");
        ResetSignalState();
        MakeProduct(c.szManager, c.nDistribution);
        // The slow package's name is "slow", the other's "alpha".
        if (QString(c.szFirstMode) == "slow")
            SetPackages({"slow", "alpha"}, {"6", "6"});
        else
            SetPackages({"alpha", "slow"}, {"6", "6"});
        AddPackageFile(c.strFirst, 100, c.szFirstMode);
        AddPackageFile(c.strNext, 100, c.szNextMode);
        AddPackageManagers();
        // The rows share the log: each looks at its own lines.
        const qint64 nLogBefore = LogSize();
        for (const QString& strFile : {Work() + "/seen", SlowStarted(), SlowEnded()})
            QFile::remove(strFile);
        CloseGate();

        pid_t nChild = 0;
        QString strChildAfterCommand;
        QTimer trigger;
        QObject::connect(&trigger, &QTimer::timeout,
                         [&]
                         {
                             if (!QFile::exists(SlowStarted()) || App().m_nChildPid <= 0)
                                 return;
                             trigger.stop();
                             nChild = App().m_nChildPid;
                             raise(SIGTERM);
                             // The main thread stays here: the running command
                             // ends, and the child either waits for its end or
                             // starts the next package's commands.
                             OpenGate();
                             QElapsedTimer timer;
                             timer.start();
                             while (timer.elapsed() < 20000)
                             {
                                 if (QFile::exists(SlowEnded()) && ProcessState(nChild) == "S" &&
                                     ChildrenOf(nChild).isEmpty())
                                 {
                                     strChildAfterCommand = "waits";
                                     break;
                                 }
                                 if (ProgressSeenByInstalls().size() > 1)
                                 {
                                     strChildAfterCommand = "started the next install";
                                     break;
                                 }
                                 QThread::msleep(5);
                             }
                         });
        trigger.start(20);
        qputenv("PATH", Kit().PathValue());
        App().WizardExit(1);
        const bool bEnded = RunUntilEnd();
        trigger.stop();
        OpenGate();
        ASSERT_TRUE(bEnded);
        ASSERT_GT(nChild, 0);

        EXPECT_EQ(strChildAfterCommand, "waits");
        EXPECT_EQ(gnEndStatus, 143);
        // Whatever the child started has ended before the files are looked
        // at.
        EXPECT_TRUE(SpinUntil([nChild] { return ProcessesOfSession(nChild).isEmpty(); }))
            << ProcessesOfSession(nChild).join(", ").toStdString();
        EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none"}));
        const QStringList astrLog = LogLinesFrom(nLogBefore);
        EXPECT_EQ(astrLog.value(0), QString("done: 1")) << "the row's first line";
        EXPECT_TRUE(astrLog.contains("Package : " + c.strFirst + " to be installed"));
        EXPECT_FALSE(astrLog.contains("Package : " + c.strNext + " to be installed"));
        for (const char* szLine : {"Received signal 15 (SIGTERM): the run ends", "In Cancel Process",
                                   "kill return val: 0", "exited due to signal 9causing child to terminate"})
            EXPECT_TRUE(astrLog.contains(szLine)) << szLine;
    }
}

// A signal that came while the packages were sized, before the worker
// started: nothing is removed or installed.
TEST_F(SignalEndTest, SignalBeforeTheInstallRunsNoPackageCommand)
{
    MakeProduct("rpm", 4);
    SetPackages({"writer", "sheets"}, {"4", "4"});
    AddPackageFile(kRedHat + "writer-2.0-1.noarch.rpm", 100);
    AddPackageFile(kRedHat + "sheets-2.0-1.noarch.rpm", 100);
    AddPackageManagers();
    qputenv("PATH", Kit().PathValue());

    raise(SIGINT);
    App().WizardExit(1);

    EXPECT_EQ(gnEndStatus, 130);
    EXPECT_TRUE(Kit().Calls("rpm").isEmpty());
    EXPECT_FALSE(LogHasLine("In DoPackage"));
    EXPECT_TRUE(LogHasLine("Received signal 2 (SIGINT): the run ends"));
    EXPECT_TRUE(LogHasLine(kszFailed));
    EXPECT_EQ(App().m_pProgress, nullptr);
    EXPECT_TRUE(Reports().isEmpty());
}

// A signal while the distribution dialog runs its own event loop ends the
// run there; no wizard follows.
TEST_F(SignalEndTest, SignalInTheDistributionDialogEndsTheRun)
{
    DistroAnswerer answerer(
        [](DistroSel&)
        {
            raise(SIGHUP);
            SpinUntil([] { return gnEndStatus != 0; });
        });

    EXPECT_EQ(Run(), 129);

    EXPECT_EQ(answerer.Shown(), 1);
    EXPECT_EQ(gnEndStatus, 129);
    EXPECT_TRUE(LogHasLine("Received signal 1 (SIGHUP): the run ends"));
    EXPECT_TRUE(LogHasLine(kszFailed));
    EXPECT_FALSE(LogHasLine("active page 0"));
    EXPECT_EQ(Boxes().Count(), 0);
}

// Once the final report reached the log, a signal only adds its own line.
TEST_F(SignalEndTest, SignalAfterTheReportLogsNoSecondReport)
{
    MakeProduct("dpkg", 2);
    App().m_bFailed = 0;
    Boxes().Answer({0, 1});
    // The report ends the event loop it runs in.
    QTimer::singleShot(0,
                       [this]
                       {
                           App().FinishInstall();
                           App().EndBySignal(SIGTERM);
                       });
    QApplication::exec();

    EXPECT_EQ(gnEndStatus, 143);
    const QStringList astrLog = LogLines();
    EXPECT_TRUE(astrLog.contains("Received signal 15 (SIGTERM): the run ends"));
    EXPECT_FALSE(astrLog.contains(kszFailed));
    EXPECT_EQ(astrLog.filter("The applications have been successfully installed.").size(), 1);
    App().m_bFailed = 1;
}

// After a success and Yes to the registration the report waits for the
// browser; a signal meanwhile ends the run at once and leaves the browser,
// the user's window, running, in a session of its own.
TEST_F(SignalEndTest, SignalWhileTheBrowserIsOpenEndsTheRunAndLeavesTheBrowser)
{
    MakeProduct("dpkg", 2);
    App().m_bFailed = 0;
    const QString strPidFile = Work() + "/browser.pid";
    // The browser notes its own process id and its parent's, the shell that
    // the installer started.
    Kit().AddScript("netscape", "echo $$ $PPID > '" + QFile::encodeName(strPidFile) + "'\nexec sleep 60\n");
    qputenv("PATH", Kit().PathValue());
    Boxes().Answer({0, 0}); // the report: OK; the registration: Yes

    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout,
                     [&]
                     {
                         if (QFile(strPidFile).size() == 0)
                             return;
                         trigger.stop();
                         raise(SIGTERM);
                     });
    trigger.start(20);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(0); });
    watchdog.start(30000);
    QTimer::singleShot(0, [this] { App().FinishInstall(); });
    QApplication::exec();
    watchdog.stop();
    App().m_bFailed = 1;

    EXPECT_EQ(gnEndStatus, 143);
    EXPECT_TRUE(LogHasLine("Received signal 15 (SIGTERM): the run ends"));
    EXPECT_FALSE(LogHasLine(kszFailed));
    EXPECT_EQ(Kit().Calls("netscape"), QList<QStringList>({{CSetupApp::GetRegistrationAddress().qstring()}}));
    QFile pidFile(strPidFile);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> aPids = pidFile.readAll().trimmed().split(' ');
    ASSERT_EQ(aPids.size(), 2);
    const pid_t nBrowser = aPids[0].toInt();
    const pid_t nShell = aPids[1].toInt();
    ASSERT_GT(nBrowser, 0);
    ASSERT_GT(nShell, 0);
    EXPECT_EQ(ProcessState(nBrowser) == "?" || ProcessState(nBrowser) == "Z", false) << "the browser was ended";
    // It runs in a session of its own, out of reach of the signals of the
    // installer's terminal.
    const pid_t nBrowserSession = getsid(nBrowser);
    EXPECT_GT(nBrowserSession, 0);
    EXPECT_NE(nBrowserSession, getsid(0));
    // The shell is this process's child, left unwaited by the ended run: it
    // ends with the browser and is reaped here, leaving no zombie behind. A
    // shell that runs its last command in its own place is the browser.
    kill(nBrowser, SIGKILL);
    const pid_t nChild = nShell == getpid() ? nBrowser : nShell;
    EXPECT_TRUE(SpinUntil([nChild] { return waitpid(nChild, nullptr, WNOHANG) == nChild; }))
        << "the browser's shell " << nChild << " was not reaped";
}
