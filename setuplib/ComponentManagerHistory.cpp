// The component manager's install histories: reading the history file into
// one history per product section, writing it back with this product's
// section regenerated, and the questions asked of the histories.
#include "ComponentManager.h"
#include "FileUtil.h"
#include "InstallHistory.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "ShellProbe.h"
#include "StringTable.h"
#include "Strutil.h"
#include "SystemPaths.h"
#include "TextLineFile.h"

#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace InstallHistoryFile;

namespace
{

// Shown by WriteInstallHistory only when no unique temporary name could be had, that is when errno
// is EEXIST.
const LPCTSTR kszNoOutputFileName = "Error while opening file : Must specify an output filename";

// The ":" and the character after it, taken out of versions before they are
// compared for the shared destination.
CStringEx WithoutColonPairs(CStringEx strVersion)
{
    // Static, so the pattern is compiled once; ":." matches a colon and whatever single character
    // follows it, e.g. "5:a.1" becomes "5.1".
    static const QRegularExpression rxColonPair(QStringLiteral(":."));
    return strVersion.replace(rxColonPair, CStringEx(""));
}

// A component file named by a history is removed only when it is a regular
// file whose name ends in ".tsw" and whose path holds no symbolic link: a
// history file is data, and must not make the setup remove anything else.
bool IsRemovableTswFile(const CStringEx& strPath)
{
    // Names of four characters or fewer are refused, so ".tsw" alone never passes; the suffix test
    // is on the exact lowercase text.
    if (strPath.GetLength() <= 4 || strPath.right(4) != ".tsw")
        return false;
    // lstat does not follow a final symbolic link, so a link to a regular file is refused here
    // rather than judged by its target.
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char szResolved[PATH_MAX];
    // realpath resolves every link and any "." or ".." part; a path it cannot resolve is refused.
    if (!realpath(strPath.c_str(), szResolved))
        return false;
    // A relative path is made absolute against the current folder; any difference from the
    // resolved form, such as a link in a parent folder, a ".." or a doubled slash, refuses the
    // removal.
    const CStringEx strAbsolute = strPath.GetAt(0) == '/' ? strPath : GetCurrentDir() + "/" + strPath;
    return strAbsolute == CStringEx(szResolved);
}

void RemoveTswFile(const CStringEx& strPath)
{
    if (IsRemovableTswFile(strPath))
        RemoveFile(strPath.c_str());
}

// The folder with the characters that glob(3) would read as a pattern
// escaped, so that only the "*.tsw" after it matches anything.
CStringEx EscapeGlobPattern(const CStringEx& strText)
{
    // For example "/opt/a[1]" becomes "/opt/a\[1\]", so the brackets are matched literally instead
    // of as a character class.
    CStringEx strResult("");
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const char c = strText.GetAt(i);
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            strResult += '\\';
        strResult += c;
    }
    return strResult;
}

void RemoveTswFilesIn(const CStringEx& strFolder)
{
    // The appended "*.tsw" stays unescaped and is the only pattern part; with GLOB_NOSORT the
    // matches are taken in whatever order glob returns them.
    const CStringEx strPattern = EscapeGlobPattern(strFolder) + "/*.tsw";
    glob_t matches{};
    if (glob(strPattern.c_str(), GLOB_NOSORT, nullptr, &matches) == 0)
    {
        // Each match still has to pass IsRemovableTswFile, so a link or a non-regular entry named
        // *.tsw stays.
        for (size_t i = 0; i < matches.gl_pathc; ++i)
            RemoveTswFile(CStringEx(matches.gl_pathv[i]));
    }
    globfree(&matches);
}

// True as soon as one record of the history has a non-zero installed flag; a history with no
// records counts as unused.
bool HasInstalledRecord(const VInstallHistory* pHistory)
{
    for (int i = 0; i < pHistory->m_aRecords.count(); ++i)
    {
        if (pHistory->m_aRecords.at(i)->m_nInstalled != 0)
            return true;
    }
    return false;
}

// Writes the history file's lines, each ended by a newline, straight to the
// descriptor; remembers a failed write.
class CHistoryWriter
{
public:
    // The writer does not close the descriptor; WriteInstallHistory closes it after the last line.
    explicit CHistoryWriter(int nFd) : m_nFd(nFd) {}

    // A failed write sets the flag but later lines are still attempted; the caller checks Failed
    // once at the end.
    void WriteLine(const CStringEx& strLine)
    {
        const CStringEx strText = strLine + "\n";
        if (!WriteAllBytes(m_nFd, strText.c_str(), strText.GetLength()))
            m_bFailed = true;
    }
    // The section head in the form ReadInstallHistory parses back: the bracketed name, then the
    // five key lines it sorts by key.
    void WriteHead(const CStringEx& strSection, const CStringEx& strTSWFile, const CStringEx& strBoxDest,
                   const CStringEx& strBoxSharedDest, const CStringEx& strBoxKey, const CStringEx& strSetupPath)
    {
        WriteLine("[" + strSection + "]");
        WriteLine("TSWFile = " + strTSWFile);
        WriteLine("BoxDest = " + strBoxDest);
        WriteLine("BoxSharedDest = " + strBoxSharedDest);
        WriteLine("BoxKey = " + strBoxKey);
        WriteLine("SetupPath = " + strSetupPath);
    }
    bool Failed() const { return m_bFailed; }

private:
    int m_nFd;
    bool m_bFailed = false;
};

} // namespace

// The own history is held apart from m_aHistories, so it is deleted separately; both are empty
// afterwards.
void VComponentManager::DeleteHistories()
{
    delete m_pOwnHistory;
    m_pOwnHistory = nullptr;
    m_aHistories.DeleteAll();
}

// The product key, "::" and what MajorVersion gives for the product version; section names are
// compared against this to decide which history is the own one.
CStringEx VComponentManager::GetOwnSectionName() const
{
    return m_strProductKey + "::" + MajorVersion(m_strProductVersion);
}

// The own history is checked first, then the others in the order they were read; null when no
// section has that name.
VInstallHistory* VComponentManager::FindHistory(const CStringEx& strSectionName)
{
    if (m_pOwnHistory && IsEqualString(m_pOwnHistory->m_strSectionName, strSectionName, 0))
        return m_pOwnHistory;
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        if (IsEqualString(m_aHistories.at(i)->m_strSectionName, strSectionName, 0))
            return m_aHistories.at(i);
    }
    return nullptr;
}

VInstallHistory* VComponentManager::OpenHistorySection(const CStringEx& strLine, const CStringEx& strOwnSection)
{
    CStringEx strBoxKey;
    // NormalizeSectionName gives the section name to match on and fills in the box key from the
    // header line.
    const CStringEx strName = NormalizeSectionName(strLine, &strBoxKey);
    // A header seen again reopens its history, so records under both headers collect in one
    // history and later key lines overwrite earlier ones.
    if (VInstallHistory* pHistory = FindHistory(strName))
        return pHistory;
    VInstallHistory* pHistory = new VInstallHistory;
    pHistory->m_strSectionName = strName;
    pHistory->m_strBoxKey = strBoxKey;
    // Only a section matching the own name becomes m_pOwnHistory; every other one goes to
    // m_aHistories and is later written back with its records as read.
    if (IsEqualString(strName, strOwnSection, 0))
    {
        // FindHistory found no own history, so none is replaced here.
        m_pOwnHistory = pHistory;
    }
    else
        m_aHistories.Add(pHistory);
    return pHistory;
}

void VComponentManager::ReadHistoryRecord(VInstallHistory* pHistory, const CStringEx& strLine,
                                          const CStringEx& strOwnSection)
{
    // A line AddComponentRecord rejects is dropped; an accepted record is kept in the history even
    // when no component of that name exists.
    VPrevInstComp* pRecord = pHistory->AddComponentRecord(strLine);
    if (!pRecord)
        return;
    pHistory->m_aRecords.Add(pRecord);
    VSetupComponent* pComponent = FindComponent(pRecord->GetName());
    if (!pComponent)
        return;
    // Own-section records set the component's previous-install values, a later record of the same
    // name overwriting an earlier one.
    if (IsEqualString(pHistory->m_strSectionName, strOwnSection, 0))
    {
        pComponent->m_nPrevInstalled = pRecord->m_nInstalled;
        pComponent->m_szPrevDestination = pRecord->GetDestination();
        pComponent->m_szPrevVersion = pRecord->GetVersion();
    }
    else
    {
        // Each other product's record becomes one string on the component, its section name,
        // destination and version joined by commas.
        pComponent->m_astrOtherInstalls.Add(
            new CStringEx(pHistory->m_strSectionName + "," + pRecord->GetDestination() + "," + pRecord->GetVersion()));
    }
}

void VComponentManager::ReadInstallHistory(CStringEx strPath, int bReset)
{
    // With bReset the histories and the components' previous-install values are cleared even if
    // the file then cannot be opened; without it, sections already held are reopened and extended.
    if (bReset)
    {
        DeleteHistories();
        ResetPreviousInstalls();
    }
    CTextLineFile file(MAX_LINE_LENGTH);
    // A missing or unreadable file returns quietly and leaves the manager with whatever histories
    // it held.
    if (!file.OpenRead(strPath))
        return;

    const CStringEx strOwnSection = GetOwnSectionName();
    // Lines before the first section header have no history and are skipped.
    VInstallHistory* pHistory = nullptr;
    CStringEx strLine;
    while (ReadContentLine(file, strLine))
    {
        if (strLine.GetAt(0) == '[')
        {
            pHistory = OpenHistorySection(strLine, strOwnSection);
            continue;
        }
        if (!pHistory)
            continue;
        CStringEx strValue;
        // Key lines fill the current history's fields, a repeated key keeping its last value; any
        // other content line is read as a component record.
        switch (ParseKeyLine(strLine, strValue))
        {
        case eKeyTSWFile:
            pHistory->m_strTSWFile = strValue;
            break;
        case eKeyBoxDest:
            pHistory->m_strBoxDest = strValue;
            break;
        case eKeyBoxKey:
            pHistory->m_strBoxKey = strValue;
            break;
        case eKeyBoxSharedDest:
            pHistory->m_strBoxSharedDest = strValue;
            break;
        case eKeySetupPath:
            pHistory->m_strSetupPath = strValue;
            break;
        case eNoKey:
            ReadHistoryRecord(pHistory, strLine, strOwnSection);
            break;
        }
    }
    file.Close();
}

CStringEx VComponentManager::GetHistoryRecordLine(VSetupComponent* pComponent, int bInstalled)
{
    // With a custom tag the destination is written as the tag's DR> form, so it comes from the
    // string table rather than from m_szDestination.
    CStringEx strDestination =
        pComponent->m_strCustomTag.IsEmpty() ? pComponent->m_szDestination : pComponent->m_strCustomTag + "DR>";
    // Variables are expanded before tags.
    strDestination = gStringTable.ExpandTags(gStringTable.ExpandVariables(strDestination));
    // Five fields: e.g. name Core, version 2.0, type 3, installed gives
    // "Core,2.0,<destination>,3,1".
    return pComponent->m_szName + "," + pComponent->m_szVersion + "," + strDestination + "," +
           IntToString(pComponent->m_nType, 10) + "," + (bInstalled ? "1" : "0");
}

int VComponentManager::WriteInstallHistory(CStringEx strTarget, CStringEx strTSWFile, CStringEx strBoxDest,
                                           CStringEx strBoxSharedDest)
{
    // The temporary file is created exclusively and kept open, so nothing
    // planted at its name can receive the lines. Only when every name is
    // taken is there no name to write to; a file that cannot be made (a
    // missing folder, no rights) fails without a message.
    CStringEx strTemp;
    // The temporary file is made in the library path's subfolder with mode 0664, and nFd is the
    // only handle the lines go through.
    const int nFd = CreateUniqueFile(JoinPath(gSystemPaths.m_astrPath[ePathLib], "Tavik"), strTemp, 0664);
    if (nFd < 0)
    {
        if (errno == EEXIST)
            MessageBox(kszNoOutputFileName, eMsgOk | eMsgIconWarning);
        return 0;
    }

    // Other products' sections go first, each head rebuilt from its read fields and its records
    // copied as the lines read, then a blank line.
    CHistoryWriter writer(nFd);
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        const VInstallHistory* pHistory = m_aHistories.at(i);
        writer.WriteHead(pHistory->m_strSectionName, pHistory->m_strTSWFile, pHistory->m_strBoxDest,
                         pHistory->m_strBoxSharedDest, pHistory->m_strBoxKey, pHistory->m_strSetupPath);
        for (int j = 0; j < pHistory->m_aRecords.count(); ++j)
        {
            writer.WriteLine(pHistory->m_aRecords.at(j)->m_strLine);
            PumpMessages();
        }
        writer.WriteLine("");
    }

    // The own section is always regenerated: its records read from the old file are not copied,
    // the box key comes from the string table and the setup path from the process name.
    writer.WriteHead(GetOwnSectionName(), strTSWFile, strBoxDest, strBoxSharedDest, gStringTable.m_strBoxKey,
                     GetProcessName());
    for (int i = 0; i < m_aInstallList.count(); ++i)
    {
        VSetupComponent* pComponent = m_aInstallList.at(i);
        // A component counts as installed when selected now, installed before, or required, so one
        // installed earlier stays recorded as installed even when deselected.
        const int bInstalled =
            pComponent->IsSelected() || pComponent->m_nPrevInstalled != 0 || pComponent->IsRequired(1, 1);
        writer.WriteLine(GetHistoryRecordLine(pComponent, bInstalled));
        PumpMessages();
    }
    // Omitted components are written with installed 0, after all install-list records.
    for (int i = 0; i < m_aOmitList.count(); ++i)
        writer.WriteLine(GetHistoryRecordLine(m_aOmitList.at(i), 0));

    // The descriptor is closed before the copy so the whole file is written; a failed close or any
    // failed write skips the copy.
    const bool bWritten = ::close(nFd) == 0 && !writer.Failed();
    // A history that did not reach the target is reported, so the caller
    // does not take an old or missing history for the new one.
    const BOOL bCopied = bWritten && CopyFile(strTemp.c_str(), strTarget.c_str(), FALSE);
    // The temporary file is removed whether or not the copy succeeded.
    RemoveFile(strTemp.c_str());
    return bCopied ? 1 : 0;
}

int VComponentManager::RemoveUnusedHistories()
{
    // i advances only past a kept history; RemoveAt shifts the next one into slot i.
    int i = 0;
    while (i < m_aHistories.count())
    {
        VInstallHistory* pHistory = m_aHistories.at(i);
        if (HasInstalledRecord(pHistory))
        {
            ++i;
            continue;
        }
        const CStringEx strTSWFile = pHistory->m_strTSWFile;
        if (!strTSWFile.IsEmpty())
        {
            // Besides the named file, every other .tsw file in its folder is removed, each still
            // passing IsRemovableTswFile, and then RemoveEmptyDirs is called on the folder.
            const CStringEx strFolder = GetParentDir(strTSWFile);
            RemoveTswFile(strTSWFile);
            if (!strFolder.IsEmpty())
            {
                RemoveTswFilesIn(strFolder);
                RemoveEmptyDirs(strFolder);
            }
        }
        m_aHistories.RemoveAt(i);
    }
    // The own history is not in m_aHistories, so it is neither removed nor counted.
    return m_aHistories.count();
}

void VComponentManager::ResetPreviousInstalls()
{
    // Only the components in the per-type lists are reset; their other-install strings are deleted
    // with DeleteAll.
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            pComponent->m_nPrevInstalled = 0;
            pComponent->m_szPrevDestination = "";
            pComponent->m_szPrevVersion = "";
            pComponent->m_astrOtherInstalls.DeleteAll();
        }
    }
}

int VComponentManager::IsPreviouslyInstalled(VSetupComponent* pComponent)
{
    if (!pComponent)
        return 0;
    const int nType = pComponent->m_nType;
    // Types 1 to 4 answer from the own history's values alone; any type besides these and the base
    // type is never counted as installed before.
    if (nType >= 1 && nType <= 4)
        return pComponent->m_nPrevInstalled;
    if (nType != eBaseComponentType)
        return 0;

    // A base component counts as installed before when another product of
    // this major version installed one of the components that need it, in
    // the base component's major version.
    const int nProductVersion = ReadNumber(m_strProductVersion);
    // Versions are compared through ReadNumber: the product's against each history's, and the base
    // component's against each record's.
    const int nVersion = ReadNumber(pComponent->m_szVersion);
    VSetupComponent::ComponentArray aDependents;
    pComponent->GetDependents(aDependents);
    // Only other products' histories are searched; the own history is not.
    for (int i = 0; i < aDependents.count(); ++i)
    {
        // GetDependents fills holders, hence the dereference.
        const CStringEx strName = (*aDependents.at(i))->m_szName;
        for (int j = 0; j < m_aHistories.count(); ++j)
        {
            const VInstallHistory* pHistory = m_aHistories.at(j);
            if (ReadNumber(pHistory->GetVersion()) != nProductVersion)
                continue;
            const VPrevInstComp* pRecord = pHistory->FindComponent(strName);
            // The first dependent found installed with a matching version answers 1.
            if (pRecord && pRecord->m_nInstalled != 0 && ReadNumber(pRecord->GetVersion()) == nVersion)
                return 1;
        }
    }
    return 0;
}

VPrevInstComp* VComponentManager::FindPrevInstComp(CStringEx strName)
{
    // The own history wins over the others; among the others the first read with that name wins.
    if (m_pOwnHistory)
    {
        if (VPrevInstComp* pRecord = m_pOwnHistory->FindComponent(strName))
            return pRecord;
    }
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        if (VPrevInstComp* pRecord = m_aHistories.at(i)->FindComponent(strName))
            return pRecord;
    }
    return nullptr;
}

VPrevInstComp* VComponentManager::FindPrevInstCompInSection(CStringEx strName, CStringEx strSectionName)
{
    // The own history is searched first when its name equals strSectionName, then the other
    // histories of that name; null when none has the component.
    if (m_pOwnHistory && m_pOwnHistory->m_strSectionName == strSectionName)
    {
        if (VPrevInstComp* pRecord = m_pOwnHistory->FindComponent(strName))
            return pRecord;
    }
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        VInstallHistory* pHistory = m_aHistories.at(i);
        if (pHistory->m_strSectionName != strSectionName)
            continue;
        if (VPrevInstComp* pRecord = pHistory->FindComponent(strName))
            return pRecord;
    }
    return nullptr;
}

void VComponentManager::GetPrevInstComps(CPtrArray<VPrevInstComp>& aRecords, CStringEx strName)
{
    // resize(0) only empties the array; the records stay with the histories. The own history is
    // not searched.
    aRecords.resize(0);
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        if (VPrevInstComp* pRecord = m_aHistories.at(i)->FindComponent(strName))
            aRecords.Add(pRecord);
    }
}

CStringEx VComponentManager::GetSharedDestination()
{
    // The own history's shared destination wins whenever it is set.
    CStringEx strShared = m_pOwnHistory ? m_pOwnHistory->m_strBoxSharedDest : CStringEx("");
    if (!strShared.IsEmpty())
    {
        m_bSharedDestFound = 1;
        return strShared;
    }
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        const VInstallHistory* pHistory = m_aHistories.at(i);
        // m_strProductVersion is rewritten in place without its colon pairs, so later calls
        // compare the stripped form too.
        m_strProductVersion = WithoutColonPairs(m_strProductVersion);
        if (WithoutColonPairs(pHistory->GetVersion()).qstring() != m_strProductVersion.qstring())
            continue;
        // Among the histories with the same version, the first read that has a shared destination
        // answers.
        if (!pHistory->m_strBoxSharedDest.IsEmpty())
        {
            m_bSharedDestFound = 1;
            return pHistory->m_strBoxSharedDest;
        }
    }
    // The fallback is a folder under the program files path; m_bSharedDestFound is left as it was,
    // not set to 0.
    return JoinPath(gSystemPaths.m_astrPath[ePathProgramFiles], "Tavik");
}

void VComponentManager::GetSharedDestinations(CStringArray& astrDestinations)
{
    // The list is emptied first; each destination is added as a new string, duplicates included.
    astrDestinations.DeleteAll();
    for (int i = 0; i < m_aHistories.count(); ++i)
    {
        const VInstallHistory* pHistory = m_aHistories.at(i);
        // With no product version set every history is taken, whatever its version.
        if (!m_strProductVersion.IsEmpty())
        {
            m_strProductVersion = WithoutColonPairs(m_strProductVersion);
            if (WithoutColonPairs(pHistory->GetVersion()).qstring() != m_strProductVersion.qstring())
                continue;
        }
        if (!pHistory->m_strBoxSharedDest.IsEmpty())
            astrDestinations.Add(new CStringEx(pHistory->m_strBoxSharedDest));
    }
}
