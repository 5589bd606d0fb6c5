#include "VSetupFile.h"

#include "FileUtil.h"
#include "Fverutil.h"
#include "PathUtil.h"
#include "ShortPath.h"
#include "StringTable.h"
#include "Strutil.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Read and write for the owner, read for everyone: an installed file that
// did not exist before. Files the installer puts in place as root are never
// opened to writes by other users.
constexpr int knInstalledFileMode = 0644;

bool IsLink(const CStringEx& strPath)
{
    struct stat st;
    return lstat(strPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The permission bits of a regular file at the path; 0 for anything else.
int RegularFilePermissions(const CStringEx& strPath)
{
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<int>(st.st_mode & 07777);
}

// A decimal number as strtol reads it (no digits give 0), kept in int range.
int ReadInt(QStringView field)
{
    const long lValue = CFieldReader::ToLong(field);
    return lValue > INT_MAX ? INT_MAX : lValue < INT_MIN ? INT_MIN : static_cast<int>(lValue);
}

// Whether the folder names a residual folder: it holds "R>" or "R2>", in
// any case.
bool IsResidualFolder(const CStringEx& strFolder)
{
    const QString& str = strFolder.qstring();
    for (qsizetype i = 0; i + 1 < str.size(); ++i)
    {
        if (str[i] != QLatin1Char('R') && str[i] != QLatin1Char('r'))
            continue;
        if (str[i + 1] == QLatin1Char('>'))
            return true;
        if (str[i + 1] == QLatin1Char('2') && i + 2 < str.size() && str[i + 2] == QLatin1Char('>'))
            return true;
    }
    return false;
}

CStringEx IntText(long lValue)
{
    return IntToString(lValue, 10);
}

// The size without its fraction, cut toward zero.
CStringEx SizeText(double dSize)
{
    const QString strText = QString::number(std::trunc(dSize), 'f', 0);
    return CStringEx(strText == QLatin1String("-0") ? QString("0") : strText);
}

CStringEx ShortForm(const CStringEx& strPath)
{
    return GetShortPath(GetParentDir(strPath), GetFileName(strPath));
}
} // namespace

namespace
{
// Shared defaults, as for the base element.
const CStringEx& DefaultAttributes()
{
    static const CStringEx str("100000");
    return str;
}
const CStringEx& DefaultFileInfo()
{
    static const CStringEx str("|||0");
    return str;
}
} // namespace

VSetupFile::VSetupFile()
    : m_strAttributes(DefaultAttributes()), m_strOriginalAttributes(DefaultAttributes()),
      m_strFileInfo(DefaultFileInfo())
{
    m_nKind = eFile;
}

VSetupFile::VSetupFile(CStringEx strLine, BOOL bResolve) : VSetupFile()
{
    ParseLine(strLine, bResolve);
}

VSetupFile::~VSetupFile() = default;

void VSetupFile::ParseLine(CStringEx strLine, BOOL bResolve)
{
    CFieldReader fields(strLine, ',');
    fields.Next(m_strKey);
    fields.Next(m_strSourceFolder);
    fields.Next(m_strSourceName);
    if (bResolve)
        m_strSourceName = gStringTable.ExpandVariables(m_strSourceName);
    m_strOriginalSourceName = m_strSourceName;
    fields.Next(m_strDestFolder);
    fields.Next(m_strDestName);
    if (bResolve)
        m_strDestName = gStringTable.ExpandVariables(m_strDestName);
    m_bResidual = IsResidualFolder(m_strDestFolder);
    m_dSize = static_cast<double>(CFieldReader::ToLong(fields.NextView()));
    fields.Next(m_strAttributes);
    m_strOriginalAttributes = m_strAttributes;
    m_nCopyMode = ReadInt(fields.NextView());
    fields.Next(m_strFlags4);
    m_nLineInt10 = ReadInt(fields.NextView());
    fields.Next(m_strFileInfo);
    m_nLineInt12 = ReadInt(fields.NextView());
    ReadFlagField(fields.NextView(), m_bRemovable);
    ReadFlagField(fields.NextView(), m_bRemoveEmptyParents);
    ReadFlags32AndTrailing(fields);
    ReadFlagField(fields.NextView(), m_bListInstalled);
    ReadFlagField(fields.NextView(), m_bLineFlag18);

    NormalizeFlagStrings();
    NormalizeAttributeString(m_strAttributes);
}

CStringEx VSetupFile::GetLine() const
{
    return JoinFields({m_strKey, m_strSourceFolder, m_strSourceName, m_strDestFolder, m_strDestName, SizeText(m_dSize),
                       m_strAttributes, IntText(m_nCopyMode), m_strFlags4, IntText(m_nLineInt10), m_strFileInfo,
                       IntText(m_nLineInt12), FlagText(m_bRemovable), FlagText(m_bRemoveEmptyParents), m_strFlags32,
                       FlagText(m_bTrailingFlag), FlagText(m_bListInstalled), FlagText(m_bLineFlag18)});
}

CStringEx VSetupFile::GetShortLine() const
{
    const CStringEx strEmpty("");
    return JoinFields({m_strKey, strEmpty, strEmpty, m_strDestFolder, m_strDestName, SizeText(m_dSize), m_strAttributes,
                       IntText(m_nCopyMode), m_strFlags4, IntText(m_nLineInt10), m_strFileInfo, IntText(m_nLineInt12),
                       FlagText(m_bRemovable), FlagText(m_bRemoveEmptyParents), strEmpty, strEmpty, strEmpty,
                       FlagText(m_bLineFlag18)});
}

CStringEx VSetupFile::GetRecord() const
{
    return GetLine();
}

CStringEx VSetupFile::GetFileInfo() const
{
    return m_strFileInfo;
}

void VSetupFile::SetFileInfo(CStringEx strFileInfo)
{
    m_strFileInfo = strFileInfo;
}

void VSetupFile::SetAttributes(int nAttributes)
{
    m_strAttributes.Format("%d", nAttributes);
}

int VSetupFile::Install(CStringList& restartList, CArrayEx<VSetupElement*>& installedList, BOOL bSkipResidual,
                        BOOL bAdmin, LONG& msElapsed, BOOL bShortNames)
{
    m_strSourceFolder = gStringTable.ExpandVariables(m_strSourceFolder);
    m_strSourceName = m_strOriginalSourceName;
    const CStringEx strSource = GetDestinationPath(m_strSourceFolder, m_strSourceName);
    m_strDestFolder = gStringTable.ExpandVariables(m_strDestFolder);

    // An administrative install puts the file right under the target folder,
    // and the element's source name becomes the name it has there.
    CStringEx strDestination;
    if (!bAdmin)
    {
        strDestination = GetDestinationPath(m_strDestFolder, m_strDestName);
        if (bShortNames)
            strDestination = ShortForm(strDestination);
    }
    else
    {
        if (ContainsString(m_strDestFolder, "<D", 0))
            m_strSourceName = m_strDestName;
        strDestination = GetDestinationPath("<D>", m_strSourceName);
        if (bShortNames)
        {
            strDestination = ShortForm(strDestination);
            m_strSourceName = ShortForm(m_strSourceName);
        }
    }

    if (m_bResidual && bSkipResidual)
        return m_nResult = 8;
    if (!FileExists(strSource))
        return m_nResult = 14;

    const bool bNeverCopy = !bAdmin && m_nCopyMode == eNeverCopy;
    const CStringEx strParent = GetParentDir(strDestination);
    // An empty parent is the root or the working directory, which exist.
    if (!bNeverCopy && !strParent.IsEmpty() && !CreateDirPath(strParent) && !CanEnterDir(strParent))
        return m_nResult = 15;

    // The copy routine itself makes an existing target writable for its
    // owner while it works and puts its mode back; the target is never
    // opened to group or others.
    const int nEarlierMode = RegularFilePermissions(strDestination);

    int nRule = m_nCopyMode;
    if (m_bRecover && m_nCopyMode != eNeverCopy)
        nRule = eCopyIfAbsent;
    if (bAdmin && m_nCopyMode == eNeverCopy)
        nRule = eAlwaysCopy;

    const auto start = std::chrono::steady_clock::now();
    const int nResult = CopyFileByRuleEx(strSource, strDestination, nRule, !bAdmin);
    msElapsed = static_cast<LONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());

    return m_nResult = FinishInstall(nResult, strDestination, nEarlierMode, restartList, installedList, bAdmin);
}

int VSetupFile::FinishInstall(int nResult, const CStringEx& strDestination, int nEarlierMode, CStringList& restartList,
                              CArrayEx<VSetupElement*>& installedList, BOOL bAdmin)
{
    if (nResult < 0 || nResult > 12)
    {
        if (nEarlierMode != 0)
            SetFileMode(strDestination.c_str(), nEarlierMode);
        return nResult;
    }
    if (!bAdmin && m_nCopyMode == eNeverCopy)
        return nResult;
    if (m_bListInstalled && !bAdmin && !m_bRecover)
        installedList.Add(new VSetupElement*(this));
    if (nResult <= 8)
    {
        if (SetInstalledMode(strDestination, nEarlierMode) != 0 && SetInstalledMode(strDestination, nEarlierMode) != 0)
            nResult = 16;
    }
    else
        restartList.AddTail(ToUpperCase(strDestination));
    return nResult;
}

int VSetupFile::SetInstalledMode(const CStringEx& strPath, int nEarlierMode)
{
    // A link left in place by the rule (a target that was kept) is neither
    // followed nor changed.
    if (IsLink(strPath))
        return 0;
    return SetFileMode(strPath.c_str(), nEarlierMode != 0 ? nEarlierMode : knInstalledFileMode);
}

int VSetupFile::RemoveInstalledFile()
{
    m_bRecover = 0;
    if (!m_bRemovable)
        return m_nResult = 3;

    const CStringEx strPath = ExpandDestinationPath();
    // Only the owner's write bit is added, never through a link, and the
    // mode comes back when the file stays.
    const int nMode = AddOwnerWriteBit(strPath.c_str());
    if (nMode < 0)
        return m_nResult = 6;
    if (!RemoveFile(strPath.c_str()))
    {
        GetLastErrorCode();
        SetFileMode(strPath.c_str(), nMode);
        return m_nResult = 5;
    }
    if (m_bRemoveEmptyParents)
        RemoveEmptyDirs(GetParentDir(strPath));
    return m_nResult = 0;
}

int VSetupFile::Verify()
{
    const CStringEx strPath = ExpandDestinationPath();
    if (!FileExists(strPath))
        return 1;
    if (CheckFileMode(strPath, m_strAttributes, 0) != 1)
        return 2;
    return 0;
}
