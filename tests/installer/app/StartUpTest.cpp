// The application's run up to the distribution dialog: every early end
// with its text and result, the checks that pass, and the choice of the
// distribution.
#include "AppTestKit.h"
#include "ChildProcess.h"
#include "DistroSel.h"
#include "MountPoints.h"
#include "PathUtil.h"
#include "SetupCommandLineInfo.h"
#include "SetupProduct.h"
#include "StringTable.h"

#include <QComboBox>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class EarlyEndTest;

namespace
{
const char kszNoManager[] =
    "Error: No package manager found. A package manager is required to install this application.\n";
const char kszOldKernel[] = "Error: Kernel version 2.2 (or higher) is required to use this application.\nPlease "
                            "refer to your Linux vendor for instructions on upgrading your kernel.\n";
const char kszOldLibc[] = "Error : libc6 (for redhat glibc) 2.0 or higher is required to use this application\n"
                          "Please refer to your Linux vendor for instructions on upgrading your version of libc.\n";

// One way for the start-up to end early. Texts name the medium folder as
// "<M>". A reported text comes in a box with the critical icon; a shown one
// in a box without icon.
struct SEarlyEnd
{
    const char* szName;
    std::function<void(EarlyEndTest&)> prepare;
    QString strBox; // "" when no box may appear
    bool bCriticalIcon;
    QString strLogLine; // a line the log must hold; "" for none
};

std::ostream& operator<<(std::ostream& os, const SEarlyEnd& end)
{
    return os << end.szName;
}
} // namespace

class EarlyEndTest : public AppTest, public ::testing::WithParamInterface<SEarlyEnd>
{
public:
    using AppTest::Kit;
    using AppTest::Medium;
    using AppTest::RemoveMediumPath;
    using AppTest::SetProgramDir;
    using AppTest::WriteMediumFile;
};

TEST_P(EarlyEndTest, EndsWithItsTextAndZero)
{
    const SEarlyEnd& end = GetParam();
    end.prepare(*this);
    DistroAnswerer answerer;

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(answerer.Shown(), 0) << "the distribution dialog must not open";
    if (end.strBox.isEmpty())
    {
        EXPECT_EQ(Boxes().Count(), 0);
    }
    else
    {
        ASSERT_EQ(Boxes().Count(), 1);
        EXPECT_EQ(Boxes().Last().strText.qstring(), QString(end.strBox).replace("<M>", Medium()));
        EXPECT_EQ(Boxes().Last().nIcon, end.bCriticalIcon ? QMessageBox::Critical : QMessageBox::NoIcon);
    }
    if (!end.strLogLine.isEmpty())
    {
        EXPECT_TRUE(LogHasLine(QString(end.strLogLine).replace("<M>", Medium())))
            << LogLines().join("\n").toStdString();
    }
    // The description and the manager exist after every early end; the
    // application deletes them when it is destroyed.
    EXPECT_NE(App().m_pProduct, nullptr);
    EXPECT_NE(App().m_pSetupManager, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, EarlyEndTest,
    ::testing::Values(
        SEarlyEnd{"MissingSourceFolder", [](EarlyEndTest& t) { t.SetProgramDir(t.Medium() + "/gone"); }, "", false,
                  "Error finding Module Folder path(sourse path):<M>/gone"},
        SEarlyEnd{"MissingProductFile", [](EarlyEndTest& t) { t.RemoveMediumPath("Setup/project.tsw"); },
                  "A required initialization file was not found:\n<M>/Setup/project.tsw", true, ""},
        // The component file is only looked for once the product file is found.
        SEarlyEnd{"BothDataFilesMissing",
                  [](EarlyEndTest& t)
                  {
                      t.RemoveMediumPath("Setup/project.tsw");
                      t.RemoveMediumPath("Setup/comp.tsw");
                  },
                  "A required initialization file was not found:\n<M>/Setup/project.tsw", true, ""},
        SEarlyEnd{"MissingComponentFile", [](EarlyEndTest& t) { t.RemoveMediumPath("Setup/comp.tsw"); },
                  "A required initialization file was not found:\n<M>/Setup/comp.tsw", true, ""},
        SEarlyEnd{"NoPackageManager",
                  [](EarlyEndTest& t)
                  {
                      t.Kit().Hide("dpkg");
                      t.Kit().Hide("rpm");
                  },
                  kszNoManager, true, "Package Manager : "},
        SEarlyEnd{"MissingDebianPackageFolder", [](EarlyEndTest& t) { t.RemoveMediumPath("dists/stable/non-free"); },
                  "The install process cannot continue since the debian packages don't exist.", false,
                  "The install process cannot continue since the debian packages don't exist."},
        SEarlyEnd{"MissingRpmPackageFolder",
                  [](EarlyEndTest& t)
                  {
                      t.Kit().Hide("dpkg");
                      t.Kit().AddTool("rpm", "");
                      t.RemoveMediumPath("dists/redhat");
                  },
                  "The install process cannot continue since the rpm packages don't exist.", false,
                  "Package Manager : rpm"},
        SEarlyEnd{"OldKernel", [](EarlyEndTest& t) { t.Kit().AddTool("uname", "2.0.36\n"); }, kszOldKernel, true,
                  "Kernel Version : 2.0.36"},
        SEarlyEnd{"KernelUnknown", [](EarlyEndTest& t) { t.Kit().AddTool("uname", ""); }, kszOldKernel, true,
                  "Kernel Version : "},
        SEarlyEnd{"MissingLibcHelper", [](EarlyEndTest& t) { t.RemoveMediumPath("getlibcver"); }, kszOldLibc, true, ""},
        SEarlyEnd{"OldLibc", [](EarlyEndTest& t) { t.WriteMediumFile("getlibcver", "#!/bin/sh\necho 1.9.9\n", true); },
                  kszOldLibc, true, ""},
        SEarlyEnd{"ProductFileWithoutStringFile",
                  [](EarlyEndTest& t)
                  { t.WriteMediumFile("Setup/project.tsw", "[Product]\nProductName=Sample\n[UI]\nPages=WELCOME\n"); },
                  "StrFile not defined in: <M>/Setup/project.tsw", true, ""},
        SEarlyEnd{"UnreadableStringFile", [](EarlyEndTest& t) { t.RemoveMediumPath("Setup/tavik.str"); },
                  "Error reading String File: <M>/Setup/tavik.str", true, ""}),
    [](const ::testing::TestParamInfo<SEarlyEnd>& info) { return std::string(info.param.szName); });

// The checks that pass: old enough versions in their various forms, both
// package managers.
struct SPassingRun
{
    const char* szName;
    QByteArray kernel;
    QByteArray libc;
    bool bRpm;
};

std::ostream& operator<<(std::ostream& os, const SPassingRun& run)
{
    return os << run.szName;
}

class PassingStartUpTest : public AppTest, public ::testing::WithParamInterface<SPassingRun>
{
};

TEST_P(PassingStartUpTest, ReachesTheDistributionDialog)
{
    const SPassingRun& run = GetParam();
    Kit().AddTool("uname", run.kernel + "\n");
    WriteMediumFile("getlibcver", "#!/bin/sh\necho " + run.libc + "\n", true);
    if (run.bRpm)
    {
        Kit().Hide("dpkg");
        Kit().AddTool("rpm", "");
    }
    gStringTable.AddCustomTag("/opt/elsewhere");
    DistroAnswerer answerer;

    EXPECT_TRUE(RunChecks());

    EXPECT_EQ(answerer.Shown(), 1);
    EXPECT_EQ(Boxes().Count(), 0);
    const QString strManager = run.bRpm ? "rpm" : "dpkg";
    for (const QString& strLine : {"Source path: " + Medium(), "Package Manager : " + strManager,
                                   "Kernel Version : " + QString(run.kernel), "libc Version : " + QString(run.libc)})
    {
        EXPECT_TRUE(LogHasLine(strLine)) << strLine.toStdString();
    }
    EXPECT_TRUE(LogLines().filter(QRegularExpression("^Distro : \\S")).size() == 1)
        << LogLines().join("\n").toStdString();

    const CSetupApp& app = App();
    EXPECT_EQ(app.m_strProductFile.qstring(), Medium() + "/Setup/project.tsw");
    EXPECT_EQ(app.m_strComponentFile.qstring(), Medium() + "/Setup/comp.tsw");
    ASSERT_NE(app.m_pProduct, nullptr);
    EXPECT_EQ(app.m_pProduct->m_strSourcePath.qstring(), Medium());
    EXPECT_EQ(app.m_pProduct->m_strPackageManager.qstring(), strManager);
    EXPECT_EQ(app.m_pProduct->m_strLibcVersion.qstring(), QString(run.libc));
    EXPECT_EQ(app.m_pProduct->m_strProductName, CStringEx("Tavik Sample Office"));
    EXPECT_EQ(app.m_pProduct->GetComponentManager(), app.m_pSetupManager);
    // The string file is loaded, and every custom destination tag is empty.
    EXPECT_EQ(gStringTable.GetString("WriterName"), CStringEx("Writer"));
    for (int i = 0; i < gStringTable.m_aCustomTags.count(); ++i)
        EXPECT_TRUE(gStringTable.m_aCustomTags.at(i)->GetValue().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(StartUp, PassingStartUpTest,
                         ::testing::Values(SPassingRun{"OldestVersions", "2.2.0", "2.0", false},
                                           SPassingRun{"VersionWithSuffix", "2.2.12-20", "2.1.3", false},
                                           SPassingRun{"RpmWhenNoDpkg", "6.1.0", "2.36", true}),
                         [](const ::testing::TestParamInfo<SPassingRun>& info)
                         { return std::string(info.param.szName); });

TEST_F(AppTest, ChosenDistributionIsStoredAndLogged)
{
    DistroAnswerer answerer([](DistroSel& dialog) { emit dialog.ComboBox_1->textActivated("SuSE"); });

    ASSERT_TRUE(RunChecks());

    EXPECT_EQ(answerer.Shown(), 1);
    EXPECT_EQ(App().m_pProduct->m_nDistribution, 128);
    EXPECT_TRUE(LogHasLine("Distro : SuSE"));
}

TEST_F(AppTest, DistributionOfSeveralBitsIsLoggedAsUnknown)
{
    DistroAnswerer answerer(
        [this](DistroSel& dialog)
        {
            App().m_pProduct->m_nDistribution = 3;
            dialog.reject();
        });

    ASSERT_TRUE(RunChecks());

    EXPECT_TRUE(LogHasLine("Unknown Distro : 3")) << LogLines().join("\n").toStdString();
}

// A medium that cannot be written to, as a disc is, passes the checks of
// the program's folder and of the package folder. The medium is mounted
// read-only in a mount namespace of a child process of its own; root can
// write to any folder of a writable file system. The test skips only where
// the machine allows no such mount (MountPoints.h); any other failure of a
// mount step fails it.
TEST_F(AppTest, ReadOnlyMediumPassesTheFolderChecks)
{
    // An old kernel ends the run right after the folder checks.
    Kit().AddTool("uname", "2.0.36\n");
    const QByteArray medium = QFile::encodeName(Medium());
    // The child tells a failed step and its errno through the pipe.
    struct SStepFailure
    {
        EMountStep eStep;
        int nError;
    };
    int afdFailure[2];
    ASSERT_EQ(pipe2(afdFailure, O_CLOEXEC), 0);

    const int nResult = RunInChild(
        [&]
        {
            close(afdFailure[0]);
            const auto failed = [&](EMountStep eStep)
            {
                const SStepFailure failure{eStep, errno};
                return write(afdFailure[1], &failure, sizeof(failure)) == sizeof(failure) ? 77 : 79;
            };
            if (unshare(CLONE_NEWNS) != 0)
                return failed(eUnshareMounts);
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return failed(eMakeRootPrivate);
            if (mount(medium.constData(), medium.constData(), nullptr, MS_BIND, nullptr) != 0)
                return failed(eBindFolder);
            if (mount(nullptr, medium.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return failed(eRemountReadOnly);
            if (chdir(medium.constData()) != 0)
                return 80;
            if (GetPathAccess(CStringEx(Medium())) != ePathReadOnly ||
                GetPathAccess("dists/stable/non-free/binary-i386") != ePathReadOnly)
                return 78;
            return RunChecks() ? 1 : 0;
        },
        false);
    close(afdFailure[1]);
    SStepFailure failure{};
    const bool bStepFailed = read(afdFailure[0], &failure, sizeof(failure)) == sizeof(failure);
    close(afdFailure[0]);

    if (bStepFailed)
    {
        const SMountFinding finding = ReadOnlyMountFinding(failure.eStep, failure.nError, ListedMountPoint() == "/");
        if (finding.bSkip)
            GTEST_SKIP() << finding.strText;
        FAIL() << finding.strText;
    }
    ASSERT_EQ(nResult, 0) << "78: the mounted medium is not read-only; 80: no change into it";
    EXPECT_TRUE(LogHasLine("Package Manager : dpkg")) << LogLines().join("\n").toStdString();
    EXPECT_TRUE(LogHasLine("Kernel Version : 2.0.36")) << LogLines().join("\n").toStdString();
}

// In silent mode a reported text goes to the setup log instead of a box.
TEST_F(AppTest, SilentModeLogsReportedTextsInsteadOfShowingThem)
{
    const int bSavedSilent = gCommandLineInfo.m_bSilent;
    gCommandLineInfo.m_bSilent = 1;
    Kit().AddTool("uname", "2.0.36\n");

    EXPECT_EQ(Run(), 0);
    gCommandLineInfo.m_bSilent = bSavedSilent;

    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_TRUE(LogLines().join("\n").contains(kszOldKernel)) << LogLines().join("\n").toStdString();
}
