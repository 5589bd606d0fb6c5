/*
 * Tests version comparison, file modification times, and the rule-driven copy routines with their
 * numeric result codes. CompareVersions is checked on a table of pairs. The copy rules use a table
 * in which PlaceCase gives each case its own source and its own target folder, so cases cannot
 * disturb one another. After each call the code, the target's bytes and its mode are compared, and
 * MessageCapture collects the assert messages some paths log. Refused access is tested through
 * RunInChild as the unprivileged user, against a folder it may enter but not write.
 */
#include "Fverutil.h"

#include "ChildProcess.h"
#include "MessageCapture.h"
#include "TestFiles.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

TEST(Fverutil, CompareVersions)
{
    struct Case
    {
        const char* szFirst;
        const char* szSecond;
        int nExpected;
    };
    // Versions compare as numbers field by field on the dots, with missing fields counting as 0
    // and text after a dash dropped; only four fields count, so a differing fifth has no effect.
    // An empty version sorts below any non-empty one, even one that reads as 0, while letters read
    // as 0. Spaces around a field are ignored, an empty field is 0, a field may be negative, and a
    // field past the int range reads the same as 2147483647.
    const Case aCases[] = {
        {"2.2.12", "2.2.0", 1},
        {"2.2.0", "2.2.12", -1},
        {"2.2", "2.2.0.0", 0},
        {"2.2.12-20", "2.2.12", 0},
        {"10", "9", 1},
        {"1.2.3.4.9", "1.2.3.4.1", 0},
        {"", "", 0},
        {"", "1", -1},
        {"abc", "", 1},
        {"abc", "0", 0},
        {"2.4.18-smp", "2.2.0", 1},
        {"2.0.7", "2.0", 1},
        {"1.9.9", "2.0", -1},
        {" 2 . 3 ", "2.3", 0},
        {"2.-1", "2.0", -1},
        {"1..5", "1.0.5", 0},
        {"4294967296", "2147483647", 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.szFirst) + " vs " + c.szSecond);
        EXPECT_EQ(CompareVersions(c.szFirst, c.szSecond), c.nExpected);
    }
    // A null string matches the empty string: equal to it, and below 0.
    EXPECT_EQ(CompareVersions(CStringEx(), ""), 0);
    EXPECT_EQ(CompareVersions(CStringEx(), "0"), -1);
}

namespace
{
void SetTime(const std::string& strPath, time_t nTime)
{
    // Sets the access and modification times alike.
    struct utimbuf times = {nTime, nTime};
    ASSERT_EQ(utime(strPath.c_str(), &times), 0);
}

constexpr time_t kEarly = 1000000000;
// kLate is 100000000 seconds after kEarly.
constexpr time_t kLate = 1100000000;

class FverutilTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }

    struct CasePaths
    {
        std::string strSource;
        std::string strTarget;
    };
    // Lays out one case of a rule table in files of its own: a source holding
    // "new!" with the given time (when bSource is set), and a read-only
    // target in a folder of its own (when szTarget is set).
    CasePaths PlaceCase(int nCase, bool bSource, time_t nSourceTime, const char* szTarget, time_t nTargetTime)
    {
        const CasePaths paths{Path("source" + std::to_string(nCase)), Path("dir" + std::to_string(nCase) + "/target")};
        if (bSource)
        {
            WriteBytes(paths.strSource, "new!");
            SetTime(paths.strSource, nSourceTime);
        }
        if (szTarget)
        {
            // section with 0 and -2 drops the last path part, leaving the case's own folder.
            QDir(m_dir.path()).mkpath(QString::fromStdString(paths.strTarget).section('/', 0, -2));
            WriteBytes(paths.strTarget, szTarget);
            SetTime(paths.strTarget, nTargetTime);
            // Read-only for all, so a replacement must succeed without writing into the file.
            chmod(paths.strTarget.c_str(), 0444);
        }
        return paths;
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(FverutilTest, ModificationTime)
{
    const std::string strPath = Path("file");
    WriteBytes(strPath, "x");
    SetTime(strPath, kEarly);
    // Seconds come back as a double, exact for whole seconds.
    EXPECT_EQ(GetFileModTime(strPath.c_str()), static_cast<double>(kEarly));
    EXPECT_EQ(GetFileModTime(Path("missing").c_str()), 0.0);
}

TEST_F(FverutilTest, ReplacementRules)
{
    // The source always holds "new!"; the target starts as given, read-only
    // for everyone, with the given time (0: missing).
    struct Case
    {
        const char* szWhat;
        int nRule;
        bool bSource;
        time_t nSourceTime;
        const char* szTarget;
        time_t nTargetTime;
        int nExpected;
        const char* szAfter;
    };
    // The codes are those the rules are expected to give: 4 for never, 0 for a plain copy, 3 for a
    // copy to an absent target, 1 and 2 for newer time copied or kept, 5 and 6 for newer date, 7
    // for append, and higher codes for failures; rule 7 acts as always. Equal times with different
    // sizes still copy.
    const Case aCases[] = {
        {"never, existing target", eNeverCopy, true, kEarly, "old!", kEarly, 4, "old!"},
        {"always, existing target", eAlwaysCopy, true, kEarly, "old!", kLate, 0, "new!"},
        {"any rule above 6", 7, true, kEarly, "old!", kLate, 0, "new!"},
        {"always, missing source", eAlwaysCopy, false, 0, "old!", kLate, 13, "old!"},
        {"if absent, existing target", eCopyIfAbsent, true, kLate, "old!", kEarly, 4, "old!"},
        {"if absent, missing target", eCopyIfAbsent, true, kEarly, nullptr, 0, 3, "new!"},
        {"if absent, missing source", eCopyIfAbsent, false, 0, nullptr, 0, 19, "<missing>"},
        {"newer time, target later", eCopyIfNewerTime, true, kEarly, "old!", kLate, 2, "old!"},
        {"newer time, same time and size", eCopyIfNewerTime, true, kEarly, "old!", kEarly, 2, "old!"},
        {"newer time, same time, other size", eCopyIfNewerTime, true, kEarly, "older", kEarly, 1, "new!"},
        {"newer time, target older", eCopyIfNewerTime, true, kLate, "old!", kEarly, 1, "new!"},
        {"newer time, missing target", eCopyIfNewerTime, true, kLate, nullptr, 0, 1, "new!"},
        {"newer time, missing source", eCopyIfNewerTime, false, 0, "old!", kEarly, 21, "old!"},
        {"newer date, target later", eCopyIfNewerDate, true, kEarly, "old!", kLate, 6, "old!"},
        {"newer date, same date and size", eCopyIfNewerDate, true, kEarly, "old!", kEarly, 6, "old!"},
        {"newer date, same date, other size", eCopyIfNewerDate, true, kEarly, "older", kEarly, 5, "new!"},
        {"newer date, target older", eCopyIfNewerDate, true, kLate, "old!", kEarly, 5, "new!"},
        {"newer date, missing source", eCopyIfNewerDate, false, 0, "old!", kEarly, 6, "old!"},
        {"newer date, both missing", eCopyIfNewerDate, false, 0, nullptr, 0, 24, "<missing>"},
        {"append", eAppendFile, true, kEarly, "old!", kEarly, 7, "old!new!"},
        {"append, missing source", eAppendFile, false, 0, "old!", kEarly, 27, "old!"},
        {"reboot allowed, missing target", eReplaceAllowReboot, true, kEarly, nullptr, 0, 0, "new!"},
        {"reboot allowed, existing target", eReplaceAllowReboot, true, kLate, "old!", kEarly, 13, "old!"},
        {"reboot allowed, missing source", eReplaceAllowReboot, false, 0, nullptr, 0, 13, "<missing>"},
    };
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        const auto [strSource, strTarget] = PlaceCase(nCase++, c.bSource, c.nSourceTime, c.szTarget, c.nTargetTime);
        // bAllowReboot is TRUE so that the reboot rule does not assert.
        EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), strTarget.c_str(), c.nRule, TRUE), c.nExpected);
        EXPECT_EQ(ReadBytes(strTarget), c.szAfter);
        // A target that existed keeps its own mode, whether it was replaced
        // or kept.
        if (c.szTarget)
            EXPECT_EQ(ModeOf(strTarget), 0444);
    }
}

TEST_F(FverutilTest, NeverCopyCreatesNothing)
{
    const std::string strSource = Path("source");
    WriteBytes(strSource, "x");
    // Never copy leaves even the target's folders unmade.
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), Path("a/b/target").c_str(), eNeverCopy, FALSE), 4);
    EXPECT_FALSE(QDir(m_dir.path() + "/a").exists());
}

TEST_F(FverutilTest, ReplaceAllowRebootWithoutPermissionAsserts)
{
    const std::string strSource = Path("source");
    WriteBytes(strSource, "x");
    MessageCapture capture;
    // Without permission to reboot, the rule asserts each time but still runs: the first call
    // creates the target, and the second finds it and gives 13.
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), Path("target").c_str(), eReplaceAllowReboot, FALSE), 0);
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), Path("target").c_str(), eReplaceAllowReboot, FALSE), 13);
    EXPECT_EQ(capture.Messages(), QStringList({"ASSERT: \"bAllowReboot\" in Fverutil (416)",
                                               "ASSERT: \"bAllowReboot\" in Fverutil (416)"}));
}

TEST_F(FverutilTest, UnusableTargetDirectory)
{
    // A directory below a regular file can neither be created nor entered.
    const std::string strSource = Path("source");
    WriteBytes(strSource, "x");
    WriteBytes(Path("plain"), "x");
    const std::string strTarget = Path("plain/sub/target");
    // Each rule in this loop reports 15 when the target folder can be neither made nor entered,
    // while never copy, checked after, still returns 4.
    for (int nRule : {0, 1, 2, 3, 4, 5, 7})
    {
        SCOPED_TRACE(nRule);
        EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), strTarget.c_str(), nRule, TRUE), 15);
    }
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), strTarget.c_str(), eNeverCopy, TRUE), 4);
}

TEST_F(FverutilTest, WorkingDirectoryStaysAndBareNamesWork)
{
    const std::string strSource = Path("source");
    WriteBytes(strSource, "new!");
    char szCwd[4096];
    ASSERT_NE(getcwd(szCwd, sizeof(szCwd)), nullptr);
    const std::string strWork = Path("work");
    QDir(m_dir.path()).mkdir("work");
    ASSERT_EQ(chdir(strWork.c_str()), 0);

    // "/" cannot be created, so the rules check that it can be entered; the
    // process stays where it was.
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), "//tmp", eCopyIfAbsent, FALSE), 4);
    char szNow[4096];
    EXPECT_STREQ(getcwd(szNow, sizeof(szNow)), strWork.c_str());
    // A bare name lands in the working directory.
    EXPECT_EQ(CopyFileByRuleEx(strSource.c_str(), "bare", eAlwaysCopy, FALSE), 0);
    EXPECT_EQ(ReadBytes(strWork + "/bare"), "new!");

    // Back to the starting directory so that later tests run where they expect.
    ASSERT_EQ(chdir(szCwd), 0);
}

TEST_F(FverutilTest, AccessDenied)
{
    // The folder belongs to root and is closed to the unprivileged user.
    const std::string strSource = Path("source");
    WriteBytes(strSource, "new!");
    // 0755 lets the child enter the root-owned folder and read the source, but not create the
    // target.
    chmod(m_dir.path().toLocal8Bit().constData(), 0755);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    const std::string strTarget = Path("target");
    struct Case
    {
        int nRule;
        BOOL bAllowReboot;
        int nExpected;
        QStringList asserts;
    };
    // Codes differ by rule and by bAllowReboot; the asserts listed are the only messages each call
    // may log.
    const Case aCases[] = {
        {eAlwaysCopy, FALSE, 18, {}},
        {eAlwaysCopy, TRUE, 13, {}},
        {eCopyIfAbsent, FALSE, 19, {"ASSERT: \"nRet != 2\" in Fverutil (403)"}},
        {eCopyIfAbsent, TRUE, 19, {}},
        {eCopyIfNewerTime, FALSE, 23, {}},
        {eCopyIfNewerTime, TRUE, 21, {}},
        {eCopyIfNewerDate, FALSE, 26, {}},
        {eCopyIfNewerDate, TRUE, 24, {}},
        {eReplaceAllowReboot, TRUE, 13, {}},
        {eReplaceAllowReboot,
         FALSE,
         13,
         {"ASSERT: \"bAllowReboot\" in Fverutil (416)", "ASSERT: \"nRet != 2\" in Fverutil (437)"}},
        {eAppendFile, FALSE, 27, {}},
    };
    for (const Case& c : aCases)
    {
        // Rule times 10 plus the flag names each case in one number: rule 3 with TRUE shows as 31.
        SCOPED_TRACE(c.nRule * 10 + c.bAllowReboot);
        const int nResult = RunInChild(
            [&]()
            {
                MessageCapture capture;
                const int nCode = CopyFileByRuleEx(strSource.c_str(), strTarget.c_str(), c.nRule, c.bAllowReboot);
                // 100 lies outside the codes in the table, so a message mismatch cannot pass as a
                // right code.
                return capture.Messages() == c.asserts ? nCode : 100;
            });
        EXPECT_EQ(nResult, c.nExpected);
    }
    // No child call created the target.
    EXPECT_EQ(ReadBytes(strTarget), "<missing>");

    // In the child the copy is refused, giving 2 without the reboot flag and 13 with it.
    EXPECT_EQ(RunInChild([&]() { return TryCopyFile(strSource.c_str(), strTarget.c_str(), FALSE, FALSE); }), 2);
    EXPECT_EQ(RunInChild([&]() { return TryCopyFile(strSource.c_str(), strTarget.c_str(), FALSE, TRUE); }), 13);
    // Run as the test's own user: 3 for a missing source, 0 for the copy, and 3 again once the
    // target exists and fail-if-exists is set.
    EXPECT_EQ(TryCopyFile(Path("missing").c_str(), strTarget.c_str(), FALSE, TRUE), 3);
    EXPECT_EQ(TryCopyFile(strSource.c_str(), strTarget.c_str(), FALSE, TRUE), 0);
    EXPECT_EQ(TryCopyFile(strSource.c_str(), strTarget.c_str(), TRUE, TRUE), 3);
}

TEST_F(FverutilTest, CopyFileByRule)
{
    struct Case
    {
        const char* szWhat;
        int nRule;
        bool bSource;
        const char* szTarget;
        time_t nTargetTime;
        BOOL bExpected;
        const char* szAfter;
    };
    const Case aCases[] = {
        {"if absent, existing target", eCopyIfAbsent, true, "old!", kEarly, TRUE, "old!"},
        {"never copies all the same", eNeverCopy, true, "old!", kEarly, TRUE, "new!"},
        {"reboot rule copies over a target", eReplaceAllowReboot, true, "old!", kEarly, TRUE, "new!"},
        {"append", eAppendFile, true, "old!", kEarly, TRUE, "old!new!"},
        {"newer time keeps a later target", eCopyIfNewerTime, true, "old!", kLate, TRUE, "old!"},
        {"newer date keeps a later target", eCopyIfNewerDate, true, "old!", kLate, TRUE, "old!"},
        {"newer time copies over an older target", eCopyIfNewerTime, true, "old!", 1, TRUE, "new!"},
        {"missing source", eAlwaysCopy, false, "old!", kEarly, FALSE, "old!"},
        {"missing directory", eAlwaysCopy, true, nullptr, 0, TRUE, "new!"},
    };
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szWhat);
        const auto [strSource, strTarget] =
            PlaceCase(nCase++, c.bSource, (kEarly + kLate) / 2, c.szTarget, c.nTargetTime);
        BOOL bNeedReboot = FALSE;
        EXPECT_EQ(CopyFileByRule(strSource.c_str(), strTarget.c_str(), c.nRule, bNeedReboot), c.bExpected);
        // No case in the table asks for a reboot.
        EXPECT_EQ(bNeedReboot, FALSE);
        EXPECT_EQ(ReadBytes(strTarget), c.szAfter);
        if (c.szTarget)
            EXPECT_EQ(ModeOf(strTarget), 0444);
    }

    // Access denied asks for a reboot; the flag is never cleared.
    const std::string strSource = Path("source0");
    chmod(m_dir.path().toLocal8Bit().constData(), 0755);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    const int nResult = RunInChild(
        [&]()
        {
            BOOL bNeedReboot = FALSE;
            // The denied copy returns FALSE and sets the flag; a missing source then fails as
            // well, and the flag stays set.
            if (CopyFileByRule(strSource.c_str(), Path("denied").c_str(), eAlwaysCopy, bNeedReboot) || !bNeedReboot)
                return 1;
            if (CopyFileByRule(Path("missing").c_str(), Path("denied").c_str(), eAlwaysCopy, bNeedReboot) ||
                !bNeedReboot)
                return 2;
            return 0;
        });
    EXPECT_EQ(nResult, 0);
}
