// The whole install road with the machine's real package managers: the
// start-up finds dpkg (or, with dpkg off the PATH, rpm), the setup type's
// packages of the sample medium are found and sized, the install child
// installs them for real while writing the running total into the fixed
// progress file, and the run ends with the success report. These tests
// change the dpkg database and the files below /opt, and use the fixed
// progress file, so ctest runs them one at a time.
#include "DistroSel.h"
#include "EngineTestKit.h"
#include "ProgramRun.h"
#include "SetupProduct.h"
#include "ShellProbe.h"
#include "Strutil.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace
{
const QStringList kPackages = {"tavik-sample-base", "tavik-sample-writer", "tavik-sample-runtime-glibc2.1"};
const QString kFixedProgressFile = "/usr/lib/tmpsetup";

void PurgeSamplePackages()
{
    RunProgram("dpkg", QStringList({"--purge"}) + kPackages);
}

// Notes every value the progress file holds while the event loop runs.
class ProgressWatcher
{
public:
    explicit ProgressWatcher(const QString& strFile)
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this, strFile]
                         {
                             QFile file(strFile);
                             if (file.open(QIODevice::ReadOnly))
                                 m_seen.insert(QString::fromLatin1(file.readAll()));
                         });
        m_timer.start(5);
    }
    QSet<QString> Seen() const { return m_seen; }

private:
    QTimer m_timer;
    QSet<QString> m_seen;
};
} // namespace

class RealPackageInstallTest : public EngineTest
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable("dpkg").isEmpty() ||
            QStandardPaths::findExecutable("rpm").isEmpty())
            GTEST_SKIP() << "needs root, dpkg and rpm";
        EngineTest::SetUp();
        // The engine's own progress file, the fixed one.
        App().SetProgressFile(CStringEx(kFixedProgressFile));
        // The packages the build made for the sample medium.
        ASSERT_TRUE(QDir(Medium() + "/dists").removeRecursively());
        ASSERT_TRUE(QFile::link(BUILT_MEDIUM_DIR "/dists", Medium() + "/dists"));
        PurgeSamplePackages();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        PurgeSamplePackages();
        EngineTest::TearDown();
    }

    // The start-up with the distribution chosen in its dialog, then the
    // choice of the setup-type page: Typical with its lists.
    void StartUpAndChooseTypical(const char* szDistribution)
    {
        DistroAnswerer answerer([szDistribution](DistroSel& dialog)
                                { emit dialog.ComboBox_1->textActivated(szDistribution); });
        ASSERT_TRUE(RunChecks());
        VSetupProduct& product = *App().m_pProduct;
        CStringEx strPackages;
        CStringEx strDistros;
        product.m_dataProduct.GetValue(strPackages, "PageInstallType", "TypicalPackages");
        product.m_dataProduct.GetValue(strDistros, "PageInstallType", "TypicalDistros");
        SplitString(strPackages, &product.m_astrPackages, ',');
        SplitString(strDistros, &product.m_astrDistros, ',');
        product.m_nSetupType = 0;
    }

    // The running totals after each package, in KB, as the progress file
    // writes them.
    QSet<QString> RunningTotals(const char* szManager, const QStringList& astrFiles) const
    {
        QSet<QString> totals;
        long lTotal = 0;
        for (const QString& strFile : astrFiles)
        {
            // Relative to the medium, the working directory: rpm reads quotes in
            // the operands it is given as glob syntax.
            lTotal += GetPackageSize(szManager, CStringEx(strFile));
            totals.insert(QString::number(lTotal) + "\n");
        }
        return totals;
    }
};

TEST_F(RealPackageInstallTest, DpkgInstallsTheTypicalPackagesFromTheWizardsEnd)
{
    // dpkg's words in the log are checked below: it speaks English whatever
    // the machine's language.
    Kit().AddScript("dpkg", "LC_ALL=C exec /usr/bin/dpkg \"$@\"\n");
    StartUpAndChooseTypical("Debian GNU");
    ASSERT_EQ(App().m_pProduct->m_strPackageManager.qstring(), "dpkg");
    ASSERT_EQ(App().m_pProduct->m_nDistribution, 2);
    Boxes().Answer({0, 1}); // success OK, registration No

    QSet<QString> seen;
    {
        ProgressWatcher watcher(kFixedProgressFile);
        ASSERT_TRUE(RunInstall(1));
        seen = watcher.Seen();
    }

    const QString strDir = "dists/stable/non-free/binary-i386/";
    const QStringList astrFiles = {strDir + "tavik-sample-base_2.0-1_all.deb",
                                   strDir + "tavik-sample-writer_2.0-1_all.deb",
                                   strDir + "tavik-sample-runtime-glibc2.1_2.0-1_all.deb"};
    EXPECT_EQ(Packages(), astrFiles);
    EXPECT_EQ(Reports(), QList<int>{2});
    EXPECT_EQ(App().m_bFailed, 0);
    EXPECT_EQ(App().m_bPackageMissing, 0);
    for (const QString& strPackage : kPackages)
        EXPECT_EQ(DpkgStatus(strPackage), "install ok installed") << strPackage.toStdString();
    EXPECT_TRUE(QFile::exists("/opt/tavik-sample/writer/README"));

    // The child wrote only running totals into the fixed progress file, and
    // the end of the run removed it.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(RunningTotals("dpkg", astrFiles).contains(seen)) << QStringList(seen.values()).join("|").toStdString();
    EXPECT_FALSE(QFile::exists(kFixedProgressFile));

    // dpkg's own output reached the log.
    const QStringList astrLog = LogLines();
    EXPECT_TRUE(astrLog.contains("Package : " + astrFiles[1] + " to be installed"));
    EXPECT_FALSE(astrLog.filter("Unpacking tavik-sample-writer").isEmpty());
    EXPECT_TRUE(astrLog.contains("return code: 0"));
}

TEST_F(RealPackageInstallTest, WithoutDpkgTheRpmRoadInstallsIntoItsOwnDatabase)
{
    // rpm with a database of the test's own; dpkg kept off the PATH.
    const QString strDatabase = Work() + "/rpmdb";
    ASSERT_EQ(RunProgram("rpm", {"--initdb", "--dbpath", strDatabase}), 0);
    // rpm's answers in the log are checked below: in English whatever the
    // machine's language.
    Kit().AddScript("rpm", "LC_ALL=C exec /usr/bin/rpm --dbpath '" + QFile::encodeName(strDatabase) + "' \"$@\"\n");
    Kit().Hide("dpkg");
    StartUpAndChooseTypical("Red Hat");
    ASSERT_EQ(App().m_pProduct->m_strPackageManager.qstring(), "rpm");
    Boxes().Answer({0, 1});

    QSet<QString> seen;
    {
        ProgressWatcher watcher(kFixedProgressFile);
        ASSERT_TRUE(RunInstall(1));
        seen = watcher.Seen();
    }

    const QString strDir = "dists/redhat/i386/";
    const QStringList astrFiles = {strDir + "tavik-sample-base-2.0-1.noarch.rpm",
                                   strDir + "tavik-sample-writer-2.0-1.noarch.rpm",
                                   strDir + "tavik-sample-runtime-glibc2.1-2.0-1.noarch.rpm"};
    EXPECT_EQ(Packages(), astrFiles);
    EXPECT_EQ(Reports(), QList<int>{2});
    QString strOutput;
    EXPECT_EQ(RunProgram("rpm", QStringList({"--dbpath", strDatabase, "-q"}) + kPackages, &strOutput), 0)
        << strOutput.toStdString();
    EXPECT_TRUE(QFile::exists("/opt/tavik-sample/writer/README"));
    EXPECT_TRUE(RunningTotals("rpm", astrFiles).contains(seen));
    EXPECT_FALSE(QFile::exists(kFixedProgressFile));

    // Every package was offered to rpm -e first, then installed.
    QStringList astrRemoved;
    for (const QStringList& call : Kit().Calls("rpm"))
    {
        if (call.value(0) == "-e")
            astrRemoved.append(call.value(2));
    }
    EXPECT_EQ(astrRemoved, kPackages);
    EXPECT_TRUE(LogHasLine("Package : tavik-sample-writer to be removed(if exists)"));
    // rpm's answer to the removal reached the log through its descriptor.
    EXPECT_FALSE(LogLines().filter("package tavik-sample-writer is not installed").isEmpty());

    EXPECT_EQ(RunProgram("rpm", QStringList({"--dbpath", strDatabase, "-e"}) + kPackages, &strOutput), 0)
        << strOutput.toStdString();
    EXPECT_FALSE(QFile::exists("/opt/tavik-sample/writer"));
}

// rpm's query takes "%%" in a file name for "%", its install does not: a
// package file whose name holds "%" is refused before any rpm command runs
// for it, and the run reports packages not installed properly.
TEST_F(RealPackageInstallTest, RpmPackageFileWithAPercentInItsNameIsRefused)
{
    const QString strDatabase = Work() + "/rpmdb";
    ASSERT_EQ(RunProgram("rpm", {"--initdb", "--dbpath", strDatabase}), 0);
    // The medium holds the base package and the writer's under a name with
    // a "%".
    const QString strDir = "dists/redhat/i386/";
    const QString strBuilt = BUILT_MEDIUM_DIR "/" + strDir;
    const QString strPercent = strDir + "tavik-sample-wr%ter-2.0-1.noarch.rpm";
    ASSERT_TRUE(QFile::remove(Medium() + "/dists"));
    ASSERT_TRUE(QDir(Medium()).mkpath(strDir));
    ASSERT_TRUE(QFile::copy(strBuilt + "tavik-sample-base-2.0-1.noarch.rpm",
                            Medium() + "/" + strDir + "tavik-sample-base-2.0-1.noarch.rpm"));
    ASSERT_TRUE(QFile::copy(strBuilt + "tavik-sample-writer-2.0-1.noarch.rpm", Medium() + "/" + strPercent));

    const QString strEscaped = QString(strPercent).replace("%", "%%");
    QString strOutput;
    EXPECT_EQ(RunProgram("rpm", {"--dbpath", strDatabase, "-qi", "-p", "--", strEscaped}, &strOutput), 0)
        << strOutput.toStdString();
    EXPECT_NE(RunProgram("rpm", {"--dbpath", strDatabase, "-i", "--test", "--", strEscaped}, &strOutput), 0)
        << strOutput.toStdString();

    Kit().AddScript("rpm", "exec /usr/bin/rpm --dbpath '" + QFile::encodeName(strDatabase) + "' \"$@\"\n");
    MakeProduct("rpm", 4);
    SetPackages({"tavik-sample-base", "tavik-sample-wr%ter"}, {"4", "4"});
    Boxes().Answer({0});

    ASSERT_TRUE(RunInstall(1));

    EXPECT_EQ(Reports(), QList<int>{1});
    EXPECT_EQ(App().m_bPackageMissing, 1);
    EXPECT_EQ(RunProgram("rpm", {"--dbpath", strDatabase, "-q", "tavik-sample-base"}), 0);
    EXPECT_NE(RunProgram("rpm", {"--dbpath", strDatabase, "-q", "tavik-sample-writer"}), 0);
    for (const QStringList& call : Kit().Calls("rpm"))
        EXPECT_TRUE(call.filter("%").isEmpty()) << call.join(' ').toStdString();
    EXPECT_TRUE(
        LogHasLine("Package : " + strPercent + " cannot be installed: rpm does not take a file name with \"%\""));
    EXPECT_TRUE(LogLines().filter("open of").isEmpty());

    EXPECT_EQ(RunProgram("rpm", {"--dbpath", strDatabase, "-e", "tavik-sample-base"}, &strOutput), 0)
        << strOutput.toStdString();
}
