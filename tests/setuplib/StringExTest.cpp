/*
 * Checks CStringEx, a Latin-1 string that tells a null value from an empty one, and two pointer
 * arrays that differ in whether they delete their items. Most cases turn on which results are null
 * and which are only empty. The helper ExpectString therefore checks the null flag first and
 * compares the text only for non-null results. kNull and kEmpty are shared by many of the tests.
 */
#include "StringEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace
{
const CStringEx kNull;
const CStringEx kEmpty("");

// How a result must look: null, or not null with the given Latin-1 text.
struct Expected
{
    bool bNull;
    // Ignored when bNull is set.
    const char* szText;
};

void ExpectString(const CStringEx& str, Expected expected, const char* szWhat)
{
    EXPECT_EQ(str.isNull(), expected.bNull) << szWhat;
    if (!expected.bNull)
        EXPECT_STREQ(str.latin1(), expected.szText) << szWhat;
}
} // namespace

TEST(CStringEx, NullAndEmptyAreBothEmptyButNotEqual)
{
    EXPECT_TRUE(kNull.isNull());
    EXPECT_FALSE(kEmpty.isNull());
    EXPECT_EQ(kNull.GetLength(), 0);
    EXPECT_EQ(kEmpty.GetLength(), 0);
    EXPECT_TRUE(kNull.IsEmpty());
    EXPECT_TRUE(kEmpty.IsEmpty());
    // Both have length 0, yet they compare unequal either way round; two null strings compare
    // equal.
    EXPECT_FALSE(kNull == kEmpty);
    EXPECT_FALSE(kEmpty == kNull);
    EXPECT_TRUE(CStringEx() == CStringEx());
    EXPECT_TRUE(CStringEx(static_cast<LPCTSTR>(nullptr)).isNull());
    // NULL is a null character pointer here, not the character 0.
    EXPECT_TRUE(CStringEx(NULL).isNull());
    CStringEx strAssigned("x");
    strAssigned = NULL;
    EXPECT_TRUE(strAssigned.isNull());
    EXPECT_TRUE(kNull == static_cast<LPCTSTR>(nullptr));
    EXPECT_FALSE(kNull == "");
    EXPECT_TRUE(kEmpty == "");
}

TEST(CStringEx, ConversionToPointer)
{
    // latin1 gives a null pointer for a null string while c_str gives an empty one, so code that
    // must not receive null should use c_str.
    EXPECT_EQ(kNull.latin1(), nullptr);
    EXPECT_EQ(static_cast<LPCTSTR>(kNull), nullptr);
    EXPECT_STREQ(kEmpty.latin1(), "");
    EXPECT_STREQ(kNull.c_str(), "");

    const CStringEx strComma(',');
    EXPECT_EQ(strComma.GetLength(), 1);
    EXPECT_TRUE(strComma == ",");
    EXPECT_EQ(strComma.at(0), ',');
    // Reading one past the end yields NUL rather than failing.
    EXPECT_EQ(strComma.at(1), '\0');
}

TEST(CStringEx, TextIsLatin1AtEveryBoundary)
{
    const char szLatin1[] = {'c', '\xE9', 'd', '\xDF', '\xFF', 0};
    const CStringEx str(szLatin1);
    EXPECT_EQ(str.GetLength(), 5);
    EXPECT_EQ(str[1], '\xE9');
    EXPECT_EQ(str[4], '\xFF');
    EXPECT_EQ(str[5], '\0');
    // Indexes outside the string, -1 included, read as NUL.
    EXPECT_EQ(str[-1], '\0');
    EXPECT_EQ(std::strcmp(str.latin1(), szLatin1), 0);
    // Bytes are taken as Latin-1, so the byte 0xE9 becomes the character U+00E9.
    EXPECT_EQ(str.qstring().at(1).unicode(), 0xE9);

    // A character that Latin-1 cannot hold reads as NUL.
    const CStringEx strWide(QString(QChar(0x20AC)));
    EXPECT_EQ(strWide[0], '\0');
}

TEST(CStringEx, CaseMappingKeepsLengthAndStaysLatin1)
{
    const char szMixed[] = {'a', 'B', '\xE9', '\xC9', '\xDF', '\xFF', '\xB5', 0};
    const CStringEx str(szMixed);

    // Only letters whose other case is a single Latin-1 character change, so é and É map to each
    // other. ß, ÿ and µ stay as they are because their upper forms lie outside Latin-1 or take two
    // letters.
    const CStringEx strUpper = str.upper();
    const char szUpper[] = {'A', 'B', '\xC9', '\xC9', '\xDF', '\xFF', '\xB5', 0};
    EXPECT_EQ(strUpper.GetLength(), str.GetLength());
    EXPECT_STREQ(strUpper.latin1(), szUpper);

    const CStringEx strLower = str.lower();
    const char szLower[] = {'a', 'b', '\xE9', '\xE9', '\xDF', '\xFF', '\xB5', 0};
    EXPECT_STREQ(strLower.latin1(), szLower);

    // The case forms of a null string are "", never null.
    ExpectString(kNull.upper(), {false, ""}, "upper of null");
    ExpectString(kNull.lower(), {false, ""}, "lower of null");
    EXPECT_TRUE(kNull.upper() == kEmpty.upper());
}

TEST(CStringEx, Find)
{
    // An empty needle is found at the start position, such as 2 in abc, but not in an empty or
    // null haystack. A start at the end finds nothing, and bCaseSensitive false lets B match b.
    struct Case
    {
        CStringEx strHaystack;
        CStringEx strNeedle;
        int nStart;
        bool bCaseSensitive;
        int nExpected;
    } cases[] = {
        {"abc", "", 0, true, 0},      {"abc", "", 2, true, 2},   {"", "", 0, true, -1},
        {kNull, "", 0, true, -1},     {"abc", "c", 3, true, -1}, {"abc", "a", 3, true, -1},
        {"abcabc", "bc", 2, true, 4}, {"abc", "B", 0, true, -1}, {"abc", "B", 0, false, 1},
        {"abc", "x", 0, true, -1},    {"aXb", "x", 0, false, 1}, {"abc", "abcd", 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.strHaystack.find(c.strNeedle, c.nStart, c.bCaseSensitive), c.nExpected)
            << c.strHaystack << " / " << c.strNeedle << " from " << c.nStart;

    EXPECT_EQ(CStringEx("a,b").find(','), 1);
    EXPECT_EQ(CStringEx("a,b,c").findRev(','), 3);
    // findRev searches backwards from the given index, so starting from 2 it finds the comma at 1.
    EXPECT_EQ(CStringEx("a,b,c").findRev(',', 2), 1);
    EXPECT_EQ(CStringEx("abc").findRev(','), -1);
    EXPECT_EQ(kNull.findRev(','), -1);
}

TEST(CStringEx, Extraction)
{
    // Results of length 0 differ. left(0) of abc is empty but not null, while right(0), mid(0,0),
    // mid(3) and anything cut from an empty string are null.
    const CStringEx abc("abc");
    ExpectString(abc.left(0), {false, ""}, "left(0) of abc");
    ExpectString(abc.left(2), {false, "ab"}, "left(2) of abc");
    ExpectString(abc.left(10), {false, "abc"}, "left(10) of abc");
    ExpectString(kEmpty.left(2), {true, nullptr}, "left(2) of empty");
    ExpectString(kNull.left(0), {true, nullptr}, "left(0) of null");

    ExpectString(abc.right(0), {true, nullptr}, "right(0) of abc");
    ExpectString(abc.right(2), {false, "bc"}, "right(2) of abc");
    ExpectString(abc.right(9), {false, "abc"}, "right(9) of abc");
    ExpectString(kEmpty.right(1), {true, nullptr}, "right(1) of empty");

    ExpectString(abc.mid(1), {false, "bc"}, "mid(1) of abc");
    ExpectString(abc.mid(1, 1), {false, "b"}, "mid(1,1) of abc");
    ExpectString(abc.mid(1, 99), {false, "bc"}, "mid(1,99) of abc");
    ExpectString(abc.mid(3), {true, nullptr}, "mid(3) of abc");
    ExpectString(abc.mid(0, 0), {true, nullptr}, "mid(0,0) of abc");
}

TEST(CStringEx, InPlaceEditing)
{
    CStringEx str("abc");
    str.insert(1, "XY");
    ExpectString(str, {false, "aXYbc"}, "insert");
    // Inserting at 7 into the five-letter string first fills positions 5 and 6 with spaces, giving
    // length 8.
    str.insert(7, '!');
    ExpectString(str, {false, "aXYbc  !"}, "insert past the end pads with spaces");
    str.remove(1, 2);
    ExpectString(str, {false, "abc  !"}, "remove");
    str.remove(3, 100);
    ExpectString(str, {false, "abc"}, "remove to the end");
    str.replace(0, 1, "Z");
    ExpectString(str, {false, "Zbc"}, "replace");
    str.replace(QRegularExpression("[bc]"), "-");
    ExpectString(str, {false, "Z--"}, "regular-expression replace");

    CStringEx strTruncated("abc");
    strTruncated.truncate(0);
    ExpectString(strTruncated, {false, ""}, "truncate(0) of abc");
    CStringEx strNull;
    // truncate keeps a null string null.
    strNull.truncate(0);
    ExpectString(strNull, {true, nullptr}, "truncate(0) of null");
    CStringEx strShort("ab");
    strShort.truncate(5);
    ExpectString(strShort, {false, "ab"}, "truncate past the end");
}

TEST(CStringEx, AppendingKeepsNullUnlessTextIsAdded)
{
    // Appending empty or null text leaves a null string null; a single character makes it
    // non-null.
    CStringEx str;
    str += "";
    EXPECT_TRUE(str.isNull());
    str += kNull;
    EXPECT_TRUE(str.isNull());
    str += 'a';
    ExpectString(str, {false, "a"}, "append character to null");
    // An empty string stays non-null when a null string is added to it.
    ExpectString(CStringEx("") + kNull, {false, ""}, "empty plus null");
    ExpectString(kNull + "x" + 'y' + CStringEx("z"), {false, "xyz"}, "concatenation");
    ExpectString("p" + CStringEx("q"), {false, "pq"}, "pointer plus string");
}

TEST(CStringEx, CopiesShareButChangesStayPrivate)
{
    CStringEx strA("shared");
    const CStringEx strB = strA;
    LPCTSTR szBefore = strB.latin1();
    strA += "!";
    EXPECT_STREQ(strA.latin1(), "shared!");
    EXPECT_STREQ(strB.latin1(), "shared");
    // The copy's buffer pointer stays the same after the original is changed.
    EXPECT_EQ(strB.latin1(), szBefore) << "the pointer stays valid until the string changes";
}

TEST(CStringEx, OrderAndFormat)
{
    // Order compares character codes, so B (0x42) sorts before a (0x61).
    EXPECT_TRUE(CStringEx("B") < CStringEx("a"));
    EXPECT_FALSE(CStringEx("b") < CStringEx("b"));

    CStringEx str("old");
    str.Format("%05d", 42);
    ExpectString(str, {false, "00042"}, "Format %05d");
    // 3.25 is exactly representable, and printf's %.1f rounds that tie to even, giving 3.2.
    str.Format("%0.1f MB", 3.25);
    ExpectString(str, {false, "3.2 MB"}, "Format %0.1f");
    const std::string strLong(5000, 'x');
    str.Format("[%s]", strLong.c_str());
    EXPECT_EQ(str.GetLength(), 5002) << "Format keeps the whole text";
    str.Format("%s", "");
    ExpectString(str, {false, ""}, "Format to empty");
}

TEST(CStringEx, UndevelopedPointerInequalityReportsItself)
{
    testing::internal::CaptureStderr();
    // The != with a character pointer writes a fixed line to standard error and still returns the
    // comparison result.
    const bool bDiffers = CStringEx("a") != static_cast<LPCTSTR>("b");
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bDiffers);
    EXPECT_EQ(strErr, "in Not Developed Process:inline bool operator!=(const CStringEx& s1, LPCTSTR s2)\n");
}

TEST(CStringEx, NullStreamsAsNothing)
{
    std::ostringstream os;
    os << "[" << kNull << "|" << CStringEx("x") << "]";
    EXPECT_EQ(os.str(), "[|x]");
}

namespace
{
// Counts live instances so the tests can see which items an array deleted.
struct Counted
{
    static int s_nAlive;
    Counted() { ++s_nAlive; }
    ~Counted() { --s_nAlive; }
};
int Counted::s_nAlive = 0;
} // namespace

TEST(CArrayEx, OwnsItsItems)
{
    {
        CArrayEx<Counted> array;
        for (int i = 0; i < 3; ++i)
            array.Add(new Counted);
        EXPECT_EQ(array.count(), 3);
        // RemoveAt deletes the item it removes, which leaves two alive.
        array.RemoveAt(1);
        EXPECT_EQ(Counted::s_nAlive, 2);
        EXPECT_EQ(array.count(), 2);
        array.DeleteAll();
        EXPECT_EQ(Counted::s_nAlive, 0);
        EXPECT_EQ(array.count(), 0);
        array.Add(new Counted);
    }
    EXPECT_EQ(Counted::s_nAlive, 0) << "items still held are deleted with the array";

    // The item lives on the stack, so the pointer array must not delete it; the count of 1
    // afterwards shows that it did not.
    Counted item;
    {
        CPtrArray<Counted> pointers;
        pointers.Add(&item);
        pointers.resize(3);
        EXPECT_EQ(pointers.count(), 3);
        // resize fills the new slots with null pointers.
        EXPECT_EQ(pointers[2], nullptr);
    }
    EXPECT_EQ(Counted::s_nAlive, 1) << "a plain pointer array deletes nothing";
}
