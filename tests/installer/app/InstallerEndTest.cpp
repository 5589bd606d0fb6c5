// However the installer ends, its install child ends with it: a signal the
// installer does not catch (SIGQUIT, SIGKILL, a crash) leaves no child that
// goes on alone, running or stopped. The package command that runs finishes
// by itself, and no later one starts.
//
// The installer is this test program itself, started again with the report
// variable set, which registers the stand-in installer
// InstallerEndTest.RunsAnInstallUntilItIsEnded: it installs with the
// stand-in dpkg until the outer test ends it.
#include "EngineTestKit.h"
#include "ProgressPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const QString kNonFree = "dists/stable/non-free/binary-i386/";
// Set for the installer started by the outer test: the file where it tells
// its install child's id and its work folder, and whether it opens the
// cancel's question first.
const char kszReportVariable[] = "TAVIK_TEST_INSTALLER_REPORT";
const char kszQuestionVariable[] = "TAVIK_TEST_INSTALLER_QUESTION";

void WriteReport(pid_t nChild, const QString& strWork)
{
    const QString strReport = QString::fromLocal8Bit(qgetenv(kszReportVariable));
    QFile file(strReport + ".new");
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray::number(nChild) + "\n" + QFile::encodeName(strWork) + "\n");
    file.close();
    rename(QFile::encodeName(strReport + ".new").constData(), QFile::encodeName(strReport).constData());
}

// The orphans of the ended installer come to this process while it is their
// subreaper; it reaps the members of the install child's session.
class Subreaper
{
public:
    Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;
};

void ReapSession(pid_t nSession)
{
    for (const QString& strProcess : ProcessesOfSession(nSession))
        waitpid(strProcess.section(' ', 0, 0).toInt(), nullptr, WNOHANG);
}
} // namespace

class InstallerEndTest : public EngineTest
{
};

// The installer that the outer test ends: a slow package, then one that
// must never start. It is no test of its own: it is registered only in the
// program that the outer test starts, with the report variable set, so a
// run of the test list never holds it.
class InstallerStandIn : public InstallerEndTest
{
public:
    void TestBody() override;
};

void InstallerStandIn::TestBody()
{
    const bool bQuestion = !qEnvironmentVariableIsEmpty(kszQuestionVariable);
    MakeProduct("dpkg", 2);
    SetPackages({"slow", "alpha"}, {"2", "2"});
    AddPackageFile(kNonFree + "slow_1_all.deb", 100, "slow");
    AddPackageFile(kNonFree + "alpha_1_all.deb", 100);
    AddPackageManagers();
    CloseGate();

    MessageBoxHook previous = SetMessageBoxHook(
        [&](const SMessageBoxRequest& request)
        {
            const pid_t nChild = App().m_nChildPid;
            if (request.strCaption.qstring() == "Abort installation" &&
                SpinUntil([nChild] { return ProcessState(nChild) == "T"; }))
                WriteReport(nChild, Work());
            // The question stays open until the installer is ended.
            SpinUntil([] { return false; }, 60000);
            return 1;
        });
    QTimer trigger;
    QObject::connect(&trigger, &QTimer::timeout,
                     [&]
                     {
                         if (!QFile::exists(SlowStarted()) || App().m_nChildPid <= 0 || !App().m_pProgress)
                             return;
                         trigger.stop();
                         if (bQuestion)
                             App().m_pProgress->cancel();
                         else
                             WriteReport(App().m_nChildPid, Work());
                     });
    trigger.start(20);
    RunInstall(1);
    SetMessageBoxHook(previous);
}

namespace
{
const char kszStandInSuite[] = "InstallerEndTest";
const char kszStandInName[] = "RunsAnInstallUntilItIsEnded";

[[maybe_unused]] const bool gbStandInRegistered =
    !qEnvironmentVariableIsEmpty(kszReportVariable) &&
    ::testing::RegisterTest(kszStandInSuite, kszStandInName, nullptr, nullptr, __FILE__, __LINE__,
                            []() -> InstallerEndTest* { return new InstallerStandIn; }) != nullptr;
} // namespace

TEST_F(InstallerEndTest, ChildEndsWithTheInstallerHoweverItEnds)
{
    const struct
    {
        int nSignal;
        bool bQuestionOpen; // the cancel's question is open, the child stopped
    } cases[] = {{SIGQUIT, false}, {SIGKILL, false}, {SIGKILL, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << strsignal(c.nSignal) << (c.bQuestionOpen ? ", question open" : ""));
        QTemporaryDir outer;
        ASSERT_TRUE(outer.isValid());
        const QString strReport = outer.filePath("report");
        QDir(outer.path()).mkdir("tmp");

        QProcess installer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kszReportVariable, strReport);
        if (c.bQuestionOpen)
            environment.insert(kszQuestionVariable, "1");
        // What the ended installer cannot remove stays in the outer folder.
        environment.insert("TMPDIR", outer.filePath("tmp"));
        installer.setProcessEnvironment(environment);
        installer.setChildProcessModifier(
            []
            {
                const struct rlimit noCore = {0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
            });
        installer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        installer.setStandardOutputFile(QProcess::nullDevice());
        installer.start(QCoreApplication::applicationFilePath(),
                        {QString("--gtest_filter=%1.%2").arg(kszStandInSuite, kszStandInName)});
        ASSERT_TRUE(installer.waitForStarted());

        ASSERT_TRUE(SpinUntil([&] { return QFile::exists(strReport); }, 60000));
        QFile reportFile(strReport);
        ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> aReport = reportFile.readAll().split('\n');
        ASSERT_GE(aReport.size(), 2);
        const pid_t nChild = aReport[0].toInt();
        const QString strWork = QFile::decodeName(aReport[1]);
        ASSERT_GT(nChild, 0);

        Subreaper subreaper;
        kill(static_cast<pid_t>(installer.processId()), c.nSignal);
        ASSERT_TRUE(installer.waitForFinished(30000));
        EXPECT_EQ(installer.exitStatus(), QProcess::CrashExit);

        // The child ends at once, while the package command still waits.
        const bool bChildEnded = SpinUntil(
            [nChild]
            {
                const QString strState = ProcessState(nChild);
                return strState == "Z" || strState == "?";
            });
        EXPECT_TRUE(bChildEnded) << "the install child is " << ProcessState(nChild).toStdString();
        EXPECT_FALSE(QFile::exists(strWork + "/slow-ended"));
        if (!bChildEnded)
            kill(nChild, SIGKILL);

        // The package command finishes by itself; nothing of the run is left.
        QFile::remove(strWork + "/gate");
        EXPECT_TRUE(SpinUntil(
            [nChild]
            {
                ReapSession(nChild);
                return ProcessesOfSession(nChild).isEmpty();
            }))
            << ProcessesOfSession(nChild).join(", ").toStdString();
        EXPECT_TRUE(QFile::exists(strWork + "/slow-ended"));
        QFile seen(strWork + "/seen");
        ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
        EXPECT_EQ(seen.readAll(), "none\n") << "a later package started";
    }
}
