// Reading component description files into the setup manager: sections,
// types and kinds, links and required counts, totals, the result codes, and
// the install lists of the fixture suite.
#include "ManagerTestSupport.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace managertest;

namespace
{

using Strings_t = std::vector<std::string>;

// Fixture whose temporary folder holds every file a test writes; the folder goes away with the
// fixture, so the case files of one test never reach another.
class SetupManagerRead : public CleanStringTableTest
{
protected:
    void SetUp() override
    {
        // The folder is checked first: if it could not be made, the fatal assertion leaves SetUp
        // before the base class's SetUp runs, and the test body is skipped.
        ASSERT_TRUE(m_dir.isValid());
        CleanStringTableTest::SetUp();
    }

    // Builds the full path of a name inside the test's folder; a name that is never written gives
    // a path that does not exist, which the missing-file cases rely on.
    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    // Writes strBytes under strName and returns the path, ready to pass to Read.
    std::string Write(const std::string& strName, const std::string& strBytes) const
    {
        WriteBytes(Path(strName), strBytes);
        return Path(strName);
    }
    // A string file with one unused name, so that only the component file
    // under test matters.
    std::string StringFile() const { return Write("strings.str", "[Strings]\nUnused = 1\n"); }

    // Passes both paths to ReadSetupFiles and returns its code: 1 when both files were read, 2
    // when the string file could not be read, 3 when the component file could not, as ResultCodes
    // and OverlongLineEndsReadingAsFailed check.
    int Read(VSetupManager& manager, const std::string& strComponents, const std::string& strStrings, int bResolve)
    {
        return manager.ReadSetupFiles(CStringEx(strComponents.c_str()), CStringEx(strStrings.c_str()), bResolve, 0);
    }
    int ReadFixture(VSetupManager& manager)
    {
        // The fixture serves as both the component file and the string file, so its own strings
        // section resolves the references in its component lines; only this helper asks for
        // resolving.
        const std::string strFixture = FixturePath("suite.tsw");
        return Read(manager, strFixture, strFixture, 1);
    }

    QTemporaryDir m_dir;
};

// Returns the six totals from GetDiskSpace, which must also return 1. Every slot starts at -1, so
// a slot the call leaves unwritten shows up as -1 instead of passing as zero.
std::vector<double> Totals(VSetupManager& manager)
{
    double adTotals[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(manager.GetDiskSpace(adTotals), 1);
    return std::vector<double>(adTotals, adTotals + 6);
}

} // namespace

TEST_F(SetupManagerRead, FixtureLoadsComponentsByType)
{
    VSetupManager manager;
    ASSERT_EQ(ReadFixture(manager), 1);

    // m_aComponents is indexed by component type, 0 to 6; each list keeps the order asserted here,
    // and types 3 and 6 stay empty.
    EXPECT_EQ(Names(manager.m_aComponents[0]), Strings_t({"Core"}));
    EXPECT_EQ(Names(manager.m_aComponents[1]), Strings_t({"Office", "Writer", "Calc", "Tools"}));
    EXPECT_EQ(Names(manager.m_aComponents[2]), Strings_t({"Fonts"}));
    EXPECT_EQ(Names(manager.m_aComponents[4]), Strings_t({"German"}));
    EXPECT_EQ(Names(manager.m_aComponents[5]), Strings_t({"Hidden"}));
    EXPECT_TRUE(manager.m_aComponents[3].isEmpty());
    EXPECT_TRUE(manager.m_aComponents[6].isEmpty());
    // The line before the first section, the filtered line and the names of
    // the strings section made no component.
    EXPECT_EQ(manager.FindComponent("Stray"), nullptr);
    EXPECT_EQ(manager.FindComponent("Dropped"), nullptr);
    EXPECT_EQ(manager.FindComponent("CoreName"), nullptr);

    // References resolved through the strings section of the same file, and
    // the continued line joined.
    EXPECT_EQ(manager.FindComponent("Core")->m_szDisplayName, "Core Components");
    EXPECT_EQ(manager.FindComponent("Office")->m_szDescription, "The office suite");
    EXPECT_EQ(manager.FindComponent("German")->m_szDescription, "Language files");
    EXPECT_EQ(manager.FindComponent("German")->m_szVersion, "1.0");

    // Flags holding 4 are marked as shown in the component tree.
    EXPECT_EQ(manager.FindComponent("Office")->m_nFlags, 6);
    EXPECT_EQ(manager.FindComponent("Tools")->m_nFlags, 8);
}

TEST_F(SetupManagerRead, FixtureLinksChildrenDependenciesAndRequiredCounts)
{
    VSetupManager manager;
    ASSERT_EQ(ReadFixture(manager), 1);
    VSetupComponent* pOffice = manager.FindComponent("Office");
    VSetupComponent* pFonts = manager.FindComponent("Fonts");

    // aLinked is reused across the link getters: GetChildren, GetDependencies and GetDependents
    // each leave only their own result in it, as the single name after GetDependencies shows.
    CArrayEx<VSetupComponent*> aLinked;
    pOffice->GetChildren(aLinked);
    EXPECT_EQ(Names(aLinked), Strings_t({"Writer", "Calc"}));
    EXPECT_EQ(pOffice->m_bHasChildren, 1);
    EXPECT_EQ(manager.FindComponent("Writer")->m_pParent, pOffice);
    manager.FindComponent("Calc")->GetDependencies(aLinked);
    EXPECT_EQ(Names(aLinked), Strings_t({"Fonts"}));
    pFonts->GetDependents(aLinked);
    EXPECT_EQ(Names(aLinked), Strings_t({"Writer", "Calc"}));

    // Selected (custom state) dependents require their dependencies once each.
    EXPECT_EQ(pFonts->m_nRequiredCount, 2);
    EXPECT_EQ(manager.FindComponent("Core")->m_nRequiredCount, 1);

    // Root lists hold only components without a parent, per type: Writer and Calc sit under Office
    // and are absent from type 1.
    EXPECT_EQ(Names(manager.m_aRootComponents[0]), Strings_t({"Core"}));
    EXPECT_EQ(Names(manager.m_aRootComponents[1]), Strings_t({"Office", "Tools"}));
    CArrayEx<VSetupComponent*> aRoots;
    // Unlike the link getters, GetRootComponentsOfType appends to aRoots and returns how many it
    // added: 2 for type 1, then 1 for type 4, leaving three names.
    EXPECT_EQ(manager.GetRootComponentsOfType(aRoots, 1), 2);
    EXPECT_EQ(manager.GetRootComponentsOfType(aRoots, 4), 1);
    EXPECT_EQ(Names(aRoots), Strings_t({"Office", "Tools", "German"}));
}

TEST_F(SetupManagerRead, FixtureElementsByKindAndOwnerType)
{
    VSetupManager manager;
    ASSERT_EQ(ReadFixture(manager), 1);

    // The element shared by two components of type 1 stands twice in that
    // type's list; lines of missing owners, or of owners of another type,
    // build nothing; kinds without a class build nothing.
    EXPECT_EQ(DestNames(manager.m_aElements[1][eFile]),
              Strings_t({"writer.bin", "shared.dll", "calc.bin", "shared.dll", "tools.bin"}));
    // Both positions hold one pointer: the shared element is built once and listed once per
    // holder, and its holder count records both.
    EXPECT_EQ(manager.m_aElements[1][eFile].at(1), manager.m_aElements[1][eFile].at(3));
    EXPECT_EQ(manager.m_aElements[1][eFile].at(1)->m_nHolderCount, 2);
    EXPECT_EQ(DestNames(manager.m_aElements[0][eFile]), Strings_t({"core.bin"}));
    EXPECT_EQ(DestNames(manager.m_aElements[2][eFile]), Strings_t({"fonts.bin"}));
    EXPECT_EQ(DestNames(manager.m_aElements[4][eFile]), Strings_t({"german.bin"}));
    EXPECT_EQ(manager.m_aElements[1][eDir].count(), 1);
    EXPECT_EQ(manager.m_aElements[1][eCustFile].count(), 1);
    // Counts each element once across all types: type 1 lists five entries, two of them the same
    // element, so 4 + 1 + 1 + 1 = 7.
    EXPECT_EQ(manager.GetElementCount(eFile), 7);
    EXPECT_EQ(manager.GetElementCount(eDeleteFile), 0);

    // The component with a destination of its own got a custom tag, and its
    // element lines were pointed at it.
    VSetupComponent* pTools = manager.FindComponent("Tools");
    const CStringEx strTag = pTools->m_strCustomTag;
    ASSERT_FALSE(strTag.IsEmpty());
    EXPECT_EQ(pTools->m_szDestination, strTag + "D>\\Tools");
    // Index 4 is tools.bin, the element of Tools, so its folder refers to Tools' tag.
    EXPECT_EQ(manager.m_aElements[1][eFile].at(4)->m_strDestFolder, strTag + "DR>");
}

TEST_F(SetupManagerRead, FixtureTotalsAndInstallLists)
{
    VSetupManager manager;
    ASSERT_EQ(ReadFixture(manager), 1);

    // Typical: core, writer, shared, calc, german. Compact: core, writer,
    // shared. Custom: core, writer, shared, calc, tools (residual), fonts.
    EXPECT_EQ(Totals(manager), std::vector<double>({1950, 1350, 1650, 1950, 1350, 1580}));

    // Building the lists for one state keeps only that state's totals: slots 0 and 3 keep 1950 and
    // the other four drop to zero.
    manager.BuildInstallLists(eTypicalState, 0);
    EXPECT_EQ(Names(manager.m_aInstallList), Strings_t({"Office", "Writer", "Calc", "German"}));
    EXPECT_EQ(Names(manager.m_aOmitList), Strings_t({"Tools", "Fonts"}));
    EXPECT_EQ(Totals(manager), std::vector<double>({1950, 0, 0, 1950, 0, 0}));

    // A second build replaces both lists: German, installed in the typical build, is omitted now,
    // and its install type becomes the state just built.
    manager.BuildInstallLists(eCustomState, 0);
    EXPECT_EQ(Names(manager.m_aInstallList), Strings_t({"Office", "Writer", "Calc", "Tools", "Fonts"}));
    EXPECT_EQ(Names(manager.m_aOmitList), Strings_t({"German"}));
    // Slots 2 and 5 keep 1650 and 1580, the custom totals read before any build.
    EXPECT_EQ(Totals(manager), std::vector<double>({0, 0, 1650, 0, 0, 1580}));
    EXPECT_EQ(manager.FindComponent("German")->m_nInstallType, eCustomState);
}

// Reading a file a second time adds no component, element or link, and
// counts no requirement again; the top-level lists do list their
// components again.
TEST_F(SetupManagerRead, SecondReadCountsOnlyNewLinks)
{
    VSetupManager manager;
    ASSERT_EQ(ReadFixture(manager), 1);
    ASSERT_EQ(ReadFixture(manager), 1);

    // Still four components of type 1 and five file entries: lines already read add no second
    // entry.
    EXPECT_EQ(manager.m_aComponents[1].count(), 4);
    EXPECT_EQ(manager.m_aElements[1][eFile].count(), 5);
    EXPECT_EQ(manager.FindComponent("Fonts")->m_nRequiredCount, 2);
    EXPECT_EQ(manager.FindComponent("Core")->m_nRequiredCount, 1);
    EXPECT_EQ(manager.FindComponent("Fonts")->m_aDependents.count(), 2);
    EXPECT_EQ(Names(manager.m_aRootComponents[1]), Strings_t({"Office", "Tools", "Office", "Tools"}));
    // The doubled root list leaves all six totals as they were after one read.
    EXPECT_EQ(Totals(manager), std::vector<double>({1950, 1350, 1650, 1950, 1350, 1580}));
}

TEST_F(SetupManagerRead, ResultCodes)
{
    // One component line, of type 1 by its field 13, so GetComponentCount(1) below would count it
    // had the file been read.
    const std::string strComponents = Write("comp.tsw", "[Identification]\nMain,111,<D>,0,0,1111,0,Main,,,,,,1,1,0,\n");
    const std::string strStrings = Write("strings.str", "[Strings]\nGreeting = Hello\n");
    const std::string strMissing = Path("missing.tsw");

    {
        VSetupManager manager;
        EXPECT_EQ(Read(manager, strComponents, strStrings, 0), 1);
        EXPECT_NE(manager.FindComponent("Main"), nullptr);
    }
    {
        // The string table is global; clearing it keeps the strings of an earlier read from making
        // this case look loaded.
        gStringTable.RemoveAllStrings();
        VSetupManager manager;
        // With the string file missing the code is 2, and no component is built from the component
        // file.
        EXPECT_EQ(Read(manager, strComponents, strMissing, 0), 2);
        EXPECT_EQ(manager.FindComponent("Main"), nullptr);
    }
    {
        gStringTable.RemoveAllStrings();
        VSetupManager manager;
        // With the component file missing the code is 3, yet the strings were loaded: the table
        // was cleared above, so Greeting can only come from this read.
        EXPECT_EQ(Read(manager, strMissing, strStrings, 0), 3);
        EXPECT_EQ(manager.GetComponentCount(1), 0);
        EXPECT_EQ(gStringTable.GetString("Greeting"), "Hello");
    }
}

// A physical line over the stream's limit ends the reading: what came
// before it is kept and linked, and the file counts as not read.
TEST_F(SetupManagerRead, OverlongLineEndsReadingAsFailed)
{
    // Field 11 of Main names Part as its child; the long line carries 3000 characters in field 7,
    // and the After line is never reached.
    const std::string strComponents =
        Write("comp.tsw", "[Identification]\n"
                          "Main,111,<D>,0,0,1111,0,Main,,,,Part,,1,1,0,\n"
                          "Part,111,<D>,0,0,1111,0,Part,,,,,,1,1,0,\n"
                          "Long,111,<D>,0,0,1111,0," +
                              std::string(3000, 'x') + ",,,,,,1,1,0,\nAfter,111,<D>,0,0,1111,0,After,,,,,,1,1,0,\n");
    VSetupManager manager;
    EXPECT_EQ(Read(manager, strComponents, StringFile(), 0), 3);
    EXPECT_EQ(Names(manager.m_aComponents[1]), Strings_t({"Main", "Part"}));
    // Linking still runs after the failed read, so the child named in Main's line gets Main as its
    // parent.
    EXPECT_EQ(manager.FindComponent("Part")->m_pParent, manager.FindComponent("Main"));
    EXPECT_EQ(Names(manager.m_aRootComponents[1]), Strings_t({"Main"}));
}

TEST_F(SetupManagerRead, SectionNamesGiveTypesAndKinds)
{
    // Field 13 of this line holds 5, the type taken when the section name gives none.
    const std::string strLine = "Main,111,<D>,0,0,1111,0,Main,,,,,,5,1,0,\n";
    // An element line naming Main; it builds an element only where Main exists with the section's
    // type.
    const std::string strFile = "Main,<S>,main.bin,<D>,main.bin,10,100000,1,1111,0,|||0,1,1,1,,0,0,0\n";
    struct Case
    {
        const char* szName;
        std::string strFile;
        std::function<void(VSetupManager&)> check;
    };
    // Every case must still return 1, even where nothing is built: dropped lines and ignored
    // sections are not failures.
    const std::vector<Case> cases = {
        {"type after the dot of the section name", "[Identification.2]\n" + strLine,
         [](VSetupManager& m) { EXPECT_EQ(Names(m.m_aComponents[2]), Strings_t({"Main"})); }},
        {"type from field 13", "[Identification]\n" + strLine,
         [](VSetupManager& m) { EXPECT_EQ(Names(m.m_aComponents[5]), Strings_t({"Main"})); }},
        {"a short line is type 0", "[Identification]\nMain,111,<D>\n",
         [](VSetupManager& m) { EXPECT_EQ(Names(m.m_aComponents[0]), Strings_t({"Main"})); }},
        {"a type outside 0 to 6 is dropped",
         "[Identification.12]\n" + strLine + "[Identification]\nNeg,1,,,,,,,,,,,,-1\n",
         [](VSetupManager& m)
         {
             // Section type 12 is out of range, so Main is dropped although its field 13 holds 5;
             // Neg carries -1 in field 13 and is dropped too.
             EXPECT_EQ(m.FindComponent("Main"), nullptr);
             EXPECT_EQ(m.FindComponent("Neg"), nullptr);
         }},
        {"a tab before and a carriage return after the line",
         "[Identification.3]\n\t" + strLine.substr(0, strLine.size() - 1) + "\r\n",
         [strLine](VSetupManager& m)
         {
             ASSERT_EQ(Names(m.m_aComponents[3]), Strings_t({"Main"}));
             // The stored line has lost both the leading tab and the carriage return, and equals
             // strLine without its newline.
             EXPECT_EQ(m.m_aComponents[3].at(0)->m_strLine, CStringEx(strLine.substr(0, strLine.size() - 1).c_str()));
         }},
        {"element section with a type digit", "[Identification.3]\n" + strLine + "[File3]\n" + strFile,
         [](VSetupManager& m) { EXPECT_EQ(DestNames(m.m_aElements[3][eFile]), Strings_t({"main.bin"})); }},
        {"element section without a digit is type 0", "[Identification.0]\n" + strLine + "[Files]\n" + strFile,
         [](VSetupManager& m) { EXPECT_EQ(DestNames(m.m_aElements[0][eFile]), Strings_t({"main.bin"})); }},
        {"DeleteFile and TTFFile sections build nothing",
         "[Identification.2]\n" + strLine + "[DeleteFile2]\n" + strFile + "[TTFFile2]\n" + strFile,
         [](VSetupManager& m)
         {
             // The element lines stand only in sections whose kinds build nothing, so no file
             // element exists although Main is of type 2.
             EXPECT_EQ(m.GetElementCount(eFile), 0);
             EXPECT_TRUE(m.m_aElements[2][eFile].isEmpty());
         }},
        {"a multi-digit ending reads backwards and is dropped",
         "[Identification.1]\n" + strLine + "[File12]\n" + strFile,
         [](VSetupManager& m) { EXPECT_EQ(m.GetElementCount(eFile), 0); }},
        {"a section without a kind is ignored", "[Identification.1]\n" + strLine + "[Options]\n" + strFile,
         [](VSetupManager& m) { EXPECT_EQ(m.GetElementCount(eFile), 0); }},
        {"strings sections are ignored", "[Strings]\na = b\n" + strLine,
         [](VSetupManager& m)
         {
             // After [Strings] every line is a string entry, even one shaped like a component
             // line, until another section starts.
             EXPECT_EQ(m.FindComponent("a = b"), nullptr);
             EXPECT_EQ(m.FindComponent("Main"), nullptr);
         }},
        {"data lines before any section", strLine + "[Identification.1]\n",
         [](VSetupManager& m) { EXPECT_EQ(m.FindComponent("Main"), nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        VSetupManager manager;
        // Each case rewrites case.tsw and strings.str in the same folder and reads them with a
        // fresh manager.
        EXPECT_EQ(Read(manager, Write("case.tsw", c.strFile), StringFile(), 0), 1);
        c.check(manager);
    }
}

TEST_F(SetupManagerRead, LinkNamesTakeThePrefix)
{
    VSetupManager manager;
    manager.AddComponent(
        ComponentLine{.strName = "Main", .strChildren = "Help | Tools", .strDependencies = "Base"}.Text(), 1, 0, 0);
    manager.AddComponent(ComponentLine{.strName = "pfx_Help"}.Text(), 1, 0, 0);
    manager.AddComponent(ComponentLine{.strName = "Help"}.Text(), 1, 0, 0);
    manager.AddComponent(ComponentLine{.strName = "pfx_Base", .nType = 0}.Text(), 0, 0, 0);
    // A child of another type is not a child.
    manager.AddComponent(ComponentLine{.strName = "pfx_Tools", .nType = 2}.Text(), 2, 0, 0);

    // With prefix "pfx_", the child name Help matches pfx_Help and not Help; Tools matches
    // pfx_Tools, which is of type 2 and so is not linked. The dependency Base finds pfx_Base
    // across types and counts once on it.
    EXPECT_EQ(manager.LinkComponents("pfx_"), 1);
    VSetupComponent* pMain = manager.FindComponent("Main");
    CArrayEx<VSetupComponent*> aLinked;
    pMain->GetChildren(aLinked);
    EXPECT_EQ(Names(aLinked), Strings_t({"pfx_Help"}));
    pMain->GetDependencies(aLinked);
    EXPECT_EQ(Names(aLinked), Strings_t({"pfx_Base"}));
    EXPECT_EQ(manager.FindComponent("pfx_Base")->m_nRequiredCount, 1);
}

TEST_F(SetupManagerRead, ChildrenFieldSetsHasChildrenEvenWithoutMatches)
{
    VSetupManager manager;
    manager.AddComponent(ComponentLine{.strName = "Main", .strChildren = "Nothing | Else"}.Text(), 1, 0, 0);
    manager.AddComponent(ComponentLine{.strName = "Leaf"}.Text(), 1, 0, 0);
    // Preset to show that LinkComponents sets the flag from the children field alone, so a
    // component without one ends with 0.
    manager.FindComponent("Leaf")->m_bHasChildren = 1;

    // An empty prefix matches names as written; Nothing and Else match no component, yet Main is
    // still marked as having children.
    EXPECT_EQ(manager.LinkComponents(""), 1);
    EXPECT_EQ(manager.FindComponent("Main")->m_bHasChildren, 1);
    EXPECT_EQ(manager.FindComponent("Main")->m_aChildren.count(), 0);
    EXPECT_EQ(manager.FindComponent("Leaf")->m_bHasChildren, 0);

    // CollectRootComponents appends without clearing, so two calls list each root twice.
    manager.CollectRootComponents();
    manager.CollectRootComponents();
    EXPECT_EQ(Names(manager.m_aRootComponents[1]), Strings_t({"Main", "Leaf", "Main", "Leaf"}));
}

namespace
{
// An object with the six-slot m_adDiskSpace array, filled with 7 so the check passes only if
// GetDiskSpace writes every slot.
struct FakeProduct
{
    double m_adDiskSpace[6] = {7, 7, 7, 7, 7, 7};
};
} // namespace

TEST_F(SetupManagerRead, EmptyManagerTotalsAreZero)
{
    VSetupManager manager;
    // With no components, all six totals are zero.
    EXPECT_EQ(Totals(manager), std::vector<double>(6, 0.0));

    FakeProduct product;
    EXPECT_EQ(manager.GetDiskSpace(&product), 1);
    EXPECT_EQ(std::vector<double>(product.m_adDiskSpace, product.m_adDiskSpace + 6), std::vector<double>(6, 0.0));

    CArrayEx<VSetupComponent*> aComponents;
    EXPECT_EQ(manager.GetRootComponentsOfType(aComponents, 1), 0);
    // GetComponentsOfType returns 1 with nothing found, while GetRootComponentsOfType returns the
    // count, here 0.
    EXPECT_EQ(manager.GetComponentsOfType(aComponents, 4), 1);
    EXPECT_TRUE(aComponents.isEmpty());
}
