// Reading setup data files, checked against a plain model of the reading
// rules built on the standard stream, over the sample medium's files, a
// table of edge cases and large generated files: the lines and keyless
// positions Load keeps, the header fields it takes, the logical lines of the
// setup stream, the lines of the line reader, and the bytes SaveAs writes
// back.
#include "MultiLineStream.h"
#include "SetupData.h"
#include "TestFiles.h"
#include "TextLineFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// A folder of the sources, named from the test folder.
std::string SourcePath(const char* szRelative)
{
    // __FILE__ ends in tests/setuplib/SetupDataReadingTest.cpp, so cutting at the last slash and
    // going up two folders reaches the source root that the relative path is taken from.
    std::string strDir = __FILE__;
    strDir = strDir.substr(0, strDir.find_last_of('/'));
    return strDir + "/../../" + szRelative;
}

// The header block opens and closes with section lines of these names; ModelSectionName trims, so
// a spaced section line with a trailing comment matches too.
const char kszBlockStart[] = "Tavik Setup Header";
const char kszBlockEnd[] = "Tavik Setup Header End";

// The bytes of a string, NUL characters included.
std::string BytesOf(const CStringEx& str)
{
    // The length comes from GetLength rather than from the terminator, so NUL bytes inside a line
    // survive; a null pointer gives an empty string.
    const char* psz = str.latin1();
    return psz ? std::string(psz, static_cast<size_t>(str.GetLength())) : std::string();
}

Lines BytesOf(const CStringArray& astr)
{
    Lines lines;
    for (int i = 0; i < astr.count(); ++i)
        lines.push_back(BytesOf(*astr.at(i)));
    return lines;
}

std::string Trim(const std::string& str)
{
    // Only spaces, tabs and newlines are trimmed, not carriage returns: " a\\\r " trims to
    // "a\\\r", so a backslash before a CR does not continue the line.
    const size_t nStart = str.find_first_not_of(" \t\n");
    if (nStart == std::string::npos)
        return "";
    return str.substr(nStart, str.find_last_not_of(" \t\n") - nStart + 1);
}

// --- The model of the setup stream and of Load -----------------------------

std::string ModelTrimmedPhysicalLine(std::ifstream& in)
{
    // getline with this buffer stores at most 2045 characters: a 2045-character line followed by a
    // newline reads whole, while a 2046-character line sets failbit.
    char szBuffer[2046];
    szBuffer[0] = '\0';
    in.getline(szBuffer, sizeof(szBuffer), '\n');
    return Trim(szBuffer);
}

std::string ModelLogicalLine(std::ifstream& in)
{
    std::string strLine;
    std::string strPiece = ModelTrimmedPhysicalLine(in);
    while (!strPiece.empty() && strPiece.back() == '\\')
    {
        strPiece.pop_back();
        strLine += strPiece;
        strPiece = ModelTrimmedPhysicalLine(in);
    }
    return strLine + strPiece;
}

// Each read records the stream's eof and fail flags with the text, so the real stream must also
// agree with the model on where reading ends and whether it failed.
struct StreamLine
{
    std::string strLine;
    bool bEof;
    bool bFail;
    bool operator==(const StreamLine&) const = default;
};

std::vector<StreamLine> ModelStreamLines(const std::string& strPath)
{
    std::vector<StreamLine> lines;
    std::ifstream in(strPath);
    // The line from the read that hits end of file or fails is still recorded before the loop
    // stops.
    while (!in.eof() && !in.fail())
    {
        std::string strLine = ModelLogicalLine(in);
        lines.push_back({strLine, in.eof(), in.fail()});
    }
    return lines;
}

std::vector<StreamLine> StreamLines(const std::string& strPath)
{
    std::vector<StreamLine> lines;
    VSetupStream stream(strPath.c_str(), std::ios_base::in);
    CStringEx strLine;
    while (!stream.eof() && !stream.fail())
    {
        stream.getline(strLine, '\n');
        lines.push_back({BytesOf(strLine), stream.eof(), stream.fail()});
    }
    return lines;
}

// A line is a key line when something other than blanks precedes its first '='; "=orphan" is
// keyless, while "; a comment = with equals" counts as a key line.
bool ModelIsKeyLine(const std::string& strLine)
{
    const size_t nAt = strLine.find('=');
    return nAt != std::string::npos && !Trim(strLine.substr(0, nAt)).empty();
}

struct LoadResult
{
    int nResult = 0;
    Lines lines;
    std::vector<int> keyless;
};

LoadResult ModelLoad(const std::string& strPath)
{
    LoadResult result;
    std::ifstream in(strPath);
    // A file that cannot be opened yields result 0 with no lines.
    if (!in.is_open())
        return result;
    bool bInSection = false;
    while (!in.eof())
    {
        std::string strLine = ModelLogicalLine(in);
        // A fail without end of file means an overlong physical line: the model returns 0 but
        // keeps the lines read before it.
        if (in.fail() && !in.eof())
            return result;
        // Carriage returns go only after joining, so "Broken=a\\\r" keeps its backslash, which the
        // next step turns into '/', and does not swallow the following line.
        std::erase(strLine, '\r');
        std::replace(strLine.begin(), strLine.end(), '\\', '/');
        // Everything before the first line starting with '[' is dropped; from there on every line
        // is kept, blanks and comments included. A trailing newline gives a final empty line, read
        // at end of file.
        if (!strLine.empty() && strLine[0] == '[')
            bInSection = true;
        else if (!bInSection)
            continue;
        result.lines.push_back(strLine);
        // Keyless positions are indices into the kept lines; section lines are excluded, and an
        // empty line counts as keyless.
        if (strLine[0] != '[' && !ModelIsKeyLine(strLine))
            result.keyless.push_back(static_cast<int>(result.lines.size()) - 1);
    }
    result.nResult = 1;
    return result;
}

// --- The model of the line reader and of the header ------------------------

// The pieces between newlines (the one after the last newline included);
// a piece longer than nMaxLength ends the reading as a failure.
struct PhysicalLines
{
    Lines lines;
    bool bFailed = false;
    bool operator==(const PhysicalLines&) const = default;
};

PhysicalLines ModelPhysicalLines(const std::string& strBytes, size_t nMaxLength)
{
    PhysicalLines result;
    size_t nStart = 0;
    for (;;)
    {
        // find returns npos when no newline is left; std::min turns that into the end of the
        // string, so the piece after the last newline is taken even when empty: "a\n" gives "a"
        // and "".
        const size_t nEnd = std::min(strBytes.find('\n', nStart), strBytes.size());
        // The lines before an overlong piece stay in the result alongside bFailed, and the
        // comparison includes them.
        if (nEnd - nStart > nMaxLength)
        {
            result.bFailed = true;
            return result;
        }
        result.lines.push_back(strBytes.substr(nStart, nEnd - nStart));
        if (nEnd == strBytes.size())
            return result;
        nStart = nEnd + 1;
    }
}

PhysicalLines ReaderLines(const std::string& strPath, int nMaxLength)
{
    PhysicalLines result;
    CTextLineFile file(nMaxLength);
    EXPECT_TRUE(file.OpenRead(strPath.c_str()));
    CStringEx strLine;
    for (;;)
    {
        const CTextLineFile::EReadResult eRead = file.ReadLine(strLine);
        // Any result other than eLineRead ends the reading; only eReadFailed counts as a failure.
        if (eRead != CTextLineFile::eLineRead)
        {
            result.bFailed = eRead == CTextLineFile::eReadFailed;
            return result;
        }
        result.lines.push_back(BytesOf(strLine));
    }
}

std::string ModelSectionName(std::string strLine)
{
    // The comment after ';' is cut first, then the text between the first '[' and the next ']' is
    // trimmed: "[ Spaced 3 ] ; note" gives "Spaced 3"; with no ']' the rest of the line is taken.
    strLine = strLine.substr(0, strLine.find(';'));
    const size_t nOpen = strLine.find('[');
    if (nOpen == std::string::npos)
        return "";
    const std::string strRest = strLine.substr(nOpen + 1);
    return Trim(strRest.substr(0, strRest.find(']')));
}

// The version of the first header block of the file, "" without one.
std::string ModelVersion(const std::string& strBytes)
{
    // Only the pieces before an overlong line are searched, so a header block after a
    // 5000-character line gives no version.
    const Lines lines = ModelPhysicalLines(strBytes, 2046).lines;
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& strLine) { return ModelSectionName(strLine) == kszBlockStart; });
    std::string strVersion;
    if (it == lines.end())
        return strVersion;
    // The scan runs to the block's end line or the file's end; lines starting with ';' are
    // skipped, the key must be exactly "Version", so "version=lower" is ignored, and the last
    // match wins.
    for (++it; it != lines.end() && ModelSectionName(*it) != kszBlockEnd; ++it)
    {
        const size_t nAt = it->find('=');
        if ((*it)[0] != ';' && nAt != std::string::npos && Trim(it->substr(0, nAt)) == "Version")
            strVersion = Trim(it->substr(nAt + 1));
    }
    return strVersion;
}

// Characters are summed as signed bytes and blanks counted apart, so 0xE9 adds -23 modulo 2^32;
// for the body {"a b"} the sum is 0xC3 with one line and one blank, giving "C3:1:1".
std::string ModelChecksum(const Lines& body)
{
    uint32_t ulSum = 0;
    uint32_t ulBlanks = 0;
    for (const std::string& strLine : body)
    {
        for (const char c : strLine)
        {
            if (c == ' ' || c == '\t' || c == '\n')
                ++ulBlanks;
            else
                ulSum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        }
    }
    char szText[64];
    std::snprintf(szText, sizeof(szText), "%X:%X:%X", ulSum, static_cast<unsigned>(body.size()), ulBlanks);
    return szText;
}

// What SaveAs leaves in the file for the loaded lines: the lines as the
// stream's writer breaks them, rewritten by the header with a fresh block.
// TimeStamp and LastUser values are left out; "" when the save must fail.
std::string ModelSaved(const Lines& lines, const std::string& strVersion, const Lines& extraLines)
{
    std::string strWritten;
    // Lines are joined with newlines and no final one, each first broken as the stream's writer
    // breaks it.
    for (size_t i = 0; i < lines.size(); ++i)
        strWritten += (i ? "\n" : "") + BytesOf(VSetupStream::InsertLineBreaks(
                                            CStringEx::fromLatin1(lines[i].data(), static_cast<int>(lines[i].size()))));
    const PhysicalLines written = ModelPhysicalLines(strWritten, 2046);
    // If any written piece is longer than 2046 characters, the header cannot read the file back,
    // and the model expects SaveAs to fail.
    if (written.bFailed)
        return "";
    Lines body;
    // Any header block in the loaded lines is dropped, start and end lines included, so the saved
    // file holds only the fresh one; a block without an end line drops everything after its start.
    bool bInBlock = false;
    for (const std::string& strLine : written.lines)
    {
        if (bInBlock)
            bInBlock = ModelSectionName(strLine) != kszBlockEnd;
        else if (ModelSectionName(strLine) == kszBlockStart)
            bInBlock = true;
        else
            body.push_back(strLine);
    }
    // An empty body still counts as one empty line in the checksum.
    if (body.empty())
        body.push_back("");
    // Without a loaded version the saved one is 9.001; the header's extra lines go after Checksum
    // and before the end line.
    std::string strSaved = "[Tavik Setup Header]\nModuleType=PRODUCT\nVersion=" +
                           (strVersion.empty() ? std::string("9.001") : strVersion) +
                           "\nTimeStamp=\nLastUser=\nChecksum=" + ModelChecksum(body) + "\n";
    for (const std::string& strExtra : extraLines)
        strSaved += strExtra + "\n";
    strSaved += "[Tavik Setup Header End]\n";
    for (size_t i = 0; i < body.size(); ++i)
        strSaved += (i ? "\n" : "") + body[i];
    return strSaved;
}

// The saved file with the values of its TimeStamp and LastUser lines (the
// block's fourth and fifth lines) left out.
std::string WithoutStampAndUser(const std::string& strFile)
{
    std::string strResult;
    size_t nStart = 0;
    for (int nLine = 1; nLine <= 5; ++nLine)
    {
        const size_t nEnd = strFile.find('\n', nStart);
        if (nEnd == std::string::npos)
            return strFile;
        const std::string strLine = strFile.substr(nStart, nEnd - nStart);
        strResult += nLine < 4 ? strLine : strLine.substr(0, strLine.find('=') + 1);
        strResult += "\n";
        nStart = nEnd + 1;
    }
    return strResult + strFile.substr(nStart);
}

// --- Generated files --------------------------------------------------------

class CLineGenerator
{
public:
    // With bBlockLines some lines open a header block or set a version.
    CLineGenerator(unsigned nSeed, bool bBlockLines) : m_nState(nSeed), m_nKinds(bBlockLines ? 17 : 15) {}

    // Every kind of line the readers treat in a way of their own, in a
    // sequence fixed by the seed; about a fifth end with a carriage return.
    std::string Lines(int nCount)
    {
        std::string strText;
        for (int i = 0; i < nCount; ++i)
            strText += Line(i) + (Next() % 5 == 0 ? "\r\n" : "\n");
        return strText;
    }

private:
    unsigned Next()
    {
        // A linear congruential step; bits 16 to 30 of the state give values from 0 to 32767, so
        // one seed always yields the same file.
        m_nState = m_nState * 1103515245u + 12345u;
        return (m_nState >> 16) & 0x7FFF;
    }
    std::string Blanks()
    {
        // The empty string appears twice, so having no blank is the likeliest choice.
        static const char* const aszBlanks[] = {"", "", " ", "\t", "  \t "};
        return aszBlanks[Next() % 5];
    }
    std::string Line(int i)
    {
        const std::string n = std::to_string(i);
        // Kind 15 and the default Version lines are reached only when the generator was built with
        // block lines, where m_nKinds is 17.
        switch (Next() % m_nKinds)
        {
        case 0:
            return Blanks() + "[Section" + n + "]" + Blanks();
        case 1:
            return "[ Spaced " + n + " ] ; note";
        case 2:
        case 3:
            return Blanks() + "Key" + n + Blanks() + "=" + Blanks() + "value " + n + Blanks();
        case 4:
            return "Path" + n + "=C:\\Program Files\\Dir" + n + "\\";
        case 5:
            return "; comment " + n + (Next() % 2 ? " = with equals" : "");
        case 6:
            return Next() % 2 ? "" : " \t  ";
        case 7:
            return "=orphan " + n;
        case 8:
            // A continued value whose pieces are indented, one of them a lone backslash that
            // continues into the next.
            return "List" + n + "=a, \\\n\tb,\\\n\t\\\n  c";
        case 9:
            // The backslash is followed by a CR, so the line does not continue; a CRLF ending may
            // add a second CR.
            return "Broken" + n + "=x\\\r";
        case 10:
            // Filler is shorter than 2030 characters, so for the line counts used here the whole
            // line nears the stream's 2045-character limit without passing it.
            return "Long" + n + "=" + Filler(Next() % 2030);
        case 11:
            return "Name\xe9" + n + "=\xff\xe9 text";
        case 12:
            // A lone backslash line joins with the following "after" line into one logical line.
            return "\\\nafter" + n + "=1";
        case 13:
            // The blanks after the backslash are trimmed away first, so this line continues into
            // the next one.
            return "k" + n + "=v \\  ";
        case 14:
            // Built from std::string so the NUL byte stays inside the line.
            return std::string("Nul") + n + "=a" + std::string(1, '\0') + "b";
        case 15:
            return "[Tavik Setup Header]";
        default:
            return "Version=" + n;
        }
    }
    std::string Filler(unsigned nLength)
    {
        std::string str;
        // The eight filler characters include a backslash and '=', so long lines may end in a
        // continuation or hold several '='.
        for (unsigned i = 0; i < nLength; ++i)
            str += "abc ,|\\="[Next() % 8];
        return str;
    }

    unsigned m_nState;
    unsigned m_nKinds;
};

std::string HeaderBlock(const std::string& strVersion)
{
    // After the known fields the block holds a comment, a blank and a lower-case "version" line
    // that the header must not take as its version.
    return "[Tavik Setup Header]\nModuleType=PRODUCT\nVersion=" + strVersion +
           "\nTimeStamp=1/2/2003   4:5:6\nLastUser=someone\nChecksum=1A:2:3\n; extra\n\nversion=lower\n"
           "[Tavik Setup Header End]\n";
}

// Small files at the edges of the reading rules.
std::vector<std::string> EdgeFiles()
{
    // These lines are 2045, 2046 and 2047 characters long: the first fits the stream, the second
    // fails the stream yet fits the line reader's 2046 limit, and the third fails both.
    const std::string strLong2045 = "k=" + std::string(2043, 'x');
    const std::string strLong2046 = "k=" + std::string(2044, 'y');
    const std::string strLong2047 = "k=" + std::string(2045, 'z');
    return {
        "",
        "\n",
        "\n\n",
        "[A]",
        "[A]\n",
        "[A]\nk=1\\",
        "[A]\nk=1\\\n",
        "[A]\nk=1\\\n\n",
        "[A]\na\\\n\\\n\\",
        "[A]\r\nk=1\r\n\r\n",
        "[A]\nk=a\\\r\nb\r\n",
        "[A]\nk=a \\  \n   b  \n",
        "[A]\n" + strLong2045 + "\n" + strLong2045,
        "[A]\n" + strLong2045 + "\\\n" + strLong2045 + "\nm=2",
        "[A]\nk=1\n" + strLong2046 + "\nm=2\n",
        "[A]\nk=1\n" + strLong2046,
        "[A]\nk=1\n" + strLong2047 + "\nm=2\n",
        "[A]\nk=1\\\n" + strLong2047 + "\nm=2\n",
        "[A]\nk=1\n" + std::string(5000, 'w') + "\n" + HeaderBlock("7"),
        "[A]\nk=1\n" + strLong2046 + "\n" + HeaderBlock("7"),
        HeaderBlock("5.0") + "[A]\nk=1\n; c",
        HeaderBlock("5.0") + HeaderBlock("6.0") + "[B]\nm=2\n",
        "; before\n" + HeaderBlock("5.0") + "[A]\n",
        "[Tavik Setup Header]\nVersion=3\n[A]\nk=1\n",
        "[ Tavik Setup Header ] ; note\nVersion = 4 \n[Tavik Setup Header End] ; x\n[A]\nk=1",
        std::string("[A]\nk=a\0b\nm=2\n", 14),
        "[A]\n\xe9=\xe9\n\xff\n",
        "no section\n=x\n",
    };
}

class SetupDataReadingTest : public ::testing::Test
{
protected:
    std::string Path(const std::string& strName) const { return m_dir.filePath(strName.c_str()).toStdString(); }

    // Checks every reader on the file against the model.
    void CheckFile(const std::string& strPath)
    {
        SCOPED_TRACE(strPath);
        const std::string strBytes = ReadBytes(strPath);

        // The line reader is checked at two limits, so 2046-character lines fail one and pass the
        // other.
        EXPECT_EQ(StreamLines(strPath), ModelStreamLines(strPath));
        for (const int nMax : {1022, 2046})
            EXPECT_EQ(ReaderLines(strPath, nMax), ModelPhysicalLines(strBytes, static_cast<size_t>(nMax))) << nMax;

        CReadData data;
        const LoadResult expected = ModelLoad(strPath);
        EXPECT_EQ(data.Load(strPath.c_str(), 0), expected.nResult);
        EXPECT_EQ(data.AllLines(), expected.lines);
        EXPECT_EQ(data.KeylessLines(), expected.keyless);
        EXPECT_EQ(BytesOf(data.Version()), ModelVersion(strBytes));

        // Load takes the same header fields as the header's own read.
        CSetupHeader header;
        header.m_strDataFileName = strPath.c_str();
        header.m_strModuleType = "PRODUCT";
        header.Read(1, 0);
        const CSetupHeader& loaded = *data.GetHeader();
        EXPECT_EQ(loaded.m_bRead, 1);
        for (const auto& pMember : {&CSetupHeader::m_strModuleType, &CSetupHeader::m_strVersion,
                                    &CSetupHeader::m_strTimeStamp, &CSetupHeader::m_strLastUser})
            EXPECT_EQ(BytesOf(loaded.*pMember), BytesOf(header.*pMember));
        EXPECT_EQ(loaded.GetChecksumText(), header.GetChecksumText());
        EXPECT_EQ(BytesOf(loaded.m_astrExtraLines), BytesOf(header.m_astrExtraLines));

        // Saving is checked only after a successful load, since a failed load keeps only part of
        // the lines.
        if (expected.nResult)
            CheckSavedBack(data, expected.lines);
    }

    void CheckSavedBack(VSetupData& data, const Lines& lines)
    {
        const std::string strOut = Path("saved.tsw");
        // The old output is removed so that a save that fails cannot be judged against an earlier
        // file.
        std::remove(strOut.c_str());
        const std::string strExpected =
            ModelSaved(lines, BytesOf(data.GetHeader()->m_strVersion), BytesOf(data.GetHeader()->m_astrExtraLines));
        EXPECT_EQ(data.SaveAs(strOut.c_str()), strExpected.empty() ? 0 : 1);
        if (!strExpected.empty())
            EXPECT_EQ(WithoutStampAndUser(ReadBytes(strOut)), strExpected);
    }

    // Exposes the protected line list, keyless positions and version for comparison with the
    // model.
    class CReadData : public VSetupData
    {
    public:
        Lines AllLines()
        {
            CStringArray astr;
            GetLines(astr);
            return BytesOf(astr);
        }
        std::vector<int> KeylessLines() const
        {
            std::vector<int> positions;
            for (int i = 0; i < m_aKeylessLines.count(); ++i)
                positions.push_back(*m_aKeylessLines.at(i));
            return positions;
        }
        CStringEx Version() const { return m_strVersion; }
    };

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(SetupDataReadingTest, TheSampleMediumsFilesReadAndSaveAsTheModelSays)
{
    const QDir setupDir(QString::fromStdString(SourcePath("medium/Setup")));
    const QStringList astrNames = setupDir.entryList(QDir::Files, QDir::Name);
    // Requiring project.tsw makes a wrong or empty folder fail the test instead of checking
    // nothing.
    ASSERT_TRUE(astrNames.contains(QStringLiteral("project.tsw"))) << setupDir.path().toStdString();
    for (const QString& strName : astrNames)
        CheckFile(setupDir.filePath(strName).toStdString());
    CheckFile(SourcePath("tests/fixtures/suite.tsw"));
}

TEST_F(SetupDataReadingTest, EdgeCasesReadAndSaveAsTheModelSays)
{
    const std::vector<std::string> files = EdgeFiles();
    for (size_t i = 0; i < files.size(); ++i)
    {
        const std::string strPath = Path("edge" + std::to_string(i) + ".tsw");
        WriteBytes(strPath, files[i]);
        CheckFile(strPath);
    }
}

TEST_F(SetupDataReadingTest, LargeGeneratedFilesReadAndSaveAsTheModelSays)
{
    struct Case
    {
        const char* szName;
        std::string strBytes;
    };
    // 15000 generated lines follow a first section, so Load keeps nearly every line.
    const std::string strBody = "[First]\n" + CLineGenerator(7, false).Lines(15000);
    const std::string strLong2046 = "k=" + std::string(2044, 'y') + "\n";
    const Case cases[] = {
        {"plain.tsw", strBody},
        {"header.tsw", HeaderBlock("8.2") + strBody},
        {"nofinal.tsw", HeaderBlock("8.2") + strBody + "last=1"},
        {"stray.tsw", "[First]\n" + CLineGenerator(11, true).Lines(3000)},
        {"toolong.tsw", strBody.substr(0, strBody.size() / 2) + strLong2046 + strBody.substr(strBody.size() / 2)},
    };
    for (const Case& c : cases)
    {
        WriteBytes(Path(c.szName), c.strBytes);
        CheckFile(Path(c.szName));
    }
}
