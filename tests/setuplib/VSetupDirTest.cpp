#include "VSetupDir.h"

#include "ChildProcess.h"
#include "ElementTestFixture.h"
#include "ShortPath.h"
#include "WorkingDirScope.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kOnes32 = "11111111111111111111111111111111";
} // namespace

TEST(VSetupDir, Defaults)
{
    VSetupDir dir;
    EXPECT_EQ(dir.GetKind(), eDir);
    EXPECT_EQ(dir.m_strAttributes, "100000");
    EXPECT_EQ(dir.m_strOriginalAttributes, "100000");
    EXPECT_TRUE(dir.GetRemoveEmptyParents());
    EXPECT_EQ(dir.m_nResult, -1);
    EXPECT_EQ(dir.GetDestFolder(), "<D>");
    dir.SetAttributes(110000);
    EXPECT_EQ(dir.GetAttributes(), "110000");
}

TEST(VSetupDir, LinesReadAndWrittenBack)
{
    struct Case
    {
        std::string strLine;
        std::string strWritten; // GetLine
        std::string strShort;   // GetShortLine
    };
    const std::string strOnes = kOnes32;
    const std::string strFull = ",<D>,bin,1010,100000,0,1," + strOnes + ",1,";
    const Case aCases[] = {
        // Written forms of a full key line are the line itself and its first
        // seven fields.
        {strFull, strFull, ",<D>,bin,1010,100000,0,1"},
        // Empty attributes stay empty; short flags are filled up; missing
        // flags read as 1; the owner field is kept.
        {"Comp,<D>,bin,10,", "Comp,<D>,bin,1011,,1,1," + strOnes + ",1,", "Comp,<D>,bin,1011,,1,1"},
        // Fields after the ninth are ignored; no field is trimmed.
        {",<D> , x,1111,1,0,0," + strOnes + ",0,extra,more", ",<D> , x,1111,1,0,0," + strOnes + ",0,",
         ",<D> , x,1111,1,0,0"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.strLine);
        VSetupDir dir(c.strLine.c_str(), FALSE);
        EXPECT_EQ(dir.GetLine(), c.strWritten.c_str());
        EXPECT_EQ(dir.GetRecord(), c.strWritten.c_str());
        EXPECT_EQ(dir.GetShortLine(), c.strShort.c_str());
        EXPECT_EQ(dir.GetSourceFolder(), "");
        EXPECT_EQ(dir.m_strOriginalAttributes, dir.m_strAttributes);
        EXPECT_EQ(VSetupDir(dir.GetLine(), FALSE).GetLine(), dir.GetLine());
    }
}

TEST(VSetupDir, FlagFields)
{
    // The trailing flag starts at 0, the others at 1, so a text that leaves
    // the default shows on each of them.
    struct Case
    {
        const char* szField;
        int nRemovable;
        int nRemoveParents;
        int nTrailing;
    };
    const Case aCases[] = {
        {"1", 1, 1, 1}, {"0", 0, 0, 0}, {"", 1, 1, 1}, {"x", 1, 1, 0}, {" 1", 1, 1, 0}, {"01", 1, 1, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szField);
        const std::string f = c.szField;
        VSetupDir dir((",<D>,n,1111,100000," + f + "," + f + ",," + f).c_str(), FALSE);
        EXPECT_EQ(dir.IsRemovable(), c.nRemovable);
        EXPECT_EQ(dir.GetRemoveEmptyParents(), c.nRemoveParents);
        EXPECT_EQ(dir.GetTrailingFlag(), c.nTrailing);
    }
}

TEST_F(ElementTest, DirNameReferencesExpandOnlyWhenResolving)
{
    EXPECT_EQ(VSetupDir(",<D>,%App%/bin", TRUE).GetDestName(), "Suite/bin");
    EXPECT_EQ(VSetupDir(",<D>,%App%/bin", FALSE).GetDestName(), "%App%/bin");
    // The destination folder is expanded by the operations, and kept.
    VSetupDir dir(",%Base%,made,", FALSE);
    gStringTable.m_mapStrings.insert("Base", QString::fromStdString(Path("dst")));
    EXPECT_EQ(dir.Create(FALSE), 0);
    EXPECT_EQ(dir.GetDestFolder(), Path("dst").c_str());
    EXPECT_TRUE(Exists("dst/made"));
}

TEST_F(ElementTest, DirCreate)
{
    VSetupDir dir(",<D>,a/b/c,", FALSE);
    EXPECT_EQ(dir.Create(FALSE), 0);
    EXPECT_EQ(dir.m_nResult, 0);
    // Made with its search bits (never read and write for all), under a
    // umask of 0 too; and never open to writes by others.
    const int nMode = ModeOf(Path("dst/a/b/c"));
    EXPECT_EQ(nMode & 0111, 0111);
    EXPECT_EQ(nMode & 0002, 0);

    // Making a directory that is already there succeeds and leaves its mode.
    chmod(Path("dst/a/b/c").c_str(), 0750);
    EXPECT_EQ(dir.Create(FALSE), 0);
    EXPECT_EQ(ModeOf(Path("dst/a/b/c")), 0750);

    // A file in the way.
    WriteBytes(Path("dst/plain"), "x");
    VSetupDir blocked(",<D>,plain/sub,", FALSE);
    EXPECT_EQ(blocked.Create(FALSE), 1);
    EXPECT_EQ(blocked.m_nResult, 1);

    // A dangling link where the directory should be is not followed.
    symlink(Path("outside").c_str(), Path("dst/dangling").c_str());
    VSetupDir linked(",<D>,dangling,", FALSE);
    EXPECT_EQ(linked.Create(FALSE), 1);
    EXPECT_FALSE(Exists("outside"));
}

TEST(VSetupDir, CreateWithShortNames)
{
    // Short names shorten every component, the folders above too, so the
    // destination is given relative to the test's own folder: the temporary
    // folder's path may hold long names.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("sd"));
    WorkingDirScope cwd(dir.path());
    VSetupDir element(",,LongFolderName,", FALSE);
    element.SetDestFolder("sd");
    EXPECT_EQ(element.Create(TRUE), 0);
    const QStringList entries = QDir(dir.filePath("sd")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_NE(entries.first(), "LongFolderName");
    EXPECT_TRUE(IsShortPathName(CStringEx("/") + CStringEx(entries.first()))) << entries.first().toStdString();
}

TEST_F(ElementTest, DirRemove)
{
    // A marker keeps the temporary folder itself from being taken away
    // with the emptied parents.
    WriteBytes(Path("marker"), "x");
    struct Case
    {
        const char* szName;
        int bRemovable;
        int bRemoveParents;
        bool bFileInside;
        int nExpected;
        const char* szGone;  // what the removal took away
        const char* szStays; // what it left
    };
    const Case aCases[] = {
        {"one/two", 1, 0, false, 0, "dst/one/two", "dst/one"},
        {"one/two", 1, 1, false, 0, "dst", "marker"},
        {"one/two", 0, 1, false, 1, nullptr, "dst/one/two"},
        {"one/two", 1, 0, true, 5, nullptr, "dst/one/two/file"},
        {"one/two", 1, 1, true, 3, nullptr, "dst/one/two/file"},
        {"missing", 1, 0, false, 4, nullptr, nullptr},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.szName << " " << c.bRemovable << c.bRemoveParents << c.bFileInside);
        QDir(QString::fromStdString(Path("dst"))).mkpath("one/two");
        if (c.bFileInside)
            WriteBytes(Path("dst/one/two/file"), "x");
        chmod(Path("dst/one/two").c_str(), 0555);
        VSetupDir dir(",<D>,", FALSE);
        dir.SetDestName(c.szName);
        dir.SetRemovable(c.bRemovable);
        dir.SetRemoveEmptyParents(c.bRemoveParents);
        dir.SetRecover(1);
        EXPECT_EQ(dir.Remove(), c.nExpected);
        EXPECT_EQ(dir.m_nResult, c.nExpected);
        EXPECT_EQ(dir.GetRecover(), 0);
        if (c.szGone)
            EXPECT_FALSE(Exists(c.szGone));
        if (c.szStays)
            EXPECT_TRUE(Exists(c.szStays));
        // A directory that stays keeps its own mode.
        if (Exists("dst/one/two"))
            EXPECT_EQ(ModeOf(Path("dst/one/two")), 0555);
        QDir(QString::fromStdString(Path("dst"))).removeRecursively();
    }
}

TEST_F(ElementTest, DirRemoveLeavesPlantedLinks)
{
    // Live and dangling links where the directory should be: neither the
    // link nor what it points at is changed.
    QDir(m_dir.path()).mkpath("outside/keep");
    chmod(Path("outside/keep").c_str(), 0700);
    symlink(Path("outside/keep").c_str(), Path("dst/live").c_str());
    symlink(Path("outside/none").c_str(), Path("dst/dangling").c_str());
    for (const char* szName : {"live", "dangling"})
    {
        SCOPED_TRACE(szName);
        VSetupDir dir(",<D>,", FALSE);
        dir.SetDestName(szName);
        dir.SetRemoveEmptyParents(FALSE);
        EXPECT_EQ(dir.Remove(), 4);
        EXPECT_TRUE(Exists(std::string("dst/") + szName));
        EXPECT_EQ(ModeOf(Path("outside/keep")), 0700);
        EXPECT_FALSE(Exists("outside/none"));
    }
}

TEST_F(ElementTest, DirVerify)
{
    QDir(QString::fromStdString(Path("dst"))).mkpath("there");
    VSetupDir missing(",<D>,missing,", FALSE);
    EXPECT_EQ(missing.Verify(), 1);
    EXPECT_EQ(missing.m_nResult, 1);
    // The working directory is the caller's again (the fixture checks it).
    VSetupDir there(",<D>,there,", FALSE);
    EXPECT_EQ(there.Verify(), 0);
    EXPECT_EQ(there.m_nResult, there.Verify());
    EXPECT_EQ(GetCurrentDir(), CStringEx(QDir::currentPath()));
}

TEST_F(ElementTest, DirVerifyOfAFolderTheUserCannotEnter)
{
    OpenFolderToOthers();
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(Path("dst"));
    QDir(QString::fromStdString(Path("dst"))).mkpath("closed");
    chmod(Path("dst/closed").c_str(), 0700);
    VSetupDir dir(",<D>,closed,", FALSE);
    EXPECT_EQ(RunInChild([&]() { return dir.Verify(); }), 1);
}
