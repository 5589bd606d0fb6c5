/*
 * Checks how VSetupComponent reads a comma-separated component line into its fields and how it
 * writes lines back out. The first tests build components straight from line text and read the
 * fields back: defaults, integer and size parsing, the flags rule and the padding of both flag
 * strings. Later tests assemble small trees with ComponentTree and compare the full, custom and
 * selected-children lines, which are rebuilt partly from the links rather than from the text. The
 * remaining tests follow admin marking and the subtree attribute down the child links, then check
 * custom tags and the split header handed to a component.
 */
#include "CommaLocale.h"
#include "Component.h"
#include "ComponentFixture.h"
#include "SetupHeader.h"
#include "StringTable.h"
#include "Strutil.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{

// Builds a run of nCount '1' characters, the padding the flag strings receive; Ones(3) is "111".
CStringEx Ones(int nCount)
{
    return CStringEx(QString(nCount, QLatin1Char('1')));
}

// The 32-character flag string a component reports when its line gives none.
const CStringEx kOnes32 = Ones(32);

// Zero-based field access: GetToken is passed nField + 1, so Field(line, 6) is the size field, the
// seventh token.
CStringEx Field(const CStringEx& strLine, int nField)
{
    return GetToken(strLine, ",", nField + 1);
}

// Counts commas, not tokens. The written lines end in a comma, so on them the count equals the
// number of fields; "a,b," gives 2.
int FieldCount(const CStringEx& strLine)
{
    int nCount = 0;
    for (int i = 0; i < strLine.GetLength(); ++i)
        nCount += strLine[i] == ',' ? 1 : 0;
    return nCount;
}

// A line with only a name leaves every later field at its default, and the text is still kept as
// the original line.
TEST(ComponentLine, NameAloneGivesTheDefaults)
{
    VSetupComponent component("Base", 0);
    EXPECT_EQ(component.m_szName, "Base");
    EXPECT_EQ(component.m_nInstallMask, 0);
    EXPECT_EQ(StatesOf(&component), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(component.m_nFlags, 21);
    EXPECT_EQ(component.m_szFlags4, "1111");
    EXPECT_EQ(component.GetFlags32(), kOnes32);
    EXPECT_EQ(component.m_bHasChildren, 0);
    EXPECT_EQ(component.m_bHasDependencies, 0);
    EXPECT_EQ(component.m_nInstallType, eCustomState);
    EXPECT_EQ(component.GetRequiredCount(), 0);
    EXPECT_EQ(component.m_bRequired, 0);
    EXPECT_EQ(component.GetOriginalLine(), "Base");
    EXPECT_EQ(component.GetCustomTag(), "");
    EXPECT_EQ(component.GetParentName(), "");
    EXPECT_EQ(component.GetPrevDestination(), "");
    EXPECT_EQ(component.GetPrevVersion(), "");
    EXPECT_EQ(component.GetPrevInstalled(), 0);
    EXPECT_EQ(component.m_pParent, nullptr);
    EXPECT_EQ(component.GetSplitHeader(), nullptr);
    EXPECT_EQ(component.GetAdminComponent(), 0);
    EXPECT_EQ(component.m_bHasElements, 0);
    EXPECT_EQ(component.m_bHasDependents, 0);

    // The default constructor must agree with the name-only line on states and install type, with
    // empty name and line.
    VSetupComponent empty;
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetOriginalLine(), "");
    EXPECT_EQ(empty.m_nInstallType, eCustomState);
    EXPECT_EQ(StatesOf(&empty), (std::vector<int>{1, 1, 1, 1}));
}

// All seventeen fields filled in. Spaces around the mask " 101 " are skipped, while the children
// text keeps its trailing space. The four-character flags "10" are padded with '1' to "1011", and
// "110" is padded with 29 ones to 32 characters.
TEST(ComponentLine, EveryFieldIsRead)
{
    const CStringEx strLine("Writer, 101 ,<D>/writer,1,7,10,2048.5,Word processor,Writes letters,mark,guard,"
                            "Spell | Help ,Base,3,6.1,8,110");
    VSetupComponent component(strLine, 0);
    EXPECT_EQ(component.m_szName, "Writer");
    EXPECT_EQ(component.m_nInstallMask, 101);
    EXPECT_EQ(component.m_szDestination, "<D>/writer");
    EXPECT_EQ(component.m_nOwnDestination, 1);
    EXPECT_EQ(component.m_nField4, 7);
    EXPECT_EQ(component.m_szFlags4, "1011");
    EXPECT_DOUBLE_EQ(component.m_dSize, 2048.5);
    EXPECT_EQ(component.m_szDisplayName, "Word processor");
    EXPECT_EQ(component.m_szDescription, "Writes letters");
    EXPECT_EQ(component.m_szField9, "mark");
    EXPECT_EQ(component.m_szField10, "guard");
    EXPECT_EQ(component.m_szChildren, "Spell | Help ");
    EXPECT_EQ(component.m_szDependencies, "Base");
    EXPECT_EQ(component.m_bHasChildren, 1);
    EXPECT_EQ(component.m_bHasDependencies, 1);
    EXPECT_EQ(component.m_nType, 3);
    EXPECT_EQ(component.m_szVersion, "6.1");
    EXPECT_EQ(component.m_nFlags, 8);
    EXPECT_EQ(component.m_szFlags32, "110" + Ones(29));
    EXPECT_EQ(component.m_strLine, strLine);
    EXPECT_EQ(StatesOf(&component), (std::vector<int>{2, 1, 2, 2}));
}

// Integer fields skip leading blanks, take a sign, and stop at the first non-digit. Text with no
// digits gives 0, and "99999999999" is held at the int maximum 2147483647.
TEST(ComponentLine, DecimalFieldsStopAtTheFirstOtherCharacter)
{
    const struct
    {
        const char* szField;
        int nValue;
    } cases[] = {{"12abc", 12}, {"  -3", -3}, {"+7", 7}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
    for (const auto& c : cases)
    {
        // The same text goes to field 1 (install mask) and field 13 (type), so both integer reads
        // are checked by one line.
        VSetupComponent component(CStringEx("N,") + c.szField + ",,,,,,,,,,,," + c.szField, 0);
        EXPECT_EQ(component.m_nInstallMask, c.nValue) << c.szField;
        EXPECT_EQ(component.m_nType, c.nValue) << c.szField;
    }
    // The size field also stops at the first character it cannot use: "-1.5e3xyz" reads as -1500.
    VSetupComponent sized("N,0,,0,0,,-1.5e3xyz", 0);
    EXPECT_DOUBLE_EQ(sized.m_dSize, -1500);
}

// An exponent with no digits is dropped and the number before it kept: "1e" gives 1 and "2.5e-x"
// gives 2.5. Hex, inf, nan, a bare sign or point, and empty text all give 0.
TEST(ComponentLine, SizeIsADecimalNumber)
{
    const struct
    {
        const char* szField;
        double dSize;
    } cases[] = {{"2048.5", 2048.5},
                 {" +7", 7},
                 {".5", 0.5},
                 {"3.", 3},
                 {"1e+2", 100},
                 {"1e", 1},
                 {"2.5e-x", 2.5},
                 {"0x10", 0},
                 {"inf", 0},
                 {"nan", 0},
                 {"-", 0},
                 {".", 0},
                 {"", 0},
                 // Beyond the range of a double: not a number either. Too
                 // small a value is the nearest one a double holds.
                 {"1e400", 0},
                 {"-1e400", 0},
                 {"1e308", 1e308},
                 {"1e-400", 0},
                 {"-1e-400", 0},
                 {"4e-320", 4e-320}};
    for (const auto& c : cases)
    {
        // The text lands in field 6. The trailing comma ends it, so the empty case really reads an
        // empty size field.
        VSetupComponent component(CStringEx("N,0,,0,0,,") + c.szField + ",", 0);
        EXPECT_DOUBLE_EQ(component.m_dSize, c.dSize) << "field '" << c.szField << "'";
    }
}

// The running application takes the user's locale; sizes still read and
// write with a decimal point and the custom line keeps its sixteen fields.
TEST(ComponentLine, SizeIgnoresTheNumericLocale)
{
    double dSize = 0;
    CStringEx strLine;
    {
        // The locale lives only inside this block; size and line are copied out so that the checks
        // run after it is restored.
        CommaLocale locale;
        REQUIRE_COMMA_LOCALE(locale);
        VSetupComponent component("Calc,110,<D>,0,0,0111,2048.5,Sheets,,,,,,1,6.0,3,", 0);
        dSize = component.m_dSize;
        strLine = component.GetCustomLine();
    }

    EXPECT_DOUBLE_EQ(dSize, 2048.5);
    // The custom line drops the fraction (2048.5 becomes "2048"). A comma written as the decimal
    // separator would split this field and raise the count to 17.
    EXPECT_EQ(Field(strLine, 6), "2048");
    EXPECT_EQ(FieldCount(strLine), 16);
}

// Field 15: 0, 2, 6 and non-numeric "x" become 4, while 3, 9 and empty become 21, the name-only
// default. 8 and 12 are kept.
TEST(ComponentLine, FlagsRule)
{
    const struct
    {
        const char* szField;
        int nFlags;
    } cases[] = {{"0", 4}, {"2", 4}, {"3", 21}, {"6", 4}, {"8", 8}, {"9", 21}, {"", 21}, {"12", 12}, {"x", 4}};
    for (const auto& c : cases)
    {
        // The leading text fills fields 0 to 14, with type 1 at field 13, so the case text is
        // field 15.
        VSetupComponent component(CStringEx("N,0,,0,0,,0,,,,,,,1,,") + c.szField + ",", 0);
        EXPECT_EQ(component.m_nFlags, c.nFlags) << "field '" << c.szField << "'";
    }
}

// Both flag strings are padded with '1' up to 4 and 32 characters. Longer strings ("00000", 34
// zeros) are kept whole, and empty ones become all ones.
TEST(ComponentLine, FlagStringsArePadded)
{
    const struct
    {
        const char* szFlags4;
        const char* szFlags32;
        const char* szExpected4;
        CStringEx strExpected32;
    } cases[] = {
        {"10", "", "1011", kOnes32},
        {"", "000000000000000000000000000000", "1111", "000000000000000000000000000000" + Ones(2)},
        {"00000", "0000000000000000000000000000000000", "00000", "0000000000000000000000000000000000"},
    };
    for (const auto& c : cases)
    {
        // The four-character flags land in field 5, and the 32-character ones in field 16 after
        // the field-15 value 0.
        VSetupComponent component(CStringEx("N,0,,0,0,") + c.szFlags4 + ",0,,,,,,,1,,0," + c.szFlags32, 0);
        EXPECT_EQ(component.m_szFlags4, c.szExpected4);
        EXPECT_EQ(component.GetFlags32(), c.strExpected32);
    }
}

// With the resolve argument set to 1, %name% references in fields 7 to 10 are replaced from
// gStringTable. With 0 the text stays literal, and the kept original line is never rewritten.
TEST(ComponentLine, ResolvedFieldsExpandReferences)
{
    // gStringTable is global, so this entry stays set for any later test in the same process.
    gStringTable.SetString("ComponentTestApp", "Editor");
    const CStringEx strLine("N,0,,0,0,,0,%ComponentTestApp% files,%ComponentTestApp% d,%ComponentTestApp% 9,"
                            "%ComponentTestApp% 10,%ComponentTestApp%,,1,%ComponentTestApp%,");
    VSetupComponent resolved(strLine, 1);
    EXPECT_EQ(resolved.m_szDisplayName, "Editor files");
    EXPECT_EQ(resolved.m_szDescription, "Editor d");
    EXPECT_EQ(resolved.m_szField9, "Editor 9");
    EXPECT_EQ(resolved.m_szField10, "Editor 10");
    // Only the four text fields are resolved.
    EXPECT_EQ(resolved.m_szChildren, "%ComponentTestApp%");
    EXPECT_EQ(resolved.m_szVersion, "%ComponentTestApp%");
    EXPECT_EQ(resolved.GetOriginalLine(), strLine);

    VSetupComponent plain(strLine, 0);
    EXPECT_EQ(plain.m_szDisplayName, "%ComponentTestApp% files");
}

// The meta-object reports CObjectEx as the superclass and adds no methods to QObject's count; a
// new component has no Qt parent.
TEST(ComponentLine, MetaObjectNamesTheLibraryBase)
{
    VSetupComponent component("Base", 0);
    EXPECT_STREQ(component.metaObject()->className(), "VSetupComponent");
    ASSERT_NE(component.metaObject()->superClass(), nullptr);
    EXPECT_STREQ(component.metaObject()->superClass()->className(), "CObjectEx");
    EXPECT_EQ(component.metaObject()->methodCount(), QObject::staticMetaObject.methodCount());
    EXPECT_EQ(component.parent(), nullptr);
}

// The suite's line has mask 111, field 4 set to 5 and size 300, but both written lines give "000",
// 1 and 0 there. The assigned flags 6 come out as 4, the same rule as in FlagsRule.
TEST(ComponentLine, FullLineFromFieldsOrFromLinks)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.AddLine("Suite,111,<D>,2,5,1010,300,Suite,Everything,m,g,old | list,Base,1,6.0,7,"
                                            "0101");
    pParent->AddChild(tree.Add("Alpha"));
    pParent->AddChild(tree.Add("Beta"));
    pParent->m_nFlags = 6;

    // Mode 0 rebuilds children from the linked components ("Alpha | Beta") and dependencies from
    // the linked ones, empty here since none are linked yet.
    EXPECT_EQ(pParent->GetLine(0),
              "Suite,000,<D>,2,1,1010,0,Suite,Everything,m,g,Alpha | Beta,,1,6.0,4,0101" + Ones(28) + ",");
    // Mode 1 keeps the children and dependencies text as read: "old | list" and "Base".
    EXPECT_EQ(pParent->GetLine(1),
              "Suite,000,<D>,2,1,1010,0,Suite,Everything,m,g,old | list,Base,1,6.0,4,0101" + Ones(28) + ",");

    // Dependencies linked later are joined with " | " in link order into field 12.
    pParent->AddDependency(tree.Add("Base"));
    pParent->AddDependency(tree.Add("Fonts"));
    EXPECT_EQ(Field(pParent->GetLine(0), 12), "Base | Fonts");
}

// The custom line writes mask "001", truncates the size to 2048, and empties fields 8 to 10. It
// takes children from the links and writes flags 21, though 3 was read.
TEST(ComponentLine, CustomLine)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.AddLine("Calc,110,<D>/calc,0,0,0111,2048.5,Sheets,Desc,m,g,x,y,1,6.0,3,");
    pComponent->AddChild(tree.Add("Charts"));
    pComponent->AddChild(tree.Add("Solver"));
    // Types outside 0..6 are not among the written ones either.
    const int anTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (int nType : anTypes)
        pComponent->AddDependency(tree.Add(CStringEx("T") + IntToString(nType, 10), "000", nType));

    const CStringEx strLine = pComponent->GetCustomLine();
    // Of the nine linked dependencies only T1 to T4 and T6 are written; T0 and T5 are left out
    // alongside the out-of-range ones. Field 16 is left empty.
    EXPECT_EQ(strLine, "Calc,001,<D>/calc,0,0,0111,2048,Sheets,,,,Charts | Solver,T1 | T2 | T3 | T4 | T6,1,6.0,21,");
    EXPECT_EQ(FieldCount(strLine), 16);

    // Reading the custom line back: the empty field 16 becomes all ones and "001" becomes mask 1.
    VSetupComponent readBack(strLine, 0);
    EXPECT_EQ(readBack.GetFlags32(), kOnes32);
    EXPECT_EQ(readBack.m_nInstallMask, 1);
    EXPECT_DOUBLE_EQ(readBack.m_dSize, 2048);
}

// GetSelectedChildrenLine rewrites only field 11 of the line as read. Kept are the two children
// with mask 001, one with a required count, one with m_nPrevInstalled set, and one whose own child
// has it set. Beta, with none of these, is dropped.
TEST(ComponentLine, SelectedChildrenLineKeepsChildrenThatCount)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.AddLine("Suite,100,<D>,0,0,,0,Suite,,,,A | B | C | D | E | F,,1,,,");
    VSetupComponent* pAlpha = tree.Add("Alpha", "001");
    VSetupComponent* pBeta = tree.Add("Beta");
    VSetupComponent* pGamma = tree.Add("Gamma", "001");
    VSetupComponent* pRequired = tree.Add("Needed");
    VSetupComponent* pOld = tree.Add("Old");
    VSetupComponent* pHolder = tree.Add("Holder");
    VSetupComponent* pGrandchild = tree.Add("Grandchild");
    for (VSetupComponent* p : {pAlpha, pBeta, pGamma, pRequired, pOld, pHolder})
        pParent->AddChild(p);
    pRequired->IncrementRequired();
    pOld->m_nPrevInstalled = 1;
    pHolder->AddChild(pGrandchild);
    pGrandchild->m_nPrevInstalled = 3;

    EXPECT_EQ(pParent->GetSelectedChildrenLine(),
              "Suite,100,<D>,0,0,,0,Suite,,,,Alpha | Gamma | Needed | Old | Holder,,1,,,");

    // Nothing kept gives an empty field; the other fields stay as read.
    for (VSetupComponent* p : {pAlpha, pGamma})
        p->SetState(eUnselected);
    pRequired->DecrementRequired();
    pOld->m_nPrevInstalled = 0;
    pGrandchild->m_nPrevInstalled = 0;
    EXPECT_EQ(pParent->GetSelectedChildrenLine(), "Suite,100,<D>,0,0,,0,Suite,,,,,,1,,,");
    (void)pBeta;
}

// SetAdminComponent marks every component down the child links. Element admin flags change only on
// Leaf, which has no children, whatever the element's kind. Clearing Leaf clears its elements but
// not its ancestors' mark.
TEST(ComponentLine, AdminMarkingReachesTheElementsOfLeavesOnly)
{
    ComponentTree tree;
    VSetupComponent* pTop = tree.Add("Top");
    VSetupComponent* pMiddle = tree.Add("Middle");
    VSetupComponent* pLeaf = tree.Add("Leaf");
    pTop->AddChild(pMiddle);
    pMiddle->AddChild(pLeaf);
    VSetupElement* pOwn = tree.Attached({pTop});
    VSetupElement* pMiddleOwn = tree.Attached({pMiddle}, 1);
    VSetupElement* pLeafFile = tree.Attached({pLeaf});
    VSetupElement* pLeafDir = tree.Attached({pLeaf}, 1);

    pTop->SetAdminComponent(1);
    EXPECT_EQ(pTop->GetAdminComponent(), 1);
    EXPECT_EQ(pMiddle->GetAdminComponent(), 1);
    EXPECT_EQ(pLeaf->GetAdminComponent(), 1);
    EXPECT_EQ(pOwn->GetAdmin(), 0);
    EXPECT_EQ(pMiddleOwn->GetAdmin(), 0);
    EXPECT_EQ(pLeafFile->GetAdmin(), 1);
    EXPECT_EQ(pLeafDir->GetAdmin(), 1);

    pLeaf->SetAdminComponent(0);
    EXPECT_EQ(pLeafFile->GetAdmin(), 0);
    EXPECT_EQ(pTop->GetAdminComponent(), 1);
}

// The subtree attribute is written to field 9 of the component and all its descendants, following
// child links only; the dependency Outside keeps an empty field.
TEST(ComponentLine, SubtreeAttributeMarksEveryDescendant)
{
    ComponentTree tree;
    VSetupComponent* pTop = tree.Add("Top");
    VSetupComponent* pChild = tree.Add("Child");
    VSetupComponent* pGrandchild = tree.Add("Grandchild");
    VSetupComponent* pOutside = tree.Add("Outside");
    pTop->AddChild(pChild);
    pChild->AddChild(pGrandchild);
    pTop->AddDependency(pOutside);

    pTop->SetSubtreeAttribute("kept");
    EXPECT_EQ(pTop->m_szField9, "kept");
    EXPECT_EQ(pChild->m_szField9, "kept");
    EXPECT_EQ(pGrandchild->m_szField9, "kept");
    EXPECT_EQ(pOutside->m_szField9, "");
}

// With 0 the given tag is stored as is. With 1 the given text is ignored and a new tag is made
// that begins with "<CUST" and ends with "_"; two components get different generated tags.
TEST(ComponentLine, CustomTagIsTakenOrMadeNew)
{
    VSetupComponent component("Own,0,<D>,1", 0);
    component.SetCustomTag("<CUST9_", 0);
    EXPECT_EQ(component.GetCustomTag(), "<CUST9_");

    component.SetCustomTag("ignored", 1);
    const CStringEx strTag = component.GetCustomTag();
    EXPECT_EQ(strTag.left(5), "<CUST");
    EXPECT_EQ(strTag.right(1), "_");
    VSetupComponent other("Other,0,<D>,1", 0);
    other.SetCustomTag("", 1);
    EXPECT_NE(other.GetCustomTag(), strTag);
}

// A null header is ignored and the current one kept, and a new header replaces the old one.
// Neither header is deleted here; the component is left to release them.
TEST(ComponentLine, SplitHeaderIsOwned)
{
    VSetupComponent component("Split", 0);
    component.SetSplitHeader(nullptr);
    EXPECT_EQ(component.GetSplitHeader(), nullptr);

    auto* pFirst = new CSetupHeader;
    component.SetSplitHeader(pFirst);
    EXPECT_EQ(component.GetSplitHeader(), pFirst);
    component.SetSplitHeader(nullptr);
    EXPECT_EQ(component.GetSplitHeader(), pFirst);
    // Handing over the header it already holds keeps it alive.
    component.SetSplitHeader(pFirst);
    EXPECT_EQ(component.GetSplitHeader()->m_strModuleType, pFirst->m_strModuleType);

    auto* pSecond = new CSetupHeader;
    component.SetSplitHeader(pSecond);
    EXPECT_EQ(component.GetSplitHeader(), pSecond);
}

} // namespace
