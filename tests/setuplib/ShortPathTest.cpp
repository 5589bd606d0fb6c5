/*
 * Checks how paths are turned into short names with numbered ~N components, and how a path is
 * judged to be short already. For each test the fixture moves the working directory into a fresh
 * folder under /tmp and moves it back afterwards, so files a test creates by relative name change
 * the numbers that GetShortPath picks. Directory components keep their number for the rest of the
 * process. The expected numbers therefore assume that no earlier call in the run shortened a
 * component with the same prefix.
 */
#include "ShortPath.h"

#include "PathUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>

namespace
{
// A failed ASSERT here returns only from Touch, not from the calling test, which then goes on
// without the file.
void Touch(const std::string& strPath)
{
    FILE* pFile = fopen(strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    fclose(pFile);
}

// Runs the test in a fresh temporary working directory.
class ShortPathTest : public ::testing::Test
{
protected:
    // The old directory must be saved before chdir because TearDown returns to it; a failed getcwd
    // stops the test before the directory changes.
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_szOldCwd, sizeof(m_szOldCwd)), nullptr);
        ASSERT_EQ(chdir(m_dir.path().toLocal8Bit().constData()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_szOldCwd), 0); }
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }

    // A folder whose own path is short already, so that only the
    // components a test adds are shortened.
    QTemporaryDir m_dir{"/tmp/spXXXXXX"};
    // getcwd returns null when the working directory's path does not fit in these 4096 bytes, and
    // SetUp asserts against that.
    char m_szOldCwd[4096] = {};
};
} // namespace

// IsShortPathName returns 1 or 0, and each row fixes one result. For example, a bare nine-letter
// name is not short while the same name with a two-letter extension is; the empty and root paths
// count as short.
TEST(ShortPath, IsShortPathName)
{
    struct Case
    {
        const char* szPath;
        int nExpected;
    };
    const Case aCases[] = {
        {"/usr/lib", 1},
        {"/a/readme.txt", 1},
        {"/a/abcdefghi", 0},
        {"/a/abcdefgh.html", 0},
        {"/a/abcdefghi.tx", 1},
        {"longfilename.text", 1},
        {"/a/abcdefghijk.t", 0},
        {"/a/abcdefghijkl.t", 0},
        {"/a/abcdefgh.t", 1},
        {"/a/abcdefghi.j.kl", 0},
        {"/Documents and Settings", 0},
        {"", 1},
        {"/", 1},
        {"//x", 1},
        {"/a b/c d e f g h", 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(IsShortPathName(c.szPath), c.nExpected);
    }
}

// With an empty directory, the name is numbered against the working directory, which is the
// fixture's folder. File names keep five characters before ~N: verylongname becomes veryl~1. with
// a bare dot, archive.tar.gz keeps only its first extension, plus and equals signs are dropped,
// and a comma or question mark gives an empty result.
TEST_F(ShortPathTest, FileNames)
{
    struct Case
    {
        const char* szName;
        const char* szShort;
    };
    const Case aCases[] = {
        {"Readme.txt", "Readme.txt"},
        {"Notes", "Notes"},
        {"verylongname", "veryl~1."},
        {"a b c d e f g.txt", "abcde~1.txt"},
        {"archive.tar.gz", "archi~1.tar"},
        {"x+y=z.txt", "xyz~1.txt"},
        {"a,b.txt", ""},
        {"what?-is-this.txt", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(GetShortPath("", c.szName), c.szShort);
    }

    // The number goes up until no file of that name exists.
    EXPECT_EQ(GetShortPath("", "My Long File.html"), "MyLon~1.htm");
    Touch("MyLon~1.htm");
    EXPECT_EQ(GetShortPath("", "My Long File.html"), "MyLon~2.htm");
    for (int i = 2; i <= 10; ++i)
        Touch("MyLon~" + std::to_string(i) + ".htm");
    // With ~1 to ~10 taken, the number grows to two digits while the five-character prefix stays.
    EXPECT_EQ(GetShortPath("", "My Long File.html"), "MyLon~11.htm");
}

// Directory components keep six characters before ~N. A name seen before gets its earlier number
// back, matched without regard to case, so DOCUMENTS ARCHIVE maps to Docume~2 just as Documents
// Archive does.
TEST_F(ShortPathTest, DirectoryComponentsStayDistinctWithinARun)
{
    const std::string strBase = m_dir.path().toStdString();
    struct Case
    {
        const char* szDirectory;
        const char* szShort;
    };
    const Case aCases[] = {
        {"/Documents and Settings", "/Docume~1"},    {"/Documents Archive", "/Docume~2"},
        {"/Documents Store", "/Docume~3"},           {"/Documents and Settings", "/Docume~1"},
        {"/DOCUMENTS ARCHIVE/Sub", "/Docume~2/Sub"}, {"/Documents Archive/Second Level Folder", "/Docume~2/Second~1"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szDirectory);
        EXPECT_EQ(GetShortPath((strBase + c.szDirectory).c_str(), ""), (strBase + c.szShort).c_str());
    }
    // The same long component gets the same short form in any directory.
    EXPECT_EQ(GetShortPath("/opt/Documents Store", ""), "/opt/Docume~3");
}

TEST_F(ShortPathTest, ManyClashesKeepTheShortForm)
{
    std::set<std::string> shortNames;
    for (int i = 1; i <= 12; ++i)
    {
        const CStringEx strShort = GetShortPath(("/clash/Components " + std::to_string(i)).c_str(), "");
        // Skips the seven characters of /clash/ to leave only the shortened component.
        const std::string strComponent = strShort.c_str() + std::string("/clash/").size();
        EXPECT_LE(strComponent.size(), 8u) << strComponent;
        shortNames.insert(strComponent);
    }
    EXPECT_EQ(shortNames.size(), 12u);
    // Two-digit numbers cut the prefix to five characters so the component still fits in eight:
    // Compo plus ~10.
    EXPECT_EQ(GetShortPath("/clash/Components 10", ""), "/clash/Compo~10");
}

TEST_F(ShortPathTest, DirectoryAndName)
{
    const std::string strBase = m_dir.path().toStdString();
    // Short directories and names stay as they are.
    EXPECT_EQ(GetShortPath("/usr/lib", "x.so"), "/usr/lib/x.so");
    EXPECT_EQ(GetShortPath("usr/lib", "x.so"), "usr/lib/x.so");
    EXPECT_EQ(GetShortPath("", ""), "");

    // A name is numbered against the files of the short directory.
    QDir(m_dir.path()).mkpath("Progra~1");
    // The file already in the shortened directory holds ~1, so the long name must take ~2;
    // numbering looks inside the shortened directory, not the long one.
    Touch(Path("Progra~1/LongF~1.txt"));
    EXPECT_EQ(GetShortPath((strBase + "/Program Files Long").c_str(), "Long File Name.txt"),
              (strBase + "/Progra~1/LongF~2.txt").c_str());
    EXPECT_EQ(GetShortPath((strBase + "/Program Files Long").c_str(), "a.txt"), (strBase + "/Progra~1/a.txt").c_str());
    EXPECT_EQ(GetShortPath("Relative Folder Name", "b.txt"), "Relati~1/b.txt");
    EXPECT_EQ(GetShortPath("/", "Long File Name.txt"), "/LongF~1.txt");
    // A star in the directory makes the whole result empty.
    EXPECT_EQ(GetShortPath("/opt/x*y", "Long File Name.txt"), "");
}

// The system sees a path only up to a NUL, so with one in the directory
// every numbered candidate would name the same existing folder.
TEST_F(ShortPathTest, NulCharacterIsRefusedAtOnce)
{
    const CStringEx strDirectory(QString::fromLatin1(m_dir.path().toLatin1()) + QChar(u'\0') + "x");
    const CStringEx strName("My Long File.html");
    EXPECT_EQ(GetShortPath(strDirectory, strName), JoinPath(strDirectory, strName, 1));
    const CStringEx strNulName(QString("My Long") + QChar(u'\0') + "File.html");
    EXPECT_EQ(GetShortPath(m_dir.path().toLatin1().constData(), strNulName),
              JoinPath(m_dir.path().toLatin1().constData(), strNulName, 1));
}
