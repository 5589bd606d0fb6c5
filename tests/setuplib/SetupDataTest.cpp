/*
 * Checks VSetupData on files written into a temporary folder: which lines Load keeps and which
 * positions are keyless, lookups by section and key, edits through SetValue and SetSection, and
 * saving under a fresh header block. CInspectedData derives from it to read the protected line
 * list, keyless positions and version. Several tests reuse one object across loads, so they also
 * check what a second load replaces or appends. The saving tests reload what they wrote and
 * compare values, file modes and the header block, and the last test checks the section name
 * tables of the three subclasses.
 */
#include "SetupData.h"

#include "SetupBilboardData.h"
#include "SetupProductData.h"
#include "SetupRecoverData.h"
#include "TestFiles.h"
#include "TestTexts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Gives the tests a look at the stored state.
class CInspectedData : public VSetupData
{
public:
    Lines AllLines()
    {
        CStringArray astr;
        GetLines(astr);
        return TextsOf(astr);
    }
    std::vector<int> KeylessLines() const
    {
        std::vector<int> positions;
        for (int i = 0; i < m_aKeylessLines.count(); ++i)
            positions.push_back(*m_aKeylessLines.at(i));
        return positions;
    }
    std::string Version() const { return m_strVersion.c_str(); }
    // The found flag is dropped here; a missing key shows as an empty value.
    std::string Value(const char* szSection, const char* szKey)
    {
        CStringEx strValue;
        GetValue(strValue, szSection, szKey);
        return strValue.c_str();
    }
};

// A product data file as editors leave it: CRLF line ends, comments, lines
// before the first section, Windows paths, a continuation written with LF
// line ends, and a section that appears twice.
const char kszProductFile[] = "; generated\r\n"
                              "Orphan=1\r\n"
                              "[Product]\r\n"
                              "Name = Suite \r\n"
                              "; a comment = with equals\r\n"
                              "Path=C:\\Program Files\\Suite\r\n"
                              "Components=Base,\\\n"
                              "\tWriter,\\\n"
                              "\tSheet\r\n"
                              "Broken=a\\\r\n"
                              "next\r\n"
                              "\r\n"
                              "[UI]\r\n"
                              "=orphan value\r\n"
                              "Title=Setup\r\n"
                              "[Product]\r\n"
                              "Version=2.0\r\n"
                              "Name=Second\r\n";

// The two lines before "[Product]" are dropped; the LF-ended continuation joins into one line with
// its tabs trimmed; "Broken=a\\\r" does not join because the CR follows the backslash, so "next"
// stays apart; the final CRLF leaves an empty last line.
const Lines kProductLines = {"[Product]",
                             "Name = Suite ",
                             "; a comment = with equals",
                             "Path=C:/Program Files/Suite",
                             "Components=Base,Writer,Sheet",
                             "Broken=a/",
                             "next",
                             "",
                             "[UI]",
                             "=orphan value",
                             "Title=Setup",
                             "[Product]",
                             "Version=2.0",
                             "Name=Second",
                             ""};

class VSetupDataTest : public ::testing::Test
{
protected:
    std::string Path(const char* szName) const { return m_dir.filePath(szName).toStdString(); }
    CStringEx FilePath(const char* szName) const { return CStringEx(Path(szName).c_str()); }

    void LoadText(CInspectedData& data, const std::string& strText, const char* szName = "data.tsw")
    {
        WriteBytes(Path(szName), strText);
        ASSERT_EQ(data.Load(FilePath(szName), 0), 1);
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(VSetupDataTest, LoadsAProductFileAndAnswersQueries)
{
    CInspectedData data;
    LoadText(data, kszProductFile);
    EXPECT_EQ(data.AllLines(), kProductLines);
    // Keyless are "next", the blank, "=orphan value" and the final empty line; the comment at 2
    // has text before its '=' and so counts as a key line.
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{6, 7, 9, 14}));

    // Lookups match section and key case-sensitively and return the trimmed value from the first
    // match, which may lie in a later section of the same name; a miss clears the "stale" value.
    const struct
    {
        const char* szSection;
        const char* szKey;
        int nFound;
        const char* szValue;
    } cases[] = {
        {"Product", "Name", 1, "Suite"},
        {"Product", "Version", 1, "2.0"}, // from the second section of that name
        {"Product", "Path", 1, "C:/Program Files/Suite"},
        {"Product", "Components", 1, "Base,Writer,Sheet"},
        {"Product", "Broken", 1, "a/"},
        {"Product", "; a comment", 1, "with equals"},
        {"UI", "Title", 1, "Setup"},
        {"product", "Name", 0, ""},
        {"Product", "name", 0, ""},
        {"UI", "", 0, ""},
        {"", "Orphan", 0, ""},
        {"Missing", "Name", 0, ""},
    };
    for (const auto& c : cases)
    {
        CStringEx strValue("stale");
        EXPECT_EQ(data.GetValue(strValue, c.szSection, c.szKey), c.nFound) << c.szSection << "/" << c.szKey;
        EXPECT_EQ(strValue, c.szValue) << c.szSection << "/" << c.szKey;
    }

    CStringArray astrLines;
    astrLines.Add(new CStringEx("stale"));
    // With 0 the keyless lines are left out, with 1 they are kept; both gather every section of
    // that name and replace the array's old content.
    EXPECT_EQ(data.GetSection("Product", astrLines, 0), 1);
    EXPECT_EQ(TextsOf(astrLines), (Lines{"Name = Suite ", "; a comment = with equals", "Path=C:/Program Files/Suite",
                                         "Components=Base,Writer,Sheet", "Broken=a/", "Version=2.0", "Name=Second"}));
    EXPECT_EQ(data.GetSection("Product", astrLines, 1), 1);
    EXPECT_EQ(TextsOf(astrLines),
              (Lines{"Name = Suite ", "; a comment = with equals", "Path=C:/Program Files/Suite",
                     "Components=Base,Writer,Sheet", "Broken=a/", "next", "", "Version=2.0", "Name=Second", ""}));
    EXPECT_EQ(data.GetSection("UI", astrLines, 1), 1);
    EXPECT_EQ(TextsOf(astrLines), (Lines{"=orphan value", "Title=Setup"}));
    // A missing section returns 0 and still empties the array.
    EXPECT_EQ(data.GetSection("RecoveryElements", astrLines, 1), 0);
    EXPECT_TRUE(astrLines.isEmpty());
}

TEST_F(VSetupDataTest, SmallFilesAndTheirEdges)
{
    CInspectedData data;
    LoadText(data, "[Product]\nName = Suite \n; comment");
    // With LF endings the blank after "Suite" is trimmed; with CRLF the CR shielded it from
    // trimming.
    EXPECT_EQ(data.AllLines(), (Lines{"[Product]", "Name = Suite", "; comment"}));
    EXPECT_EQ(data.Value("Product", "Name"), "Suite");
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{2}));

    // An empty section exists; its query succeeds with no lines.
    LoadText(data, "[Empty]\n[Full]\na=1");
    CStringArray astrLines;
    EXPECT_EQ(data.GetSection("Empty", astrLines, 1), 1);
    EXPECT_TRUE(astrLines.isEmpty());

    // A file without any section holds no data.
    LoadText(data, "a=1\n; only comments\n");
    EXPECT_TRUE(data.AllLines().empty());
    EXPECT_TRUE(data.KeylessLines().empty());
}

TEST_F(VSetupDataTest, LoadStartsAfreshOrAppends)
{
    const std::string strFirst = "[Tavik Setup Header]\nVersion=5.0\n[Tavik Setup Header End]\n[A]\nk=1\n; c";
    const std::string strSecond = "[Tavik Setup Header]\nVersion=6.0\n[Tavik Setup Header End]\n[B]\n; d\nm=2";
    WriteBytes(Path("first.tsw"), strFirst);
    WriteBytes(Path("second.tsw"), strSecond);

    CInspectedData data;
    ASSERT_EQ(data.Load(FilePath("first.tsw"), 0), 1);
    EXPECT_EQ(data.Version(), "5.0");
    // The header block's lines are kept as ordinary lines: start marker, Version, end marker,
    // "[A]", "k=1", then "; c" at position 5.
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{5}));
    // A second load reports the second file's version.
    ASSERT_EQ(data.Load(FilePath("second.tsw"), 0), 1);
    EXPECT_EQ(data.Version(), "6.0");
    EXPECT_EQ(data.GetHeader()->GetVersion(), "6.0");
    // The module type is PRODUCT though neither file names one.
    EXPECT_EQ(data.GetHeader()->m_strModuleType, "PRODUCT");
    EXPECT_EQ(data.Value("A", "k"), "");

    // Appending keeps the lines; the new keyless positions count from the
    // start of the whole list.
    ASSERT_EQ(data.Load(FilePath("first.tsw"), 1), 1);
    // Six lines of the second file then six of the first: "; d" stays at 4, and "; c" moves from 5
    // to 11.
    EXPECT_EQ(data.AllLines().size(), 12u);
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{4, 11}));
    EXPECT_EQ(data.Value("A", "k"), "1");
    EXPECT_EQ(data.Value("B", "m"), "2");

    // A missing file empties the object.
    EXPECT_EQ(data.Load(FilePath("missing.tsw"), 0), 0);
    EXPECT_TRUE(data.AllLines().empty());
    EXPECT_TRUE(data.KeylessLines().empty());
    // The header still records the name of the file that failed to load.
    EXPECT_EQ(data.GetHeader()->m_strDataFileName, FilePath("missing.tsw"));
}

TEST_F(VSetupDataTest, LoadStopsAtAnOverlongLine)
{
    CInspectedData data;
    WriteBytes(Path("long.tsw"), "[A]\nk=1\n" + std::string(3000, 'x') + "\nm=2\n");
    // The 3000-character line fails the stream, and the two lines before it remain.
    EXPECT_EQ(data.Load(FilePath("long.tsw"), 0), 0);
    EXPECT_EQ(data.AllLines(), (Lines{"[A]", "k=1"}));

    // The longest line the stream takes still loads.
    WriteBytes(Path("wide.tsw"), "[A]\nk=" + std::string(2043, 'y') + "\nm=2");
    EXPECT_EQ(data.Load(FilePath("wide.tsw"), 0), 1);
    EXPECT_EQ(data.Value("A", "m"), "2");
}

TEST_F(VSetupDataTest, SetValueChangesOrCreatesKeyLines)
{
    const std::string strFile = "[A]\nName = old\n; note\n[B]\nx=1\n[A]\nlast=1";
    CInspectedData data;
    LoadText(data, strFile);

    data.SetValue("A", "Name", "new", 0);
    data.SetValue("A", "last", "2", 0);
    data.SetValue("B", "missing", "v", 0);
    data.SetValue("A", "", "v", 0); // no key: the comment stays
    data.SetValue("a", "x", "v", 0);
    // With 0 only existing keys change: the text up to and including '=' stays and the value is
    // set without a blank; missing keys, an empty key and the lower-case section "a" change
    // nothing.
    EXPECT_EQ(data.AllLines(), (Lines{"[A]", "Name =new", "; note", "[B]", "x=1", "[A]", "last=2"}));

    // A new key becomes the first line of the last section of that name.
    data.SetValue("A", "fresh", "v", 1);
    // A new section goes to the end, with its key line.
    data.SetValue("C", "k", "w", 1);
    EXPECT_EQ(data.AllLines(),
              (Lines{"[A]", "Name =new", "; note", "[B]", "x=1", "[A]", "fresh=v", "last=2", "[C]", "k=w"}));
    // The keyless position of "; note" is unchanged, since the new lines come after it.
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{2}));

    // The header may be the last line of the file.
    LoadText(data, "[A]\n; c\n[Z]");
    data.SetValue("Z", "n", "1", 1);
    data.SetValue("A", "m", "2", 1);
    // Inserting "m=2" after "[A]" moves "; c" from 1 to 2, and the keyless position follows it.
    EXPECT_EQ(data.AllLines(), (Lines{"[A]", "m=2", "; c", "[Z]", "n=1"}));
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{2}));
}

TEST_F(VSetupDataTest, SetSectionReplacesTheFirstSectionOfThatName)
{
    CInspectedData data;
    LoadText(data, "[A]\na=1\n; one\nb=2\n\nc=3\n[B]\nx=1\n[A]\nd=4");
    CStringArray astrNew;
    astrNew.Add(new CStringEx("p=1"));
    astrNew.Add(new CStringEx("; new comment"));
    astrNew.Add(new CStringEx("q=2"));

    EXPECT_EQ(data.SetSection("A", astrNew), 1);
    // The body of the first [A] is replaced up to the next section line, its blank line included;
    // keyless positions are rebuilt, giving only the new comment.
    EXPECT_EQ(data.AllLines(), (Lines{"[A]", "p=1", "; new comment", "q=2", "[B]", "x=1", "[A]", "d=4"}));
    EXPECT_EQ(data.KeylessLines(), (std::vector<int>{2}));

    // For a section not yet present the call returns 0, yet a [New] section appears at the end,
    // which the call below replaces.
    EXPECT_EQ(data.SetSection("New", astrNew), 0);
    EXPECT_EQ(data.SetSection("A", CStringArray()), 1);
    // The last section of the file loses every line up to the end.
    CStringArray astrOne;
    astrOne.Add(new CStringEx("z=9"));
    EXPECT_EQ(data.SetSection("New", astrOne), 1);
    EXPECT_EQ(data.AllLines(), (Lines{"[A]", "[B]", "x=1", "[A]", "d=4", "[New]", "z=9"}));
    EXPECT_TRUE(data.KeylessLines().empty());
    EXPECT_EQ(data.Value("A", "d"), "4");
}

TEST_F(VSetupDataTest, SaveAsWritesTheLinesUnderAFreshHeader)
{
    CInspectedData data;
    LoadText(data, kszProductFile, "project.tsw");
    ASSERT_EQ(data.SaveAs(FilePath("saved.tsw")), 1);
    EXPECT_EQ(data.GetHeader()->m_strDataFileName, FilePath("saved.tsw"));

    const std::string strSaved = ReadBytes(Path("saved.tsw"));
    // The loaded file had no header block, so the version is 9.001; "Orphan" was dropped at load
    // and is not written.
    EXPECT_EQ(strSaved.rfind("[Tavik Setup Header]\nModuleType=PRODUCT\nVersion=9.001\n", 0), 0u) << strSaved;
    EXPECT_EQ(strSaved.find("Orphan"), std::string::npos);
    CSetupHeader header;
    header.m_strDataFileName = FilePath("saved.tsw");
    EXPECT_EQ(header.Verify(), 0);

    // Reloaded, the header block comes first, then the same lines.
    CInspectedData reloaded;
    ASSERT_EQ(reloaded.Load(FilePath("saved.tsw"), 0), 1);
    Lines lines = reloaded.AllLines();
    ASSERT_GT(lines.size(), 7u);
    // Start marker, ModuleType, Version, TimeStamp, LastUser and Checksum occupy 0 to 5, putting
    // the end marker at 6.
    EXPECT_EQ(lines[6], "[Tavik Setup Header End]");
    // The blank after "Suite" was kept by the carriage return; the rewritten
    // line ends in the blank itself, which the reader trims.
    Lines expected = kProductLines;
    expected[1] = "Name = Suite";
    EXPECT_EQ(Lines(lines.begin() + 7, lines.end()), expected);
    EXPECT_EQ(reloaded.Version(), "9.001");

    // Saving the reloaded data keeps one header block.
    ASSERT_EQ(reloaded.Save(), 1);
    const std::string strAgain = ReadBytes(Path("saved.tsw"));
    // Searching from position 1 looks for any start marker after the one at the beginning.
    EXPECT_EQ(strAgain.find("[Tavik Setup Header]", 1), std::string::npos);
    EXPECT_EQ(header.Read(1, 1), 0);
}

TEST_F(VSetupDataTest, SavedValuesReadBackAsWritten)
{
    std::string strLong;
    // 400 items with their separators run to about 3000 characters, past the line limit, so the
    // save must break the value and the reload must join it again.
    for (int i = 0; i < 400; ++i)
        strLong += "item" + std::to_string(i) + (i % 3 ? "," : "|");

    CInspectedData data;
    LoadText(data, "[A]\nfirst=1\n");
    data.SetValue("A", "Dir", "C:\\temp\\", 1);
    data.SetValue("A", "Blank", "x\\  ", 1);
    data.SetValue("A", "Long", strLong.c_str(), 1);
    ASSERT_EQ(data.SaveAs(FilePath("out.tsw")), 1);

    // A trailing backslash is written as "/" and swallows no line.
    CInspectedData reloaded;
    ASSERT_EQ(reloaded.Load(FilePath("out.tsw"), 0), 1);
    EXPECT_EQ(reloaded.Value("A", "Dir"), "C:/temp/");
    EXPECT_EQ(reloaded.Value("A", "Blank"), "x/");
    EXPECT_EQ(reloaded.Value("A", "Long"), strLong);
    EXPECT_EQ(reloaded.Value("A", "first"), "1");
    CSetupHeader header;
    header.m_strDataFileName = FilePath("out.tsw");
    EXPECT_EQ(header.Verify(), 0);
}

TEST_F(VSetupDataTest, SaveAsReportsFailures)
{
    CInspectedData data;
    LoadText(data, "[A]\nk=1");
    // A path under folders that do not exist makes SaveAs return 0.
    EXPECT_EQ(data.SaveAs(FilePath("no/such/dir/out.tsw")), 0);

    // A value the header cannot read back (a physical line longer than the
    // line limit, with nowhere to break it): the save is not complete.
    data.SetValue("A", "Huge", std::string(2100, 'h').c_str(), 1);
    EXPECT_EQ(data.SaveAs(FilePath("huge.tsw")), 0);
}

TEST_F(VSetupDataTest, SaveAsKeepsTheFileModeAndAddsOnlyTheOwnerWriteBit)
{
    // A umask of 022 makes a new file 0644; it is restored after the cases.
    const mode_t oldMask = ::umask(022);
    CInspectedData data;
    LoadText(data, "[A]\nk=1");

    const struct
    {
        const char* szName;
        int nModeBefore; // -1: no file yet
        unsigned nModeAfter;
    } cases[] = {
        {"new.tsw", -1, 0644},
        {"readonly.tsw", 0444, 0644},
        {"private.tsw", 0600, 0600},
        {"group.tsw", 0640, 0640},
    };
    for (const auto& c : cases)
    {
        if (c.nModeBefore >= 0)
        {
            WriteBytes(Path(c.szName), "old");
            ::chmod(Path(c.szName).c_str(), static_cast<mode_t>(c.nModeBefore));
        }
        EXPECT_EQ(data.SaveAs(FilePath(c.szName)), 1) << c.szName;
        struct stat st;
        ASSERT_EQ(::stat(Path(c.szName).c_str(), &st), 0);
        // Masking with 07777 compares only the permission and special bits, not the file type.
        EXPECT_EQ(st.st_mode & 07777, c.nModeAfter) << c.szName;
    }
    ::umask(oldMask);
}

TEST(VSetupDataKinds, SubclassesNameTheirSections)
{
    // Each table ends with a null pointer; the lambda counts the entries before it.
    const auto count = [](const char* const* pasz)
    {
        int n = 0;
        while (pasz[n])
            ++n;
        return n;
    };
    EXPECT_EQ(count(gaszProductSections), 26);
    EXPECT_STREQ(gaszProductSections[0], "Product");
    EXPECT_STREQ(gaszProductSections[25], "Strings");
    EXPECT_EQ(count(gaszRecoverSections), 35);
    EXPECT_STREQ(gaszRecoverSections[25], "RecoveryElements");
    EXPECT_EQ(count(gaszBilboardSections), 52);
    EXPECT_STREQ(gaszBilboardSections[50], "50");
    EXPECT_STREQ(gaszBilboardSections[51], "Strings");

    // Every kind accepts any section and keeps the data file's module type.
    VSetupRecoverData recover;
    VSetupBilboardData bilboard;
    VSetupProductData product;
    EXPECT_EQ(recover.IsKnownSection("Anything"), 1);
    EXPECT_EQ(bilboard.GetHeader()->m_strModuleType, "PRODUCT");
    CStringArray astrLines;
    // A freshly built object holds no lines, so the section is not found.
    EXPECT_EQ(product.GetSection("RecoveryElements", astrLines, 1), 0);
}
