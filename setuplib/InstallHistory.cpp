/*
 * Reads an install history file of bracketed sections, each holding key=value lines and
 * comma-separated component lines, and keeps the records of one section. LoadFromFile drives the
 * helpers in InstallHistoryFile. ReadContentLine skips blank lines and comments, section headers
 * become "box key::major version" names, and ParseKeyLine picks out the known keys. Every other
 * line becomes a VPrevInstComp through AddComponentRecord. A record keeps its whole line and reads
 * its name, version, destination and type fields on demand. VInstallHistory owns the records: the
 * array holds those loaded, the name lookup holds every record made, and Clear deletes each once.
 */
#include "InstallHistory.h"

#include "ProfileUtil.h"
#include "Strutil.h"
#include "TextLineFile.h"

#include <cstdlib>

namespace InstallHistoryFile
{

// The result is colon field 1, then "::", then field 3 cut before its first dot, so headers that
// differ only after that dot normalize alike; LoadFromFile compares a requested section against
// this form.
CStringEx NormalizeSectionName(const CStringEx& strSectionLine, CStringEx* pstrBoxKey)
{
    const CStringEx strName = GetLineSection(strSectionLine);
    const CStringEx strBoxKey = GetToken(strName, ":", 1);
    if (pstrBoxKey)
        *pstrBoxKey = strBoxKey;
    return strBoxKey + "::" + GetStringBeforeNoCase(GetToken(strName, ":", 3), ".");
}

// Only the text before the first '=' is searched, without regard to case, and the first key it
// contains wins, so longer names holding a key also match; the returned EKey is the key's position
// in aszKeys, so the enum and the array must keep the same order.
EKey ParseKeyLine(const CStringEx& strLine, CStringEx& strValue)
{
    static const LPCTSTR aszKeys[] = {"TSWFile", "BoxDest", "BoxKey", "BoxSharedDest", "SetupPath"};
    const int nEquals = strLine.find('=');
    if (nEquals < 0)
        return eNoKey;
    const CStringEx strKeyPart = strLine.left(nEquals);
    for (int i = 0; i < static_cast<int>(sizeof(aszKeys) / sizeof(aszKeys[0])); ++i)
    {
        if (ContainsString(strKeyPart, aszKeys[i], 0))
        {
            strValue = GetLineValue(strLine);
            return static_cast<EKey>(i);
        }
    }
    return eNoKey;
}

// Text that is not a number reads as 0, which IsAcceptedType refuses.
int ReadNumber(const CStringEx& strText)
{
    return static_cast<int>(std::strtol(strText.c_str(), nullptr, 10));
}

CStringEx MajorVersion(const CStringEx& strVersion)
{
    return GetStringBefore(strVersion, ".");
}

// Lines are trimmed, and blank lines and ';' comments are skipped; false comes both at the end of
// the file and on a failed read.
bool ReadContentLine(CTextLineFile& file, CStringEx& strLine)
{
    while (file.ReadLine(strLine) == CTextLineFile::eLineRead)
    {
        strLine = TrimString(strLine);
        if (!strLine.IsEmpty() && strLine.GetAt(0) != ';')
            return true;
    }
    return false;
}

} // namespace InstallHistoryFile

using namespace InstallHistoryFile;

namespace
{

// Texts the history hands out are never null, so they compare equal to "".
CStringEx NonNull(const CStringEx& str)
{
    return str.isNull() ? CStringEx("") : str;
}

// Type 5, and any other number, including 0 for an unreadable field, is refused.
bool IsAcceptedType(int nType)
{
    return nType == 1 || nType == 2 || nType == 3 || nType == 4 || nType == 6;
}

} // namespace

VPrevInstComp::VPrevInstComp()
    : QObject(nullptr), m_strLine(""), m_strSectionName(""), m_strBoxKey(""), m_strSetupPath("")
{
}

VPrevInstComp::~VPrevInstComp() = default;

CStringEx VPrevInstComp::GetName() const
{
    return NonNull(GetToken(m_strLine, ",", 1));
}

CStringEx VPrevInstComp::GetVersion() const
{
    return NonNull(GetToken(m_strLine, ",", 2));
}

CStringEx VPrevInstComp::GetDestination() const
{
    return NonNull(GetToken(m_strLine, ",", 3));
}

CStringEx VPrevInstComp::GetTypeText() const
{
    return NonNull(GetToken(m_strLine, ",", 4));
}

// Field 5 is rewritten from m_nInstalled, with any nonzero value as "1", so the line shows the
// current flag rather than the one read.
CStringEx VPrevInstComp::GetLine() const
{
    return NonNull(SetToken(m_strLine, m_nInstalled ? "1" : "0", ",", 5));
}

VInstallHistory::VInstallHistory()
    : QObject(nullptr), m_strSectionName(""), m_strBoxKey(""), m_strTSWFile(""), m_strBoxDest(""),
      m_strBoxSharedDest(""), m_strSetupPath("")
{
    Clear();
}

VInstallHistory::~VInstallHistory()
{
    Clear();
}

void VInstallHistory::Clear()
{
    // A record made by AddComponentRecord that its caller never appended is
    // still held by the lookup; it goes too.
    for (VPrevInstComp* pRecord : m_mapRecords)
    {
        bool bInArray = false;
        for (int i = 0; i < m_aRecords.count() && !bInArray; ++i)
            bInArray = m_aRecords.at(i) == pRecord;
        if (!bInArray)
            delete pRecord;
    }
    // BoxSharedDest, SetupPath and the box key survive a Clear, so LoadFromFile's values for them
    // carry from one section into the next.
    m_mapRecords.clear();
    m_aRecords.DeleteAll();
    m_strSectionName = "";
    m_strTSWFile = "";
    m_strBoxDest = "";
}

CStringEx VInstallHistory::GetVersion() const
{
    return NonNull(GetToken(m_strSectionName, ":", 3));
}

VPrevInstComp* VInstallHistory::AddComponentRecord(CStringEx strLine)
{
    const int nType = ReadNumber(GetToken(strLine, ",", 4));
    if (!IsAcceptedType(nType))
        return nullptr;
    const CStringEx strInstalled = GetToken(strLine, ",", 5);
    VPrevInstComp* pRecord = new VPrevInstComp;
    // A missing installed field counts as installed.
    pRecord->m_nInstalled = strInstalled.IsEmpty() ? 1 : ReadNumber(strInstalled);
    pRecord->m_strLine = strLine;
    pRecord->m_nType = nType;
    pRecord->m_strSectionName = m_strSectionName;
    pRecord->m_strBoxKey = m_strBoxKey;
    pRecord->m_strSetupPath = m_strSetupPath;
    // A later record with the same name takes this name's place in the lookup; an earlier one
    // stays in the array if it was added there.
    m_mapRecords.insert(pRecord->GetName().qstring(), pRecord);
    return pRecord;
}

VPrevInstComp* VInstallHistory::FindComponent(CStringEx strName) const
{
    return m_mapRecords.value(strName.qstring(), nullptr);
}

VPrevInstComp* VInstallHistory::LoadFromFile(CStringEx strPath, CStringEx strSection, CStringEx strComponent)
{
    Clear();
    CTextLineFile file(MAX_LINE_LENGTH);
    if (!file.OpenRead(strPath))
        return nullptr;

    CStringEx strCurrentSection;
    // Turns true at the first header and stays so; key lines before it still set the fields, but
    // component lines there are skipped.
    bool bInSection = false;
    VPrevInstComp* pFound = nullptr;
    CStringEx strLine;
    while (ReadContentLine(file, strLine))
    {
        if (strLine.GetAt(0) == '[')
        {
            // A new header ends the requested section once it has been read; with no section
            // asked, it ends the search once the component was found, so the first section holding
            // it wins.
            if (!strSection.IsEmpty() && bInSection && strCurrentSection == strSection)
                break;
            if (strSection.IsEmpty() && pFound)
                break;
            // Otherwise the previous section's records are dropped and the search starts over.
            Clear();
            pFound = nullptr;
            strCurrentSection = NormalizeSectionName(strLine);
            bInSection = true;
            continue;
        }
        CStringEx strValue;
        switch (ParseKeyLine(strLine, strValue))
        {
        case eKeyTSWFile:
            m_strTSWFile = strValue;
            continue;
        case eKeyBoxDest:
            m_strBoxDest = strValue;
            continue;
        case eKeyBoxSharedDest:
            m_strBoxSharedDest = strValue;
            continue;
        case eKeySetupPath:
            m_strSetupPath = strValue;
            continue;
        case eKeyBoxKey:
            continue;
        case eNoKey:
            break;
        }
        if (!bInSection)
            continue;
        VPrevInstComp* pRecord = AddComponentRecord(strLine);
        if (!pRecord)
            continue;
        // The record takes its section's normalized header name instead of the history's.
        pRecord->m_strSectionName = strCurrentSection;
        m_aRecords.Add(pRecord);
        // A later line with the same name replaces pFound; with no component asked, nothing is
        // found.
        if (!strComponent.IsEmpty() && pRecord->GetName() == strComponent)
            pFound = pRecord;
    }
    file.Close();

    // A named section that the file does not hold gives no record, even
    // though the history now holds the file's last section.
    if (!strSection.IsEmpty() && !(bInSection && strCurrentSection == strSection))
        return nullptr;
    return pFound;
}
