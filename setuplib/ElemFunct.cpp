#include "ElemFunct.h"

#include "FileUtil.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <cstdio>
#include <sys/stat.h>

namespace
{
const char* const kaszElementTypeNames[NUMBER_OF_ELEMENT_TYPE] = {
    "BackFile",     "Dir",     "TTFFile",      "Profle",       "CustFile",        "RegFile",
    "Shortcut",     "Execute", "CustomDll",    "RuntimeFile",  "RuntimeRegEntry", "DeleteFile",
    "SelfRegister", "File",    "UninstallExe", "UninstallDLL", "RegistryKeys"};

// Every name that contains "File" comes before "File" itself, so that a
// "DeleteFile" section is not taken for a "File" section.
const int kanDetectionOrder[NUMBER_OF_ELEMENT_TYPE] = {
    eBackFile, eDeleteFile,      eDir,          eTTFFile,      eProfile,      eCustFile,
    eRegFile,  eShortcut,        eCustomDll,    eRuntimeFile,  eSelfRegister, eFile,
    eExecute,  eRuntimeRegEntry, eRegistryKeys, eUninstallExe, eUninstallDLL};

// Installed files are readable by all and writable by their owner only: a
// file that root installs must never be writable by other users.
const int knDefaultFileMode = 0644;
const int knPermissionBits = 07777;

void Print(const char* szText)
{
    std::fputs(szText, stdout);
    std::fflush(stdout);
}

// The two flag string forms: their length, and the texts and line numbers
// their checks report.
struct CFlagStringForm
{
    int nLength;
    const char* szLengthCheck;
    int nLengthLine;
    const char* szLengthMessage;
    int nCharLine;
};
const CFlagStringForm kFlags32 = {32, "nLength == 32", 954, "Flag Length must be 32 characters.\n", 970};
const CFlagStringForm kFlags4 = {4, "nLength == 4", 1008, "Flag Length must be 4 characters.\n", 1024};

// Reads a flag string of the form into a mask, its first character the
// highest bit. A shorter text, or any character but "0" and "1" (one outside
// Latin-1 turns into "?", which is bad as well), gives FALSE.
BOOL FlagStringToMask(const CStringEx& strText, const CFlagStringForm& form, unsigned int& nMask)
{
    nMask = 0;
    const int nLength = strText.GetLength();
    SetupAssert(nLength == form.nLength, form.szLengthCheck, "ElemFunct", form.nLengthLine);
    if (nLength < form.nLength)
    {
        Print(form.szLengthMessage);
        return 0;
    }
    // The flag characters as Latin-1 bytes, one outside Latin-1 as "?".
    char szTextValue[33];
    const QString& strValue = strText.qstring();
    for (int nIndex = 0; nIndex < form.nLength; ++nIndex)
    {
        const char16_t c = strValue[nIndex].unicode();
        szTextValue[nIndex] = c > 0xFF ? '?' : static_cast<char>(c);
        if (!(szTextValue[nIndex] == '1' || szTextValue[nIndex] == '0'))
        {
            SETUP_ASSERT_AT(szTextValue[nIndex] == '1' || szTextValue[nIndex] == '0', "ElemFunct", form.nCharLine);
            Print("Bad flag string: char must be 1 or 0.\n");
            return 0;
        }
        if (szTextValue[nIndex] == '1')
            nMask |= 1u << (form.nLength - 1 - nIndex);
    }
    return 1;
}

// The same into a wide variable.
BOOL FlagStringToMask(const CStringEx& strText, const CFlagStringForm& form, unsigned long& nMask)
{
    unsigned int nNarrow = 0;
    const BOOL bResult = FlagStringToMask(strText, form, nNarrow);
    nMask = nNarrow;
    return bResult;
}

// Pads strText with cFill up to nLength characters; an empty text becomes
// strDefault. A longer text is left alone.
void PadString(CStringEx& strText, const CStringEx& strDefault, char cFill, int nLength)
{
    if (strText.IsEmpty())
    {
        strText = strDefault;
        return;
    }
    while (strText.GetLength() < nLength)
        strText += cFill;
}

CStringEx FolderOrDefault(const CStringEx& strFolder, const char* szDefault)
{
    return ResolveFolderMacro(strFolder.IsEmpty() ? CStringEx(szDefault) : strFolder);
}
} // namespace

CStringEx GetElementTypeName(int nType)
{
    if (nType < 0 || nType >= NUMBER_OF_ELEMENT_TYPE)
        return CStringEx("");
    return CStringEx(kaszElementTypeNames[nType]);
}

int GetElementType(CStringEx strSectionName)
{
    for (int nType : kanDetectionOrder)
    {
        if (ContainsString(strSectionName, kaszElementTypeNames[nType], 1))
            return nType;
    }
    return eUndefined;
}

CStringEx ResolveFolderMacro(CStringEx strText)
{
    return gStringTable.ExpandTags(strText);
}

CStringEx GetSourcePath(CStringEx strFolder, CStringEx strName)
{
    return JoinPath(FolderOrDefault(strFolder, "<S>"), strName, 1);
}

CStringEx GetDestinationPath(CStringEx strFolder, CStringEx strName)
{
    return JoinPath(FolderOrDefault(strFolder, "<D>"), strName, 1);
}

CStringEx GetShortcutFolder(CStringEx strFolder)
{
    if (!strFolder.IsEmpty())
        return ResolveFolderMacro(strFolder);
    return JoinPath(gSystemPaths.m_astrPath[ePathBin], ResolveFolderMacro("<G>"), 1);
}

int SetDefaultFileMode(CStringEx strPath, CStringEx /*strAttributes*/)
{
    return SetFileMode(strPath.c_str(), knDefaultFileMode);
}

// Only the permission bits are compared: the whole mode word also holds the
// file-type bits, which no expected value could ever match. A file that
// cannot be examined has the mode 0.
int CheckFileMode(CStringEx strPath, CStringEx strAttributes, int bDirectory)
{
    // A directory keeps the mode it was created with, so no permission bits
    // are expected of it: it passes when it is a directory at all.
    if (bDirectory)
        return S_ISDIR(static_cast<mode_t>(GetFileMode(strPath.c_str()))) ? 1 : -1;
    const int nExpected = (!bDirectory && strAttributes.left(6) == CStringEx("100000")) ? knDefaultFileMode : 0;
    const int nMode = GetFileMode(strPath.c_str()) & knPermissionBits;
    return nMode == nExpected ? 1 : -1;
}

BOOL FlagStringToMask32(CStringEx strText, unsigned int& nMask)
{
    return FlagStringToMask(strText, kFlags32, nMask);
}

BOOL FlagStringToMask32(CStringEx strText, unsigned long& nMask)
{
    return FlagStringToMask(strText, kFlags32, nMask);
}

BOOL FlagStringToMask4(CStringEx strText, unsigned int& nMask)
{
    return FlagStringToMask(strText, kFlags4, nMask);
}

BOOL FlagStringToMask4(CStringEx strText, unsigned long& nMask)
{
    return FlagStringToMask(strText, kFlags4, nMask);
}

void MaskToFlagString32(CStringEx& strText, unsigned int nMask)
{
    strText = "";
    for (int nBit = 31; nBit >= 0; --nBit)
        strText += (nMask & (1u << nBit)) ? '1' : '0';
}

// The defaults are shared texts: most lines leave the flags empty, and a
// copy of a shared text costs no allocation.
void NormalizeFlagString32(CStringEx& strText)
{
    static const CStringEx strDefault("11111111111111111111111111111111");
    PadString(strText, strDefault, '1', 32);
}

void NormalizeFlagString4(CStringEx& strText)
{
    static const CStringEx strDefault("1111");
    PadString(strText, strDefault, '1', 4);
}

void NormalizeAttributeString(CStringEx& strText)
{
    static const CStringEx strDefault("100000");
    PadString(strText, strDefault, '0', 6);
}

CStringEx InstallMaskToString(int nMask)
{
    CStringEx strText("000");
    if (nMask & 0x64)
        strText.replace(0, 1, "1");
    if (nMask & 0x0a)
        strText.replace(1, 1, "1");
    if (nMask & 0x01)
        strText.replace(2, 1, "1");
    return strText;
}

void SplitFolderMacro(CStringEx strText, CStringEx& strMacro, CStringEx& strRest)
{
    strMacro = "";
    strRest = "";
    const int nPos = strText.findRev('>');
    if (strText.IsEmpty() || nPos < 0)
        return;
    strMacro = strText.left(nPos + 1);
    if (nPos == strText.GetLength() - 1)
        return;
    strRest = strText.mid(nPos + 1);
    if (strRest.GetAt(0) == '\\')
        strRest = strRest.mid(1);
    if (strRest.isNull())
        strRest = "";
}
