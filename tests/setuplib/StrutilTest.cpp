/*
 * Checks the string helpers against fixed inputs: comparing and searching, cutting and editing
 * text, tokens, number and hex conversion, copying and sorting arrays, and quoting operands for
 * the shell and package tools. A flag of 1 means case-sensitive and 0 means case is ignored in
 * every helper tested with one. Most tests build a table whose results are computed when it is
 * initialised, then compare each result with the expected text and label any failure with the
 * case's name. Calls that raise an assertion run under a MessageCapture, so the emitted message
 * can be checked without stopping the run.
 */
#include "Strutil.h"

#include "MessageCapture.h"
#include "StringList.h"
#include "TestTexts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A default-constructed CStringEx is a null string: IsEqualString tells it apart from "" only when
// comparing case-sensitively, and ReplaceAll must never return one.
const CStringEx kNull;

// Appends one heap-allocated CStringEx per text in the given order, so the indexes checked below
// match the list positions.
void FillArray(CStringArray& array, std::initializer_list<const char*> items)
{
    for (const char* sz : items)
        array.Add(new CStringEx(sz));
}

using Items_t = std::vector<std::string>;
} // namespace

TEST(Strutil, ComparisonAndContainment)
{
    EXPECT_EQ(IsEqualString("abc", "ABC", 0), 1);
    EXPECT_EQ(IsEqualString("abc", "ABC", 1), 0);
    EXPECT_EQ(IsEqualString(kNull, "", 0), 1);
    EXPECT_EQ(IsEqualString(kNull, "", 1), 0);
    // An empty needle is found in "abc" but not in an empty text, so empty in empty gives 0 in
    // both modes.
    EXPECT_EQ(ContainsString("", "", 0), 0);
    EXPECT_EQ(ContainsString("", "", 1), 0);
    EXPECT_EQ(ContainsString("abc", "", 1), 1);
    EXPECT_EQ(ContainsString("abc", "B", 1), 0);
    EXPECT_EQ(ContainsString("abc", "B", 0), 1);

    CStringArray array;
    FillArray(array, {"one", "Two", "three"});
    // Array searches return the zero-based index of the first match, or -1 when none matches;
    // "two" meets "Two" only when case is ignored.
    EXPECT_EQ(FindStringInArray(array, "two", 0), 1);
    EXPECT_EQ(FindStringInArray(array, "two", 1), -1);
    EXPECT_EQ(IsStringInArray(array, "three", 1), 1);
    // "HRE" lies inside "three", entry 2, once case is ignored.
    EXPECT_EQ(FindSubstringInArray(array, "HRE", 0), 2);
    EXPECT_EQ(IsSubstringInArray(array, "x", 0), 0);

    // The same searches through a pointer to the array.
    EXPECT_EQ(FindStringInArray(&array, "TWO", 0), 1);
    EXPECT_EQ(IsStringInArray(&array, "Two", 1), 1);
    EXPECT_EQ(FindSubstringInArray(&array, "ee", 1), 2);
    EXPECT_EQ(IsSubstringInArray(&array, "W", 1), 0);
}

TEST(Strutil, PartsOfAString)
{
    // Every call runs while the table is initialised, before the first check. An empty delimiter
    // leaves nothing before and the whole text after; a missing one is the reverse. Both split at
    // the first hit, so "key=value=x" gives "key" and "value=x".
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        const char* szExpected;
    } cases[] = {
        {"before empty", GetStringBefore("abc", ""), ""},
        {"after empty", GetStringAfter("abc", ""), "abc"},
        {"after missing", GetStringAfter("abc", "x"), ""},
        {"before missing", GetStringBefore("abc", "x"), "abc"},
        {"before", GetStringBefore("key=value=x", "="), "key"},
        {"after", GetStringAfter("key=value=x", "="), "value=x"},
        {"after no case", GetStringAfterNoCase("Key=Value", "KEY="), "Value"},
        {"before no case", GetStringBeforeNoCase("MixedCASE", "case"), "Mixed"},
        {"between", GetStringBetween("a[b]c", "[", "]"), "b"},
        {"between no case", GetStringBetweenNoCase("xSTARTmidEndy", "start", "END"), "mid"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.strResult.c_str(), c.szExpected) << c.szWhat;
}

TEST(Strutil, Editing)
{
    // TrimString strips spaces, tabs and newlines but keeps carriage returns. ReplaceAll never
    // rescans inserted text, so replacing each a in "aaa" with "aa" gives six a's, and an empty
    // find leaves the text as it is.
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        const char* szExpected;
    } cases[] = {
        {"trim", TrimString("\n\t  a b \t\n"), "a b"},
        {"trim leading", TrimString("   abc"), "abc"},
        {"trim keeps CR", TrimString("\rx\r"), "\rx\r"},
        {"trim all blanks", TrimString(" \t\n"), ""},
        {"remove trailing", RemoveTrailing("/usr/lib/", "/"), "/usr/lib"},
        {"remove trailing absent", RemoveTrailing("/usr/lib", "/"), "/usr/lib"},
        {"remove leading elsewhere", RemoveLeading("xabc", "abc"), "xabc"},
        {"remove leading", RemoveLeading("abcx", "abc"), "x"},
        {"reverse", ReverseString("abc"), "cba"},
        {"replace all growing", ReplaceAll("aaa", "a", "aa", 1), "aaaaaa"},
        {"replace empty find", ReplaceAll("s", "", "x", 1), "s"},
        {"replace all no case", ReplaceAll("aXbxc", "x", "-", 0), "a-b-c"},
        {"replace all case", ReplaceAll("aXbxc", "x", "-", 1), "aXb-c"},
        {"replace string", ReplaceString("a.b.c", ".", "/", 1), "a/b/c"},
        {"replace first", ReplaceFirst("a.b.c", ".", "/", 1), "a/b.c"},
        {"replace first no case", ReplaceFirst("aBcb", "b", "_", 0), "a_cb"},
        {"upper", ToUpperCase("abc"), "ABC"},
        {"lower", ToLowerCase("ABC"), "abc"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.strResult.c_str(), c.szExpected) << c.szWhat;
}

TEST(Strutil, Tokens)
{
    // Tokens count from 1 and come back trimmed; 0 or a position past the end gives "". SetToken
    // pads with empty fields and writes a delimiter after the field it sets when that field is
    // last: "a" with position 3 becomes "a,,X,".
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        const char* szExpected;
    } cases[] = {
        {"token 2", GetToken("a, b ,c", ",", 2), "b"},
        {"token past end", GetToken("a,b", ",", 3), ""},
        {"token 0", GetToken("a,b", ",", 0), ""},
        {"token with long delimiter", GetToken("a::b::c", "::", 3), "c"},
        {"set middle", SetToken("a,b,c", "X", ",", 2), "a,X,c"},
        {"set last", SetToken("a,b,c", "X", ",", 3), "a,b,X,"},
        {"set last of two", SetToken("a,b", "X", ",", 2), "a,X,"},
        {"set pads", SetToken("a", "X", ",", 3), "a,,X,"},
        {"set keeps others untrimmed", SetToken(" a , b", "X", ",", 2), " a ,X,"},
        {"empty first field", SetToken("comp,x,y", "", ",", 1), ",x,y"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.strResult.c_str(), c.szExpected) << c.szWhat;
    // Position 0 makes SetToken return a null string, not merely an empty one.
    EXPECT_TRUE(SetToken("a,b", "X", ",", 0).isNull());
}

TEST(Strutil, IntToString)
{
    // Negative values print as their 32-bit two's-complement pattern in bases 16 and 8, so -1
    // gives ffffffff and 37777777777, while base 10 keeps the sign; 3000000000, beyond the signed
    // 32-bit range, still prints whole.
    EXPECT_STREQ(IntToString(255, 16).c_str(), "ff");
    EXPECT_STREQ(IntToString(-1, 10).c_str(), "-1");
    EXPECT_STREQ(IntToString(-1, 16).c_str(), "ffffffff");
    EXPECT_STREQ(IntToString(-1, 8).c_str(), "37777777777");
    EXPECT_STREQ(IntToString(8, 8).c_str(), "10");
    EXPECT_STREQ(IntToString(3000000000L, 10).c_str(), "3000000000");

    // Base 2 is refused: the result is empty and exactly one assertion message is emitted and
    // caught here.
    MessageCapture capture;
    const CStringEx str = IntToString(5, 2);
    EXPECT_TRUE(str.IsEmpty());
    ASSERT_EQ(capture.Messages().size(), 1);
    EXPECT_TRUE(capture.Messages().front().startsWith("ASSERT: \"FALSE\" in Strutil ("));
}

TEST(Strutil, SplitString)
{
    CStringArray array;
    // Fields are trimmed and empty ones kept, the one after a trailing comma included, so five
    // come back. The array is cleared before each split, so an empty text leaves it empty.
    EXPECT_EQ(SplitString("a, b,,c,", &array, ','), 5);
    EXPECT_EQ(TextsOf(array), (Items_t{"a", "b", "", "c", ""}));
    EXPECT_EQ(SplitString("", &array, ','), 0);
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(SplitString(" one ", &array, ','), 1);
    EXPECT_EQ(TextsOf(array), (Items_t{"one"}));
}

TEST(Strutil, ArrayHelpers)
{
    CStringArray source;
    FillArray(source, {"x", "y", "x", "x"});
    CStringArray copy;
    FillArray(copy, {"old"});
    // The copy replaces "old" and holds new objects, so its element pointers differ from the
    // source's.
    CopyStringArray(&copy, &source);
    EXPECT_EQ(TextsOf(copy), (Items_t{"x", "y", "x", "x"}));
    EXPECT_NE(copy[0], source[0]);

    // Returns how many entries were dropped; the first of each repeated text stays, in order.
    EXPECT_EQ(RemoveDuplicateStrings(&copy), 2);
    EXPECT_EQ(TextsOf(copy), (Items_t{"x", "y"}));

    MessageCapture capture;
    // A null destination raises an assertion whose message names the parameter.
    CopyStringArray(nullptr, &source);
    EXPECT_TRUE(capture.Messages().value(0).startsWith("ASSERT: \"paszDestination\" in Strutil"));
}

TEST(Strutil, HexStringToBytes)
{
    // Text through the last colon is skipped, and fields are split at commas or blanks. An empty
    // field, a single digit or a non-hex digit fails the whole parse. With bPrintable set,
    // non-printable bytes become 32: 0A and 7f turn into blanks, while 41 stays 65.
    struct Case
    {
        const char* szText;
        int bPrintable;
        int nResult;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"key: 0a,1B,ff", 0, 1, {10, 27, 255}},
        {"0a 1b", 0, 1, {10, 27}},
        {"0a,,1b", 0, 0, {}},
        {"0a,1", 0, 0, {}},
        {"0g", 0, 0, {}},
        {"41,0A", 1, 1, {65, 32}},
        {"", 0, 1, {}},
        {"a:b: 7f", 1, 1, {32}},
    };
    for (const Case& c : cases)
    {
        // The non-null start value and the count of 99 show that a failure resets the buffer to
        // null. Success always allocates a buffer, even for empty text, which delete[] then frees.
        unsigned char* pBuffer = reinterpret_cast<unsigned char*>(1);
        unsigned int nCount = 99;
        EXPECT_EQ(HexStringToBytes(c.szText, &pBuffer, &nCount, c.bPrintable), c.nResult) << c.szText;
        if (c.nResult)
        {
            ASSERT_NE(pBuffer, nullptr);
            EXPECT_EQ(std::vector<unsigned char>(pBuffer, pBuffer + nCount), c.bytes) << c.szText;
        }
        else
            EXPECT_EQ(pBuffer, nullptr) << c.szText;
        delete[] pBuffer;
    }
}

TEST(Strutil, BytesToHexString)
{
    const unsigned char bytes[] = {5, 200};
    CStringEx strOut("unchanged");
    // Each byte becomes two lowercase hex digits followed by the separator, the last one included:
    // 5 and 200 give "05,c8,".
    EXPECT_EQ(BytesToHexString(strOut, bytes, 2, ","), 1);
    EXPECT_STREQ(strOut.c_str(), "05,c8,");
    strOut = "unchanged";
    // A null buffer or a zero count returns 0 and leaves the output text as it was.
    EXPECT_EQ(BytesToHexString(strOut, nullptr, 2, ","), 0);
    EXPECT_EQ(BytesToHexString(strOut, bytes, 0, ","), 0);
    EXPECT_STREQ(strOut.c_str(), "unchanged");
}

TEST(Strutil, SortStringArray)
{
    CStringArray array;
    FillArray(array, {"b", "a", "b", "D"});
    CStringList list;
    list.AddTail("stale");
    // The list's old contents are replaced by the array's texts, sorted by character code without
    // repeats, so "D" comes before "a".
    SortStringArray(&array, &list);
    EXPECT_EQ(LinesOf(list), (Items_t{"D", "a", "b"}));
}

TEST(Strutil, GmtTimeStringIsUnpadded)
{
    const CStringEx str = GetGmtTimeString();
    // Month, day, hour, minute and second carry no leading zero; the year has four digits, and
    // seconds may reach 60.
    const QRegularExpression rx("^([1-9]|1[0-2])/([1-9]|[12][0-9]|3[01])/[0-9]{4} "
                                "([0-9]|1[0-9]|2[0-3]):([0-9]|[1-5][0-9]):([0-9]|[1-5][0-9]|60) GMT$");
    EXPECT_TRUE(rx.match(str.qstring()).hasMatch()) << str;
}

TEST(Strutil, ReplaceAllTakesHitsLeftToRight)
{
    // Hits are taken left to right without overlap, and inserted text is never searched again:
    // "aaaaa" with "aa" gives X, X, then the leftover a.
    struct Case
    {
        const char* szWhat;
        CStringEx strResult;
        const char* szExpected;
    } cases[] = {
        {"overlapping hits", ReplaceAll("aaaaa", "aa", "X", 1), "XXa"},
        {"replacement holds the text", ReplaceAll("abab", "ab", "abab", 1), "abababab"},
        {"hit at both ends", ReplaceAll("xax", "x", "", 1), "a"},
        {"no case keeps the unmatched text", ReplaceAll("AbCabc", "BC", "-", 0), "A-a-"},
        {"no case in Latin-1", ReplaceAll("caf\xE9 CAF\xC9", "\xC9", "e", 0), "cafe CAFe"},
        {"longer find than text", ReplaceAll("ab", "abc", "x", 1), "ab"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.strResult.c_str(), c.szExpected) << c.szWhat;
    // A null text comes back as "", never as a null string.
    EXPECT_FALSE(ReplaceAll(kNull, "a", "b", 1).isNull());
    EXPECT_FALSE(ReplaceAll(kNull, "", "b", 1).isNull());
}

TEST(Strutil, OperandsForPackageTools)
{
    // Every % is doubled, pairs already present included, so "%%" becomes "%%%%".
    EXPECT_STREQ(EscapeRpmMacros("%(touch X) 100%%").c_str(), "%%(touch X) 100%%%%");
    EXPECT_STREQ(EscapeRpmMacros("plain").c_str(), "plain");
    // The operand follows "--" in single quotes, and an embedded quote becomes '\''. TRUE also
    // doubles each % inside it.
    EXPECT_STREQ(QuoteShellOperand("--eval=%(id)", FALSE).c_str(), "-- '--eval=%(id)'");
    EXPECT_STREQ(QuoteShellOperand("--eval=%(id)", TRUE).c_str(), "-- '--eval=%%(id)'");
    EXPECT_STREQ(QuoteShellOperand("it's", FALSE).c_str(), "-- 'it'\\''s'");

    CStringArray astrFiles;
    // With no operands only "--" comes back; otherwise each operand is quoted separately and
    // joined by blanks.
    EXPECT_STREQ(QuoteShellOperands(astrFiles, TRUE).c_str(), "--");
    astrFiles.Add(new CStringEx("-a.rpm"));
    astrFiles.Add(new CStringEx("b%{x}.rpm"));
    EXPECT_STREQ(QuoteShellOperands(astrFiles, TRUE).c_str(), "-- '-a.rpm' 'b%%{x}.rpm'");
    EXPECT_STREQ(QuoteShellOperands(astrFiles, FALSE).c_str(), "-- '-a.rpm' 'b%{x}.rpm'");
}
