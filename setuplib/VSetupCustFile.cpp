/*
 * Describes one installed text file whose contents get a search text replaced. ParseLine reads the
 * comma-separated element line into key, destination, texts and flag fields, and GetLine writes
 * them back in the same order. Verify checks that the expanded destination exists. Apply adds the
 * owner's write bit, runs the replacement and restores the earlier mode.
 */
#include "VSetupCustFile.h"

#include "FileUtil.h"
#include "PathUtil.h"
#include "ShortPath.h"
#include "StringTable.h"

VSetupCustFile::VSetupCustFile()
{
    m_nKind = eCustFile;
}

VSetupCustFile::VSetupCustFile(CStringEx strLine, BOOL bResolve) : VSetupCustFile()
{
    // The delegated constructor set "Search" and "Replace"; an element built from a line starts
    // from empty texts instead.
    m_strSearch = "";
    m_strReplace = "";
    ParseLine(strLine, bResolve);
}

VSetupCustFile::~VSetupCustFile() = default;

void VSetupCustFile::ParseLine(CStringEx strLine, BOOL bResolve)
{
    CFieldReader fields(strLine, ',');
    fields.Next(m_strKey);
    fields.Next(m_strDestFolder);
    fields.Next(m_strDestName);
    fields.Next(m_strSearch);
    fields.Next(m_strReplace);
    // The search text is never expanded; only the file name and the replacement are.
    if (bResolve)
    {
        m_strDestName = gStringTable.ExpandVariables(m_strDestName);
        m_strReplace = gStringTable.ExpandVariables(m_strReplace);
    }
    ReadFlagFields(fields);

    // This line has no source folder, so the "<S>" default is cleared.
    m_strSourceFolder = "";
    NormalizeFlagStrings();
}

CStringEx VSetupCustFile::GetLine() const
{
    return JoinFields({m_strKey, m_strDestFolder, m_strDestName, m_strSearch, m_strReplace, m_strFlags4,
                       FlagText(m_bRemovable), m_strFlags32, FlagText(m_bTrailingFlag)});
}

CStringEx VSetupCustFile::GetShortLine() const
{
    return CStringEx("");
}

CStringEx VSetupCustFile::GetRecord() const
{
    return GetLine();
}

int VSetupCustFile::Remove()
{
    return 0;
}

int VSetupCustFile::Verify()
{
    return FileExists(ExpandDestinationPath()) ? 0 : 1;
}

int VSetupCustFile::Apply(BOOL bShortNames)
{
    CStringEx strPath = ExpandDestinationPath();
    if (bShortNames)
        strPath = GetShortPath(GetParentDir(strPath), GetFileName(strPath));
    if (!FileExists(strPath))
        return 1;

    // Only the owner's write bit is added, never through a link; the file
    // gets its own mode back whatever the replacement does.
    const int nMode = AddOwnerWriteBit(strPath.c_str());
    if (nMode < 0)
        return 2;
    const BOOL bReplaced = ReplaceInFile(strPath, m_strSearch, ResolveFolderMacro(m_strReplace), 1);
    // The earlier mode comes back whether or not the replacement worked, before the result code is
    // chosen.
    SetFileMode(strPath.c_str(), nMode);
    return bReplaced ? 0 : 3;
}
