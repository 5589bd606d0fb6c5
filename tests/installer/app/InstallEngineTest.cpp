// The install road with stand-ins for dpkg and rpm: the package list found
// and sized on the medium, the install child's loop and its log, the
// progress file, the cancel and every final report.
#include "ChildSignalCheck.h"
#include "EngineTestKit.h"
#include "FifoGuard.h"
#include "MountPoints.h"
#include "ProgressPage.h"
#include "SetupProduct.h"
#include "SignalNotifier.h"
#include "StandardDescriptorScope.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString kNonFree = "dists/stable/non-free/binary-i386/";
const QString kMain = "dists/stable/main/binary-i386/";
const QString kRedHat = "dists/redhat/i386/";

// The lines of the log from the first line equal to strFirst on, without
// the entries that the main thread and the worker write after the worker
// started: they write at the same time as the child, so these can fall
// anywhere among the child's entries.
QStringList From(const QStringList& astrLines, const QString& strFirst)
{
    const qsizetype n = astrLines.indexOf(strFirst);
    QStringList astrFrom = n < 0 ? QStringList() : astrLines.mid(n);
    astrFrom.removeIf(
        [](const QString& strLine) {
            return strLine.startsWith("In parent install thread ,pid ") ||
                   strLine == "Successfully created install thread";
        });
    return astrFrom;
}

bool WaitFor(const std::function<bool()>& done, int nMilliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > nMilliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Presses the progress window's Cancel once the slow install has begun.
class CancelWhenSlowStarts
{
public:
    CancelWhenSlowStarts(CSetupApp& app, const QString& strMarker)
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, &app, strMarker]
                         {
                             if (!QFile::exists(strMarker) || !app.m_pProgress)
                                 return;
                             m_timer.stop();
                             app.m_pProgress->cancel();
                         });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// A package for each package manager, installed by a command that notes its
// signals, process group and session ("signals").
struct SProbePackage
{
    const char* szManager;
    int nDistribution;
    const char* szFile;
};
const SProbePackage kaProbePackages[] = {{"dpkg", 2, "dists/stable/non-free/binary-i386/probe_1_all.deb"},
                                         {"rpm", 4, "dists/redhat/i386/probe-2.0-1.noarch.rpm"}};
} // namespace

class InstallEngineTest : public EngineTest
{
protected:
    // A product that installs the probe package alone with its manager.
    void MakeProbeProduct(const SProbePackage& package)
    {
        MakeProduct(package.szManager, package.nDistribution);
        SetPackages({"probe"}, {"6"});
        AddPackageFile(package.szFile, 10, "signals");
        AddPackageManagers();
    }
};

// The cancel with the install child's process descriptors, and without them
// as on a kernel before Linux 5.3: the child is then signalled by its id, and
// never once the worker has reaped it.
class InstallEngineCancelTest : public EngineTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!GetParam())
            REQUIRE_PROCESS_DESCRIPTORS();
    }

    void TearDown() override
    {
        EXPECT_EQ(IdSignalsToNoChild(), 0);
        if (GetParam())
            EXPECT_GT(IdSignalsSent(), 0);
        else
            EXPECT_EQ(IdSignalsSent(), 0);
        EngineTest::TearDown();
    }

    ChildSignalCalls m_calls{GetParam()};
};

TEST_F(InstallEngineTest, CancelledWizardGoesStraightToTheFailureReport)
{
    MakeProduct("dpkg", 2);
    SetPackages({"alpha"}, {"7"});
    AddPackageManagers();

    ASSERT_TRUE(RunInstall(0));

    EXPECT_TRUE(LogHasLine("done: 0"));
    EXPECT_FALSE(LogHasLine("In DoPackage"));
    EXPECT_TRUE(Kit().Calls("dpkg").isEmpty());
    EXPECT_EQ(Reports(), QList<int>{0});
    EXPECT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(App().m_pProgress, nullptr);
}

TEST_F(InstallEngineTest, DebianRoadInstallsThePackagesOfTheDistribution)
{
    MakeProduct("dpkg", 2);
    SetPackages({"alpha", "beta", "gamma", "runtime-glibc2."}, {"7", "1", "2", "3"});
    AddPackageFile(kNonFree + "alpha_1.0-1_all.deb", 100);
    AddPackageFile(kNonFree + "beta_1.0-1_all.deb", 999);
    AddPackageFile(kMain + "gamma_1.0-1_all.deb", 300);
    AddPackageFile(kNonFree + "runtime-glibc2.1_1.0-1_all.deb", 50);
    AddPackageManagers();
    Boxes().Answer({0, 1}); // success OK, registration No

    ASSERT_TRUE(RunInstall(1));

    const QStringList astrExpected = {kNonFree + "alpha_1.0-1_all.deb", "beta", kMain + "gamma_1.0-1_all.deb",
                                      kNonFree + "runtime-glibc2.1_1.0-1_all.deb"};
    EXPECT_EQ(Packages(), astrExpected);
    EXPECT_EQ(App().m_lTotalSize, 450);
    EXPECT_EQ(App().m_bPackageMissing, 0);
    EXPECT_EQ(App().m_bFailed, 0);

    const QStringList astrLog = LogLines();
    for (const char* szLine : {"done: 1", "7,2", "1,0", "Package : beta does not belong to this distro", "2,2", "3,2",
                               "          Total Size : 450", "In DoPackage",
                               "Successfully forked to do install (child)", "Successfully created install thread",
                               "Forked process died peacefully", "return code: 0", "In the quit process"})
        EXPECT_TRUE(astrLog.contains(szLine)) << szLine;
    EXPECT_TRUE(astrLog.contains("Package : " + kNonFree + "alpha_1.0-1_all.deb Size : 100"));
    EXPECT_TRUE(astrLog.contains("Package : " + kMain + "gamma_1.0-1_all.deb Size : 300"));
    EXPECT_TRUE(astrLog.contains("In main thread (pid " + QString::number(getpid()) + ")"));
    EXPECT_TRUE(astrLog.contains("In parent install thread ,pid " + QString::number(App().m_nChildPid)));
    // The child's entries; a Debian entry has no empty line after it, and the
    // package manager's output lands in the log right after the entry.
    EXPECT_EQ(From(astrLog, "Package : " + kNonFree + "alpha_1.0-1_all.deb to be installed").mid(0, 4),
              QStringList({"Package : " + kNonFree + "alpha_1.0-1_all.deb to be installed",
                           "installing " + kNonFree + "alpha_1.0-1_all.deb",
                           "Package : beta does NOT need to be installed(because of Distro)", ""}));
    EXPECT_TRUE(astrLog.filter("to be removed").isEmpty());

    // dpkg got each file after "--", in list order.
    QList<QStringList> installs;
    for (const QStringList& call : Kit().Calls("dpkg"))
    {
        if (call.value(0) == "-i")
            installs.append(call);
    }
    ASSERT_EQ(installs.size(), 3);
    EXPECT_EQ(installs[0], QStringList({"-i", "--refuse-downgrade", "--", kNonFree + "alpha_1.0-1_all.deb"}));
    EXPECT_EQ(installs[1].value(3), kMain + "gamma_1.0-1_all.deb");
    EXPECT_EQ(installs[2].value(3), kNonFree + "runtime-glibc2.1_1.0-1_all.deb");

    // The running total each install found: none before the first (an old
    // file was removed), the skipped package adds nothing.
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none", "100", "400"}));
    EXPECT_FALSE(QFile::exists(ProgressFile()));

    EXPECT_EQ(Reports(), QList<int>{2});
    EXPECT_TRUE(RegistrationAsked());
    ASSERT_NE(App().m_pProgress, nullptr);
    EXPECT_EQ(App().m_pProgress->windowTitle(), QString::fromLatin1("Tavik\xae Application Installer"));
}

TEST_F(InstallEngineTest, LeftoverProgressFileIsRemovedBeforeTheWorkerStarts)
{
    MakeProduct("dpkg", 2);
    SetPackages({"alpha"}, {"2"});
    AddPackageFile(kNonFree + "alpha_1.0-1_all.deb", 100);
    AddPackageManagers();
    QFile old(ProgressFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("99999\n");
    old.close();
    Boxes().Answer({0, 1});

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none"}));
}

TEST_F(InstallEngineTest, LibcGenerationCompletesNamesEndingInTwoDot)
{
    const struct
    {
        const char* szLibc;
        const char* szFile;
    } cases[] = {{"2.0.7", "rt-glibc2.0_1_all.deb"}, {"2.1", "rt-glibc2.1_1_all.deb"}};
    for (const auto& c : cases)
    {
        MakeProduct("dpkg", 2).m_strLibcVersion = c.szLibc;
        SetPackages({"rt-glibc2."}, {"2"});
        AddPackageFile(kNonFree + c.szFile, 10);
        AddPackageManagers();
        Boxes().Answer({0, 1});
        ASSERT_TRUE(RunInstall(1)) << c.szLibc;
        EXPECT_EQ(Packages(), QStringList({kNonFree + c.szFile})) << c.szLibc;
        EXPECT_EQ(App().m_bPackageMissing, 0) << c.szLibc;
    }
}

TEST_F(InstallEngineTest, MissingPackageFileGivesTheWarningReport)
{
    MakeProduct("dpkg", 2);
    SetPackages({"ghost", "alpha"}, {"2", "2"});
    AddPackageFile(kNonFree + "alpha_1.0-1_all.deb", 100);
    AddPackageManagers();

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(App().m_bPackageMissing, 1);
    EXPECT_EQ(Packages(), QStringList({kMain + "ghost", kNonFree + "alpha_1.0-1_all.deb"}));
    EXPECT_TRUE(LogHasLine("Package : " + kMain + "ghost Size : 0"));
    EXPECT_TRUE(LogHasLine("          Total Size : 100"));
    // The install is still tried and the loop goes on.
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none", "0"}));
    EXPECT_EQ(Reports(), QList<int>{1});
    EXPECT_FALSE(RegistrationAsked());
}

TEST_F(InstallEngineTest, ShortDistributionListReadsAsNotOfTheDistribution)
{
    MakeProduct("dpkg", 2);
    SetPackages({"alpha", "beta"}, {"2"});
    AddPackageFile(kNonFree + "alpha_1.0-1_all.deb", 100);
    AddPackageFile(kNonFree + "beta_1.0-1_all.deb", 100);
    AddPackageManagers();
    Boxes().Answer({0, 1});

    ASSERT_TRUE(RunInstall(1));

    EXPECT_TRUE(LogHasLine("0,0"));
    EXPECT_TRUE(LogHasLine("Package : beta does NOT need to be installed(because of Distro)"));
    EXPECT_EQ(ProgressSeenByInstalls().size(), 1);
    EXPECT_EQ(Reports(), QList<int>{2});
}

TEST_F(InstallEngineTest, FailingInstallCommandIsNotReportedAsSuccess)
{
    MakeProduct("dpkg", 2);
    SetPackages({"broken", "alpha"}, {"2", "2"});
    AddPackageFile(kNonFree + "broken_1_all.deb", 100, "fail");
    AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
    AddPackageManagers();

    ASSERT_TRUE(RunInstall(1));

    // The loop goes on after the failure, the child ends with a non-zero
    // code, and the run reports packages not installed properly.
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none", "100"}));
    EXPECT_TRUE(LogHasLine("error: cannot install " + kNonFree + "broken_1_all.deb"));
    EXPECT_TRUE(LogHasLine("Forked process died peacefully"));
    EXPECT_TRUE(LogHasLine("return code: 1"));
    EXPECT_EQ(App().m_bFailed, 0);
    EXPECT_EQ(Reports(), QList<int>{1});
    EXPECT_FALSE(RegistrationAsked());
}

TEST_F(InstallEngineTest, ShellEndedBySignalStopsTheLoop)
{
    MakeProduct("dpkg", 2);
    SetPackages({"crash", "alpha"}, {"2", "2"});
    AddPackageFile(kNonFree + "crash_1_all.deb", 100, "kill");
    AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
    AddPackageManagers();

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none"}));
    const QStringList astrTail = From(LogLines(), "Package : " + kNonFree + "crash_1_all.deb to be installed");
    ASSERT_FALSE(astrTail.isEmpty());
    EXPECT_TRUE(astrTail.contains("Abnormal exit"));
    EXPECT_FALSE(astrTail.contains("Package : " + kNonFree + "alpha_1_all.deb to be installed"));
    EXPECT_TRUE(LogHasLine("return code: 1"));
    EXPECT_EQ(Reports(), QList<int>{1});
}

TEST_F(InstallEngineTest, RpmRoadRemovesOnlyWhatItCanReplaceAndQuotesEveryValue)
{
    MakeProduct("rpm", 4);
    // A name with a quote, blanks, braces and an option-like word, and one
    // with a "%", which rpm cannot install from its file.
    SetPackages({"writer", "libqrx", "ghost", "x'y {z} -e", "per%cent"}, {"4", "4", "4", "4", "4"});
    AddPackageFile(kRedHat + "writer-2.0-1.noarch.rpm", 100);
    AddPackageFile(kRedHat + "libqrx-1.2-1.noarch.rpm", 20);
    AddPackageFile(kRedHat + "libqrx-2.0-1.noarch.rpm", 999);
    AddPackageFile(kRedHat + "x'y {z} -e-2.0-1.noarch.rpm", 5);
    AddPackageFile(kRedHat + "per%cent-2.0-1.noarch.rpm", 7);
    AddPackageManagers();

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(Packages(),
              QStringList({kRedHat + "writer-2.0-1.noarch.rpm", kRedHat + "libqrx-1.2-1.noarch.rpm", "ghost",
                           kRedHat + "x'y {z} -e-2.0-1.noarch.rpm", kRedHat + "per%cent-2.0-1.noarch.rpm"}));
    EXPECT_EQ(App().m_lTotalSize, 125);
    EXPECT_EQ(App().m_bPackageMissing, 1);

    QList<QStringList> removals;
    QList<QStringList> installs;
    for (const QStringList& call : Kit().Calls("rpm"))
    {
        if (call.value(0) == "-e")
            removals.append(call);
        if (call.value(0) == "-i")
            installs.append(call);
        // The refused file is neither sized, removed nor installed.
        EXPECT_TRUE(call.filter("per%").isEmpty()) << call.join(' ').toStdString();
    }
    // No removal for the packages without a file rpm can install.
    EXPECT_EQ(removals,
              QList<QStringList>({{"-e", "--", "writer"}, {"-e", "--", "libqrx"}, {"-e", "--", "x'y {z} -e"}}));
    ASSERT_EQ(installs.size(), 4);
    EXPECT_EQ(installs[0], QStringList({"-i", "--", kRedHat + "writer-2.0-1.noarch.rpm"}));
    EXPECT_EQ(installs[2], QStringList({"-i", "--", "ghost"}));
    EXPECT_EQ(installs[3], QStringList({"-i", "--", kRedHat + "x'y {z} -e-2.0-1.noarch.rpm"}));
    EXPECT_TRUE(LogHasLine("Package : " + kRedHat +
                           "per%cent-2.0-1.noarch.rpm cannot be installed: rpm does not take a file name with \"%\""));
    EXPECT_TRUE(LogHasLine("Package : " + kRedHat + "per%cent-2.0-1.noarch.rpm Size : 0"));

    // The RPM entries end in a line end of their own: an empty line follows.
    const QStringList astrLog = LogLines();
    EXPECT_EQ(From(astrLog, "Package : writer to be removed(if exists)").mid(0, 2),
              QStringList({"Package : writer to be removed(if exists)", ""}));
    EXPECT_EQ(From(astrLog, "Package : " + kRedHat + "writer-2.0-1.noarch.rpm to be installed").mid(0, 2),
              QStringList({"Package : " + kRedHat + "writer-2.0-1.noarch.rpm to be installed", ""}));
    EXPECT_FALSE(LogHasLine("Package : ghost to be removed(if exists)"));
    EXPECT_EQ(Reports(), QList<int>{1});
}

TEST_P(InstallEngineCancelTest, CancelPausesTheChildAndNoLetsItGoOn)
{
    MakeProduct("dpkg", 2);
    // The slow one second: while it runs the progress file holds half the
    // total, and it runs until the bar has shown that.
    SetPackages({"alpha", "slow"}, {"2", "2"});
    AddPackageFile(kNonFree + "slow_1_all.deb", 100, "slow");
    AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
    AddPackageManagers();

    // The question sees the child stopped; the answer is No.
    QString strStateDuringQuestion;
    SMessageBoxRequest question;
    bool bAnswered = false;
    Boxes().Answer({0, 1});
    MessageBoxHook previous;
    previous = SetMessageBoxHook(
        [&](const SMessageBoxRequest& request)
        {
            if (request.strCaption.qstring() != "Abort installation")
                return previous(request);
            question = request;
            // The stop takes effect once the child is next scheduled.
            WaitFor([&] { return ProcessState(App().m_nChildPid) == "T"; });
            strStateDuringQuestion = ProcessState(App().m_nChildPid);
            bAnswered = true;
            return 1;
        });
    QTimer gatekeeper;
    QObject::connect(&gatekeeper, &QTimer::timeout,
                     [&]
                     {
                         if (bAnswered && App().m_pProgress && App().m_pProgress->progress() >= 50)
                             OpenGate();
                     });
    gatekeeper.start(20);
    bool bDone = false;
    {
        CancelWhenSlowStarts canceller(App(), SlowStarted());
        bDone = RunInstall(1);
    }
    gatekeeper.stop();
    SetMessageBoxHook(previous);
    ASSERT_TRUE(bDone);

    EXPECT_EQ(strStateDuringQuestion, "T");
    EXPECT_EQ(question.pParent, App().m_pProgress);
    EXPECT_EQ(question.nIcon, 2);
    EXPECT_EQ(question.astrButtons[0].qstring(), "&Yes");
    EXPECT_EQ(question.astrButtons[1].qstring(), "&No");
    EXPECT_EQ(question.nDefault, 0);
    EXPECT_EQ(question.nEscape, -1);
    EXPECT_TRUE(question.strText.qstring().startsWith("You are currently in process of installing components."));

    EXPECT_FALSE(LogHasLine("In Cancel Process"));
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none", "100"}));
    EXPECT_TRUE(LogHasLine("return code: 0"));
    EXPECT_EQ(App().m_bFailed, 0);
    // The timer saw half of the total while the slow package ran.
    EXPECT_GE(App().m_pProgress->progress(), 50);
}

TEST_P(InstallEngineCancelTest, CancelYesKillsTheChildAndNoLaterPackageStarts)
{
    MakeProduct("dpkg", 2);
    SetPackages({"slow", "alpha"}, {"2", "2"});
    AddPackageFile(kNonFree + "slow_1_all.deb", 100, "slow");
    AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
    AddPackageManagers();
    Boxes().Answer({0, 0}); // abort: Yes; the failure report: OK

    {
        CancelWhenSlowStarts canceller(App(), SlowStarted());
        ASSERT_TRUE(RunInstall(1));
    }
    // The slow package goes on only now that the run has ended.
    OpenGate();

    const QStringList astrLog = LogLines();
    EXPECT_TRUE(astrLog.contains("In Cancel Process"));
    EXPECT_TRUE(astrLog.contains("kill return val: 0"));
    EXPECT_TRUE(astrLog.contains("exited due to signal 9causing child to terminate"));
    EXPECT_EQ(App().m_bFailed, 1);
    EXPECT_EQ(Reports(), QList<int>{0});
    EXPECT_FALSE(QFile::exists(ProgressFile()));

    // The package command that was running is left to finish by itself;
    // the next package never starts.
    EXPECT_TRUE(WaitFor([this] { return QFile::exists(SlowEnded()); }));
    QThread::msleep(300);
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none"}));
    EXPECT_FALSE(astrLog.contains("Package : " + kNonFree + "alpha_1_all.deb to be installed"));
}

INSTANTIATE_TEST_SUITE_P(Descriptors, InstallEngineCancelTest, ::testing::Values(false, true), DescriptorsName);

// The package commands get SIGTERM, SIGINT and SIGHUP at their default
// actions, except a signal that the installer inherited ignored: that one
// stays ignored for them too, as for any program started by one that
// ignores it. A signal ignored only for a while after the start, as system()
// ignores SIGINT while it runs, is no inherited one.
TEST_F(InstallEngineTest, PackageCommandsKeepOnlyTheInheritedIgnoredSignalIgnored)
{
    // The handlers are in place first, as in a run; an inherited ignored
    // signal is then one the handlers left alone.
    CSignalNotifier::Instance();
    const quint64 nThree = (1u << (SIGTERM - 1)) | (1u << (SIGINT - 1)) | (1u << (SIGHUP - 1));
    const struct
    {
        int nIgnored;    // ignored during the install (0: none)
        bool bInherited; // already at the start, before the record
    } cases[] = {{0, false}, {SIGHUP, true}, {SIGINT, true}, {SIGINT, false}, {SIGHUP, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << c.nIgnored << (c.bInherited ? " inherited" : " later"));
        MakeProduct("dpkg", 2);
        SetPackages({"probe"}, {"2"});
        AddPackageFile(kNonFree + "probe_1_all.deb", 10, "signals");
        AddPackageManagers();
        QFile::remove(Work() + "/sigign");

        struct sigaction saved = {};
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        if (c.nIgnored != 0)
            sigaction(c.nIgnored, &ignore, &saved);
        if (c.bInherited)
            CSignalNotifier::RecordInheritedIgnored();
        Boxes().Answer({0, 1});
        const bool bDone = RunInstall(1);
        if (c.nIgnored != 0)
            sigaction(c.nIgnored, &saved, nullptr);
        CSignalNotifier::RecordInheritedIgnored();
        ASSERT_TRUE(bDone);

        ASSERT_TRUE(QFile::exists(Work() + "/sigign"));
        const quint64 nExpected = c.bInherited ? 1u << (c.nIgnored - 1) : 0;
        EXPECT_EQ(SignalsIgnoredByInstall() & nThree, nExpected);
        EXPECT_EQ(Reports().last(), 2);
    }
}

namespace
{
// Blocks signals in the calling thread, from which the install's worker
// thread takes its mask, and gives the mask back at the end of the scope.
class BlockedSignalsScope
{
public:
    explicit BlockedSignalsScope(std::initializer_list<int> anSignals)
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int nSignal : anSignals)
            sigaddset(&blocked, nSignal);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~BlockedSignalsScope() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    BlockedSignalsScope(const BlockedSignalsScope&) = delete;
    BlockedSignalsScope& operator=(const BlockedSignalsScope&) = delete;

private:
    sigset_t m_previous{};
};
} // namespace

// However the installer's threads block signals, the install child and its
// package commands start with none blocked: a maintainer script that bounds
// a wait with an alarm is woken by it. (With dash as /bin/sh the command's
// shell clears its mask itself when it starts the command; the ctest
// BashAsShell.InstallEngine runs this with bash, which keeps it.)
TEST_F(InstallEngineTest, PackageCommandsAndTheInstallChildStartWithNoSignalBlocked)
{
    for (const SProbePackage& package : kaProbePackages)
    {
        SCOPED_TRACE(package.szManager);
        MakeProbeProduct(package);
        QFile::remove(Work() + "/sigblk");
        QFile::remove(Work() + "/child-sigblk");
        Boxes().Answer({0, 1});
        bool bDone = false;
        {
            const BlockedSignalsScope blocked({SIGALRM, SIGUSR1, SIGTERM, SIGRTMIN + 3});
            bDone = RunInstall(1);
        }
        ASSERT_TRUE(bDone);

        EXPECT_EQ(SignalsBlockedByInstall(), QStringLiteral("0000000000000000"));
        EXPECT_EQ(SignalsBlockedByInstallChild(), QStringLiteral("0000000000000000"));
        EXPECT_EQ(Reports().last(), 2);
    }
}

// The install child leads a session of its own, with its package commands
// in it: the signals of the installer's terminal (a Ctrl+C, a hang-up) go to
// the installer's process group and reach the installer alone.
TEST_F(InstallEngineTest, PackageCommandsRunInTheInstallChildsOwnSession)
{
    for (const SProbePackage& package : kaProbePackages)
    {
        SCOPED_TRACE(package.szManager);
        MakeProbeProduct(package);
        QFile::remove(Work() + "/session");
        Boxes().Answer({0, 1});
        ASSERT_TRUE(RunInstall(1));

        const pid_t nChild = App().m_nChildPid;
        ASSERT_GT(nChild, 0);
        const QPair<pid_t, pid_t> groupAndSession = GroupAndSessionOfInstall();
        EXPECT_EQ(groupAndSession, qMakePair(nChild, nChild));
        EXPECT_NE(groupAndSession.second, getsid(0)) << "the package command runs in the test's session";
        EXPECT_EQ(Reports().last(), 2);
    }
}

namespace
{
// A pseudo-terminal, both ends closed at the end of the test.
class PseudoTerminal
{
public:
    PseudoTerminal() : m_fdMaster(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        if (m_fdMaster >= 0 && grantpt(m_fdMaster) == 0 && unlockpt(m_fdMaster) == 0)
            m_fdTerminal = open(ptsname(m_fdMaster), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~PseudoTerminal()
    {
        if (m_fdTerminal >= 0)
            close(m_fdTerminal);
        if (m_fdMaster >= 0)
            close(m_fdMaster);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return m_fdTerminal >= 0; }
    int Master() const { return m_fdMaster; }
    int Terminal() const { return m_fdTerminal; }

private:
    int m_fdMaster;
    int m_fdTerminal = -1;
};
} // namespace

// Started from a terminal, the installer's standard input is that terminal.
// The package commands' output goes to the log, where nobody sees a
// question: they read /dev/null instead and get end of input at once, never
// what the user types into the terminal.
TEST_F(InstallEngineTest, PackageCommandsNeverReadTheInstallersTerminal)
{
    const PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen()) << "no pseudo-terminal: errno " << errno;
    StandardDescriptorScope input(STDIN_FILENO);
    ASSERT_TRUE(input.Replace(pty.Terminal()));
    // A line the user has typed, waiting for a reader.
    ASSERT_EQ(write(pty.Master(), "typed\n", 6), 6);

    const struct
    {
        const char* szManager;
        int nDistribution;
        const char* szFile;
    } cases[] = {{"dpkg", 2, "dists/stable/non-free/binary-i386/asks_1_all.deb"},
                 {"rpm", 4, "dists/redhat/i386/asks-2.0-1.noarch.rpm"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szManager);
        MakeProduct(c.szManager, c.nDistribution);
        SetPackages({"asks"}, {"6"});
        AddPackageFile(c.szFile, 10, "reads");
        AddPackageManagers();
        for (const char* szCommand : {"probe", "install", "remove"})
            QFile::remove(StandardInputFile(szCommand));
        Boxes().Answer({0, 1});
        ASSERT_TRUE(RunInstall(1));

        EXPECT_EQ(ReadResult(), "eof");
        QStringList astrCommands = {"probe", "install"};
        if (QString(c.szManager) == "rpm")
            astrCommands.append("remove");
        for (const QString& strCommand : astrCommands)
        {
            QFile file(StandardInputFile(strCommand.toLatin1().constData()));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << strCommand.toStdString();
            EXPECT_EQ(file.readAll().trimmed(), "/dev/null") << strCommand.toStdString();
        }
        EXPECT_EQ(Reports().last(), 2);
    }
}

// An installer whose descriptor 0 is free at the install's start (a process
// may close it at any time): the engine's own process descriptor for the
// install child stays above the standard three, so 0 stays free for the
// test to give back; the commands still read /dev/null, and the child's log
// entries still reach the log.
TEST_F(InstallEngineTest, PackageCommandsReadDevNullWhereDescriptorZeroWasFree)
{
    StandardDescriptorScope input(STDIN_FILENO);
    ASSERT_TRUE(input.Close());

    const struct
    {
        const char* szManager;
        int nDistribution;
        const char* szFile;
    } cases[] = {{"dpkg", 2, "asks_1_all.deb"}, {"rpm", 4, "asks-2.0-1.noarch.rpm"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szManager);
        ASSERT_TRUE(input.IsFree()) << "descriptor 0 is taken: " << input.Target();
        MakeProduct(c.szManager, c.nDistribution);
        SetPackages({c.szFile}, {"6"});
        AddPackageFile(c.szFile, 10, "reads");
        AddPackageManagers();
        for (const char* szCommand : {"probe", "install"})
            QFile::remove(StandardInputFile(szCommand));
        qputenv("PATH", Kit().PathValue());

        App().DoPackage();

        EXPECT_TRUE(input.IsFree()) << "descriptor 0 is taken: " << input.Target();
        EXPECT_EQ(App().m_bFinished, 1);
        EXPECT_EQ(App().m_bFailed, 0);
        EXPECT_EQ(ReadResult(), "eof");
        for (const char* szCommand : {"probe", "install"})
        {
            QFile file(StandardInputFile(szCommand));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << szCommand;
            EXPECT_EQ(file.readAll().trimmed(), "/dev/null") << szCommand;
        }
        EXPECT_TRUE(LogHasLine("Successfully forked to do install (child)"));
        EXPECT_TRUE(LogHasLine(QString("Package : ") + c.szFile + " to be installed"));
    }
}

TEST_F(InstallEngineTest, CancelWithoutARunningChildDoesNothing)
{
    MakeProduct("dpkg", 2);
    App().m_nChildPid = 0;
    App().ProgressCancelled();
    App().m_nChildPid = -1;
    App().ProgressCancelled();
    App().m_nChildPid = getpid();
    App().m_bFinished = 1;
    App().ProgressCancelled();
    App().m_bFinished = 0;
    App().m_nChildPid = 0;
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_FALSE(LogHasLine("In Cancel Process"));
}

TEST_F(InstallEngineTest, ChildLoopWritesTheRunningTotalAndLogsTheChildsEnd)
{
    MakeProduct("dpkg", 2);
    SetPackages({"a.deb", "b.deb", "c.deb"}, {"2", "1", "6"});
    AddPackageFile("a.deb", 100);
    AddPackageFile("b.deb", 200);
    AddPackageFile("c.deb", 300);
    AddPackageManagers();
    qputenv("PATH", Kit().PathValue());

    App().DoPackage();

    EXPECT_EQ(App().m_bFinished, 1);
    EXPECT_EQ(App().m_bFailed, 0);
    EXPECT_GT(App().m_nChildPid, 0);
    EXPECT_EQ(ProgressSeenByInstalls(), QStringList({"none", "100"}));
    QFile progress(ProgressFile());
    ASSERT_TRUE(progress.open(QIODevice::ReadOnly));
    EXPECT_EQ(progress.readAll(), "400\n");

    EXPECT_TRUE(LogHasLine("In parent install thread ,pid " + QString::number(App().m_nChildPid)));
    EXPECT_EQ(
        From(LogLines(), "In DoPackage"),
        QStringList({"In DoPackage", "Successfully forked to do install (child)", "Package : a.deb to be installed",
                     "installing a.deb", "Package : b.deb does NOT need to be installed(because of Distro)", "",
                     "Package : c.deb to be installed", "installing c.deb", "Forked process died peacefully", "",
                     "return code: 0", ""}));
}

TEST_F(InstallEngineTest, EmptyPackageListEndsAtOnce)
{
    MakeProduct("dpkg", 2);
    SetPackages({}, {});
    AddPackageManagers();
    Boxes().Answer({0, 1});

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(App().m_lTotalSize, 0);
    EXPECT_TRUE(LogHasLine("          Total Size : 0"));
    EXPECT_TRUE(LogHasLine("Successfully forked to do install (child)"));
    EXPECT_TRUE(LogHasLine("return code: 0"));
    EXPECT_TRUE(Kit().Calls("dpkg").isEmpty());
    EXPECT_EQ(Reports(), QList<int>{2});
}

TEST_F(InstallEngineTest, ProgressFileIsReplacedNeverWrittenThroughALink)
{
    const QString strVictim = Work() + "/victim";
    QFile victim(strVictim);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep\n");
    victim.close();
    ASSERT_TRUE(QFile::link(strVictim, ProgressFile()));

    const mode_t nMask = umask(0);
    umask(nMask);
    App().m_lCopiedSize = 0;
    const LONG anSizes[] = {100, 0, 300};
    const char* const aszTotals[] = {"100\n", "100\n", "400\n"};
    for (int i = 0; i < 3; ++i)
    {
        App().UpdatePackageCopied(anSizes[i]);
        QFile progress(ProgressFile());
        ASSERT_TRUE(progress.open(QIODevice::ReadOnly));
        EXPECT_EQ(progress.readAll(), aszTotals[i]);
    }
    App().m_lCopiedSize = 0;

    EXPECT_FALSE(QFileInfo(ProgressFile()).isSymLink());
    struct stat info = {};
    ASSERT_EQ(stat(QFile::encodeName(ProgressFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u & ~nMask);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep\n");
    EXPECT_FALSE(QFile::exists(ProgressFile() + ".new"));
}

TEST_F(InstallEngineTest, FinalReportByOutcome)
{
    const struct
    {
        int bFailed, bMissing, bPackageFailed, nReport;
        bool bRegistration;
    } cases[] = {
        {1, 0, 0, 0, false}, {1, 1, 1, 0, false}, {0, 1, 0, 1, false},
        {0, 0, 1, 1, false}, {0, 1, 1, 1, false}, {0, 0, 0, 2, true},
    };
    MakeProduct("dpkg", 2);
    for (const auto& c : cases)
    {
        MessageBoxCatcher boxes;
        boxes.Answer({0, 1});
        App().m_bFailed = c.bFailed;
        App().m_bPackageMissing = c.bMissing;
        App().m_bPackageFailed = c.bPackageFailed;
        App().FinishInstall();
        const int nCase = static_cast<int>(&c - cases);
        ASSERT_GE(boxes.Count(), 1) << nCase;
        EXPECT_EQ(boxes.Count(), c.bRegistration ? 2 : 1) << nCase;
        EXPECT_EQ(boxes.Boxes()[0].strCaption.qstring(), QString::fromLatin1("Tavik\xae Application Installer"));
        const char* const aszTexts[] = {"The Setup Wizard did not complete", "One or more packages",
                                        "The applications have been successfully installed."};
        EXPECT_TRUE(boxes.Boxes()[0].strText.qstring().startsWith(aszTexts[c.nReport])) << nCase;
    }
    App().m_bPackageMissing = 0;
    App().m_bPackageFailed = 0;
    EXPECT_TRUE(LogHasLine("You must rerun this setup program again to install the applications."));
    EXPECT_TRUE(LogHasLine("Please log in again or refresh your application launcher."));
}

TEST_F(InstallEngineTest, RegistrationOpensTheBrowserOrLogsThePath)
{
    MakeProduct("dpkg", 2);
    App().m_bFailed = 0;
    for (const char* szBrowser : {"netscape", "mozilla", "qtmozilla"})
        Kit().Hide(szBrowser);
    qputenv("PATH", Kit().PathValue());
    Boxes().Answer({0, 0});
    App().FinishInstall();
    EXPECT_TRUE(LogHasLine("Couldn't find default browser in : " + QString::fromLocal8Bit(Kit().PathValue())));

    // The report waits for the browser to end in the running event loop,
    // then ends that loop.
    const QString strEnded = Work() + "/browser-ended";
    Kit().AddScript("mozilla", "sleep 0.3; : > " + QFile::encodeName(strEnded) + "\n");
    qputenv("PATH", Kit().PathValue());
    Boxes().Answer({0, 0});
    QTimer::singleShot(0, [this] { App().FinishInstall(); });
    QApplication::exec();
    EXPECT_EQ(Kit().Calls("mozilla"), QList<QStringList>({{CSetupApp::GetRegistrationAddress().qstring()}}));
    EXPECT_TRUE(QFile::exists(strEnded));
    App().m_bFailed = 1;
}

TEST_F(InstallEngineTest, DiskCheckWithoutASetupTypePageCanEndTheRun)
{
    VSetupProduct& product = MakeProduct("dpkg", 2);
    product.m_bPageInstallType = 0;
    const std::string strMount = ListedMountPoint();
    ASSERT_FALSE(strMount.empty());
    WriteMediumFile("space.tsw", QByteArray::fromStdString("[Product]\nProductName=X\n[TypicalPathSizes]\n" + strMount +
                                                           "=1000000000000000000\n"));
    ASSERT_TRUE(product.m_dataProduct.Load(CStringEx(Medium() + "/space.tsw"), FALSE));
    SetPackages({}, {});
    AddPackageManagers();

    Boxes().Answer({1});
    ASSERT_TRUE(RunInstall(1));
    ASSERT_GE(Boxes().Count(), 2);
    EXPECT_TRUE(Boxes().Boxes()[0].strText.qstring().startsWith("You might not have enough space"));
    EXPECT_TRUE(LogHasLine("done: 0"));
    EXPECT_FALSE(LogHasLine("In DoPackage"));
    EXPECT_EQ(Reports(), QList<int>{0});

    // Yes goes on with the installation; Custom counts nothing and never asks.
    Boxes().Answer({0, 0, 1});
    ASSERT_TRUE(RunInstall(1));
    EXPECT_TRUE(LogHasLine("In DoPackage"));
    EXPECT_EQ(Reports(), QList<int>({0, 2}));

    product.m_nSetupType = 3;
    const int nBefore = Boxes().Count();
    Boxes().Answer({0, 1});
    ASSERT_TRUE(RunInstall(1));
    EXPECT_TRUE(Boxes().Boxes()[nBefore].strText.qstring().startsWith("The applications have been successfully"));
}

TEST_F(InstallEngineTest, BillboardListIsCleanedAndTheFirstShownAtOnce)
{
    MakeProduct("dpkg", 2);
    SetPackages({}, {});
    AddPackageManagers();
    ASSERT_TRUE(QDir(Medium()).mkpath("Setup/boards"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(Medium() + "/Setup/boards/one.bmp", "BMP"));
    WriteMediumFile("Setup/Zepha9.bil", "Setup\\boards\\one.bmp\r\n\r\n  \n\tSetup/boards/two.bmp  \r\n");
    Boxes().Answer({0, 1});

    qputenv("PATH", Kit().PathValue());
    const qsizetype nBefore = Reports().size();
    App().WizardExit(1);

    ASSERT_EQ(App().m_astrBillboards.count(), 2);
    EXPECT_EQ(App().m_astrBillboards.at(0)->qstring(), "Setup/boards/one.bmp");
    EXPECT_EQ(App().m_astrBillboards.at(1)->qstring(), "Setup/boards/two.bmp");
    EXPECT_EQ(App().m_nBillboard, 0);
    ASSERT_NE(App().m_pProgress, nullptr);
    EXPECT_FALSE(App().m_pProgress->m_pLabel1->pixmap().isNull());
    EXPECT_TRUE(App().m_pProgress->isVisible());
    ASSERT_TRUE(WaitForReport(nBefore));
}

// A billboard that names a FIFO must not hold the window: it is shown as a
// missing picture is, at once, and the install goes on.
TEST_F(InstallEngineTest, FifoBillboardIsAMissingPicture)
{
    MakeProduct("dpkg", 2);
    SetPackages({}, {});
    AddPackageManagers();
    ASSERT_TRUE(QDir(Medium()).mkpath("Setup/boards"));
    FifoGuard fifo((Medium() + "/Setup/boards/one.bmp").toStdString());
    ASSERT_TRUE(fifo.Made());
    WriteMediumFile("Setup/Zepha9.bil", "Setup/boards/one.bmp\n");
    Boxes().Answer({0, 1});

    qputenv("PATH", Kit().PathValue());
    const qsizetype nBefore = Reports().size();
    App().WizardExit(1);

    EXPECT_FALSE(fifo.WasNeeded()) << "the window waited on the FIFO";
    ASSERT_EQ(App().m_astrBillboards.count(), 1);
    EXPECT_EQ(App().m_nBillboard, 0);
    ASSERT_NE(App().m_pProgress, nullptr);
    EXPECT_TRUE(App().m_pProgress->m_pLabel1->pixmap().isNull());
    ASSERT_TRUE(WaitForReport(nBefore));
}

// A billboard list that is a FIFO is a missing list.
TEST_F(InstallEngineTest, FifoBillboardListIsAMissingList)
{
    MakeProduct("dpkg", 2);
    SetPackages({}, {});
    AddPackageManagers();
    ASSERT_TRUE(QDir(Medium()).mkpath("Setup"));
    FifoGuard fifo((Medium() + "/Setup/Zepha9.bil").toStdString());
    ASSERT_TRUE(fifo.Made());
    Boxes().Answer({0, 1});

    qputenv("PATH", Kit().PathValue());
    const qsizetype nBefore = Reports().size();
    App().WizardExit(1);

    EXPECT_FALSE(fifo.WasNeeded()) << "the window waited on the FIFO";
    EXPECT_EQ(App().m_astrBillboards.count(), 0);
    EXPECT_EQ(App().m_nBillboard, -1);
    ASSERT_NE(App().m_pProgress, nullptr);
    ASSERT_TRUE(WaitForReport(nBefore));
}
