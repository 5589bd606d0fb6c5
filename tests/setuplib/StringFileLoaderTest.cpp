// Reading string files into the global string table through the setup
// manager: the section and line rules, includes from the medium's Setup
// folder, and the first definition of a name winning.
#include "SetupManager.h"
#include "StringTable.h"
#include "SystemPaths.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

// Copies the global table into a std::map of std::string, so one EXPECT_EQ compares the whole
// table, prints a readable difference and does not depend on the table's own iteration order.
std::map<std::string, std::string> TableContents()
{
    std::map<std::string, std::string> contents;
    for (auto it = gStringTable.m_mapStrings.constBegin(); it != gStringTable.m_mapStrings.constEnd(); ++it)
        contents[it.key().toStdString()] = it.value().toStdString();
    return contents;
}

// A temporary medium: the program's directory with its Setup folder, made
// the program directory of the paths table while the test runs.
class StringFileLoader : public ::testing::Test
{
protected:
    // The old program directory is saved before it is overwritten so TearDown can restore it, and
    // the Setup folder must exist for includes to be found. The global table is emptied here and
    // in TearDown, because a string left by another test would count as a first definition.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Setup")));
        m_strOldProgramDir = gSystemPaths.m_astrPath[ePathProgramDir];
        gSystemPaths.m_astrPath[ePathProgramDir] = CStringEx(m_dir.path());
        gStringTable.RemoveAllStrings();
    }
    void TearDown() override
    {
        gSystemPaths.m_astrPath[ePathProgramDir] = m_strOldProgramDir;
        gStringTable.RemoveAllStrings();
    }

    // Top-level files sit in the root of the medium, beside Setup rather than in it, and are
    // loaded by this full path.
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    // Includes are looked up in Setup; the full path is returned so a test can also load such a
    // file directly.
    std::string SetupFile(const std::string& strName, const std::string& strBytes) const
    {
        const std::string strPath = Path("Setup/" + strName);
        WriteBytes(strPath, strBytes);
        return strPath;
    }

    // Both further arguments are 0 in every test. The tests expect 1 when a file and all its
    // includes were read, and 0 for a missing file, an empty name, a failed include, a refused
    // cycle or an overlong line.
    int Load(const std::string& strPath) { return m_manager.LoadStringFile(CStringEx(strPath.c_str()), 0, 0); }

    QTemporaryDir m_dir;
    CStringEx m_strOldProgramDir;
    VSetupManager m_manager;
};

} // namespace

// The cases show that a section is read when its name contains "Strings" in that case, that ';'
// starts a comment only at a line's start or after a header, that a line splits at its first '=',
// that blanks and tabs are trimmed, that a trailing backslash joins the next line, and that a
// later definition replaces only an empty one.
TEST_F(StringFileLoader, ReadsNamedStringsOfStringsSectionsOnly)
{
    struct Case
    {
        const char* szName;
        std::string strFile;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"section name is case-sensitive", "[strings]\nA=1\n", {}},
        {"name containing Strings", "[Strings.de]\nA=1\n[MyStrings]\nB=2\n", {{"A", "1"}, {"B", "2"}}},
        {"comment on the section line", "[Strings] ; texts\nA=1\n", {{"A", "1"}}},
        {"lines before the first section", "A=1\n[Strings]\nB=2\n", {{"B", "2"}}},
        {"other sections are skipped", "[Strings]\nA=1\n[Options]\nB=2\n[Strings]\nC=3\n", {{"A", "1"}, {"C", "3"}}},
        {"comment lines and empty lines", "[Strings]\n;A=1\n\n   \nB=2\n", {{"B", "2"}}},
        {"split at the first equals sign", "[Strings]\nTitle = A = B\n", {{"Title", "A = B"}}},
        {"empty name", "[Strings]\n=x\n", {{"", "x"}}},
        {"semicolon inside a value", "[Strings]\nPath = c:\\temp ; old\n", {{"Path", "c:\\temp ; old"}}},
        {"blanks and tabs trimmed", "[Strings]\n   Title \t =   Setup   \n", {{"Title", "Setup"}}},
        {"continuation lines", "[Strings]\nLong = first \\\n\t  second\n", {{"Long", "first second"}}},
        {"first definition wins", "[Strings]\nA=1\nA=2\nE=\nE=later\n", {{"A", "1"}, {"E", "later"}}},
        {"last line without newline", "[Strings]\nA=1\nB=2", {{"A", "1"}, {"B", "2"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        // Cases reuse names such as A and the first definition wins, so the table is emptied
        // before each one.
        gStringTable.RemoveAllStrings();
        const std::string strPath = Path("case.str");
        WriteBytes(strPath, c.strFile);
        EXPECT_EQ(Load(strPath), 1);
        EXPECT_EQ(TableContents(), c.expected);
    }
}

TEST_F(StringFileLoader, MissingFileAddsNothing)
{
    EXPECT_EQ(Load(Path("absent.str")), 0);
    EXPECT_EQ(m_manager.LoadStringFile(CStringEx(), 0, 0), 0);
    EXPECT_TRUE(TableContents().empty());
}

// The top-level path is used as given; only includes are looked up in the
// Setup folder of the program's directory.
TEST_F(StringFileLoader, IncludeIsReadAtItsPlace)
{
    // Within a Strings section a line without '=' names a file to include; Early stays out because
    // no section is open yet in that file.
    SetupFile("more.str", "Early = ignored, outside any section\n"
                          "[Strings]\nA = included\nB = included\nC = included\n[Other]\n");
    const std::string strMain = Path("main.str");
    WriteBytes(strMain, "[Strings]\nA = main\nmore.str\nB = main\nD = after the include\n");

    // Traced: A = main comes first, the include adds B and C but not its own A, the later B = main
    // is ignored, and D is new.
    EXPECT_EQ(Load(strMain), 1);
    const std::map<std::string, std::string> expected = {
        {"A", "main"}, {"B", "included"}, {"C", "included"}, {"D", "after the include"}};
    EXPECT_EQ(TableContents(), expected);
}

TEST_F(StringFileLoader, FailedIncludeEndsEveryIncludingFile)
{
    SetupFile("middle.str", "[Strings]\nM1 = middle\nmore.str ; extra strings\nM2 = middle\n");
    SetupFile("more.str", "[Strings]\nX = not read\n");
    const std::string strMain = Path("main.str");
    WriteBytes(strMain, "[Strings]\nA = main\nmiddle.str\nB = main\n");

    // The include names "more.str ; extra strings", which does not exist.
    EXPECT_EQ(Load(strMain), 0);
    // Reading does not resume after a failed include in any file above it, so M2 and B are never
    // reached and the 0 reaches the top.
    const std::map<std::string, std::string> expected = {{"A", "main"}, {"M1", "middle"}};
    EXPECT_EQ(TableContents(), expected);
}

// Including a file that is still being read is refused under either spelling and fails like a
// missing include. In the last case the refusal in c.str also stops C2, the rest of b.str and A2.
TEST_F(StringFileLoader, IncludeCycleIsRefused)
{
    struct Case
    {
        const char* szName;
        std::vector<std::pair<std::string, std::string>> files;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a file including itself", {{"a.str", "[Strings]\nA = 1\na.str\nB = 2\n"}}, {{"A", "1"}}},
        {"a file including itself under another spelling",
         {{"a.str", "[Strings]\nA = 1\n./a.str\nB = 2\n"}},
         {{"A", "1"}}},
        {"a cycle through two others",
         {{"a.str", "[Strings]\nA = 1\nb.str\nA2 = 2\n"},
          {"b.str", "[Strings]\nB = 1\nc.str\n"},
          {"c.str", "[Strings]\nC = 1\na.str\nC2 = 2\n"}},
         {{"A", "1"}, {"B", "1"}, {"C", "1"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        gStringTable.RemoveAllStrings();
        for (const auto& file : c.files)
            SetupFile(file.first, file.second);
        // Loaded by its Setup path, a.str is the same file its own include names.
        EXPECT_EQ(Load(Path("Setup/a.str")), 0);
        EXPECT_EQ(TableContents(), c.expected);
    }
}

// A file included twice, one include after the other, is no cycle.
TEST_F(StringFileLoader, SameFileMayBeIncludedTwiceInARow)
{
    // The first include has ended before the second starts; End shows reading went on past both.
    SetupFile("common.str", "[Strings]\nCommon = yes\n");
    const std::string strMain = Path("main.str");
    WriteBytes(strMain, "[Strings]\ncommon.str\ncommon.str\nEnd = reached\n");
    EXPECT_EQ(Load(strMain), 1);
    EXPECT_EQ(TableContents().count("End"), 1u);
}

TEST_F(StringFileLoader, OverlongLineEndsTheFileAsFailed)
{
    const std::string strMain = Path("main.str");
    // The B line holds 3004 characters; reading stops there with 0, keeping only what came before
    // it.
    WriteBytes(strMain, "[Strings]\nA = before\nB = " + std::string(3000, 'x') + "\nC = after\n");
    EXPECT_EQ(Load(strMain), 0);
    const std::map<std::string, std::string> expected = {{"A", "before"}};
    EXPECT_EQ(TableContents(), expected);
}

// The values hold '=' and ';', which the loader keeps because it splits at the first '=' and keeps
// ';' inside a value, so the saved file reads back to the same map.
TEST_F(StringFileLoader, SavedStringsReadBack)
{
    gStringTable.AddString("Title", "Tavik Setup");
    gStringTable.AddString("Equals", "a = b");
    gStringTable.AddString("Path", "c:\\temp ; old");
    const std::map<std::string, std::string> saved = TableContents();
    const std::string strPath = Path("saved.str");
    ASSERT_EQ(gStringTable.SaveStrings(CStringEx(strPath.c_str())), 1);

    gStringTable.RemoveAllStrings();
    EXPECT_EQ(Load(strPath), 1);
    EXPECT_EQ(TableContents(), saved);
}
