/*
 * Number and string helpers for the setup library: integer formatting, comparisons and searches
 * with a case flag, cutting text at delimiters, trimming, replacing, token access, splitting and
 * de-duplicating string arrays, hex text to bytes and back, sorted lists, a UTC time text and
 * shell quoting. Most helpers are built on GetStringBefore and GetStringAfter, which cut at the
 * first occurrence of a delimiter. The NoCase forms search the upper-case texts and cut the
 * original at the position found. Case-insensitive variants take a flag of 0.
 */
#include "Strutil.h"

#include "StringList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

CStringEx IntToString(long lValue, int nRadix)
{
    char szBuffer[40] = {};
    // Octal and hexadecimal texts are those of a 32-bit long: a negative value
    // shows its 32-bit two's-complement form.
    const unsigned long ulValue32 = static_cast<uint32_t>(lValue);
    switch (nRadix)
    {
    case 8:
        // Hex digits come out lower case: 255 in radix 16 gives "ff", and -1 gives "ffffffff".
        std::snprintf(szBuffer, sizeof(szBuffer), "%lo", ulValue32);
        break;
    case 10:
        std::snprintf(szBuffer, sizeof(szBuffer), "%ld", lValue);
        break;
    case 16:
        std::snprintf(szBuffer, sizeof(szBuffer), "%lx", ulValue32);
        break;
    default:
        // Only radixes 8, 10 and 16 are handled; any other value asserts and yields an empty
        // string.
        SetupAssert(false, "FALSE", "Strutil", __LINE__);
        return CStringEx("");
    }
    return CStringEx(szBuffer);
}

int IsEqualString(CStringEx str1, CStringEx str2, int bCaseSensitive)
{
    if (bCaseSensitive)
        return str1 == str2 ? 1 : 0;
    return str1.upper() == str2.upper() ? 1 : 0;
}

int ContainsString(CStringEx str, CStringEx strPart, int bCaseSensitive)
{
    if (bCaseSensitive)
        return str.find(strPart, 0) >= 0 ? 1 : 0;
    return str.upper().find(strPart.upper(), 0) >= 0 ? 1 : 0;
}

int FindStringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive)
{
    // Returns the index of the first equal entry, or -1 when none matches.
    for (int i = 0; i < astr.count(); ++i)
    {
        if (IsEqualString(*astr[i], str, bCaseSensitive))
            return i;
    }
    return -1;
}

int IsStringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive)
{
    return FindStringInArray(astr, str, bCaseSensitive) >= 0 ? 1 : 0;
}

int FindSubstringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive)
{
    for (int i = 0; i < astr.count(); ++i)
    {
        if (ContainsString(*astr[i], str, bCaseSensitive))
            return i;
    }
    return -1;
}

int IsSubstringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive)
{
    return FindSubstringInArray(astr, str, bCaseSensitive) >= 0 ? 1 : 0;
}

int FindStringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive)
{
    // A null array counts as empty: the finders give -1 and the predicates give 0.
    return pastr ? FindStringInArray(*pastr, str, bCaseSensitive) : -1;
}

int IsStringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive)
{
    return pastr ? IsStringInArray(*pastr, str, bCaseSensitive) : 0;
}

int FindSubstringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive)
{
    return pastr ? FindSubstringInArray(*pastr, str, bCaseSensitive) : -1;
}

int IsSubstringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive)
{
    return pastr ? IsSubstringInArray(*pastr, str, bCaseSensitive) : 0;
}

CStringEx GetStringBefore(CStringEx str, CStringEx strDelimiter)
{
    const int nIndex = str.find(strDelimiter, 0);
    // The whole text comes back when the delimiter is absent, so GetStringBefore("abc", "=") is
    // "abc".
    return nIndex < 0 ? str : str.left(nIndex);
}

CStringEx GetStringBeforeNoCase(CStringEx str, CStringEx strDelimiter)
{
    // The position found in the upper-case forms is used to cut the original text, so the result
    // keeps its case.
    const int nIndex = str.upper().find(strDelimiter.upper(), 0);
    return nIndex < 0 ? str : str.left(nIndex);
}

CStringEx GetStringAfter(CStringEx str, CStringEx strDelimiter)
{
    const int nIndex = str.find(strDelimiter, 0);
    // Unlike GetStringBefore, an absent delimiter yields an empty string: GetStringAfter("a=b",
    // "=") is "b", but GetStringAfter("ab", "=") is "".
    if (nIndex < 0)
        return CStringEx("");
    return str.mid(nIndex + strDelimiter.GetLength());
}

CStringEx GetStringAfterNoCase(CStringEx str, CStringEx strDelimiter)
{
    const int nIndex = str.upper().find(strDelimiter.upper(), 0);
    if (nIndex < 0)
        return CStringEx("");
    return str.mid(nIndex + strDelimiter.GetLength());
}

CStringEx GetStringBetween(CStringEx str, CStringEx strStart, CStringEx strEnd)
{
    // GetStringBetween("x[ab]y", "[", "]") gives "ab"; a missing start gives "", and a missing end
    // gives everything after the start.
    return GetStringBefore(GetStringAfter(str, strStart), strEnd);
}

CStringEx GetStringBetweenNoCase(CStringEx str, CStringEx strStart, CStringEx strEnd)
{
    return GetStringBeforeNoCase(GetStringAfterNoCase(str, strStart), strEnd);
}

static bool IsTrimBlank(char c)
{
    // Only newline, tab and space are trimmed; a carriage return stays.
    return c == '\n' || c == '\t' || c == ' ';
}

CStringEx TrimString(CStringEx str)
{
    int nStart = 0;
    int nEnd = str.GetLength();
    while (nStart < nEnd && IsTrimBlank(str[nStart]))
        ++nStart;
    while (nEnd > nStart && IsTrimBlank(str[nEnd - 1]))
        --nEnd;
    // Nothing to trim returns the text itself without copying.
    if (nStart == 0 && nEnd == str.GetLength())
        return str;
    // The end is cut before the start is removed, so nEnd still indexes the original text.
    str.truncate(nEnd);
    str.remove(0, nStart);
    return str;
}

CStringEx ToLowerCase(CStringEx str)
{
    return str.lower();
}

CStringEx ToUpperCase(CStringEx str)
{
    return str.upper();
}

CStringEx ReverseString(CStringEx str)
{
    QString strReversed = str.qstring();
    std::reverse(strReversed.begin(), strReversed.end());
    return CStringEx(strReversed);
}

CStringEx RemoveLeading(CStringEx str, CStringEx strPrefix)
{
    // The prefix is removed only when its first occurrence is at the very start:
    // RemoveLeading("--x", "-") gives "-x", and RemoveLeading("a-x", "-") returns the text
    // unchanged.
    if (GetStringBefore(str, strPrefix).IsEmpty())
        return GetStringAfter(str, strPrefix);
    return str;
}

CStringEx RemoveTrailing(CStringEx str, CStringEx strSuffix)
{
    // The suffix is removed by reversing everything and removing it as a prefix: "a.txt.txt" with
    // ".txt" becomes "txt.txt.a", then "txt.a", and reversed again "a.txt".
    return ReverseString(RemoveLeading(ReverseString(str), ReverseString(strSuffix)));
}

CStringEx ReplaceFirst(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive)
{
    // An empty search text or one that does not occur returns the text unchanged.
    if (strFind.IsEmpty() || !ContainsString(str, strFind, bCaseSensitive))
        return str;
    if (bCaseSensitive)
        return GetStringBefore(str, strFind) + strReplacement + GetStringAfter(str, strFind);
    return GetStringBeforeNoCase(str, strFind) + strReplacement + GetStringAfterNoCase(str, strFind);
}

CStringEx ReplaceAll(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive)
{
    // An empty search text or empty input returns the input, with a null string turned into an
    // empty one.
    if (strFind.IsEmpty() || str.IsEmpty())
        return str.isNull() ? CStringEx("") : str;
    // One pass over the text: case mapping keeps every length, so the hits
    // found in the upper-case forms are the hits in the text itself.
    const QString strText = str.qstring();
    const QString strSearchIn = bCaseSensitive ? strText : str.upper().qstring();
    const QString strSearchFor = bCaseSensitive ? strFind.qstring() : strFind.upper().qstring();
    const QString strWith = strReplacement.qstring();
    QString strResult;
    qsizetype nFrom = 0;
    for (;;)
    {
        // The search is case-sensitive here because both texts were already upper-cased when the
        // flag is 0.
        const qsizetype nHit = strSearchIn.indexOf(strSearchFor, nFrom, Qt::CaseSensitive);
        if (nHit < 0)
            break;
        strResult += QStringView(strText).mid(nFrom, nHit - nFrom);
        strResult += strWith;
        // Searching resumes after the hit, so inserted text is never searched again and hits never
        // overlap: replacing "aa" with "b" in "aaa" gives "ba".
        nFrom = nHit + strSearchFor.size();
    }
    strResult += QStringView(strText).mid(nFrom);
    // The result is never a null string, even when every character was replaced by nothing.
    return CStringEx(strResult.isNull() ? QString(QLatin1String("")) : strResult);
}

CStringEx ReplaceString(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive)
{
    return ReplaceAll(str, strFind, strReplacement, bCaseSensitive);
}

CStringEx GetToken(CStringEx str, CStringEx strDelimiter, int nToken)
{
    // Tokens count from 1: GetToken("a, b ,c", ",", 2) skips one delimiter and gives the trimmed
    // "b"; a number past the last token gives "".
    if (nToken < 1)
        return CStringEx("");
    for (int i = 1; i < nToken; ++i)
        str = GetStringAfter(str, strDelimiter);
    return TrimString(GetStringBefore(str, strDelimiter));
}

CStringEx SetToken(CStringEx str, CStringEx strToken, CStringEx strDelimiter, int nToken)
{
    CStringEx strResult;
    if (nToken < 1)
        return strResult;
    for (int i = 1; i < nToken; ++i)
    {
        // The tokens before the chosen one are kept untrimmed, each with its delimiter; then the
        // old token is skipped. SetToken("a,b,c", "X", ",", 2) gives "a,X,c".
        strResult += GetStringBefore(str, strDelimiter) + strDelimiter;
        str = GetStringAfter(str, strDelimiter);
    }
    str = GetStringAfter(str, strDelimiter);
    strResult += strToken + strDelimiter + str;
    return strResult;
}

int SplitString(CStringEx str, CStringArray* pastr, char cSeparator)
{
    // The array is cleared first, so on empty input it ends empty and 0 is returned.
    pastr->DeleteAll();
    if (str.IsEmpty())
        return 0;
    int nIndex;
    // Empty pieces are kept: "a,,b" split at ',' gives "a", "" and "b", each trimmed.
    while ((nIndex = str.find(cSeparator, 0)) >= 0)
    {
        pastr->Add(new CStringEx(TrimString(str.left(nIndex))));
        str = str.mid(nIndex + 1);
    }
    pastr->Add(new CStringEx(TrimString(str)));
    return pastr->count();
}

void CopyStringArray(CStringArray* paszDestination, CStringArray* paszSource)
{
    // Both pointers are asserted, and a null one leaves the destination untouched.
    SETUP_ASSERT(paszDestination, "Strutil");
    SETUP_ASSERT(paszSource, "Strutil");
    if (!paszDestination || !paszSource)
        return;
    paszDestination->DeleteAll();
    // Each entry is copied into a new string, so the two arrays share no entries.
    for (int i = 0; i < paszSource->count(); ++i)
        paszDestination->Add(new CStringEx(*paszSource->at(i)));
}

int RemoveDuplicateStrings(CStringArray* pastr)
{
    for (int i = 0; i < pastr->count(); ++i)
    {
        for (int j = i + 1; j < pastr->count();)
        {
            // Exact comparison, first occurrence kept, order preserved; j is not advanced after a
            // removal because the next entry shifts into position j.
            if (*pastr->at(j) == *pastr->at(i))
                pastr->RemoveAt(j);
            else
                ++j;
        }
    }
    return pastr->count();
}

static int HexDigitValue(char c)
{
    // Only upper-case hex letters are accepted; HexStringToBytes upper-cases its input first.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int HexStringToBytes(CStringEx str, unsigned char** ppBuffer, unsigned int* pnCount, int bPrintable)
{
    *ppBuffer = nullptr;
    str = str.upper();
    // Anything up to the last colon is dropped, so "hex:41,42" is read as "41,42".
    const int nColon = str.findRev(':');
    if (nColon >= 0)
        str = str.mid(nColon + 1);
    str = TrimString(str);

    // Items are split at commas when there is any comma, otherwise at spaces.
    const char cSeparator = str.find(',') >= 0 ? ',' : ' ';
    CStringArray astrItems;
    const int nItems = SplitString(str, &astrItems, cSeparator);

    // At least one byte is allocated, so input with no items yields a one-byte buffer, a count of
    // 0 and success; on success the caller owns the buffer and frees it with delete[].
    unsigned char* pBuffer = new unsigned char[nItems > 0 ? nItems : 1];
    *ppBuffer = pBuffer;
    *pnCount = static_cast<unsigned int>(nItems);
    for (int i = 0; i < nItems; ++i)
    {
        const CStringEx strItem = TrimString(*astrItems[i]);
        const int nHigh = HexDigitValue(strItem[0]);
        const int nLow = HexDigitValue(strItem[1]);
        // Each item must be exactly two hex digits; any other item frees the buffer, sets the
        // pointer to null and returns 0.
        if (strItem.GetLength() != 2 || nHigh < 0 || nLow < 0)
        {
            delete[] pBuffer;
            *ppBuffer = nullptr;
            return 0;
        }
        int nByte = nHigh * 16 + nLow;
        // In printable mode, bytes outside 32..126 become spaces, so "41,0A" gives "A ".
        if (bPrintable && (nByte < 32 || nByte > 126))
            nByte = 32;
        pBuffer[i] = static_cast<unsigned char>(nByte);
    }
    return 1;
}

int BytesToHexString(CStringEx& strOut, const unsigned char* pBytes, unsigned int nCount, CStringEx strSeparator)
{
    CStringEx strText("");
    if (pBytes)
    {
        for (unsigned int i = 0; i < nCount; ++i)
        {
            char szByte[3];
            // Each byte becomes two lower-case digits followed by the separator, the last one
            // included: {0x0A, 0xFF} with "," gives "0a,ff,".
            std::snprintf(szByte, sizeof(szByte), "%02x", static_cast<unsigned int>(pBytes[i]));
            strText += szByte;
            strText += strSeparator;
        }
    }
    // A null pointer or a count of 0 returns 0 and leaves strOut as it was.
    if (strText.IsEmpty())
        return 0;
    strOut = strText;
    return 1;
}

void SortStringArray(CStringArray* pastr, CStringList* pList)
{
    // The list is rebuilt in ascending byte order by strcmp, with exact duplicates dropped.
    pList->RemoveAll();
    for (int i = 0; i < pastr->count(); ++i)
    {
        const CStringEx& strItem = *pastr->at(i);
        int nPosition = pList->GetHeadPosition();
        bool bPlaced = false;
        while (nPosition != 0)
        {
            // GetNext moves nPosition on, so the position of the entry just compared is kept for
            // InsertBefore; position 0 means the list has ended.
            const int nCurrent = nPosition;
            const int nCompare = std::strcmp(pList->GetNext(nPosition).c_str(), strItem.c_str());
            if (nCompare == 0)
            {
                bPlaced = true;
                break;
            }
            if (nCompare > 0)
            {
                pList->InsertBefore(nCurrent, strItem);
                bPlaced = true;
                break;
            }
        }
        if (!bPlaced)
            pList->AddTail(strItem);
    }
}

CStringEx GetGmtTimeString()
{
    const time_t tNow = time(nullptr);
    struct tm tmUtc = {};
    gmtime_r(&tNow, &tmUtc);
    CStringEx str;
    // Month comes first and no field is zero-padded; tm_mon counts from 0 and tm_year from 1900,
    // hence the additions.
    str.Format("%hd/%hd/%ld %hd:%hd:%hd GMT", static_cast<short>(tmUtc.tm_mon + 1), static_cast<short>(tmUtc.tm_mday),
               static_cast<long>(tmUtc.tm_year + 1900), static_cast<short>(tmUtc.tm_hour),
               static_cast<short>(tmUtc.tm_min), static_cast<short>(tmUtc.tm_sec));
    return str;
}

CStringEx QuoteShellWord(CStringEx str)
{
    // For example, it's becomes 'it'\''s': the quote closes, an escaped quote follows, and the
    // quote reopens.
    return "'" + ReplaceAll(str, "'", "'\\''", 1) + "'";
}

CStringEx EscapeRpmMacros(CStringEx str)
{
    return ReplaceAll(str, "%", "%%", 1);
}

CStringEx QuoteShellOperand(CStringEx str, BOOL bForRpm)
{
    // The rpm escape is applied before quoting, because quoting adds no percent signs.
    return "-- " + QuoteShellWord(bForRpm ? EscapeRpmMacros(str) : str);
}

CStringEx QuoteShellOperands(const CStringArray& astrValues, BOOL bForRpm)
{
    CStringEx strResult("--");
    for (int i = 0; i < astrValues.count(); ++i)
        strResult += " " + QuoteShellWord(bForRpm ? EscapeRpmMacros(*astrValues.at(i)) : *astrValues.at(i));
    return strResult;
}
