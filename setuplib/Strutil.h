// Free string helpers over CStringEx and string arrays. A case flag of 0
// compares the upper-case forms; any other value compares exactly.
#ifndef STRUTIL_H
#define STRUTIL_H

#include "StringEx.h"

class CStringList;

CStringEx IntToString(long lValue, int nRadix);

int IsEqualString(CStringEx str1, CStringEx str2, int bCaseSensitive);
int ContainsString(CStringEx str, CStringEx strPart, int bCaseSensitive);
int FindStringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive);
int IsStringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive);
int FindSubstringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive);
int IsSubstringInArray(const CStringArray& astr, CStringEx str, int bCaseSensitive);
// The same searches for callers that hold their array by pointer.
int FindStringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive);
int IsStringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive);
int FindSubstringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive);
int IsSubstringInArray(const CStringArray* pastr, CStringEx str, int bCaseSensitive);

CStringEx GetStringBefore(CStringEx str, CStringEx strDelimiter);
CStringEx GetStringBeforeNoCase(CStringEx str, CStringEx strDelimiter);
CStringEx GetStringAfter(CStringEx str, CStringEx strDelimiter);
CStringEx GetStringAfterNoCase(CStringEx str, CStringEx strDelimiter);
CStringEx GetStringBetween(CStringEx str, CStringEx strStart, CStringEx strEnd);
CStringEx GetStringBetweenNoCase(CStringEx str, CStringEx strStart, CStringEx strEnd);

CStringEx TrimString(CStringEx str);
CStringEx ToLowerCase(CStringEx str);
CStringEx ToUpperCase(CStringEx str);
CStringEx ReverseString(CStringEx str);
CStringEx RemoveLeading(CStringEx str, CStringEx strPrefix);
CStringEx RemoveTrailing(CStringEx str, CStringEx strSuffix);
CStringEx ReplaceFirst(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive);
CStringEx ReplaceAll(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive);
CStringEx ReplaceString(CStringEx str, CStringEx strFind, CStringEx strReplacement, int bCaseSensitive);
CStringEx GetToken(CStringEx str, CStringEx strDelimiter, int nToken);
CStringEx SetToken(CStringEx str, CStringEx strToken, CStringEx strDelimiter, int nToken);

int SplitString(CStringEx str, CStringArray* pastr, char cSeparator);
void CopyStringArray(CStringArray* paszDestination, CStringArray* paszSource);
int RemoveDuplicateStrings(CStringArray* pastr);
int HexStringToBytes(CStringEx str, unsigned char** ppBuffer, unsigned int* pnCount, int bPrintable);
int BytesToHexString(CStringEx& strOut, const unsigned char* pBytes, unsigned int nCount, CStringEx strSeparator);
void SortStringArray(CStringArray* pastr, CStringList* pList);
CStringEx GetGmtTimeString();

// Wraps a value in single quotes so that the shell takes it as one literal
// word; a single quote inside becomes '\''. Every value from the medium or
// the machine goes into a shell line this way.
CStringEx QuoteShellWord(CStringEx str);

// Every "%" doubled: rpm expands its macros in the values it is given, file
// operands included ("%(...)" runs a command), and takes "%%" as a plain
// "%". Every value from the medium or the machine that reaches rpm goes
// through this.
CStringEx EscapeRpmMacros(CStringEx str);
// "-- " and the value as one quoted shell word (with its "%" escaped for rpm
// when bForRpm is set): after "--" a value that begins with "-" is an
// operand of the command, never one of its options.
CStringEx QuoteShellOperand(CStringEx str, BOOL bForRpm);
// "--" followed by each value as one quoted shell word, as QuoteShellOperand
// does for a single value; "--" alone for an empty array.
CStringEx QuoteShellOperands(const CStringArray& astrValues, BOOL bForRpm);

#endif
