/*
 * Tests that CSetupHeader puts a header block in front of a data file, reads the block's fields
 * back, and checks the body against a stored checksum made of a character sum, a line count and a
 * blank count. Write rewrites the file as a fresh block followed by the old body. Read parses the
 * block, and with its second argument 1 it also verifies and returns a set of eHeader bits. Every
 * test works in the fixture's temporary directory through HeaderFor, which writes the given bytes
 * and resets the one shared m_header. BodyOf and Block cut out and build block text, so bodies can
 * be compared byte for byte.
 */
#include "SetupHeader.h"

#include "TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The file's text after the closing line of its first block.
std::string BodyOf(const std::string& strFile)
{
    // Only the first closing line is looked for; a file without one yields an empty body rather
    // than the whole file.
    const std::string strEnd = "[Tavik Setup Header End]\n";
    const size_t nAt = strFile.find(strEnd);
    return nAt == std::string::npos ? std::string() : strFile.substr(nAt + strEnd.size());
}

// Builds a closed block with fixed fields, the given checksum text, and strExtra just before the
// closing line. Block("0:1:0") carries the checksum of an empty body.
std::string Block(const std::string& strChecksum, const std::string& strExtra = "")
{
    return "[Tavik Setup Header]\nModuleType=PRODUCT\nVersion=1.5\nTimeStamp=1/2/2003   4:5:6\nLastUser=someone\n"
           "Checksum=" +
           strChecksum + "\n" + strExtra + "[Tavik Setup Header End]\n";
}

class CSetupHeaderTest : public ::testing::Test
{
protected:
    // Names live in the fixture's temporary directory, which goes away with the fixture.
    std::string Path(const char* szName) const { return m_dir.filePath(szName).toStdString(); }

    // A header for a file holding strBytes.
    CSetupHeader& HeaderFor(const std::string& strBytes, const char* szName = "data.tsw")
    {
        // The reference returned is always m_header, so headers taken from successive calls in one
        // test are the same object.
        WriteBytes(Path(szName), strBytes);
        // Resetting drops extra lines, read state and fields left by an earlier call in the same
        // test.
        m_header = CSetupHeader();
        m_header.m_strDataFileName = Path(szName).c_str();
        m_header.m_strModuleType = "PRODUCT";
        return m_header;
    }

    QTemporaryDir m_dir;
    CSetupHeader m_header;
};
} // namespace

TEST_F(CSetupHeaderTest, WrittenBlockReadsBackAndVerifies)
{
    // The body has a leading comment, inner blanks, an empty line, a tab, a byte above 0x7F and no
    // final newline; Write must keep all of it byte for byte.
    const std::string strBody = "; before\n[Product]\nName = Suite \n\n\tpath=C:/x \xe9\nlast";
    CSetupHeader& header = HeaderFor(strBody);
    CStringArray astrExtra;
    astrExtra.Add(new CStringEx(";kept"));
    header.SetExtraLines(astrExtra);
    ASSERT_TRUE(header.Write());

    const std::string strFile = ReadBytes(Path("data.tsw"));
    EXPECT_EQ(BodyOf(strFile), strBody);
    // Checks the prefix: a header with no version of its own is written with 9.001.
    EXPECT_EQ(strFile.rfind("[Tavik Setup Header]\nModuleType=PRODUCT\nVersion=9.001\nTimeStamp=", 0), 0u) << strFile;
    EXPECT_NE(strFile.find("\nLastUser=root\n"), std::string::npos) << strFile;
    // Extra lines end up last in the block, directly before its closing line.
    EXPECT_NE(strFile.find("\n;kept\n[Tavik Setup Header End]\n"), std::string::npos) << strFile;

    CSetupHeader reader;
    reader.m_strDataFileName = Path("data.tsw").c_str();
    // A return of 0 means the block was found and the stored sums match the body.
    EXPECT_EQ(reader.Read(1, 1), 0);
    EXPECT_EQ(reader.GetModuleType(), "PRODUCT");
    EXPECT_EQ(reader.GetVersion(), "9.001");
    EXPECT_EQ(reader.GetLastUser(), "root");
    EXPECT_EQ(reader.GetTimeStamp(), header.m_strTimeStamp);
    // Day, month, hours, minutes and seconds have no leading zeros, with three blanks between date
    // and time, as in "1/2/2003   4:5:6".
    const QRegularExpression rxTime(QStringLiteral(
        "^([1-9]|[12]\\d|3[01])/([1-9]|1[0-2])/\\d{4}   (\\d|1\\d|2[0-3]):(\\d|[1-5]\\d):(\\d|[1-5]\\d)$"));
    EXPECT_TRUE(rxTime.match(reader.GetTimeStamp().qstring()).hasMatch()) << reader.GetTimeStamp();
    // The body holds five newlines, so it counts six lines, the last being "last".
    EXPECT_EQ(reader.m_lLineCount, 6);
    CStringArray astrRead;
    reader.GetExtraLines(astrRead);
    ASSERT_EQ(astrRead.count(), 1);
    EXPECT_EQ(*astrRead.at(0), ";kept");

    // A second Write keeps one block and the same body, and keeps the
    // version that was read.
    EXPECT_TRUE(reader.Write());
    EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), strBody);
    EXPECT_EQ(reader.Read(1, 1), 0);
    EXPECT_EQ(reader.m_strVersion, "9.001");
}

TEST_F(CSetupHeaderTest, ChangedBodyFailsVerificationWithTheMatchingBits)
{
    const std::string strBody = "[A]\nkey=value\nother = x";
    struct Case
    {
        const char* szName;
        std::string strChangedBody;
        int nExpected;
    };
    const Case cases[] = {
        {"unchanged", strBody, 0},
        {"one character changed", "[A]\nkey=valuf\nother = x", eHeaderCharSumMismatch},
        {"characters swapped keep the sums", "[A]\nkey=vaule\nother = x", 0},
        {"blank added", "[A]\nkey=value \nother = x", eHeaderBlankCountMismatch},
        {"empty line added", "[A]\nkey=value\nother = x\n", eHeaderLineCountMismatch},
        {"line removed", "[A]\nkey=value",
         eHeaderCharSumMismatch | eHeaderLineCountMismatch | eHeaderBlankCountMismatch},
        {"line before the block counts too", "x\n", eHeaderCharSumMismatch | eHeaderLineCountMismatch},
    };
    for (const Case& c : cases)
    {
        CSetupHeader& header = HeaderFor(strBody);
        ASSERT_TRUE(header.Write());
        std::string strFile = ReadBytes(Path("data.tsw"));
        // This case puts text in front of the block; every other case swaps in a new body after
        // the closing line.
        if (std::string(c.szName) == "line before the block counts too")
            strFile = c.strChangedBody + strFile;
        else
            strFile = strFile.substr(0, strFile.size() - BodyOf(strFile).size()) + c.strChangedBody;
        WriteBytes(Path("data.tsw"), strFile);

        CSetupHeader reader;
        reader.m_strDataFileName = Path("data.tsw").c_str();
        EXPECT_EQ(reader.Verify(), c.nExpected) << c.szName;
        // Verify reads the fields first, which sets m_bRead.
        EXPECT_EQ(reader.m_bRead, 1);
    }
}

TEST_F(CSetupHeaderTest, ChecksumOfSmallBodies)
{
    struct Case
    {
        std::string strBody;
        const char* szChecksum;
    };
    const Case cases[] = {
        {"", "0:1:0"},            // an empty file is one empty line
        {"a b", "C3:1:1"},        // 97 + 98, one blank
        {"a\nb\n", "C3:3:0"},     // the empty piece after the last newline is a line
        {"\xe9", "FFFFFFE9:1:0"}, // 0xE9 counts as -23; a negative sum has eight digits
        {"a\xe9", "4A:1:0"},      // 97 - 23
        {"\t \t", "0:1:3"},
    };
    for (const Case& c : cases)
    {
        // The checksum text is hex character sum, line count and blank count, uppercase and
        // unpadded; characters count as signed bytes.
        ASSERT_TRUE(HeaderFor(c.strBody).Write());
        const std::string strFile = ReadBytes(Path("data.tsw"));
        EXPECT_NE(strFile.find(std::string("\nChecksum=") + c.szChecksum + "\n"), std::string::npos)
            << c.szChecksum << "\n"
            << strFile;
        EXPECT_EQ(BodyOf(strFile), c.strBody);
        CSetupHeader reader;
        reader.m_strDataFileName = Path("data.tsw").c_str();
        EXPECT_EQ(reader.Verify(), 0) << c.szChecksum;
        EXPECT_EQ(reader.GetChecksumText(), c.szChecksum);
    }
}

TEST_F(CSetupHeaderTest, ReadsTheFieldsOfTheBlock)
{
    // The opener still counts with blanks inside its brackets and a trailing comment. Keys are
    // case-sensitive, so "version=2" becomes an extra line, as do the comment and the free text.
    // Empty and blank-only lines are dropped, and blanks around '=' are trimmed. A checksum with
    // no blank count reads it as 0.
    const std::string strFile = "; top\n[ Tavik Setup Header ] ; note\nModuleType=TSW-SPLIT\nversion=2\n;comment\n\n  "
                                "\nTimeStamp = 13/12/2026   16:5:9\nfree text\nLastUser=admin\nChecksum=C3:1\n"
                                "Version=3.2\n[Tavik Setup Header End]\nbody\n";
    CSetupHeader& header = HeaderFor(strFile);
    // Read replaces the extra lines, so this stale entry must not survive.
    header.m_astrExtraLines.Add(new CStringEx("stale"));
    EXPECT_EQ(header.Read(1, 0), 0);
    EXPECT_EQ(header.m_strModuleType, "TSW-SPLIT");
    EXPECT_EQ(header.m_strVersion, "3.2");
    EXPECT_EQ(header.m_strTimeStamp, "13/12/2026   16:5:9");
    EXPECT_EQ(header.m_strLastUser, "admin");
    EXPECT_EQ(header.GetChecksumText(), "C3:1:0");
    ASSERT_EQ(header.m_astrExtraLines.count(), 3);
    EXPECT_EQ(*header.m_astrExtraLines.at(0), "version=2");
    EXPECT_EQ(*header.m_astrExtraLines.at(1), ";comment");
    EXPECT_EQ(*header.m_astrExtraLines.at(2), "free text");
    EXPECT_EQ(header.m_bRead, 1);

    // Checksum texts as a 32-bit strtoul reads them.
    const struct
    {
        const char* szValue;
        const char* szText;
    } sums[] = {
        {"1FFFFFFFF:FFFFFFFF:-1", "FFFFFFFF:FFFFFFFF:FFFFFFFF"},
        {"zz:12g:0x1f", "0:12:1F"},
        {" 7f:", "7F:0:0"},
    };
    // Worked readings: "1FFFFFFFF" saturates and "-1" wraps, both to FFFFFFFF. "zz" gives 0, "12g"
    // stops at g, "0x1f" accepts the prefix, a leading blank is skipped, and an empty part gives
    // 0.
    for (const auto& s : sums)
    {
        CSetupHeader& other =
            HeaderFor(std::string("[Tavik Setup Header]\nChecksum=") + s.szValue + "\n[Tavik Setup Header End]\n");
        EXPECT_EQ(other.Read(1, 0), 0);
        EXPECT_EQ(other.GetChecksumText(), s.szText) << s.szValue;
    }
}

TEST_F(CSetupHeaderTest, FilesWithoutOneClosedBlock)
{
    // No block: the fields stay; verification reports it.
    CSetupHeader& none = HeaderFor("[Product]\nVersion=7\n");
    // Without a block, Read leaves the fields as they were.
    none.m_strVersion = "kept";
    EXPECT_EQ(none.Read(1, 0), 0);
    EXPECT_EQ(none.m_strVersion, "kept");
    // On the same object a verifying read reports the missing block.
    EXPECT_EQ(none.Read(1, 1), eHeaderNotFound);

    // Two blocks: reading stops at the second; Write removes both.
    CSetupHeader& two = HeaderFor(Block("0:1:0") + "mid\n" + Block("0:1:0") + "end");
    EXPECT_EQ(two.Read(1, 0), 0); // without verification only one line after the block is read
    EXPECT_EQ(two.Read(1, 1) & eHeaderDuplicate, eHeaderDuplicate);
    CSetupHeader& adjacent = HeaderFor(Block("0:1:0") + Block("0:1:0") + "end");
    // With adjacent blocks, the line right after the first closing line is the second opener, so
    // the duplicate is seen even without verification.
    EXPECT_EQ(adjacent.Read(1, 0), eHeaderDuplicate);
    ASSERT_TRUE(adjacent.Write());
    // Write removes both blocks and keeps only the text after them.
    EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), "end");
    // Write does not store the sums it wrote: Verify on the same object
    // compares with the ones its last read stored, until the fields are
    // read again.
    EXPECT_EQ(adjacent.Verify(), eHeaderCharSumMismatch);
    // Reading again picks up the sums this Write stored in the file, so verification passes.
    EXPECT_EQ(adjacent.Read(1, 1), 0);

    // A block without its closing line: fields up to the end of the file.
    CSetupHeader& open = HeaderFor("first\n[Tavik Setup Header]\nVersion=4.0\nrest\n");
    EXPECT_EQ(open.Read(1, 0), 0);
    EXPECT_EQ(open.m_strVersion, "4.0");
    // A block that is never closed counts as not found when verifying.
    EXPECT_EQ(open.Read(1, 1), eHeaderNotFound);
    ASSERT_TRUE(open.Write());
    // Everything from the unclosed opener to the end of the file is dropped, together with the
    // newline before the opener.
    EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), "first");
    EXPECT_EQ(open.m_strVersion, "4.0");

    // A stray closing line is body.
    CSetupHeader& stray = HeaderFor("[Tavik Setup Header End]\nx");
    ASSERT_TRUE(stray.Write());
    EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), "[Tavik Setup Header End]\nx");
    EXPECT_EQ(stray.Verify(), 0);
}

TEST_F(CSetupHeaderTest, OverlongLinesAndMissingFiles)
{
    // 2046 characters can be read but are too long; more end the reading.
    CSetupHeader& wide = HeaderFor(Block("0:1:0") + std::string(2046, 'w') + "\nmore");
    EXPECT_EQ(wide.Read(1, 1), eHeaderLineTooLong | eHeaderCharSumMismatch | eHeaderLineCountMismatch);

    const std::string strTooLong = "[Product]\n" + std::string(3000, 'x') + "\nName=after\n";
    // The 3000-character line ends reading, so Write refuses and must leave the file exactly as it
    // was.
    CSetupHeader& huge = HeaderFor(Block("0:1:0") + strTooLong);
    EXPECT_EQ(huge.Read(1, 1) & eHeaderLineTooLong, eHeaderLineTooLong);
    EXPECT_FALSE(huge.Write());
    EXPECT_EQ(ReadBytes(Path("data.tsw")), Block("0:1:0") + strTooLong);

    // Inside the block as well: the fields before it are taken, the block
    // stays unclosed.
    CSetupHeader& inBlock =
        HeaderFor("[Tavik Setup Header]\nVersion=1\n" + std::string(3000, 'b') + "\n[Tavik Setup Header End]\n");
    EXPECT_EQ(inBlock.Read(1, 1), eHeaderLineTooLong | eHeaderNotFound);
    EXPECT_EQ(inBlock.m_strVersion, "1");

    CSetupHeader missing;
    missing.m_strDataFileName = Path("missing.tsw").c_str();
    missing.m_strVersion = "old";
    // A getter marks the header read even though the file cannot be opened, and the value set by
    // hand stays.
    EXPECT_EQ(missing.GetVersion(), "old");
    EXPECT_EQ(missing.m_bRead, 1);
    EXPECT_EQ(missing.Read(0, 1), eHeaderOpenFailed);
    // A failed Write must not create the missing file.
    EXPECT_FALSE(missing.Write());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("missing.tsw"))));
}

TEST_F(CSetupHeaderTest, GettersReadOnceAndCopiesAreDeep)
{
    CSetupHeader& header = HeaderFor(Block("0:1:0") + "x");
    // The first getter reads the file; later getters use the stored fields.
    EXPECT_EQ(header.GetVersion(), "1.5");
    WriteBytes(Path("data.tsw"), "[Tavik Setup Header]\nVersion=2.0\n[Tavik Setup Header End]\n");
    // The file changed on disk, but the version stays the one read first.
    EXPECT_EQ(header.GetVersion(), "1.5");
    EXPECT_EQ(header.GetLastUser(), "someone");

    header.m_astrExtraLines.Add(new CStringEx(";x"));
    CSetupHeader copy;
    // Assignment copies the extra lines deeply: changing the original's line afterwards leaves the
    // copy's ";x" alone.
    copy = header;
    *header.m_astrExtraLines[0] = ";changed";
    EXPECT_EQ(copy.m_bRead, 1);
    EXPECT_EQ(copy.GetVersion(), "1.5");
    ASSERT_EQ(copy.m_astrExtraLines.count(), 1);
    EXPECT_EQ(*copy.m_astrExtraLines.at(0), ";x");
    // Verify reads the fields only while they are unread.
    copy.m_strVersion = "mine";
    copy.Verify();
    EXPECT_EQ(copy.m_strVersion, "mine");
}

TEST_F(CSetupHeaderTest, FileNamesOfASet)
{
    CSetupHeader header;
    CStringArray astrNames;
    astrNames.Add(new CStringEx("first.tsw"));
    astrNames.Add(new CStringEx("second.tsw"));
    astrNames.Add(new CStringEx("third.tsw"));
    // The first name becomes the data file, and more than one name marks the set as multiple.
    EXPECT_TRUE(header.SetFileNames(astrNames));
    EXPECT_EQ(header.m_strDataFileName, "first.tsw");
    EXPECT_EQ(header.m_bMultipleFiles, 1);

    CStringArray astrOther;
    astrOther.Add(new CStringEx("kept"));
    // With 0 the call yields three names, with 1 two (second and third); the "kept" entry does not
    // survive either call.
    EXPECT_TRUE(header.GetOtherFileNames(astrOther, 0));
    ASSERT_EQ(astrOther.count(), 3);
    EXPECT_EQ(*astrOther.at(1), "second.tsw");
    EXPECT_TRUE(header.GetOtherFileNames(astrOther, 1));
    ASSERT_EQ(astrOther.count(), 2);
    EXPECT_EQ(*astrOther.at(1), "third.tsw");

    CStringArray astrEmpty;
    // An empty list fails and clears the data file name, the multiple flag and the other files.
    EXPECT_FALSE(header.SetFileNames(astrEmpty));
    EXPECT_EQ(header.m_strDataFileName, "");
    EXPECT_EQ(header.m_bMultipleFiles, 0);
    EXPECT_TRUE(header.m_astrOtherFiles.isEmpty());
}

// Whatever the file held, the block Write puts in front of it verifies, and
// so does the block of a second Write over the first one's file.
TEST_F(CSetupHeaderTest, WriteThenReadAgreesForEveryBody)
{
    struct Case
    {
        const char* szWhat;
        std::string strBefore;
        std::string strBody; // after the closing line of the written block
    };
    const Case cases[] = {
        {"empty file", "", ""},
        {"no final newline", "a\nb", "a\nb"},
        {"final newline", "a\nb\n", "a\nb\n"},
        {"blank lines only", "\n\n", "\n\n"},
        {"unclosed block", "x\n[Tavik Setup Header]\nVersion=1\n", "x"},
        {"unclosed block only", "[Tavik Setup Header]\nVersion=1", ""},
        {"closed block only, no final newline", "[Tavik Setup Header]\n[Tavik Setup Header End]", ""},
        {"closed block only", Block("0:1:0"), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        ASSERT_TRUE(HeaderFor(c.strBefore).Write());
        EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), c.strBody);
        CSetupHeader reader;
        reader.m_strDataFileName = Path("data.tsw").c_str();
        // Each body written behind a fresh block must verify.
        EXPECT_EQ(reader.Read(1, 1), 0);

        // A second Write over the first Write's file must keep the body and verify again.
        ASSERT_TRUE(reader.Write());
        EXPECT_EQ(BodyOf(ReadBytes(Path("data.tsw"))), c.strBody);
        CSetupHeader again;
        again.m_strDataFileName = Path("data.tsw").c_str();
        EXPECT_EQ(again.Read(1, 1), 0);
    }
}
