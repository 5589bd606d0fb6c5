#include "SetupData.h"

#include "FileUtil.h"
#include "LogicalLineReader.h"
#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "SetupHeaderScan.h"
#include "Strutil.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const char kszModuleType[] = "PRODUCT";

bool IsSectionStart(const CStringEx& strLine)
{
    return strLine[0] == '[';
}

bool IsSameName(const CStringEx& str1, const CStringEx& str2)
{
    return str1.qstring() == str2.qstring();
}

bool IsSectionNamed(const CStringEx& strLine, const CStringEx& strSection)
{
    return IsSameName(GetLineSection(strLine), strSection);
}

// Only key lines have a key: an empty key never matches a comment or a
// blank line.
bool IsKeyNamed(const CStringEx& strLine, const CStringEx& strKey)
{
    const CStringEx strLineKey = GetLineKey(strLine);
    return !strLineKey.IsEmpty() && IsSameName(strLineKey, strKey);
}

// A line is kept without carriage returns and with every backslash as "/";
// a line that needs a change is changed in fixed.
QByteArrayView StoredForm(QByteArrayView line, QByteArray& fixed)
{
    if (!line.contains('\r') && !line.contains(gcNextLineIndicator))
        return line;
    fixed = line.toByteArray();
    fixed.truncate(std::remove(fixed.begin(), fixed.end(), '\r') - fixed.begin());
    std::replace(fixed.begin(), fixed.end(), gcNextLineIndicator, '/');
    return fixed;
}

// The line as a string, made straight from the line's bytes (a stored line
// holds no NUL byte). An empty line is an empty, not a null, string.
CStringEx StringOf(QByteArrayView line)
{
    if (line.isEmpty())
        return CStringEx("");
    return CStringEx(QString::fromLatin1(line));
}

// The reader joins a line that ends in a backslash (blanks after it
// included) with the next one; such a backslash is written as the "/" that
// loading would turn it into anyway.
CStringEx WithoutContinuation(const CStringEx& strLine)
{
    int nLast = strLine.GetLength() - 1;
    while (nLast >= 0 && (strLine[nLast] == ' ' || strLine[nLast] == '\t' || strLine[nLast] == '\n'))
        --nLast;
    if (nLast < 0 || strLine[nLast] != gcNextLineIndicator)
        return strLine;
    CStringEx strResult = strLine;
    return strResult.replace(nLast, 1, "/");
}

// Adds the owner's write bit to an existing file; its other bits stay. The
// mode changes through a descriptor opened without following a link, so a
// link at the name never lends its target's mode to be changed.
void MakeOwnerWritable(const CStringEx& strFileName)
{
    const int fd = ::open(strFileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    ::close(fd);
}

} // namespace

VSetupData::VSetupData()
{
    m_header.m_strModuleType = kszModuleType;
}

VSetupData::~VSetupData() = default;

void VSetupData::ResetHeader()
{
    m_header = CSetupHeader();
    m_header.m_strModuleType = kszModuleType;
}

int VSetupData::Load(CStringEx strFileName, int bAppend)
{
    if (!bAppend)
    {
        m_lstLines.RemoveAll();
        m_aKeylessLines.DeleteAll();
        ResetHeader();
    }
    m_header.m_strDataFileName = strFileName;

    CLogicalLineReader file;
    if (!file.Open(strFileName))
    {
        m_strVersion = m_header.GetVersion();
        return 0;
    }
    // The header's fields are taken from the lines read here, unless the
    // header has been read already.
    CSetupHeaderScan scan(m_header);
    std::function<void(QByteArrayView)> onPhysicalLine;
    if (!m_header.m_bRead)
        onPhysicalLine = [&scan](QByteArrayView physicalLine) { scan.TakeLine(physicalLine); };
    const int nResult = ReadLines(file, onPhysicalLine);
    // When the reading stopped early, at a line too long for the stream,
    // the header may still need later lines: GetVersion then reads them
    // itself.
    if (onPhysicalLine && (nResult || scan.IsDone()))
        scan.Finish();
    m_strVersion = m_header.GetVersion();
    return nResult;
}

int VSetupData::ReadLines(CLogicalLineReader& file, const std::function<void(QByteArrayView)>& onPhysicalLine)
{
    bool bInSection = false;
    // The keyless positions are gathered first and indexed at the end, so
    // that the index does not grow step by step between the lines.
    std::vector<int> anKeyless;
    const auto IndexKeyless = [&]
    {
        for (const int nPosition : anKeyless)
            m_aKeylessLines.Add(new int(nPosition));
    };
    QByteArray fixed;
    while (!file.AtEnd())
    {
        QByteArrayView line = file.ReadLine(onPhysicalLine);
        // A physical line too long for the stream fails the reading before
        // the end: nothing more can be read.
        if (file.Failed() && !file.AtEnd())
        {
            IndexKeyless();
            return 0;
        }
        line = StoredForm(line, fixed);
        PumpMessages();

        if (line.startsWith('['))
        {
            CStringEx strLine = StringOf(line);
            bInSection = IsKnownSection(GetLineSection(strLine)) != 0;
            if (bInSection)
                m_lstLines.AddTail(std::move(strLine));
        }
        else if (bInSection)
        {
            m_lstLines.AddTail(StringOf(line));
            if (!IsKeyLineBytes(line))
                anKeyless.push_back(m_lstLines.GetCount() - 1);
        }
    }
    IndexKeyless();
    return 1;
}

int VSetupData::Save()
{
    return SaveAs(m_header.m_strDataFileName);
}

int VSetupData::SaveAs(CStringEx strFileName)
{
    MakeOwnerWritable(strFileName);
    VSetupStream file(strFileName.c_str(), std::ios_base::out | std::ios_base::trunc, 0664);
    if (!file.is_open())
        return 0;
    int nPosition = m_lstLines.GetHeadPosition();
    bool bFirst = true;
    while (nPosition)
    {
        PumpMessages();
        if (!bFirst)
            file << '\n';
        bFirst = false;
        file << WithoutContinuation(m_lstLines.GetNext(nPosition));
    }
    file.close();
    if (file.fail())
        return 0;

    m_header.m_strDataFileName = strFileName;
    return m_header.Write() ? 1 : 0;
}

int VSetupData::GetValue(CStringEx& strValue, CStringEx strSection, CStringEx strKey)
{
    strValue = "";
    bool bInSection = false;
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
    {
        PumpMessages();
        const CStringEx& strLine = m_lstLines.GetNext(nPosition);
        if (IsSectionStart(strLine))
            bInSection = IsSectionNamed(strLine, strSection);
        else if (bInSection && IsKeyNamed(strLine, strKey))
        {
            strValue = GetLineValue(strLine);
            return 1;
        }
    }
    return 0;
}

void VSetupData::SetValue(CStringEx strSection, CStringEx strKey, CStringEx strValue, int bCreate)
{
    bool bInSection = false;
    int nLastHeader = 0;
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
    {
        const int nOwnPosition = nPosition;
        const CStringEx strLine = m_lstLines.GetNext(nPosition);
        if (IsSectionStart(strLine))
        {
            bInSection = IsSectionNamed(strLine, strSection);
            if (bInSection)
                nLastHeader = nOwnPosition;
        }
        else if (bInSection && IsKeyNamed(strLine, strKey))
        {
            m_lstLines.SetAt(nOwnPosition, GetStringBefore(strLine, "=") + "=" + strValue);
            return;
        }
    }
    if (!bCreate)
        return;

    const CStringEx strNewLine = strKey + "=" + strValue;
    if (nLastHeader)
        m_lstLines.InsertAfter(nLastHeader, strNewLine);
    else
    {
        m_lstLines.AddTail("[" + strSection + "]");
        m_lstLines.AddTail(strNewLine);
    }
    RebuildIndex();
}

void VSetupData::RebuildIndex()
{
    m_aKeylessLines.DeleteAll();
    int nIndex = 0;
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
    {
        const CStringEx& strLine = m_lstLines.GetNext(nPosition);
        if (!IsSectionStart(strLine) && !IsKeyLine(strLine))
            m_aKeylessLines.Add(new int(nIndex));
        ++nIndex;
    }
}

int VSetupData::GetSection(CStringEx strSection, CStringArray& astrLines, int bAll)
{
    astrLines.DeleteAll();
    bool bFound = false;
    bool bInSection = false;
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
    {
        PumpMessages();
        const CStringEx& strLine = m_lstLines.GetNext(nPosition);
        if (IsSectionStart(strLine))
        {
            bInSection = IsSectionNamed(strLine, strSection);
            bFound = bFound || bInSection;
        }
        else if (bInSection && (bAll || IsKeyLine(strLine)))
            astrLines.Add(new CStringEx(strLine));
    }
    return bFound ? 1 : 0;
}

int VSetupData::SetSection(CStringEx strSection, const CStringArray& astrLines)
{
    int nHeader = 0;
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
    {
        const int nOwnPosition = nPosition;
        const CStringEx& strLine = m_lstLines.GetNext(nPosition);
        if (IsSectionStart(strLine) && IsSectionNamed(strLine, strSection))
        {
            nHeader = nOwnPosition;
            break;
        }
    }

    const int bExisted = nHeader ? 1 : 0;
    if (bExisted)
    {
        while (nHeader < m_lstLines.GetCount() && !IsSectionStart(m_lstLines.GetAt(nHeader + 1)))
            m_lstLines.RemoveAt(nHeader + 1);
    }
    else
    {
        m_lstLines.AddTail("[" + strSection + "]");
        nHeader = m_lstLines.GetCount();
    }
    for (int i = 0; i < astrLines.count(); ++i)
        m_lstLines.InsertAfter(nHeader + i, *astrLines.at(i));
    RebuildIndex();
    return bExisted;
}

int VSetupData::GetLines(CStringArray& astrLines)
{
    astrLines.DeleteAll();
    int nPosition = m_lstLines.GetHeadPosition();
    while (nPosition)
        astrLines.Add(new CStringEx(m_lstLines.GetNext(nPosition)));
    return 1;
}

int VSetupData::IsKnownSection(CStringEx /*strSection*/)
{
    return 1;
}

CSetupHeader* VSetupData::GetHeader()
{
    return &m_header;
}
