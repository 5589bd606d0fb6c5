#include "ShortPath.h"

#include "PathUtil.h"
#include "Strutil.h"

#include <algorithm>

namespace
{
// Characters no short name may hold; "/" only separates components.
const char kszForbidden[] = "/*?\"<>|,";
// Characters a short name drops.
const char kszRemoved[] = "+= ";

constexpr int kMaxShortLength = 8;
constexpr int kMaxDottedLength = 12;
constexpr int kMaxExtensionLength = 3;
constexpr int kDirectoryPrefix = 6;
constexpr int kNamePrefix = 5;
// The largest number that still fits a short name ("~9999999").
constexpr int kMaxNameNumber = 9999999;

// The long directory components shortened so far in this run, and at the
// same index the short form each one got.
CStringArray& LongComponents()
{
    static CStringArray astrLong;
    return astrLong;
}

CStringArray& ShortComponents()
{
    static CStringArray astrShort;
    return astrShort;
}

bool HasAnyOf(const CStringEx& str, LPCTSTR szCharacters, char cIgnored = '\0')
{
    for (LPCTSTR p = szCharacters; *p; ++p)
    {
        if (*p != cIgnored && str.find(*p) >= 0)
            return true;
    }
    return false;
}

CStringEx WithoutRemovedCharacters(const CStringEx& str)
{
    CStringEx strResult("");
    for (int i = 0; i < str.GetLength(); ++i)
    {
        if (!HasAnyOf(CStringEx(str[i]), kszRemoved))
            strResult += str.mid(i, 1);
    }
    return strResult;
}

// The first characters of the text, "~" and the number; the prefix gives
// up characters once the number has more digits than fit in 8 characters.
CStringEx Numbered(const CStringEx& str, int nPrefix, int nNumber)
{
    const CStringEx strNumber = IntToString(nNumber, 10);
    const int nLength = std::min(nPrefix, kMaxShortLength - 1 - strNumber.GetLength());
    return str.left(nLength) + "~" + strNumber;
}

bool IsShortComponent(const CStringEx& strComponent)
{
    const int nLength = strComponent.GetLength();
    if (nLength <= kMaxShortLength)
        return true;
    if (nLength > kMaxDottedLength || strComponent.find('.') < 0)
        return false;
    return GetStringAfter(strComponent, ".").GetLength() <= kMaxExtensionLength;
}

CStringEx ShortDirectoryComponent(const CStringEx& strComponent)
{
    const int nKnown = FindStringInArray(LongComponents(), strComponent, 0);
    if (nKnown >= 0)
        return *ShortComponents()[nKnown];
    const CStringEx strCleaned = WithoutRemovedCharacters(strComponent);
    if (strCleaned == strComponent && strCleaned.GetLength() <= kMaxShortLength)
        return strComponent;
    // Numbering goes on until the short form is one no other long component
    // of this run has got.
    CStringEx strShort =
        strCleaned.GetLength() > kMaxShortLength ? Numbered(strCleaned, kDirectoryPrefix, 1) : strCleaned;
    for (int nNumber = 2; IsStringInArray(ShortComponents(), strShort, 0); ++nNumber)
        strShort = Numbered(strCleaned, kDirectoryPrefix, nNumber);
    LongComponents().Add(new CStringEx(strComponent));
    ShortComponents().Add(new CStringEx(strShort));
    return strShort;
}

CStringEx ShortDirectory(const CStringEx& strDirectory)
{
    CStringEx strShort("");
    CStringEx strRest = strDirectory + "/";
    bool bFirst = true;
    while (!strRest.IsEmpty())
    {
        if (!bFirst)
            strShort += "/";
        bFirst = false;
        strShort += ShortDirectoryComponent(GetStringBefore(strRest, "/"));
        strRest = GetStringAfter(strRest, "/");
    }
    return strShort;
}

bool IsShortName(const CStringEx& strName)
{
    const CStringEx strBase = GetStringBefore(strName, ".");
    const CStringEx strExtension = strName.find('.') >= 0 ? GetStringAfter(strName, ".") : CStringEx("");
    return strBase.GetLength() <= kMaxShortLength && strExtension.GetLength() <= kMaxExtensionLength &&
           !HasAnyOf(strName, kszForbidden) && !HasAnyOf(strName, kszRemoved);
}

// The first free numbered short form of the name in the directory; "" when
// every number is taken.
CStringEx ShortName(const CStringEx& strDirectory, const CStringEx& strName)
{
    const CStringEx strCleaned = WithoutRemovedCharacters(strName);
    const CStringEx strBase = GetStringBefore(strCleaned, ".");
    CStringEx strExtension(".");
    if (strCleaned.find('.') >= 0)
        strExtension += GetStringAfter(strCleaned, ".").left(kMaxExtensionLength);
    for (int nNumber = 1; nNumber <= kMaxNameNumber; ++nNumber)
    {
        const CStringEx strCandidate = Numbered(strBase, kNamePrefix, nNumber) + strExtension;
        if (!FileExists(JoinPath(strDirectory, strCandidate, 1)))
            return strCandidate;
    }
    return CStringEx("");
}

// A NUL ends the path where the system sees it: every candidate would then
// name the same existing directory.
bool HoldsNul(const CStringEx& str)
{
    return str.qstring().contains(QChar(u'\0'));
}
} // namespace

int IsShortPathName(CStringEx strPath)
{
    CStringEx strRest = GetStringAfter(strPath, "/") + "/";
    while (!strRest.IsEmpty())
    {
        if (!IsShortComponent(GetStringBefore(strRest, "/")))
            return 0;
        strRest = GetStringAfter(strRest, "/");
    }
    return 1;
}

CStringEx GetShortPath(CStringEx strDirectory, CStringEx strName)
{
    if (HoldsNul(strDirectory) || HoldsNul(strName))
        return JoinPath(strDirectory, strName, 1);
    // An absolute directory keeps its leading "/"; what follows it is
    // shortened component by component.
    CStringEx strRoot("");
    CStringEx strShortDir("");
    bool bDirectoryChanged = false;
    if (!TrimString(strDirectory).IsEmpty())
    {
        CStringEx strRest = CleanPath(strDirectory);
        if (TrimString(strDirectory).GetAt(0) == '/')
        {
            strRoot = "/";
            strRest = strRest.mid(1);
        }
        if (strRest.isNull())
            strRest = "";
        strShortDir = IsShortPathName("/" + strRest) ? strRest : ShortDirectory(strRest);
        bDirectoryChanged = strShortDir != strRest;
    }
    const CStringEx strDirectoryOut = strRoot + strShortDir;

    CStringEx strNameOut = strName;
    bool bNameChanged = false;
    if (!strName.IsEmpty() && !IsShortName(strName))
    {
        if (HasAnyOf(strDirectory, kszForbidden, '/') || HasAnyOf(strName, kszForbidden))
            return CStringEx("");
        strNameOut = ShortName(strDirectoryOut, strName);
        if (strNameOut.IsEmpty())
            return CStringEx("");
        bNameChanged = true;
    }

    if (!bDirectoryChanged && !bNameChanged)
        return JoinPath(strDirectory, strName, 1);
    if (strDirectoryOut == "/")
        return JoinPath("", "/" + strNameOut, 1);
    return JoinPath(strDirectoryOut, strNameOut, 1);
}
