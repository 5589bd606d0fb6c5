// Element kinds, flag strings and the small path helpers that the element
// classes, the element map and the component map share.
#ifndef ELEMFUNCT_H
#define ELEMFUNCT_H

#include "Converts.h"
#include "StringEx.h"

// The kinds of element a component file can list. The number indexes the
// per-kind tables; the name (GetElementTypeName) is written into section
// names such as "File3".
enum EElementType
{
    eUndefined = -1,
    eBackFile = 0,
    eDir = 1,
    eTTFFile = 2,
    eProfile = 3,
    eCustFile = 4,
    eRegFile = 5,
    eShortcut = 6,
    eExecute = 7,
    eCustomDll = 8,
    eRuntimeFile = 9,
    eRuntimeRegEntry = 10,
    eDeleteFile = 11,
    eSelfRegister = 12,
    eFile = 13,
    eUninstallExe = 14,
    eUninstallDLL = 15,
    eRegistryKeys = 16,
    NUMBER_OF_ELEMENT_TYPE = 17
};

// Install-type masks: decimal digits summed (111 = all three). They are
// tested as bit patterns: typical shares a bit with 0x64, compact with 0x0a,
// custom is bit 0; the three bit sets are disjoint.
enum EInstallMask
{
    eCustomMask = 1,
    eCompactMask = 10,
    eTypicalMask = 100
};

// Kind numbers and names.
CStringEx GetElementTypeName(int nType);
int GetElementType(CStringEx strSectionName);

// Paths of element operations.
CStringEx ResolveFolderMacro(CStringEx strText);
CStringEx GetSourcePath(CStringEx strFolder, CStringEx strName);
CStringEx GetDestinationPath(CStringEx strFolder, CStringEx strName);
CStringEx GetShortcutFolder(CStringEx strFolder);

// Permission bits of installed files. SetDefaultFileMode gives 0 on success.
// CheckFileMode gives 1 when the permission bits equal the expected value
// (the default mode 0644 for a file whose attributes begin with "100000",
// else 0), -1 otherwise. A directory passes when it is a directory.
int SetDefaultFileMode(CStringEx strPath, CStringEx strAttributes);
int CheckFileMode(CStringEx strPath, CStringEx strAttributes, int bDirectory);

// Flag strings of "0"/"1" characters, the leftmost character the highest
// bit. The conversions set the mask to 0 first and return 1 on success, 0
// for a short string or a bad character (the mask keeps the bits before it).
BOOL FlagStringToMask32(CStringEx strText, unsigned int& nMask);
BOOL FlagStringToMask32(CStringEx strText, unsigned long& nMask);
BOOL FlagStringToMask4(CStringEx strText, unsigned int& nMask);
BOOL FlagStringToMask4(CStringEx strText, unsigned long& nMask);
void MaskToFlagString32(CStringEx& strText, unsigned int nMask);

// Fill short flag and attribute strings up with their defaults; a string
// already long enough is never cut.
void NormalizeFlagString32(CStringEx& strText);
void NormalizeFlagString4(CStringEx& strText);
void NormalizeAttributeString(CStringEx& strText);

// "111", "100", "010", "001" or "000" for an install-type mask.
CStringEx InstallMaskToString(int nMask);

// Splits a destination after its last ">": "<D>\bin" gives "<D>" and "bin".
void SplitFolderMacro(CStringEx strText, CStringEx& strMacro, CStringEx& strRest);

#endif
