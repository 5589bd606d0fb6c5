/*
 * Checks how VSetupElement reads a comma-separated line into its fields, writes it back, picks
 * counters by a decimal mask and counts holders. The helpers read and write the three counter
 * members directly as one Counters value, so a table row can give the full state expected after
 * each operation. CountingElement overrides the parse and the written line, which shows whether a
 * constructor or a virtual call reaches the override. Each case builds a fresh element, so no
 * state carries from one row to the next.
 */
#include "VSetupElement.h"

#include "CommaLocale.h"
#include "MessageCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The three counters as one value; the defaulted comparison checks all three at once, so a row
// fails if any counter is off.
struct Counters
{
    int nTypical;
    int nCompact;
    int nCustom;
    bool operator==(const Counters&) const = default;
};

// Reads the members without going through GetCounter, so reading a negative count produces no
// assertion message of its own.
Counters CountersOf(const VSetupElement& element)
{
    return {element.m_nTypicalCounter, element.m_nCompactCounter, element.m_nCustomCounter};
}

// Used before each operation in a row so every operation starts from the same triple.
void SetCounters(VSetupElement& element, Counters counters)
{
    element.m_nTypicalCounter = counters.nTypical;
    element.m_nCompactCounter = counters.nCompact;
    element.m_nCustomCounter = counters.nCustom;
}

// Lets gtest print a failing Counters as {typical,compact,custom} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Counters& c)
{
    return os << "{" << c.nTypical << "," << c.nCompact << "," << c.nCustom << "}";
}

// An element class that overrides the parse, to show which parse runs.
class CountingElement : public VSetupElement
{
public:
    using VSetupElement::VSetupElement;
    // Counts its own calls and then forwards, so the fields still get filled and m_nOwnParses
    // shows whether this override ran.
    void ParseLine(CStringEx strLine, BOOL bResolve) override
    {
        ++m_nOwnParses;
        VSetupElement::ParseLine(strLine, bResolve);
    }
    // A fixed text that no parse produces, so a caller that goes through the virtual GetLine can
    // be told apart from one that builds the line itself.
    CStringEx GetLine() const override { return "own line"; }
    int m_nOwnParses = 0;
};
} // namespace

TEST(VSetupElement, Defaults)
{
    VSetupElement element;
    EXPECT_EQ(element.parent(), nullptr);
    EXPECT_EQ(element.m_nHolderCount, 0);
    EXPECT_EQ(CountersOf(element), (Counters{0, 0, 0}));
    EXPECT_EQ(element.m_nData, 0);
    EXPECT_EQ(element.GetResult(), -1);
    EXPECT_EQ(element.GetKey(), "");
    EXPECT_EQ(element.GetSourceFolder(), "<S>");
    EXPECT_EQ(element.GetSourceName(), "");
    EXPECT_EQ(element.GetDestFolder(), "<D>");
    EXPECT_EQ(element.GetDestName(), "");
    EXPECT_EQ(element.GetFlags4(), "1111");
    EXPECT_EQ(element.GetFlags32(), "");
    EXPECT_EQ(element.GetSize(), 0.0);
    EXPECT_EQ(element.IsRemovable(), 1);
    EXPECT_EQ(element.GetRecover(), 0);
    EXPECT_EQ(element.GetTrailingFlag(), 0);
    EXPECT_EQ(element.GetAdmin(), 0);
    EXPECT_EQ(element.GetKind(), eUndefined);
    EXPECT_EQ(element.GetExtraText(), "");
    EXPECT_EQ(element.IsValid(), 1);
    EXPECT_EQ(element.Remove(), 1);
    EXPECT_EQ(element.Verify(), 1);
    EXPECT_EQ(element.GetShortLine(), "");
    // The written form puts the size with six decimals and ends in a comma, so an element that was
    // never parsed still writes eleven comma-separated fields.
    EXPECT_EQ(element.GetLine(), ",<S>,,<D>,,0.000000,1111,1,,0,");
}

TEST(VSetupElement, ParsedFields)
{
    const struct
    {
        const char* szLine;
        const char* aszTexts[7]; // key, source folder/name, dest folder/name, flags4, flags32
        double dSize;
        int bRemovable;
        int bTrailing;
    } cases[] = {
        {"k,s,sn,d,dn,1234,1111,,1010,x", {"k", "s", "sn", "d", "dn", "1111", "1010"}, 1234, 1, 7},
        {"k,s,sn,d,dn,12,1111,0,f,1", {"k", "s", "sn", "d", "dn", "1111", "f"}, 12, 0, 1},
        {",s,sn,d,dn,1234.000000,01,O,f,0", {"", "s", "sn", "d", "dn", "01", "f"}, 1234, 7, 0},
        {"k, s ,sn,d,dn,  -42abc,1111,1,f,1,extra", {"k", " s ", "sn", "d", "dn", "1111", "f"}, -42, 1, 1},
        {"k,s", {"k", "s", "", "", "", "", ""}, 0, 1, 1},
        {"", {"", "", "", "", "", "", ""}, 0, 1, 1},
        // The size is read as a whole number: a fraction is dropped.
        {"k,s,sn,d,dn,12.5,1111,1,f,1", {"k", "s", "sn", "d", "dn", "1111", "f"}, 12, 1, 1},
        {"k,s,sn,d,dn,+7.9e3,1111,1,f,1", {"k", "s", "sn", "d", "dn", "1111", "f"}, 7, 1, 1},
        // Sizes are 64-bit.
        {"k,s,sn,d,dn,6000000000,1111,1,f,1", {"k", "s", "sn", "d", "dn", "1111", "f"}, 6000000000.0, 1, 1},
    };
    for (const auto& c : cases)
    {
        VSetupElement element;
        // Setting 7 first shows which inputs leave a flag alone: in the table, text that is not a
        // number ("O", "x") keeps the 7, while an absent or empty field gives 1.
        element.m_bRemovable = 7;
        element.m_bTrailingFlag = 7;
        // Size parsing stops at the first character that cannot continue an integer, as the rows
        // show: "  -42abc" gives -42, "12.5" gives 12 and "+7.9e3" gives 7.
        element.ParseLine(c.szLine, 0);
        const CStringEx astrTexts[] = {element.m_strKey,        element.m_strSourceFolder, element.m_strSourceName,
                                       element.m_strDestFolder, element.m_strDestName,     element.m_strFlags4,
                                       element.m_strFlags32};
        // The message names the line and the field index, so a failing row is easy to find.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(astrTexts[i], c.aszTexts[i]) << c.szLine << " field " << i;
        EXPECT_EQ(element.m_dSize, c.dSize) << c.szLine;
        EXPECT_EQ(element.m_bRemovable, c.bRemovable) << c.szLine;
        EXPECT_EQ(element.m_bTrailingFlag, c.bTrailing) << c.szLine;
    }
}

TEST(VSetupElement, LinesWrittenBack)
{
    const struct
    {
        const char* szLine;
        const char* szWritten;
    } cases[] = {
        {"k,s,sn,d,dn,12,1111,0,f,1", "k,s,sn,d,dn,12.000000,1111,0,f,1,"},
        {",<S>,a.txt,<D>\\bin,a.txt,1536,0111,1,11111111111111111111111111111111,0,",
         ",<S>,a.txt,<D>\\bin,a.txt,1536.000000,0111,1,11111111111111111111111111111111,0,"},
        {"k,,,,,,,,,", "k,,,,,0.000000,,1,,1,"},
    };
    for (const auto& c : cases)
    {
        VSetupElement element;
        // In the last row, empty removable and trailing fields are written as 1 and an empty size
        // as 0.000000, so the written line differs from the input.
        element.ParseLine(c.szLine, 0);
        EXPECT_EQ(element.GetLine(), c.szWritten) << c.szLine;
        // For the base element GetRecord gives the same text as GetLine.
        EXPECT_EQ(element.GetRecord(), c.szWritten) << c.szLine;

        // What was written reads back to the same line, byte for byte.
        VSetupElement again;
        // Parsing a written line and writing it again must not change it, so the normalised form
        // is stable.
        again.ParseLine(element.GetLine(), 0);
        EXPECT_EQ(again.GetLine(), c.szWritten) << c.szLine;
    }
}

// A user's decimal-comma locale must not add a field to a written line.
TEST(VSetupElement, LinesIgnoreTheNumericLocale)
{
    CommaLocale locale;
    REQUIRE_COMMA_LOCALE(locale);
    VSetupElement element;
    element.ParseLine("k,s,sn,d,dn,12.5,1111,0,f,1", 0);
    EXPECT_EQ(element.m_dSize, 12.0);
    // With a comma as the decimal mark the size would come out as "12,000000" and split into an
    // extra field; the point must stay.
    EXPECT_EQ(element.GetLine(), "k,s,sn,d,dn,12.000000,1111,0,f,1,");
    // Format also keeps the point under this locale, so other numbers built with it stay
    // comma-free too.
    EXPECT_EQ(CStringEx().Format("%.1f", 2.5), "2.5");
}

TEST(VSetupElement, LineConstructorUsesTheBaseParse)
{
    // The constructor parses with the base ParseLine even on a CountingElement, so the override's
    // counter stays 0.
    CountingElement element("k,s,sn,d,dn,5,,1,,1", 1);
    EXPECT_EQ(element.m_nOwnParses, 0);
    EXPECT_EQ(element.GetSourceFolder(), "s");
    EXPECT_EQ(element.GetFlags4(), "");
    EXPECT_EQ(element.GetSize(), 5.0);
    EXPECT_EQ(element.GetKind(), eUndefined);
    EXPECT_EQ(element.GetResult(), -1);
    EXPECT_EQ(element.m_nHolderCount, 0);

    // Missing fields stay empty: no "<S>", "<D>" or "1111" defaults.
    VSetupElement shortLine("k", 0);
    EXPECT_EQ(shortLine.GetSourceFolder(), "");
    EXPECT_EQ(shortLine.GetDestFolder(), "");
    EXPECT_EQ(shortLine.GetFlags4(), "");

    // GetRecord goes through the virtual GetLine; the virtual parse reaches
    // the override through a base pointer.
    std::unique_ptr<VSetupElement> pElement = std::make_unique<CountingElement>();
    // GetRecord returns the override's text even though it is called through a base pointer.
    EXPECT_EQ(pElement->GetRecord(), "own line");
    pElement->ParseLine("k", 0);
    EXPECT_EQ(static_cast<CountingElement*>(pElement.get())->m_nOwnParses, 1);
    EXPECT_NE(dynamic_cast<CountingElement*>(pElement.get()), nullptr);
}

TEST(VSetupElement, CountersChosenByMask)
{
    const struct
    {
        int nMask;
        int nGet;
        Counters afterSet;
        Counters afterIncrement;
        Counters afterDecrement;
    } cases[] = {
        {100, 3, {9, 5, 7}, {4, 5, 7}, {2, 5, 7}}, {10, 5, {3, 9, 7}, {3, 6, 7}, {3, 4, 7}},
        {1, 7, {3, 5, 9}, {3, 5, 8}, {3, 5, 6}},   {110, 3, {9, 5, 7}, {4, 6, 7}, {2, 4, 7}},
        {11, 5, {3, 9, 7}, {3, 6, 8}, {3, 4, 6}},  {101, 3, {9, 5, 7}, {4, 5, 8}, {2, 5, 6}},
        {111, 3, {9, 5, 7}, {4, 6, 8}, {2, 4, 6}}, {0, 0, {3, 5, 7}, {3, 5, 7}, {3, 5, 7}},
    };
    // Mask digits select counters: hundreds selects typical, tens compact, ones custom. GetCounter
    // and SetCounter act on the first selected counter in that order, while increment and
    // decrement change every selected one. For example, mask 11 from {3,5,7} reads 5, sets {3,9,7}
    // and increments to {3,6,8}. Mask 0 selects none and reads 0.
    const Counters start = {3, 5, 7};
    for (const auto& c : cases)
    {
        VSetupElement element;
        SetCounters(element, start);
        EXPECT_EQ(element.GetCounter(c.nMask), c.nGet) << c.nMask;
        element.SetCounter(c.nMask, 9);
        EXPECT_EQ(CountersOf(element), c.afterSet) << c.nMask;

        SetCounters(element, start);
        element.IncrementCounters(c.nMask);
        EXPECT_EQ(CountersOf(element), c.afterIncrement) << c.nMask;

        SetCounters(element, start);
        element.DecrementCounters(c.nMask);
        EXPECT_EQ(CountersOf(element), c.afterDecrement) << c.nMask;
    }

    VSetupElement element;
    SetCounters(element, start);
    element.m_nHolderCount = 2;
    // ResetCounters clears only the three counters; the holder count of 2 must survive.
    element.ResetCounters();
    EXPECT_EQ(CountersOf(element), (Counters{0, 0, 0}));
    EXPECT_EQ(element.m_nHolderCount, 2);
}

// A counter may go below zero, but each one that does emits an assertion message naming its check.
// Reading a negative counter through GetCounter emits one more.
TEST(VSetupElement, NegativeCountersAreReported)
{
    VSetupElement element;
    {
        // The inner block ends the first capture, so the second capture sees only the messages
        // from the mask-111 decrement.
        MessageCapture capture;
        element.DecrementCounters(1);
        EXPECT_EQ(element.m_nCustomCounter, -1);
        EXPECT_EQ(element.GetCounter(1), -1);
        EXPECT_EQ(capture.Messages(), QStringList({"ASSERT: \"m_nCustomCounter >= 0\" in VSetupElement (325)",
                                                   "ASSERT: \"nReturnValue >= 0\" in VSetupElement (226)"}));
    }
    MessageCapture capture;
    // Starting from {0,0,-1}, each selected counter drops by one, giving one message per counter
    // in typical, compact, custom order.
    element.DecrementCounters(111);
    EXPECT_EQ(CountersOf(element), (Counters{-1, -1, -2}));
    EXPECT_EQ(capture.Messages(), QStringList({"ASSERT: \"m_nTypicalCounter >= 0\" in VSetupElement (315)",
                                               "ASSERT: \"m_nCompactCounter >= 0\" in VSetupElement (320)",
                                               "ASSERT: \"m_nCustomCounter >= 0\" in VSetupElement (325)"}));
}

TEST(VSetupElement, Holders)
{
    VSetupElement element;
    // AddHolder and ReleaseHolder return the count after the change.
    EXPECT_EQ(element.AddHolder(), 1);
    EXPECT_EQ(element.AddHolder(), 2);
    EXPECT_EQ(element.ReleaseHolder(), 1);
    EXPECT_EQ(element.GetHolderCount(), 1);
    EXPECT_EQ(element.ReleaseHolder(), 0);
    // Releasing at zero still decrements and returns -1.
    EXPECT_EQ(element.ReleaseHolder(), -1);
}

// The result code and the trailing flag are also reachable under the names
// the element classes' operations use; both names are the same member.
TEST(VSetupElement, ResultAndTrailingFlagUnderTheirOtherNames)
{
    VSetupElement element;
    // A new element's result is -1 and its trailing flag is 0 under these names as well.
    EXPECT_EQ(element.m_nStatus, -1);
    EXPECT_EQ(element.m_bExtraFlag, 0);
    element.ParseLine("k,s,sn,d,dn,1,1111,1,f,1", 0);
    EXPECT_EQ(element.m_bExtraFlag, 1);
    element.m_nStatus = 4;
    EXPECT_EQ(element.GetResult(), 4);
    element.m_bExtraFlag = 0;
    // Clearing m_bExtraFlag shows up as the trailing flag field of the written line.
    EXPECT_EQ(element.GetLine(), "k,s,sn,d,dn,1.000000,1111,1,f,0,");
}
