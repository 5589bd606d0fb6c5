/*
 * Tests the profile-file helpers, in three groups. Line parsers split one line into a key, a value
 * or a bracketed section name. Readers look up values and list sections. Writers extract, delete
 * or append sections and read or write whole files of lines. Line parsing is checked against
 * tables of inputs. File functions run on a fixture that writes a fixed multi-section profile into
 * a fresh temporary folder before each test. Results are compared as exact byte strings, so kept
 * comments and final newlines are checked, and some tests count folder entries to show that a
 * rewrite leaves no extra file.
 */
#include "ProfileUtil.h"

#include "ChildProcess.h"
#include "TestFiles.h"
#include "TestTexts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Each case gives a raw line with its expected key, value and key-line flag. Key and value are
// trimmed of blanks, tabs and the newline, and the value runs from the first '=' to the end, so
// 'a=b=c' gives 'b=c' and ' ; note' stays in the value. A line starting with '=' has an empty key
// and is no key line, while ';comment=1' still counts as a key line.
TEST(ProfileUtil, KeyAndValueOfALine)
{
    struct Case
    {
        const char* szLine;
        const char* szKey;
        const char* szValue;
        BOOL bKeyLine;
    };
    const Case aCases[] = {
        {"key = value", "key", "value", TRUE},
        {"a=b=c", "a", "b=c", TRUE},
        {"=x", "", "x", FALSE},
        {"name=v ; note", "name", "v ; note", TRUE},
        {"\t Name\t=\tProduct one \n", "Name", "Product one", TRUE},
        {"key=", "key", "", TRUE},
        {"no equals sign", "", "", FALSE},
        {"", "", "", FALSE},
        {"[Main]", "", "", FALSE},
        {";comment=1", ";comment", "1", TRUE},
    };
    for (const Case& c : aCases)
    {
        // Tags each failure with the line under test, since one loop covers every case.
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(GetLineKey(c.szLine), c.szKey);
        EXPECT_EQ(GetLineValue(c.szLine), c.szValue);
        EXPECT_EQ(IsKeyLine(c.szLine), c.bKeyLine);
    }
    // An empty string gives an empty key and an empty value, as the empty-line case in the table
    // does.
    EXPECT_EQ(GetLineKey(CStringEx()), "");
    EXPECT_EQ(GetLineValue(CStringEx()), "");
}

// The section name is the trimmed text after a '[' up to the next ']', ';' or end of line. So
// '[Main' still gives 'Main', '[a;b]' gives 'a', '[x]y]' gives 'x' and 'path=[x]' gives 'x'. A
// line beginning with ';', one without '[', and empty brackets give nothing.
TEST(ProfileUtil, SectionOfALine)
{
    struct Case
    {
        const char* szLine;
        const char* szSection;
    };
    const Case aCases[] = {
        {"[Product]", "Product"},
        {"[ Main ] ; note", "Main"},
        {"[Main", "Main"},
        {"; [Main]", ""},
        {"Main]", ""},
        {"path=[x]", "x"},
        {"[]", ""},
        {"[  ]", ""},
        {"  [A B]  ", "A B"},
        {"[a;b]", "a"},
        {"[x]y]", "x"},
        {"", ""},
        {"key=value", ""},
        {"[", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.szLine);
        EXPECT_EQ(GetLineSection(c.szLine), c.szSection);
        // A line counts as a section line exactly when its section name is non-empty, so the
        // expected flag is derived from the same column.
        EXPECT_EQ(IsSectionLine(c.szLine), c.szSection[0] ? TRUE : FALSE);
    }
}

namespace
{
using Lines = std::vector<std::string>;

// Appends one new CStringEx per input line, in order, without clearing the array first. This lets
// a test seed a stale entry and then see the function under test remove it.
void Fill(CStringArray& array, const Lines& lines)
{
    for (const std::string& str : lines)
        array.Add(new CStringEx(str.c_str()));
}

// A profile with lines before the first section, a key line that also reads
// as a section line, two sections of one name and a trailing newline.
const char kszProfile[] = "; header\n"
                          "top=1\n"
                          "[Main]\n"
                          "Name = Product\n"
                          "; comment\n"
                          "\n"
                          "path=[x]\n"
                          "after=2\n"
                          "[ main ] ; again\n"
                          "name=second\n"
                          "[Other]\n"
                          "Key=V\n";

// Gives each test a fresh temporary folder holding profile.ini with the bytes of kszProfile. Path
// builds names inside that folder, and EntryCount counts the folder's entries so tests can check
// that nothing extra is left behind.
class ProfileFileTest : public ::testing::Test
{
protected:
    void SetUp() override { WriteBytes(m_strFile, kszProfile); }
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    int EntryCount() const
    {
        return static_cast<int>(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }

    QTemporaryDir m_dir;
    // Members are built in declaration order and Path reads m_dir, so this declaration must stay
    // after m_dir.
    const std::string m_strFile = Path("profile.ini");
};
} // namespace

// Section and key match regardless of case and surrounding blanks. A section ends at the next line
// that parses as a section, 'path=[x]' included, so 'after' belongs to section 'x'. Only the first
// matching section is searched, and an empty section name searches the whole file. An empty key, a
// missing key, a key that is itself a section line, or a comment all give empty text.
TEST_F(ProfileFileTest, GetProfileValue)
{
    struct Case
    {
        const char* szSection;
        const char* szKey;
        const char* szValue;
    };
    const Case aCases[] = {
        {"Main", "name", "Product"},
        {" MAIN ", " NAME ", "Product"}, // case and blanks ignored
        {"Main", "after", ""},           // "path=[x]" ends the section
        {"x", "after", "2"},
        {"main", "Name", "Product"}, // only the first [main] is searched
        {"", "top", "1"},
        {"", "key", "V"}, // no section: anywhere in the file
        {"", "name", "Product"},
        {"Other", "Key", "V"},
        {"Missing", "Key", ""},
        {"Main", "", ""},
        {"Main", "path", ""},
        {"Main", "; comment", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.szSection) + "/" + c.szKey);
        EXPECT_EQ(GetProfileValue(m_strFile.c_str(), c.szSection, c.szKey), c.szValue);
    }
    // A file that cannot be opened gives empty text, the same as a missing key.
    EXPECT_EQ(GetProfileValue(Path("missing").c_str(), "Main", "Name"), "");

    // Reading stops at a line over 1022 characters, with what was found
    // before it.
    WriteBytes(m_strFile, "[A]\nk=1\n" + std::string(1022, 'x') + "\n" + std::string(1023, 'y') + "\nlate=2\n");
    // The 1022-character line is read normally and the 1023-character one ends the scan, so 'k'
    // before it is found and 'late' after it is not.
    EXPECT_EQ(GetProfileValue(m_strFile.c_str(), "A", "k"), "1");
    EXPECT_EQ(GetProfileValue(m_strFile.c_str(), "A", "late"), "");
}

TEST_F(ProfileFileTest, SectionListsAndSectionLines)
{
    CStringArray astr;
    Fill(astr, {"stale"});
    // Only the bracketed headers are listed, in file order and with their written case: Main, main
    // and Other. The x that 'path=[x]' yields as a line section is not listed, and the seeded
    // 'stale' entry is gone.
    EXPECT_EQ(GetProfileSections(m_strFile.c_str(), astr), TRUE);
    EXPECT_EQ(TextsOf(astr), (Lines{"Main", "main", "Other"}));

    // Every section matching the name contributes its lines. With FALSE only key lines are kept.
    // With TRUE, comments and blank lines are kept as well, including the empty last line after
    // the final newline. The block after 'path=[x]' is not part of Main.
    EXPECT_EQ(GetProfileSection(m_strFile.c_str(), "MAIN", astr, FALSE), TRUE);
    EXPECT_EQ(TextsOf(astr), (Lines{"Name = Product", "name=second"}));
    EXPECT_EQ(GetProfileSection(m_strFile.c_str(), "Main", astr, TRUE), TRUE);
    EXPECT_EQ(TextsOf(astr), (Lines{"Name = Product", "; comment", "", "name=second"}));
    EXPECT_EQ(GetProfileSection(m_strFile.c_str(), "Other", astr, TRUE), TRUE);
    EXPECT_EQ(TextsOf(astr), (Lines{"Key=V", ""}));

    // An output array is emptied also when the file cannot be opened.
    EXPECT_EQ(GetProfileSections(Path("missing").c_str(), astr), FALSE);
    EXPECT_TRUE(astr.isEmpty());
    // Reseeds the array so the second failure check also starts from a non-empty array.
    Fill(astr, {"stale"});
    EXPECT_EQ(GetProfileSection(Path("missing").c_str(), "Main", astr, TRUE), FALSE);
    EXPECT_TRUE(astr.isEmpty());
}

// The target is overwritten with the raw lines of each section whose name matches any of the given
// names, regardless of case. 'X' picks up the block opened by 'path=[x]', which runs up to the
// '[Other]' header that 'other' then matches.
TEST_F(ProfileFileTest, ExtractSections)
{
    const std::string strTarget = Path("extract.ini");
    WriteBytes(strTarget, "old content that is replaced\n");
    CStringArray astrNames;
    Fill(astrNames, {"other", "X"});
    EXPECT_EQ(ExtractProfileSections(m_strFile.c_str(), strTarget.c_str(), astrNames), TRUE);
    // The lines before the first section are dropped; the kept part ends
    // with the source's last, empty line.
    EXPECT_EQ(ReadBytes(strTarget), "path=[x]\nafter=2\n[Other]\nKey=V\n\n");

    // Matching 'main' copies both the [Main] block and the '[ main ] ; again' block, with its
    // header as written. The 'path=[x]' block between them is left out because it is a section of
    // its own.
    EXPECT_EQ(ExtractProfileSection(m_strFile.c_str(), strTarget.c_str(), "main"), TRUE);
    EXPECT_EQ(ReadBytes(strTarget), "[Main]\nName = Product\n; comment\n\n[ main ] ; again\nname=second\n");

    // A missing source leaves the target alone; a line over the limit fails.
    EXPECT_EQ(ExtractProfileSection(Path("missing").c_str(), strTarget.c_str(), "Main"), FALSE);
    EXPECT_EQ(ReadBytes(strTarget), "[Main]\nName = Product\n; comment\n\n[ main ] ; again\nname=second\n");
    WriteBytes(m_strFile, "[Main]\n" + std::string(1023, 'x') + "\n");
    EXPECT_EQ(ExtractProfileSection(m_strFile.c_str(), strTarget.c_str(), "Main"), FALSE);
}

// Each matching section is removed from its header to the next section line, and the lines before
// the first section are kept. Deleting 'MAIN' and 'x' removes both Main blocks and the path=[x]
// block.
TEST_F(ProfileFileTest, DeleteSections)
{
    CStringArray astrNames;
    Fill(astrNames, {"MAIN", "x"});
    EXPECT_EQ(DeleteProfileSections(m_strFile.c_str(), astrNames), TRUE);
    EXPECT_EQ(ReadBytes(m_strFile), "; header\ntop=1\n[Other]\nKey=V\n\n");
    EXPECT_EQ(DeleteProfileSection(m_strFile.c_str(), "other"), TRUE);
    // The trailing empty line was counted as part of [Other], so it goes with that section and the
    // file ends in 'top=1\n'.
    EXPECT_EQ(ReadBytes(m_strFile), "; header\ntop=1\n");
    EXPECT_EQ(EntryCount(), 1); // no temporary file left

    // A missing file gives FALSE and creates nothing in the folder.
    EXPECT_EQ(DeleteProfileSection(Path("missing").c_str(), "Main"), FALSE);
    EXPECT_EQ(EntryCount(), 1);

    // A line over the limit leaves the file unchanged.
    const std::string strLong = "[A]\na=1\n[B]\n" + std::string(1023, 'b') + "\n";
    WriteBytes(m_strFile, strLong);
    EXPECT_EQ(DeleteProfileSection(m_strFile.c_str(), "A"), FALSE);
    EXPECT_EQ(ReadBytes(m_strFile), strLong);
    EXPECT_EQ(EntryCount(), 1);
}

// The delete runs in an unprivileged child, so writing back to the file fails. The result must be
// FALSE, the file must keep the exact bytes of kszProfile, and only profile.ini may remain.
TEST_F(ProfileFileTest, DeleteReportsAFailedCopyBack)
{
    // The unprivileged user may write the folder (so the temporary file can
    // be made) but not the file itself.
    chmod(m_dir.path().toLocal8Bit().constData(), 0777);
    SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(m_dir.path().toStdString());
    // With mode 0644 only the owner may write the file, so the unprivileged child can create
    // entries in the folder but cannot rewrite the profile.
    chmod(m_strFile.c_str(), 0644);
    const int nResult = RunInChild([&]() { return DeleteProfileSection(m_strFile.c_str(), "Main") ? 1 : 0; });
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(ReadBytes(m_strFile), kszProfile);
    EXPECT_EQ(EntryCount(), 1);
}

// The file is created when its folder exists. Each call writes a blank line, the header with the
// name exactly as given (blanks included), and then each line, after whatever the file already
// holds. A folder that does not exist gives FALSE.
TEST_F(ProfileFileTest, AppendSection)
{
    const std::string strFile = Path("sub/new.ini");
    QDir(m_dir.path()).mkdir("sub");
    CStringArray astrLines;
    Fill(astrLines, {"a=1", "b = 2"});
    EXPECT_EQ(AppendProfileSection(strFile.c_str(), " First ", astrLines), TRUE);
    EXPECT_EQ(AppendProfileSection(strFile.c_str(), "Second", astrLines), TRUE);
    EXPECT_EQ(ReadBytes(strFile), "\n[ First ]\na=1\nb = 2\n\n[Second]\na=1\nb = 2\n");
    EXPECT_EQ(AppendProfileSection(Path("no/such/dir/x.ini").c_str(), "S", astrLines), FALSE);
}

// Lines are split on '\n' only, so a '\r' stays at the end of its line and other bytes pass
// through unchanged. Text ending in a newline yields a final empty line, and an empty file yields
// one empty line. Passing TRUE drops every empty line.
TEST_F(ProfileFileTest, ReadAndWriteFileLines)
{
    struct Case
    {
        std::string strBytes;
        Lines lines;
        Lines linesSkippingEmpty;
    };
    const Case aCases[] = {
        {"a\n\nb\n", {"a", "", "b", ""}, {"a", "b"}},
        {"a\nb", {"a", "b"}, {"a", "b"}},
        {"", {""}, {}},
        {"x\r\n" + std::string(2046, 'l'), {"x\r", std::string(2046, 'l')}, {"x\r", std::string(2046, 'l')}},
        {std::string("\xE9t\xE9\n", 4), {"\xE9t\xE9", ""}, {"\xE9t\xE9"}},
    };
    const std::string strFile = Path("lines");
    CStringArray astr;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.strBytes.substr(0, 20));
        WriteBytes(strFile, c.strBytes);
        EXPECT_EQ(ReadFileLines(strFile.c_str(), astr, FALSE), TRUE);
        EXPECT_EQ(TextsOf(astr), c.lines);
        EXPECT_EQ(ReadFileLines(strFile.c_str(), astr, TRUE), TRUE);
        EXPECT_EQ(TextsOf(astr), c.linesSkippingEmpty);
    }

    // A 2046-byte line is accepted above, while this 2047-byte line makes the whole read fail.
    WriteBytes(strFile, "first\n" + std::string(2047, 'l') + "\nlast");
    EXPECT_EQ(ReadFileLines(strFile.c_str(), astr, FALSE), FALSE);
    EXPECT_EQ(ReadFileLines(Path("missing").c_str(), astr, FALSE), FALSE);
    // The read of the missing file also leaves the array empty, so no lines from the earlier read
    // remain.
    EXPECT_TRUE(astr.isEmpty());

    CStringArray astrOut;
    Fill(astrOut, {"one", "", "\xE9"});
    // FALSE replaces the file and TRUE appends to it, so FALSE then TRUE gives two copies and a
    // later FALSE leaves one. Every line, empty ones included, is followed by '\n'.
    EXPECT_EQ(WriteFileLines(strFile.c_str(), astrOut, FALSE), TRUE);
    EXPECT_EQ(WriteFileLines(strFile.c_str(), astrOut, TRUE), TRUE);
    EXPECT_EQ(ReadBytes(strFile), "one\n\n\xE9\none\n\n\xE9\n");
    EXPECT_EQ(WriteFileLines(strFile.c_str(), astrOut, FALSE), TRUE);
    EXPECT_EQ(ReadBytes(strFile), "one\n\n\xE9\n");
    // On Linux, /dev/full can be opened for writing but every write to it fails, so this checks
    // that a write error gives FALSE. The check is skipped where that device is not writable.
    if (access("/dev/full", W_OK) == 0)
        EXPECT_EQ(WriteFileLines("/dev/full", astrOut, TRUE), FALSE);
}
