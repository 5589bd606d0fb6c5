/*
 * Tests VSetupStream, a file stream for setup description files. When reading, getline joins
 * physical lines that end with a backslash into one logical line, strips blanks and tabs at the
 * start of each physical line, and fails on a physical line longer than 2045 characters. When
 * writing, text inserted as a C string is broken after a ',' or '|' at or past index 1023 with a
 * backslash, newline and tab, and the reader joins the pieces again. Files are created with a
 * given mode, and no write-mode open goes through a symbolic link.
 */
#include "MultiLineStream.h"

#include "MessageCapture.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Reads logical lines the way every reader of the library does: until the
// stream reports the end or a failure.
Lines ReadLogicalLines(const std::string& strPath)
{
    // The cap of 100 lines keeps a stream that never reports the end or a failure from hanging the
    // test.
    Lines lines;
    VSetupStream stream(strPath.c_str(), std::ios_base::in);
    EXPECT_TRUE(stream.is_open());
    CStringEx strLine;
    while (!stream.eof() && !stream.fail())
    {
        // A final newline yields one more logical line, an empty one: "a\nb\n" reads as "a", "b",
        // "".
        stream.getline(strLine, '\n');
        lines.push_back(strLine.c_str());
        if (lines.size() > 100)
            break;
    }
    return lines;
}

std::string Repeat(char c, int n)
{
    return std::string(static_cast<size_t>(n), c);
}

class VSetupStreamTest : public ::testing::Test
{
protected:
    // Every file lives in a temporary directory that is removed with the fixture.
    std::string Path(const char* szName) const { return m_dir.filePath(szName).toStdString(); }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(VSetupStreamTest, JoinsContinuationLinesAndTrimsPhysicalLines)
{
    struct Case
    {
        const char* szName;
        std::string strFile;
        Lines expected;
    };
    // A carriage return is neither a blank nor a line end: before a newline it stops the backslash
    // from continuing and stays in the line. Trailing blanks are kept, while leading ones on each
    // physical line go.
    const Case cases[] = {
        {"backslash joins", "a\\\nb", {"ab"}},
        {"blank before backslash stays, blanks before b go", "a \\\n \t b", {"a b"}},
        {"blanks after the backslash still continue", "a\\  \t\nb", {"ab"}},
        {"line of only a backslash", "\\\nx", {"x"}},
        {"backslash on the last line", "a\\", {"a"}},
        {"backslash at the end of the file with newline", "a\\\n", {"a"}},
        {"carriage return is not trimmed", "a\\\r\nb\r\n", {"a\\\r", "b\r", ""}},
        {"leading run of blanks and tabs", " \t  \t x  \n", {"x", ""}},
        {"blank-only line", "   \t\nz", {"", "z"}},
        {"three physical lines", "a,\\\n\tb,\\\n\tc", {"a,b,c"}},
        {"empty file", "", {""}},
        {"file ending with newline", "a\nb\n", {"a", "b", ""}},
        {"high Latin-1 bytes pass unchanged", "\xe9t\xe9\n", {"\xe9t\xe9", ""}},
    };
    for (const Case& c : cases)
    {
        WriteBytes(Path("in.txt"), c.strFile);
        EXPECT_EQ(ReadLogicalLines(Path("in.txt")), c.expected) << c.szName;
    }
}

TEST_F(VSetupStreamTest, OverlongPhysicalLineFailsTheStreamAndReadingEnds)
{
    // 2045 characters fit; one more does not.
    WriteBytes(Path("fits.txt"), Repeat('x', 2045) + "\nnext");
    EXPECT_EQ(ReadLogicalLines(Path("fits.txt")), (Lines{Repeat('x', 2045), "next"}));

    WriteBytes(Path("long.txt"), "first\n" + Repeat('y', 2046) + "\nlast\n");
    VSetupStream stream(Path("long.txt").c_str(), std::ios_base::in);
    CStringEx strLine;
    stream.getline(strLine, '\n');
    EXPECT_EQ(strLine, "first");
    stream.getline(strLine, '\n');
    // The overlong line gives its first 2045 characters and sets the fail bit without eof.
    EXPECT_EQ(strLine.GetLength(), 2045);
    EXPECT_TRUE(stream.fail());
    EXPECT_FALSE(stream.eof());
    // Later reads deliver nothing; a loop that waits for the end or a
    // failure stops.
    stream.getline(strLine, '\n');
    EXPECT_EQ(strLine, "");
    // The loop reads "first" and the cut line, then stops on the failure; "last" is never read.
    EXPECT_EQ(ReadLogicalLines(Path("long.txt")).size(), 2u);

    // A continuation into an over-long line ends as well.
    WriteBytes(Path("cont.txt"), "a\\\n" + Repeat('z', 2044) + "\\" + "q\nb\n");
    EXPECT_EQ(ReadLogicalLines(Path("cont.txt")).size(), 1u);
}

// FindLineBreak returns the position just after the first ',' or '|' at index 1023 or later, or
// the text's length when there is none.
TEST_F(VSetupStreamTest, FindLineBreakAndInsertLineBreaks)
{
    EXPECT_STREQ(gacLineBreakChars, ",|");
    EXPECT_EQ(gcNextLineIndicator, '\\');
    EXPECT_EQ(VSetupStream::gstrLineBreak, "\\\n\t");

    const std::string strShort = Repeat('a', 1023) + ",";
    // Cut to 1023 'a', the text has no break character, so its length, 1023, comes back.
    EXPECT_EQ(VSetupStream::FindLineBreak(CStringEx(strShort.substr(0, 1023).c_str())), 1023);
    // A break character before index 1023 does not count.
    std::string strText = Repeat('a', 1500);
    strText[1000] = ',';
    EXPECT_EQ(VSetupStream::FindLineBreak(CStringEx(strText.c_str())), 1500);
    strText[1023] = '|';
    // The '|' at index 1023 is the first break character that counts, so the break falls after it,
    // at 1024.
    EXPECT_EQ(VSetupStream::FindLineBreak(CStringEx(strText.c_str())), 1024);
    strText[1023] = 'a';
    strText[1200] = ',';
    EXPECT_EQ(VSetupStream::FindLineBreak(CStringEx(strText.c_str())), 1201);

    // A break character at the very end adds no break.
    const std::string strEndComma = Repeat('b', 1100) + ",";
    // Breaking after the final comma would leave an empty continuation, so the text comes back
    // unchanged.
    EXPECT_EQ(VSetupStream::InsertLineBreaks(CStringEx(strEndComma.c_str())), CStringEx(strEndComma.c_str()));
    // No break character at 1023 or later: one piece.
    const std::string strNoBreak = std::string(",") + Repeat('c', 2499);
    // The only comma is at index 0, before 1023, so all 2500 characters go out as one piece.
    EXPECT_EQ(VSetupStream::InsertLineBreaks(CStringEx(strNoBreak.c_str())), CStringEx(strNoBreak.c_str()));
}

// Break characters at 1030 and 2100 split the text after 1031 and after 2101; in the second piece
// the '|' sits at 1069, past 1023 again. The 1023 's' hold no break character and go out whole.
TEST_F(VSetupStreamTest, LongTextIsWrittenInPiecesAndReadsBack)
{
    std::string strText = Repeat('t', 3000);
    strText[1030] = ',';
    strText[2100] = '|';
    {
        VSetupStream stream(Path("out.txt").c_str(), std::ios_base::out | std::ios_base::trunc);
        stream << strText.c_str() << std::endl;
        stream << CStringEx(Repeat('s', 1023).c_str()) << "\n";
    }
    const std::string strExpected = strText.substr(0, 1031) + "\\\n\t" + strText.substr(1031, 2101 - 1031) + "\\\n\t" +
                                    strText.substr(2101) + "\n" + Repeat('s', 1023) + "\n";
    EXPECT_EQ(ReadBytes(Path("out.txt")), strExpected);
    EXPECT_EQ(ReadLogicalLines(Path("out.txt")), (Lines{strText, Repeat('s', 1023), ""}));

    // A blank right after a break character is lost: the reader trims it
    // together with the tab.
    std::string strBlank = Repeat('u', 1100);
    strBlank[1050] = ',';
    strBlank[1051] = ' ';
    {
        VSetupStream stream(Path("blank.txt").c_str(), std::ios_base::out | std::ios_base::trunc);
        stream << strBlank.c_str();
    }
    EXPECT_EQ(ReadLogicalLines(Path("blank.txt")), (Lines{strBlank.substr(0, 1051) + strBlank.substr(1052)}));
}

// Insertions of numbers, manipulators and endl return the VSetupStream, so a C string later in the
// same chain is still broken, here after the comma at 1050.
TEST_F(VSetupStreamTest, StandardInsertionsStillWorkAndReturnTheStream)
{
    std::string strLong = Repeat('n', 1100);
    strLong[1050] = ',';
    {
        VSetupStream stream(Path("mixed.txt").c_str(), std::ios_base::out | std::ios_base::trunc);
        // After a number the stream is still a VSetupStream, so the long
        // text is still broken.
        stream << 42 << ' ' << std::hex << 255 << std::dec << std::endl << -7L << strLong.c_str();
    }
    EXPECT_EQ(ReadBytes(Path("mixed.txt")), "42 ff\n-7" + strLong.substr(0, 1051) + "\\\n\t" + strLong.substr(1051));

    VSetupStream stream(Path("mixed.txt").c_str(), std::ios_base::in);
    int nNumber = 0;
    // Plain extraction still works on a file written this way.
    stream >> nNumber;
    EXPECT_EQ(nNumber, 42);
}

TEST_F(VSetupStreamTest, StandardReadsAndBlockWritesChainOnTheStream)
{
    {
        VSetupStream stream(Path("plain.txt").c_str(), std::ios_base::out | std::ios_base::trunc);
        // A block write is not broken, however long, and chains on the stream.
        const std::string strLong = Repeat('w', 1030) + "," + Repeat('w', 10);
        VSetupStream& result = stream.write("word  12 ", 9).write("xyz\nrest\n", 9).write(strLong.data(), 1041);
        EXPECT_EQ(&result, &stream);
    }
    EXPECT_EQ(ReadBytes(Path("plain.txt")), "word  12 xyz\nrest\n" + Repeat('w', 1030) + "," + Repeat('w', 10));

    VSetupStream stream(Path("plain.txt").c_str(), std::ios_base::in);
    char szWord[8] = {};
    int nNumber = 0;
    char c = 0;
    char szBlock[4] = {};
    char szRest[8] = {};
    // ">> szWord" takes "word", ">> nNumber" takes 12, ws skips the blank, get takes 'x', read
    // takes 'y', and get with a buffer stops before the newline, leaving "z".
    VSetupStream& result = (stream >> szWord >> nNumber >> std::ws).get(c).read(szBlock, 1).get(szRest, sizeof(szRest));
    EXPECT_EQ(&result, &stream);
    EXPECT_STREQ(szWord, "word");
    EXPECT_EQ(nNumber, 12);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(std::string(szBlock, 1), "y");
    EXPECT_STREQ(szRest, "z"); // get stops before the delimiter
    EXPECT_EQ(stream.get(), '\n');
    std::stringbuf buffer;
    EXPECT_EQ(&stream.get(buffer), &stream);
    EXPECT_EQ(buffer.str(), "rest");
}

TEST_F(VSetupStreamTest, CreatesFilesWithTheGivenPermissionAndKeepsExistingModes)
{
    // A umask of 022 fixes the mode arithmetic: 0640 stays 0640, and the default 0664 becomes
    // 0644.
    const mode_t oldMask = ::umask(022);
    struct stat st;
    {
        VSetupStream stream(Path("new.txt").c_str(), std::ios_base::out, 0640);
        EXPECT_TRUE(stream.is_open());
    }
    ASSERT_EQ(::stat(Path("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    {
        VSetupStream stream;
        stream.open(Path("default.txt").c_str(), std::ios_base::out | std::ios_base::app);
        EXPECT_TRUE(stream.is_open());
    }
    ASSERT_EQ(::stat(Path("default.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u); // 0664 less the umask

    // An existing file keeps its 0600 mode even though 0666 is asked for, while trunc still
    // replaces its content.
    WriteBytes(Path("old.txt"), "keep");
    ::chmod(Path("old.txt").c_str(), 0600);
    {
        VSetupStream stream(Path("old.txt").c_str(), std::ios_base::out | std::ios_base::trunc, 0666);
        stream << "new";
    }
    ASSERT_EQ(::stat(Path("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(Path("old.txt")), "new");

    // Reading, or reading and writing in place, never creates a file.
    VSetupStream reader(Path("missing.txt").c_str(), std::ios_base::in);
    EXPECT_FALSE(reader.is_open());
    VSetupStream updater(Path("missing.txt").c_str(), std::ios_base::in | std::ios_base::out);
    EXPECT_FALSE(updater.is_open());
    EXPECT_NE(::stat(Path("missing.txt").c_str(), &st), 0);
    ::umask(oldMask);
}

// "abc\\\ndef" is one logical line, "abcdef"; nCount counts characters without the terminator, so
// 4 copies "abcd" plus a NUL into the 8-byte buffer and reports the cut.
TEST_F(VSetupStreamTest, BufferFormsCopyTheLogicalLineAndReportTruncation)
{
    WriteBytes(Path("buf.txt"), "abc\\\ndef\nshort\nxyz\n");
    VSetupStream stream(Path("buf.txt").c_str(), std::ios_base::in);
    MessageCapture capture;

    char szBuffer[8] = {};
    stream.getline(szBuffer, 4, '\n');
    EXPECT_STREQ(szBuffer, "abcd");
    EXPECT_TRUE(capture.Contains("ASSERT: \"szLine.GetLength() <= nCount\" in MultiLineStream (284)"));

    unsigned char szUnsigned[8] = {};
    // "short" fits in 7, so no message is added and the total stays at two.
    stream.getline(szUnsigned, 7, '\n');
    EXPECT_STREQ(reinterpret_cast<char*>(szUnsigned), "short");

    signed char szSigned[8] = {};
    stream.getline(szSigned, 2, '\n');
    EXPECT_STREQ(reinterpret_cast<char*>(szSigned), "xy");
    EXPECT_TRUE(capture.Contains("ASSERT: \"szLine.GetLength() <= nCount\" in MultiLineStream (328)"));
    EXPECT_EQ(capture.Messages().size(), 2);

    CStringEx strLine;
    // The backslash is the continuation mark, so it is refused as a delimiter.
    stream.getline(strLine, '\\');
    EXPECT_TRUE(capture.Contains("ASSERT: \"cDelimiter != gcNextLineIndicator\" in MultiLineStream (344)"));
}

TEST_F(VSetupStreamTest, WritingNeverGoesThroughALink)
{
    // A umask of 0, so the modes checked below are exactly the ones set.
    const mode_t oldMask = ::umask(0);
    WriteBytes(Path("victim"), "precious");
    ::chmod(Path("victim").c_str(), 0644);
    ASSERT_EQ(::symlink(Path("victim").c_str(), Path("live").c_str()), 0);
    ASSERT_EQ(::symlink(Path("created").c_str(), Path("dangling").c_str()), 0);
    const std::ios_base::openmode modes[] = {
        std::ios_base::out,
        std::ios_base::out | std::ios_base::trunc,
        std::ios_base::out | std::ios_base::app,
        std::ios_base::in | std::ios_base::out,
    };
    // Every write mode fails to open through a link, whether it points to an existing file or to a
    // missing one: the target keeps its content and the missing one is not created.
    for (const char* szLink : {"live", "dangling"})
    {
        for (const std::ios_base::openmode nMode : modes)
        {
            SCOPED_TRACE(std::string(szLink) + " " + std::to_string(static_cast<int>(nMode)));
            VSetupStream stream(Path(szLink).c_str(), nMode, 0600);
            EXPECT_FALSE(stream.is_open());
            EXPECT_TRUE(stream.fail());
        }
    }
    EXPECT_EQ(ReadBytes(Path("victim")), "precious");
    EXPECT_EQ(ReadBytes(Path("created")), "<missing>");

    // Reading may follow a link; writing in place a file of its own works.
    VSetupStream reader(Path("live").c_str(), std::ios_base::in);
    std::string strWord;
    reader >> strWord;
    EXPECT_EQ(strWord, "precious");
    {
        // Writes over the first byte without truncating, and the file's mode stays 0644.
        VSetupStream updater(Path("victim").c_str(), std::ios_base::in | std::ios_base::out);
        ASSERT_TRUE(updater.is_open());
        updater << "P";
    }
    EXPECT_EQ(ReadBytes(Path("victim")), "Precious");
    struct stat st;
    ASSERT_EQ(::stat(Path("victim").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ::umask(oldMask);
}
