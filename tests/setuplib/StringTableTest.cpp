/*
 * Checks CStringTable: named strings where the first non-empty text wins, %NAME% expansion and
 * collection including reference cycles, numbered custom tags whose entries have a size limit, tag
 * expansion that starts only once Init has run, Merge, and SaveStrings appending a Strings
 * section. Assert messages are taken by MessageCapture and message boxes by MessageBoxCatcher, so
 * failures are counted instead of shown. Most tests use a local table; one checks that the global
 * table starts empty and uninitialised.
 */
#include "StringTable.h"

#include "MessageBoxCatcher.h"
#include "MessageCapture.h"
#include "StringList.h"
#include "Strutil.h"
#include "SystemPaths.h"
#include "TestTexts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Each entry keeps name and value as one text, such as "<CUST0_,/opt/a", compared here as stored,
// untrimmed.
std::vector<std::string> CustomTags(const CStringTable& table)
{
    std::vector<std::string> entries;
    for (int i = 0; i < table.m_aCustomTags.count(); ++i)
        entries.push_back(table.m_aCustomTags[i]->m_szText);
    return entries;
}

using Strings_t = std::vector<std::string>;

// Captured assert messages begin with this text; the parenthesised number after it is compared as
// it stands.
const QString kAssertPrefix = QStringLiteral("ASSERT: \"FALSE\" in StringTable ");
} // namespace

TEST(StringTable, NamedStringsKeepTheirFirstNonEmptyText)
{
    CStringTable table;
    // AddString returns the text the table holds afterwards: the first text when the name already
    // had a non-empty one, the new text when the old one was empty.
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
    // RemoveAllStrings clears only the named strings; the target folder and the custom tag set
    // above survive it.
    table.RemoveAllStrings();
    EXPECT_EQ(table.HasString("A"), 0);
    EXPECT_TRUE(table.m_mapStrings.isEmpty());
    EXPECT_EQ(table.m_strTargetFolder, "/opt");
    EXPECT_EQ(table.m_aCustomTags.count(), 1);
}

// The expected results show that expansion stops at the first reference whose name is missing or
// empty ("%B%-%A%" stays whole, while in "%A%-%B%-%A%" both A's are replaced), that an unclosed
// '%' stays as text, that in "5% of %A%" the text " of " counts as a missing name so %A% is not
// reached, that names are case-sensitive, and that a self-reference is replaced once.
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

    // Either spelling is accepted, so the test fixes only that the A-B cycle ends, not where.
    const CStringEx strSwap = table.ExpandVariables("x%A%y");
    EXPECT_TRUE(strSwap == "x%A%y" || strSwap == "x%B%y") << strSwap;

    // Grows by one character every second pass.
    const CStringEx strGrowing = table.ExpandVariables("%G%");
    EXPECT_TRUE(strGrowing.qstring().startsWith(QStringLiteral("gggggggggg"))) << strGrowing;
    // Growing cycles are not checked for exact text, only for ending below 1 << 20 characters; the
    // doubling pair must still reach 1 << 16, 65536.
    EXPECT_LE(strGrowing.GetLength(), 1 << 20);

    // Doubles at every pass.
    const CStringEx strDoubling = table.ExpandVariables("%D1%");
    EXPECT_LE(strDoubling.GetLength(), 1 << 20);
    EXPECT_GE(strDoubling.GetLength(), 1 << 16);

    CStringList list;
    table.ExpandAndCollectVariables("%A%%G%%D1%", list);
    EXPECT_EQ(LinesOf(list), (Strings_t{"A = %B%", "B = %A%"}));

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
        // Format turns "%%N%d%%.%d" for i = 1 into "%N0%.1", so N59 expands to "leaf.1.2" and so
        // on up to ".59".
        table.AddString(CStringEx().Format("N%d", i), CStringEx().Format("%%N%d%%.%d", i - 1, i));
        strExpected += "." + std::to_string(i);
    }
    EXPECT_EQ(table.ExpandVariables("%N59%"), strExpected.c_str());

    // Names that come back after others were expanded are resolved again.
    table.AddString("P", "%Q%+%R%");
    table.AddString("Q", "q");
    table.AddString("R", "%Q%");
    // Traced: R gives %Q%, every Q becomes q, P brings %Q%+%R%, and Q and R are then resolved
    // again, giving "q-q+q-q".
    EXPECT_EQ(table.ExpandVariables("%R%-%P%-%Q%"), "q-q+q-q");

    // A doubling chain without a cycle, whose full result stays moderate.
    table.AddString("T0", "ab");
    for (int i = 1; i <= 15; ++i)
        table.AddString(CStringEx().Format("T%d", i), CStringEx().Format("%%T%d%%%%T%d%%", i - 1, i - 1));
    // T0 has 2 characters and each Ti holds two copies of T(i-1), so T15 has 2 × 2^15 = 65536,
    // written 2 << 15.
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
    // Each referenced name adds a line "NAME = value", a missing one with an empty value, in order
    // of first reference; the caller's text is left as it was.
    table.ExpandAndCollectVariables(strText, list);
    EXPECT_EQ(LinesOf(list), (Strings_t{"A = x", "Z = "}));
    EXPECT_EQ(strText, "%A%%Z%");

    table.ExpandAndCollectVariables(strText, list);
    EXPECT_EQ(list.GetCount(), 2) << "lines already in the list are not added again";

    // Missing and empty names are removed from the copy, so later references
    // are still followed.
    CStringList nested;
    // E appears only inside W's value, so its line shows that W's value was searched as well; Z,
    // though missing, does not stop the later references.
    table.ExpandAndCollectVariables("%Z%%W%-%A%", nested);
    EXPECT_EQ(LinesOf(nested), (Strings_t{"Z = ", "W = (%A%%E%)", "A = x", "E = "}));

    CStringList none;
    // "%%A%" begins with an empty name and "100%" has no closing sign, so neither lists anything.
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
    // The stale entry is dropped; lines come in key order, "C" before "a" by character code, and
    // the empty name is left out, giving 3.
    EXPECT_EQ(table.GetStringList(array), 3);
    EXPECT_EQ(TextsOf(array), (Strings_t{"C = ", "a = one", "b = two"}));
}

TEST(StringTable, CustomTags)
{
    CStringTable table;
    table.m_strTargetFolder = "/opt/target";
    // The number in each name is the entry's index; an empty value takes m_strTargetFolder, and a
    // padded value is stored as given while GetValue trims it.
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

    // One character more than fits: nothing is added, "" is returned and one assert message is
    // captured.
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

    // Names match without regard to case, so "<cust2_" rewrites entry 2; a name with no entry
    // changes nothing.
    table.SetCustomTag("<cust2_", "/new/b");
    table.SetCustomTag("<CUST9_", "/nowhere");
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/opt/a", "<CUST1_,/OPT/A", "<CUST2_,/new/b"}));

    // With 0 only values equal to the old one are replaced, again without regard to case, so
    // "/OPT/A" moves too; with 1 every value is replaced whatever it was.
    table.ReplaceCustomTagValue("/opt/a", "/moved", 0);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/moved", "<CUST1_,/moved", "<CUST2_,/new/b"}));

    table.ReplaceCustomTagValue("unused", "/all", 1);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/all", "<CUST1_,/all", "<CUST2_,/all"}));

    MessageCapture capture;
    const std::string strTooLong(292, 'v');
    // 292 characters push an entry past its limit, so nothing changes; SetCustomTag raises one
    // message and ReplaceCustomTagValue one per matching entry, three here, making four.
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
        // <CUSTOM> and each target-folder tag become the given prefix plus the tag's own letters,
        // "<D2>" giving "<CUST3_D2>"; lowercase tags and other folders' tags stay.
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
    // The other table is only read.
    const CStringTable& source = other;
    EXPECT_EQ(source.GetString("A"), "new");
    EXPECT_EQ(source.HasString("B"), 1);
    // Named strings with non-empty text replace the table's own; B's empty text does not overwrite
    // "kept" and the empty name is not taken. An uninitialised source gives no settings and no
    // custom tags.
    table.Merge(source);
    EXPECT_EQ(table.GetString("A"), "new");
    EXPECT_EQ(table.GetString("B"), "kept");
    EXPECT_EQ(table.HasString(""), 0);
    EXPECT_EQ(table.m_strTargetFolder, "/mine") << "settings of an uninitialised table are not taken";
    EXPECT_EQ(table.m_aCustomTags.count(), 0);

    other.m_bInitialised = 1;
    other.m_bResidual = 1;
    table.AddCustomTag("/mine/tag");
    // From an initialised source the target folder, box key and both flags are taken but the
    // shared folder is not; its custom tags are appended with their texts unchanged, so two
    // entries now carry "<CUST0_". Merge returns the table itself.
    EXPECT_EQ(&table.Merge(other), &table);
    EXPECT_EQ(table.m_strTargetFolder, "/other/target");
    EXPECT_EQ(table.m_strBoxKey, "key");
    EXPECT_TRUE(table.m_strSharedFolder.IsEmpty());
    EXPECT_EQ(table.m_bInitialised, 1);
    EXPECT_EQ(table.m_bResidual, 1);
    EXPECT_EQ(CustomTags(table), (Strings_t{"<CUST0_,/mine/tag", "<CUST0_,/other/tag"}));

    // Traced: two entries before, four after, as the entries present at the start are appended
    // once.
    table.Merge(table);
    EXPECT_EQ(table.m_aCustomTags.count(), 4) << "merging a table into itself copies its entries once";
}

namespace
{
// Init with distinct values, so each tag shows which field it took.
void InitTable(CStringTable& table, const char* szSource, const char* szTarget, int bResidual)
{
    // The arguments follow Init's order: source, target, windows, system, fonts, temp, user,
    // company, desktop, programs, start menu, startup, shortcut, log file, logon id, residual
    // flag.
    EXPECT_EQ(table.Init(szSource, szTarget, "c:\\win", "c:\\win\\sys", "/fonts", "/tmp/t", "user", "company", "/desk",
                         "/progs", "/start", "/startup", "/shortcut", "/log", "logon", bResidual),
              1);
}
} // namespace

TEST(StringTable, TagsStayUntilInit)
{
    CStringTable table;
    table.AddCustomTag("/opt/app");
    table.m_strTargetFolder = "/opt/target";
    // Until Init has run, ExpandTags returns text unchanged even though a custom tag and a target
    // folder are set; afterwards <D> takes Init's target argument.
    for (const char* szText : {"<D>\\bin", "<CUST0_D>", "<NEWLINE>", "plain"})
        EXPECT_EQ(table.ExpandTags(szText), szText);

    InitTable(table, "/src", "/dst", 0);
    EXPECT_EQ(table.m_bInitialised, 1);
    EXPECT_EQ(table.ExpandTags("<D>\\bin"), "/dst\\bin");
    EXPECT_EQ(table.ExpandTags("<CUST0_D>"), "/opt/app");
}

TEST(StringTable, InitTakesArgumentsAndSystemPaths)
{
    CStringTable table;
    table.m_strSharedFolder = "shared";
    table.m_strLanguage = "lang";
    table.m_strOtherBoxKey = "other";
    InitTable(table, "x\\src\\", "/dst", 1);
    // One trailing backslash is stripped from the source; the Bde, program files and personal
    // folders come from the global paths table, and the product folder stays empty.
    EXPECT_EQ(table.m_strSourceFolder, "x\\src");
    EXPECT_EQ(table.m_strTargetFolder, "/dst");
    EXPECT_EQ(table.m_strWindowsFolder, "c:\\win");
    EXPECT_EQ(table.m_strSystemFolder, "c:\\win\\sys");
    EXPECT_EQ(table.m_strFontsFolder, "/fonts");
    EXPECT_EQ(table.m_strTempFolder, "/tmp/t");
    EXPECT_EQ(table.m_strUserName, "user");
    EXPECT_EQ(table.m_strCompany, "company");
    EXPECT_EQ(table.m_strDesktopFolder, "/desk");
    EXPECT_EQ(table.m_strProgramsFolder, "/progs");
    EXPECT_EQ(table.m_strStartMenuFolder, "/start");
    EXPECT_EQ(table.m_strStartupFolder, "/startup");
    EXPECT_EQ(table.m_strShortcutFolder, "/shortcut");
    EXPECT_EQ(table.m_strLogFile, "/log");
    EXPECT_EQ(table.m_strLogonId, "logon");
    EXPECT_EQ(table.m_bResidual, 1);
    EXPECT_EQ(table.m_strBdeFolder, gSystemPaths.m_astrPath[ePathBde]);
    EXPECT_EQ(table.m_strBdeFolder, "/usr/lib/tavik/other/Borland/Common Files/Bde");
    EXPECT_EQ(table.m_strProgramFilesFolder, "/usr/lib");
    EXPECT_EQ(table.m_strPersonalFolder, gSystemPaths.m_astrPath[ePathPersonal]);
    EXPECT_TRUE(table.m_strProductFolder.IsEmpty());
    EXPECT_EQ(table.m_strSharedFolder, "shared") << "Init leaves the fields it does not set";
    EXPECT_EQ(table.m_strLanguage, "lang");
    EXPECT_EQ(table.m_strOtherBoxKey, "other");

    // Only one trailing backslash goes.
    InitTable(table, "x\\src\\\\", "/again", 0);
    EXPECT_EQ(table.m_strSourceFolder, "x\\src\\");
    EXPECT_EQ(table.m_strTargetFolder, "/again");
    EXPECT_EQ(table.m_bResidual, 0);
}

TEST(StringTable, ExpandTags)
{
    struct Case
    {
        const char* szText;
        const char* szExpected;
    };
    CStringTable table;
    table.m_strLanguage = "en";
    table.m_strSubLanguage = "us";
    table.m_strSystemLanguage = "de";
    table.m_strSystemSubLanguage = "at";
    table.m_strDefaultLanguage = "fr";
    table.m_strProduct = "Suite";
    table.m_strBoxName = "box";
    table.m_strBoxKey = "bk";
    table.m_strOtherBoxKey = "obk";
    InitTable(table, "//srv/share/src\\", "c:\\a\\b", 0);
    const std::string strPersonal = gSystemPaths.m_astrPath[ePathPersonal].c_str();
    // The personal folder depends on the running system, so its expected text, and its copy with
    // every backslash doubled for <P_2>, are worked out here.
    const std::string strPersonal2 = ReplaceAll(strPersonal.c_str(), "\\", "\\\\", 1).c_str();

    // Worked examples: <ND> drops the drive, "c:\a\b" giving "\a\b"; a 2 in the tag doubles each
    // backslash; <SND> gives the source's last part, "src"; <SF> is empty because no shared folder
    // was set; <d>, <s>, <CUSTOM> and <X> stay as written.
    const Case cases[] = {
        {"no tags", "no tags"},
        {"<d>|<s>|<CUSTOM>|<X>", "<d>|<s>|<CUSTOM>|<X>"},
        {"<BDE>|<S>|<D>|<SF>|<W>|<Y>|<WPF>|<F>|<T>|<NV9>",
         "/usr/lib/tavik/other/Borland/Common Files/Bde|//srv/share/src|c:\\a\\b||c:\\win|c:\\win\\sys|/usr/lib|"
         "/fonts|/tmp/t|"},
        {"<DL>|<SFDL>|<SDL>|<DL:>|<SFDL:>|<SDL:>|<WDL:>|<WDL>",
         "c:\\a\\b||//srv/share/src|c:\\a\\b||//srv/share/src|c:\\win|c:\\win"},
        {"<ND>|<ND2>|<SND>|<SND2>", "\\a\\b|\\\\a\\\\b|src|src"},
        {"<DR>|<SFR>|<WR>|<YR>|<WPF_R>|<FR>|<TR>", "c:\\a\\b||c:\\win|c:\\win\\sys|/usr/lib|/fonts|/tmp/t"},
        {"<BDE2>|<S2>|<D2>|<SF2>|<W2>|<Y2>|<WPF_2>|<F2>|<T2>",
         "/usr/lib/tavik/other/Borland/Common Files/Bde|//srv/share/src|c:\\\\a\\\\b||c:\\\\win|c:\\\\win\\\\sys|"
         "/usr/lib|/fonts|/tmp/t"},
        {"<DR2>|<SFR2>|<WR2>|<YR2>|<WPF_R2>|<FR2>|<TR2>",
         "c:\\\\a\\\\b||c:\\\\win|c:\\\\win\\\\sys|/usr/lib|/fonts|/tmp/t"},
        {"<N>|<C>|<G>|<K>|<O>|<R>|<U>|<L>|<LOGONID>", "user|company|/shortcut|/desk|/progs|/start|/startup|/log|logon"},
        {"<LANG>|<SUBLANG>|<SYSLANG>|<SYSSUBLANG>|<WT_DEFAULT>|<PRODUCT>|<BOXNAME>|<BOXKEY>|<OTHERBOXKEY>",
         "en|us|de|at|fr|Suite|box|bk|obk"},
        {"a<NEWLINE>b", "a\nb"},
        {"<D>\\<D>", "c:\\a\\b\\c:\\a\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.ExpandTags(c.szText), c.szExpected) << c.szText;
    EXPECT_EQ(table.ExpandTags("<P>|<P_2>"), (strPersonal + "|" + strPersonal2).c_str());

    table.m_bResidual = 1;
    // With the residual flag set, the R forms give the source folder, while <D> and <T> keep their
    // own values.
    EXPECT_EQ(table.ExpandTags("<DR>|<TR>|<SFR>|<WR2>"),
              "//srv/share/src|//srv/share/src|//srv/share/src|//srv/share/src");
    EXPECT_EQ(table.ExpandTags("<D>|<T>"), "c:\\a\\b|/tmp/t");

    // A value holding a tag of a later place is expanded in the same call,
    // one holding a tag of an earlier place is not.
    table.m_strTargetFolder = "<T>\\x";
    table.m_strTempFolder = "<D>\\t";
    // Traced: <D> becomes "<T>\x", whose <T> is then replaced by "<D>\t"; starting from <T> gives
    // "<D>\t", as <D> has already been passed. <N> comes after <D2>, so a <D2> in the user name
    // stays.
    EXPECT_EQ(table.ExpandTags("<D>"), "<D>\\t\\x");
    EXPECT_EQ(table.ExpandTags("<T>"), "<D>\\t");
    table.m_strUserName = "<D2>";
    EXPECT_EQ(table.ExpandTags("<N>"), "<D2>");
}

TEST(StringTable, ExpandCustomTags)
{
    struct Case
    {
        const char* szText;
        const char* szExpected;
    };
    CStringTable table;
    InitTable(table, "/src", "/dst", 0);
    table.AddCustomTag("/opt/app");
    table.AddCustomTag(" c:\\app ");
    for (int i = 2; i < 11; ++i)
        table.AddCustomTag(CStringEx().Format("/opt/%d", i));

    // A custom tag needs a suffix after its prefix and matches case-sensitively; suffixes work as
    // for the target folder on the trimmed value, "/opt/app" having no drive so its ND forms are
    // empty; <CUST1_ is not taken as the start of <CUST10_, and <CUST11_ has no entry.
    const Case cases[] = {
        {"<CUST0_D>/bin", "/opt/app/bin"},
        {"<CUST0_>", "<CUST0_>"},
        {"<cust0_D>", "<cust0_D>"},
        {"<CUST1_D>|<CUST1_D2>|<CUST1_DR>|<CUST1_DR2>", "c:\\app|c:\\\\app|c:\\app|c:\\\\app"},
        {"<CUST1_DL>|<CUST1_DL:>|<CUST1_ND>|<CUST1_ND2>", "c:\\app|c:\\app|\\app|\\\\app"},
        {"<CUST0_ND>|<CUST0_ND2>", "|"},
        {"<CUST1_D>;<CUST10_D>;<CUST1_D>", "c:\\app;/opt/10;c:\\app"},
        {"<CUST11_D>", "<CUST11_D>"},
        {"<D>/<CUST2_D>", "/dst//opt/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.ExpandTags(c.szText), c.szExpected) << c.szText;

    table.m_bResidual = 1;
    // With the residual flag the R forms take the source folder, while the plain form keeps the
    // entry's value.
    EXPECT_EQ(table.ExpandTags("<CUST1_DR>|<CUST1_DR2>|<CUST1_D>"), "/src|/src|c:\\app");

    // Tags redirected to a custom tag follow it when its value changes.
    CStringEx strLine("<D>\\bin;<DL:>");
    table.RedirectTargetTags(strLine, "<CUST0_");
    table.SetCustomTag("<CUST0_", "/moved");
    // Redirected tags name the entry rather than its value, so the value current at expansion is
    // used.
    EXPECT_EQ(table.ExpandTags(strLine), "/moved\\bin;/moved");
}

TEST(StringTable, GlobalTableStartsEmptyAndClosed)
{
    // Relies on every test that touches the global table emptying it afterwards; the string added
    // here is removed for the same reason.
    EXPECT_EQ(gStringTable.m_bInitialised, 0);
    EXPECT_EQ(gStringTable.m_bResidual, 0);
    EXPECT_TRUE(gStringTable.m_strTargetFolder.IsEmpty());
    EXPECT_EQ(gStringTable.m_aCustomTags.count(), 0);
    EXPECT_EQ(gStringTable.ExpandTags("<D>|<S>"), "<D>|<S>");

    gStringTable.AddString("GlobalName", "value");
    EXPECT_EQ(gStringTable.ExpandVariables("[%GlobalName%]"), "[value]");
    gStringTable.RemoveAllStrings();
}

namespace
{
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    // A failed open gives a marker text, so an unreadable file never equals an expected empty
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}
} // namespace

TEST(StringTable, SaveStringsAppendsAStringsSection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CStringTable table;
    table.SetString("b", "two");
    table.SetString("", "no name");
    table.SetString("a", "one");
    table.SetString("c", "");
    const QByteArray section = "[Strings]\na = one\nb = two\nc = \n";

    MessageBoxCatcher catcher;
    // umask can only be read by setting it, so it is set to 0 and at once restored; the new file's
    // mode must be 0664 less the mask, 0644 for a mask of 022.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    const QString strNew = dir.filePath("new.str");
    EXPECT_EQ(table.SaveStrings(strNew.toLatin1().constData()), 1);
    EXPECT_EQ(ReadFile(strNew), section);
    struct stat status;
    ASSERT_EQ(::stat(strNew.toLatin1().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0664 & ~nMask);

    // Text already in the file is kept, and the section starts on a line of
    // its own after a newline.
    for (const QByteArray& existing : {QByteArray("old"), QByteArray("[Strings]\nx = y\n")})
    {
        const QString strOld = dir.filePath("old.str");
        WriteFile(strOld, existing);
        EXPECT_EQ(table.SaveStrings(strOld.toLatin1().constData()), 1);
        // Traced: "old" becomes "old\n[Strings]...", and a file already ending in a newline still
        // gets one more, leaving an empty line before the section; an empty file gets none.
        EXPECT_EQ(ReadFile(strOld), existing + "\n" + section);
        QFile::remove(strOld);
    }

    const QString strEmpty = dir.filePath("empty.str");
    WriteFile(strEmpty, "");
    EXPECT_EQ(table.SaveStrings(strEmpty.toLatin1().constData()), 1);
    EXPECT_EQ(ReadFile(strEmpty), section);
    EXPECT_EQ(catcher.Count(), 0);
}

TEST(StringTable, SaveStringsFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CStringTable table;
    table.SetString("a", "one");

    MessageBoxCatcher catcher;
    // An empty name and a null CStringEx each raise one error box with a single OK button, and 0
    // is returned.
    EXPECT_EQ(table.SaveStrings(""), 0);
    EXPECT_EQ(table.SaveStrings(CStringEx()), 0);
    ASSERT_EQ(catcher.Count(), 2);
    const SMessageBoxRequest& box = catcher.Last();
    EXPECT_EQ(box.strText, "Error while opening file : Must specify a string filename");
    EXPECT_EQ(box.strCaption, "Tavik\xAE Application Installer");
    EXPECT_EQ(box.nIcon, 2);
    EXPECT_EQ(box.nButtonCount, 1);
    EXPECT_EQ(box.astrButtons[0], "OK");

    // A file that cannot be opened, or that cannot take the text, fails
    // without a message.
    EXPECT_EQ(table.SaveStrings(dir.filePath("missing/dir/x.str").toLatin1().constData()), 0);
    // A directory cannot be opened as a file, and /dev/full refuses every write; like the missing
    // directory above, these give 0 and no box, so the count stays 2.
    EXPECT_EQ(table.SaveStrings(dir.path().toLatin1().constData()), 0);
    EXPECT_EQ(table.SaveStrings("/dev/full"), 0);
    EXPECT_EQ(catcher.Count(), 2);
}
