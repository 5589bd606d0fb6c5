/*
 * Reads, verifies and rewrites the checksummed header block of a setup data file. Read streams the
 * file once, hands each line inside the first block to ReadField, sums every line outside any
 * block into a CChecksum, and reports problems as eHeader bits ORed together. Write reads all
 * lines, keeps only those outside blocks, checksums them the same way, refreshes the time stamp
 * and user, and writes a new block followed by that body. The getters read lazily, with m_bRead
 * marking that the fields are loaded, so the owner must set m_strDataFileName before the first
 * get, Verify or Write.
 */
#include "SetupHeader.h"

#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "Strutil.h"
#include "TextLineFile.h"

#include <QDateTime>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{

// Section names of the lines that open and close a block; the helpers below and the static tests
// compare whole section names against them.
const char kszHeaderStart[] = "Tavik Setup Header";
const char kszHeaderEnd[] = "Tavik Setup Header End";
// The version Write puts in the block when none was read or set.
const char kszDefaultVersion[] = "9.001";

bool OpensBlock(const CStringEx& strLine)
{
    return GetLineSection(strLine) == kszHeaderStart;
}

bool ClosesBlock(const CStringEx& strLine)
{
    return GetLineSection(strLine) == kszHeaderEnd;
}

// Turns a raw line view into a string for the string-based helpers; an empty view gives an empty
// string.
CStringEx StringOf(QByteArrayView line)
{
    return line.isEmpty() ? CStringEx("") : CStringEx::fromLatin1(line.data(), static_cast<int>(line.size()));
}

// The three checksum fields over the body lines. The character sum adds
// every byte as a signed 8-bit value and wraps at 32 bits.
struct CChecksum
{
    uint32_t m_ulCharSum = 0;
    int32_t m_lLineCount = 0;
    int32_t m_lBlankCount = 0;

    // Counts a raw line as read from the file, without its newline; AddLine does the same for a
    // string, so Read and Write get equal sums for equal lines.
    void AddBytes(QByteArrayView line)
    {
        ++m_lLineCount;
        for (const char c : line)
            AddChar(c);
    }
    void AddLine(const CStringEx& strLine)
    {
        ++m_lLineCount;
        const int nLength = strLine.GetLength();
        for (int i = 0; i < nLength; ++i)
            AddChar(strLine[i]);
    }
    // Space, tab and newline are counted, not summed. A Latin-1 byte such as 0xE9 adds -23 because
    // it is taken as signed before widening, and the unsigned total wraps instead of overflowing.
    void AddChar(char c)
    {
        if (c == ' ' || c == '\t' || c == '\n')
            ++m_lBlankCount;
        else
            m_ulCharSum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    int32_t CharSum() const { return static_cast<int32_t>(m_ulCharSum); }
};

// "%lX" of a 32-bit long: a negative value shows as eight digits.
CStringEx ChecksumText(int32_t lCharSum, int32_t lLineCount, int32_t lBlankCount)
{
    CStringEx strText;
    strText.Format("%X:%X:%X", static_cast<uint32_t>(lCharSum), static_cast<uint32_t>(lLineCount),
                   static_cast<uint32_t>(lBlankCount));
    return strText;
}

// strtoul in base 16 as a 32-bit build gives it: leading hexadecimal digits
// (after blanks, a sign and "0x"), 0 without any, and a value too large for
// 32 bits saturated to 0xFFFFFFFF.
int32_t HexToLong32(const CStringEx& strText)
{
    const char* psz = strText.c_str();
    while (std::isspace(static_cast<unsigned char>(*psz)))
        ++psz;
    bool bNegative = false;
    if (*psz == '+' || *psz == '-')
    {
        bNegative = *psz == '-';
        ++psz;
    }
    if (!std::isxdigit(static_cast<unsigned char>(*psz)))
        return 0;
    errno = 0;
    unsigned long long ullValue = std::strtoull(psz, nullptr, 16);
    if (errno == ERANGE || ullValue > 0xFFFFFFFFULL)
        return static_cast<int32_t>(0xFFFFFFFFU);
    // The two's complement of the magnitude, as strtoul gives for a minus sign: "-1" yields
    // 0xFFFFFFFF, the same value that "FFFFFFFF" gives, read back as -1.
    if (bNegative)
        ullValue = 0x100000000ULL - ullValue;
    return static_cast<int32_t>(static_cast<uint32_t>(ullValue));
}

// Lines longer than this cannot be read; longer than one less are out of
// the format.
constexpr int kMaxLineLength = 2046;

// Appends deep copies, so the target owns its own strings; it is not cleared first.
void CopyStrings(CStringArray& astrTarget, const CStringArray& astrSource)
{
    for (int i = 0; i < astrSource.count(); ++i)
        astrTarget.Add(new CStringEx(*astrSource.at(i)));
}

} // namespace

bool CSetupHeader::IsBlockStart(QByteArrayView line)
{
    // Most lines hold no "[" and are done with at once.
    return line.contains('[') && IsLineSectionNamed(line, kszHeaderStart);
}

bool CSetupHeader::IsBlockEnd(QByteArrayView line)
{
    return line.contains('[') && IsLineSectionNamed(line, kszHeaderEnd);
}

CSetupHeader::CSetupHeader(const CSetupHeader& header)
{
    *this = header;
}

CSetupHeader& CSetupHeader::operator=(const CSetupHeader& header)
{
    // Without this guard the DeleteAll calls below would empty the source arrays before they are
    // copied.
    if (this == &header)
        return *this;
    m_bRead = header.m_bRead;
    m_strDataFileName = header.m_strDataFileName;
    m_strModuleType = header.m_strModuleType;
    m_strTimeStamp = header.m_strTimeStamp;
    m_strLastUser = header.m_strLastUser;
    m_lCharSum = header.m_lCharSum;
    m_lLineCount = header.m_lLineCount;
    m_lBlankCount = header.m_lBlankCount;
    m_strVersion = header.m_strVersion;
    m_bMultipleFiles = header.m_bMultipleFiles;
    m_astrOtherFiles.DeleteAll();
    CopyStrings(m_astrOtherFiles, header.m_astrOtherFiles);
    m_astrExtraLines.DeleteAll();
    CopyStrings(m_astrExtraLines, header.m_astrExtraLines);
    return *this;
}

// bReadFields takes the block's fields into the members; bVerify recomputes the checksum of the
// lines outside blocks and compares it with the stored one. Returns 0 or the OR of the eHeader
// bits.
int CSetupHeader::Read(int bReadFields, int bVerify)
{
    CTextLineFile file(kMaxLineLength);
    if (!file.OpenRead(m_strDataFileName))
    {
        // The header still counts as read, so the getters do not retry a file that cannot be
        // opened.
        if (bReadFields)
            m_bRead = 1;
        return eHeaderOpenFailed;
    }

    int nResult = 0;
    bool bBlockSeen = false;
    CChecksum checksum;
    QByteArrayView line;
    // A line too long to read ends the reading as the end of the file does.
    bool bReadFailed = false;
    // Reads the next line into line and is true only when a line was read; a failed read is
    // remembered for the result.
    const auto ReadLine = [&]
    {
        const CTextLineFile::EReadResult eRead = file.ReadLine(line);
        bReadFailed = bReadFailed || eRead == CTextLineFile::eReadFailed;
        return eRead == CTextLineFile::eLineRead;
    };
    for (;;)
    {
        PumpMessages();
        if (!ReadLine())
            break;
        // A line of exactly 2046 bytes can still be read but is outside the format.
        if (line.size() > kMaxLineLength - 1)
            nResult |= eHeaderLineTooLong;

        if (IsBlockStart(line))
        {
            // A second block stops the reading at once, so lines after it are neither checksummed
            // nor read.
            if (bBlockSeen)
            {
                nResult |= eHeaderDuplicate;
                break;
            }
            if (bReadFields)
                m_astrExtraLines.DeleteAll();
            // The opening line and every line up to and including the closing one stay out of the
            // checksum. A block without a closing line consumes the rest of the file and is not
            // counted as seen.
            while (ReadLine())
            {
                if (IsBlockEnd(line))
                {
                    bBlockSeen = true;
                    break;
                }
                if (bReadFields)
                    ReadField(StringOf(line));
            }
            continue;
        }

        // Without verification nothing after the block is needed, so reading stops at the first
        // body line that follows it.
        if (bVerify)
            checksum.AddBytes(line);
        else if (bBlockSeen)
            break;
    }
    if (bReadFailed)
        nResult |= eHeaderLineTooLong;
    file.Close();

    if (bVerify)
    {
        if (!bBlockSeen)
            nResult |= eHeaderNotFound;
        else
        {
            // The stored values compared here are the ones just read from the block when
            // bReadFields is set, else those already in the members.
            if (checksum.CharSum() != m_lCharSum)
                nResult |= eHeaderCharSumMismatch;
            if (checksum.m_lLineCount != m_lLineCount)
                nResult |= eHeaderLineCountMismatch;
            if (checksum.m_lBlankCount != m_lBlankCount)
                nResult |= eHeaderBlankCountMismatch;
            if (bReadFields)
            {
                // After the comparison the members hold the file's actual checksum, so a later
                // Verify, which no longer re-reads the fields, compares against it.
                m_lCharSum = checksum.CharSum();
                m_lLineCount = checksum.m_lLineCount;
                m_lBlankCount = checksum.m_lBlankCount;
            }
        }
    }
    if (bReadFields)
        m_bRead = 1;
    return nResult;
}

void CSetupHeader::ReadField(const CStringEx& strLine)
{
    // Comment lines inside the block are kept verbatim as extra lines, as are lines with unknown
    // keys, while blank lines are dropped.
    if (strLine[0] == ';')
    {
        m_astrExtraLines.Add(new CStringEx(strLine));
        return;
    }
    const CStringEx strKey = GetLineKey(strLine);
    if (strKey == "ModuleType")
        m_strModuleType = GetLineValue(strLine);
    else if (strKey == "TimeStamp")
        m_strTimeStamp = GetLineValue(strLine);
    else if (strKey == "LastUser")
        m_strLastUser = GetLineValue(strLine);
    else if (strKey == "Version")
        m_strVersion = GetLineValue(strLine);
    else if (strKey == "Checksum")
    {
        CStringEx strValue = GetLineValue(strLine);
        CStringEx strToken;
        // The value is three hexadecimal fields separated by colons: character sum, line count and
        // blank count, in the order ChecksumText writes them.
        ExtractToken(strValue, strToken, ':');
        m_lCharSum = HexToLong32(strToken);
        ExtractToken(strValue, strToken, ':');
        m_lLineCount = HexToLong32(strToken);
        ExtractToken(strValue, strToken, ':');
        m_lBlankCount = HexToLong32(strToken);
    }
    else if (!TrimString(strLine).IsEmpty())
        m_astrExtraLines.Add(new CStringEx(strLine));
}

int CSetupHeader::Verify()
{
    // Fields are read only on the first call; once read, the in-memory checksum is what the file
    // is compared against.
    return Read(m_bRead ? 0 : 1, 1);
}

BOOL CSetupHeader::Write()
{
    CStringArray astrLines;
    if (!ReadFileLines(m_strDataFileName, astrLines, FALSE))
        return FALSE;

    // The body: every line outside the old blocks.
    CStringArray astrBody;
    CChecksum checksum;
    bool bInBlock = false;
    // Every block, not only the first, is removed; lines inside a block never reach the body or
    // the checksum.
    for (int i = 0; i < astrLines.count(); ++i)
    {
        const CStringEx& strLine = *astrLines.at(i);
        if (bInBlock)
            bInBlock = !ClosesBlock(strLine);
        else if (OpensBlock(strLine))
            bInBlock = true;
        else
        {
            astrBody.Add(new CStringEx(strLine));
            checksum.AddLine(strLine);
        }
    }
    // The closing line ends with a newline, so a reader always finds one
    // body line after it, an empty one when nothing else is left. The
    // checksum counts the body as it will be read back.
    if (astrBody.isEmpty())
    {
        astrBody.Add(new CStringEx(""));
        checksum.AddLine("");
    }

    if (m_strVersion.IsEmpty())
        m_strVersion = kszDefaultVersion;
    SetTimeStamp();
    SetLastUser();

    CStringEx strText = CStringEx("[") + kszHeaderStart + "]\n";
    strText += "ModuleType=" + m_strModuleType + "\n";
    strText += "Version=" + m_strVersion + "\n";
    strText += "TimeStamp=" + m_strTimeStamp + "\n";
    strText += "LastUser=" + m_strLastUser + "\n";
    strText += "Checksum=" + ChecksumText(checksum.CharSum(), checksum.m_lLineCount, checksum.m_lBlankCount) + "\n";
    for (int i = 0; i < m_astrExtraLines.count(); ++i)
        strText += *m_astrExtraLines.at(i) + "\n";
    strText += CStringEx("[") + kszHeaderEnd + "]\n";
    // Body lines are joined by newlines with none after the last, so reading back yields exactly
    // the counted lines. For a body of "a b" and "c" the checksum is 294 over 2 lines with 1
    // blank, written as 126:2:1.
    for (int i = 0; i < astrBody.count(); ++i)
    {
        if (i > 0)
            strText += "\n";
        strText += *astrBody.at(i);
    }

    // The file is truncated and then written in one piece from the string built above.
    VSetupStream file(m_strDataFileName.c_str(), std::ios_base::out | std::ios_base::trunc, 0664);
    if (!file.is_open())
        return FALSE;
    file.write(strText.c_str(), strText.GetLength());
    file.close();
    return file.fail() ? FALSE : TRUE;
}

void CSetupHeader::ReadIfNeeded()
{
    // Reads without verification, so only up to the first body line after the block is scanned and
    // the checksum members take the block's stored values.
    if (!m_bRead)
        Read(1, 0);
}

CStringEx CSetupHeader::GetModuleType()
{
    ReadIfNeeded();
    return m_strModuleType;
}

CStringEx CSetupHeader::GetTimeStamp()
{
    ReadIfNeeded();
    return m_strTimeStamp;
}

CStringEx CSetupHeader::GetLastUser()
{
    ReadIfNeeded();
    return m_strLastUser;
}

CStringEx CSetupHeader::GetVersion()
{
    ReadIfNeeded();
    return m_strVersion;
}

void CSetupHeader::GetExtraLines(CStringArray& astrLines)
{
    // The target is cleared before the read, so it ends up holding exactly the header's extra
    // lines.
    astrLines.DeleteAll();
    ReadIfNeeded();
    CopyStrings(astrLines, m_astrExtraLines);
}

void CSetupHeader::SetExtraLines(const CStringArray& astrLines)
{
    m_astrExtraLines.DeleteAll();
    CopyStrings(m_astrExtraLines, astrLines);
}

void CSetupHeader::SetTimeStamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // Day, month and year, then hour, minute and second, none zero-padded, with three spaces
    // between date and time.
    m_strTimeStamp.Format("%d/%d/%d   %d:%d:%d", date.day(), date.month(), date.year(), time.hour(), time.minute(),
                          time.second());
}

void CSetupHeader::SetLastUser()
{
    // The user name comes from the whoami command; when the command cannot be started the previous
    // name stays.
    FILE* pPipe = popen("whoami", "r");
    if (!pPipe)
        return;
    char szBuffer[256] = {};
    if (!std::fgets(szBuffer, sizeof(szBuffer), pPipe))
        szBuffer[0] = '\0';
    pclose(pPipe);

    // Only the first word of the output is kept, dropping the trailing newline and anything after
    // a blank; no output gives an empty name.
    const char* pszStart = szBuffer;
    while (*pszStart == ' ' || *pszStart == '\t' || *pszStart == '\n')
        ++pszStart;
    const char* pszEnd = pszStart;
    while (*pszEnd && *pszEnd != ' ' && *pszEnd != '\t' && *pszEnd != '\n')
        ++pszEnd;
    m_strLastUser = CStringEx::fromLatin1(pszStart, static_cast<int>(pszEnd - pszStart));
}

CStringEx CSetupHeader::GetChecksumText() const
{
    return ChecksumText(m_lCharSum, m_lLineCount, m_lBlankCount);
}

BOOL CSetupHeader::SetFileNames(const CStringArray& astrNames)
{
    // An empty list clears the file names and reports failure.
    if (astrNames.isEmpty())
    {
        m_strDataFileName = "";
        m_bMultipleFiles = 0;
        m_astrOtherFiles.DeleteAll();
        return FALSE;
    }
    m_strDataFileName = *astrNames.at(0);
    // The first name is the data file; the rest are appended to the other files.
    if (astrNames.count() > 1)
    {
        m_bMultipleFiles = 1;
        for (int i = 1; i < astrNames.count(); ++i)
            m_astrOtherFiles.Add(new CStringEx(*astrNames.at(i)));
    }
    return TRUE;
}

BOOL CSetupHeader::GetOtherFileNames(CStringArray& astrNames, int bReplace) const
{
    // Without bReplace the names are appended to what astrNames already holds.
    if (bReplace)
        astrNames.DeleteAll();
    CopyStrings(astrNames, m_astrOtherFiles);
    return TRUE;
}
