/*
 * Describes a directory element. ParseLine fills the key, destination, flags and expected
 * attributes from a comma-separated line, and GetLine and GetShortLine write them back. Create
 * builds the directory path, Verify enters it and compares its mode with the attributes, and
 * Remove deletes it, optionally together with emptied parents. Every action expands the
 * destination folder first and keeps the expanded text, and Create, Remove and Verify store their
 * code in m_nResult.
 */
#include "VSetupDir.h"

#include "FileUtil.h"
#include "PathUtil.h"
#include "ShortPath.h"
#include "StringTable.h"
#include "Strutil.h"

#include <unistd.h>

namespace
{
// A shared default, as for the base element.
const CStringEx& DefaultAttributes()
{
    static const CStringEx str("100000");
    return str;
}
} // namespace

VSetupDir::VSetupDir() : m_strAttributes(DefaultAttributes()), m_strOriginalAttributes(DefaultAttributes())
{
    m_nKind = eDir;
}

VSetupDir::VSetupDir(CStringEx strLine, BOOL bResolve) : VSetupDir()
{
    ParseLine(strLine, bResolve);
}

VSetupDir::~VSetupDir() = default;

void VSetupDir::ParseLine(CStringEx strLine, BOOL bResolve)
{
    CFieldReader fields(strLine, ',');
    fields.Next(m_strKey);
    fields.Next(m_strDestFolder);
    fields.Next(m_strDestName);
    if (bResolve)
        m_strDestName = gStringTable.ExpandVariables(m_strDestName);
    fields.Next(m_strFlags4);
    fields.Next(m_strAttributes);
    // Kept apart, so SetAttributes can change the expected mode while the line's own value stays
    // at hand.
    m_strOriginalAttributes = m_strAttributes;
    // A field other than "", "1" or "0" leaves the flag at its default; removable and
    // remove-empty-parents both start true.
    ReadFlagField(fields.NextView(), m_bRemovable);
    ReadFlagField(fields.NextView(), m_bRemoveEmptyParents);
    ReadFlags32AndTrailing(fields);

    m_strSourceFolder = "";
    NormalizeFlagStrings();
}

CStringEx VSetupDir::GetLine() const
{
    return JoinFields({m_strKey, m_strDestFolder, m_strDestName, m_strFlags4, m_strAttributes, FlagText(m_bRemovable),
                       FlagText(m_bRemoveEmptyParents), m_strFlags32, FlagText(m_bTrailingFlag)});
}

CStringEx VSetupDir::GetShortLine() const
{
    // Seven fields and no final comma, for example "K,<D>,bin,1111,100000,1,0".
    return m_strKey + "," + m_strDestFolder + "," + m_strDestName + "," + m_strFlags4 + "," + m_strAttributes + "," +
           FlagText(m_bRemovable) + "," + FlagText(m_bRemoveEmptyParents);
}

CStringEx VSetupDir::GetRecord() const
{
    return GetLine();
}

void VSetupDir::SetAttributes(int nAttributes)
{
    m_strAttributes.Format("%d", nAttributes);
}

int VSetupDir::Create(BOOL bShortNames)
{
    CStringEx strPath = ExpandDestinationPath();
    if (bShortNames)
        strPath = GetShortPath(strPath, "");
    // The directory keeps the mode it is made with: read and write for all
    // would take away its search bits and open it to every user.
    m_nResult = CreateDirPath(strPath) ? 0 : 1;
    return m_nResult;
}

int VSetupDir::Remove()
{
    // Cleared before the removable check, so a refused removal clears it too.
    m_bRecover = 0;
    if (!m_bRemovable)
        return m_nResult = 1;

    const CStringEx strPath = ExpandDestinationPath();
    // Only the owner's write bit is added, never through a link, and the
    // mode comes back when the directory stays.
    const int nMode = AddOwnerWriteBit(strPath.c_str());
    if (nMode < 0)
        return m_nResult = 4;

    int nResult;
    if (m_bRemoveEmptyParents)
        nResult = RemoveEmptyDirs(strPath) ? 0 : 3;
    else
        nResult = rmdir(strPath.c_str()) == 0 ? 0 : 5;
    // On success the directory is gone, so only a failed removal needs its earlier mode back.
    if (nResult != 0)
        SetFileMode(strPath.c_str(), nMode);
    return m_nResult = nResult;
}

int VSetupDir::Verify()
{
    const CStringEx strPath = ExpandDestinationPath();
    if (!CanEnterDir(strPath))
        m_nResult = 1;
    else
        m_nResult = CheckFileMode(strPath, m_strAttributes, 1) == 1 ? 0 : 2;
    return m_nResult;
}
