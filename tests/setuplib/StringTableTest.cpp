#include "StringTable.h"

#include "MessageCapture.h"
#include "StringList.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Lines(CStringList& list)
{
    std::vector<std::string> lines;
    for (int nPosition = list.GetHeadPosition(); nPosition;)
        lines.push_back(list.GetNext(nPosition).c_str());
    return lines;
}

std::vector<std::string> Items(CStringArray& array)
{
    std::vector<std::string> items;
    for (int i = 0; i < array.count(); ++i)
        items.push_back(array[i]->c_str());
    return items;
}

std::vector<std::string> CustomTags(const CStringTable& table)
{
    std::vector<std::string> entries;
    for (int i = 0; i < table.m_aCustomTags.count(); ++i)
        entries.push_back(table.m_aCustomTags[i]->m_szText);
    return entries;
}

using Strings_t = std::vector<std::string>;

const QString kAssertPrefix = QStringLiteral("ASSERT: \"FALSE\" in StringTable ");
} // namespace

TEST(StringTable, NamedStringsKeepTheirFirstNonEmptyText)
{
    CStringTable table;
    EXPECT_EQ(table.AddString("A", "first"), "first");
    EXPECT_EQ(table.AddString("A", "second"), "first");
    EXPECT_EQ(table.GetString("A"), "first");

    EXPECT_EQ(table.AddString("E", ""), "");
    EXPECT_EQ(table.HasString("E"), 1);
    EXPECT_EQ(table.AddString("E", "later"), "later");

    EXPECT_EQ(table.SetString("A", "third"), "third");
    EXPECT_EQ(table.GetString("A"), "third");

    EXPECT_EQ(table.HasString("a"), 0) << "names are case-sensitive";
    EXPECT_EQ(table.GetString("missing"), "");
    EXPECT_EQ(table.HasString("missing"), 0) << "a lookup must not create the key";

    table.SetString("", "empty name");
    EXPECT_EQ(table.HasString(""), 1);

    table.m_strTargetFolder = "/opt";
    table.AddCustomTag("/x");
    table.RemoveAllStrings();
    EXPECT_EQ(table.HasString("A"), 0);
    EXPECT_TRUE(table.m_mapStrings.isEmpty());
    EXPECT_EQ(table.m_strTargetFolder, "/opt");
    EXPECT_EQ(table.m_aCustomTags.count(), 1);
}

TEST(StringTable, ExpandVariables)
{
    CStringTable table;
    table.AddString("A", "x");
    table.AddString("E", "");
    table.AddString("SELF", "a%SELF%");
    table.AddString("WRAP", "<%A%>");
    table.AddString("BACK", "%A%");
    table.AddString("DEEP", "[%WRAP%|%BACK%]");
    table.AddString("PCT", "50%");

    struct Case
    {
        const char* szText;
        const char* szExpected;
    } cases[] = {
        {"no reference", "no reference"},
        {"50% done", "50% done"},
        {"%%abc%", "%%abc%"},
        {"%A%", "x"},
        {"%A%-%B%-%A%", "x-%B%-x"},
        {"%B%-%A%", "%B%-%A%"},
        {"%E%%A%", "%E%%A%"},
        {"%a%", "%a%"},
        {"%A", "%A"},
        {"5% of %A%", "5% of %A%"},
        {"%SELF%", "a%SELF%"},
        {"%WRAP%", "<x>"},
        {"%A%-%BACK%", "x-x"},
        {"%DEEP%/%A%", "[<x>|x]/x"},
        {"%PCT% of %A%", "50% of %A%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.ExpandVariables(c.szText), c.szExpected) << c.szText;
}

TEST(StringTable, ExpansionEndsOnReferenceCycles)
{
    CStringTable table;
    table.AddString("A", "%B%");
    table.AddString("B", "%A%");
    table.AddString("G", "g%H%");
    table.AddString("H", "%G%");
    table.AddString("D1", "%D2%%D2%");
    table.AddString("D2", "%D1%%D1%");

    QElapsedTimer timer;
    timer.start();

    const CStringEx strSwap = table.ExpandVariables("x%A%y");
    EXPECT_TRUE(strSwap == "x%A%y" || strSwap == "x%B%y") << strSwap;

    // Grows by one character every second pass.
    const CStringEx strGrowing = table.ExpandVariables("%G%");
    EXPECT_TRUE(strGrowing.qstring().startsWith(QStringLiteral("gggggggggg"))) << strGrowing;
    EXPECT_LE(strGrowing.GetLength(), 1 << 20);

    // Doubles at every pass.
    const CStringEx strDoubling = table.ExpandVariables("%D1%");
    EXPECT_LE(strDoubling.GetLength(), 1 << 20);
    EXPECT_GE(strDoubling.GetLength(), 1 << 16);

    CStringList list;
    table.ExpandAndCollectVariables("%A%%G%%D1%", list);
    EXPECT_EQ(Lines(list), (Strings_t{"A = %B%", "B = %A%"}));

    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(StringTable, LongAcyclicExpansionsAreComplete)
{
    CStringTable table;
    // A chain of sixty names, each referring to the one before it.
    std::string strExpected = "leaf";
    table.AddString("N0", "leaf");
    for (int i = 1; i < 60; ++i)
    {
        table.AddString(CStringEx().Format("N%d", i), CStringEx().Format("%%N%d%%.%d", i - 1, i));
        strExpected += "." + std::to_string(i);
    }
    EXPECT_EQ(table.ExpandVariables("%N59%"), strExpected.c_str());

    // Names that come back after others were expanded are resolved again.
    table.AddString("P", "%Q%+%R%");
    table.AddString("Q", "q");
    table.AddString("R", "%Q%");
    EXPECT_EQ(table.ExpandVariables("%R%-%P%-%Q%"), "q-q+q-q");

    // A doubling chain without a cycle, whose full result stays moderate.
    table.AddString("T0", "ab");
    for (int i = 1; i <= 15; ++i)
        table.AddString(CStringEx().Format("T%d", i), CStringEx().Format("%%T%d%%%%T%d%%", i - 1, i - 1));
    EXPECT_EQ(table.ExpandVariables("%T15%").GetLength(), 2 << 15);
}

TEST(StringTable, ExpandAndCollectVariables)
{
    CStringTable table;
    table.AddString("A", "x");
    table.AddString("W", "(%A%%E%)");
    table.AddString("E", "");

    CStringList list;
    CStringEx strText("%A%%Z%");
    table.ExpandAndCollectVariables(strText, list);
    EXPECT_EQ(Lines(list), (Strings_t{"A = x", "Z = "}));
    EXPECT_EQ(strText, "%A%%Z%");

    table.ExpandAndCollectVariables(strText, list);
    EXPECT_EQ(list.GetCount(), 2) << "lines already in the list are not added again";

    // Missing and empty names are removed from the copy, so later references
    // are still followed.
    CStringList nested;
    table.ExpandAndCollectVariables("%Z%%W%-%A%", nested);
    EXPECT_EQ(Lines(nested), (Strings_t{"Z = ", "W = (%A%%E%)", "A = x", "E = "}));

    CStringList none;
    table.ExpandAndCollectVariables("%%A%", none);
    table.ExpandAndCollectVariables("100%", none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(StringTable, GetStringListRefillsTheArray)
{
    CStringTable table;
    table.SetString("b", "two");
    table.SetString("", "hidden");
    table.SetString("a", "one");
    table.SetString("C", "");

    CStringArray array;
    array.Add(new CStringEx("stale"));
    EXPECT_EQ(table.GetStringList(array), 3);
    EXPECT_EQ(Items(array), (Strings_t{"C = ", "a = one", "b = two"}));
}

TEST(StringTable, CustomTags)
{
    CStringTable table;
    table.m_strTargetFolder = "/opt/target";
    EXPECT_EQ(table.AddCustomTag("/opt/a"), "<CUST0_");
    EXPECT_EQ(table.AddCustomTag(""), "<CUST1_");
    EXPECT_EQ(table.AddCustomTag(" /opt/c "), "<CUST2_");
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/opt/a", "<CUST1_,/opt/target", "<CUST2_, /opt/c "}));
    EXPECT_EQ(table.m_aCustomTags[2]->GetName(), "<CUST2_");
    EXPECT_EQ(table.m_aCustomTags[2]->GetValue(), "/opt/c");

    // "<CUST3_," has 8 characters: 291 more make 299, the most an entry holds.
    MessageCapture capture;
    const std::string strFits(291, 'v');
    EXPECT_EQ(table.AddCustomTag(strFits.c_str()), "<CUST3_");
    EXPECT_EQ(CustomTags(table).back(), "<CUST3_," + strFits);
    EXPECT_TRUE(capture.Messages().isEmpty());

    EXPECT_EQ(table.AddCustomTag((strFits + "v").c_str()), "");
    EXPECT_EQ(table.m_aCustomTags.count(), 4);
    EXPECT_EQ(capture.Messages(), QStringList{kAssertPrefix + "(945)"});
}

TEST(StringTable, RewritingCustomTags)
{
    CStringTable table;
    table.AddCustomTag("/opt/a");
    table.AddCustomTag("/OPT/A");
    table.AddCustomTag("/opt/b");

    table.SetCustomTag("<cust2_", "/new/b");
    table.SetCustomTag("<CUST9_", "/nowhere");
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/opt/a", "<CUST1_,/OPT/A", "<CUST2_,/new/b"}));

    table.ReplaceCustomTagValue("/opt/a", "/moved", 0);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/moved", "<CUST1_,/moved", "<CUST2_,/new/b"}));

    table.ReplaceCustomTagValue("unused", "/all", 1);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/all", "<CUST1_,/all", "<CUST2_,/all"}));

    MessageCapture capture;
    const std::string strTooLong(292, 'v');
    table.SetCustomTag("<CUST0_", strTooLong.c_str());
    table.ReplaceCustomTagValue("/all", strTooLong.c_str(), 0);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/all", "<CUST1_,/all", "<CUST2_,/all"}));
    EXPECT_EQ(capture.Messages(), (QStringList{kAssertPrefix + "(977)", kAssertPrefix + "(1015)",
                                               kAssertPrefix + "(1015)", kAssertPrefix + "(1015)"}));
}

TEST(StringTable, RedirectTargetTagsAndOtherBoxKey)
{
    CStringTable table;
    struct Case
    {
        const char* szText;
        const char* szExpected;
    } cases[] = {
        {"<CUSTOM>\\bin;<D2>", "<CUST3_D>\\bin;<CUST3_D2>"},
        {"<D>|<DR>|<DR2>|<DL>|<DL:>|<ND>|<ND2>",
         "<CUST3_D>|<CUST3_DR>|<CUST3_DR2>|<CUST3_DL>|<CUST3_DL:>|<CUST3_ND>|<CUST3_ND2>"},
        {"<d>/<S>/<T>", "<d>/<S>/<T>"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        CStringEx strText(c.szText);
        table.RedirectTargetTags(strText, "<CUST3_");
        EXPECT_EQ(strText, c.szExpected) << c.szText;
    }

    CStringEx strKey("<BOXKEY>/<boxkey>/<BOXKEY>");
    table.UseOtherBoxKey(strKey);
    EXPECT_EQ(strKey, "<OTHERBOXKEY>/<boxkey>/<OTHERBOXKEY>");
}

TEST(StringTable, MergeTakesStringsAndOnlyInitialisedSettings)
{
    CStringTable other;
    other.SetString("A", "new");
    other.SetString("B", "");
    other.SetString("", "no name");
    other.m_strTargetFolder = "/other/target";
    other.m_strSharedFolder = "/other/shared";
    other.m_strBoxKey = "key";
    other.AddCustomTag("/other/tag");

    CStringTable table;
    table.SetString("A", "old");
    table.SetString("B", "kept");
    table.m_strTargetFolder = "/mine";
    table.Merge(other);
    EXPECT_EQ(table.GetString("A"), "new");
    EXPECT_EQ(table.GetString("B"), "kept");
    EXPECT_EQ(table.HasString(""), 0);
    EXPECT_EQ(table.m_strTargetFolder, "/mine") << "settings of an uninitialised table are not taken";
    EXPECT_EQ(table.m_aCustomTags.count(), 0);

    other.m_bInitialised = 1;
    other.m_bResidual = 1;
    table.AddCustomTag("/mine/tag");
    EXPECT_EQ(&table.Merge(other), &table);
    EXPECT_EQ(table.m_strTargetFolder, "/other/target");
    EXPECT_EQ(table.m_strBoxKey, "key");
    EXPECT_TRUE(table.m_strSharedFolder.IsEmpty());
    EXPECT_EQ(table.m_bInitialised, 1);
    EXPECT_EQ(table.m_bResidual, 1);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/mine/tag", "<CUST0_,/other/tag"}));

    table.Merge(table);
    EXPECT_EQ(table.m_aCustomTags.count(), 4) << "merging a table into itself copies its entries once";
}
