// The setup manager's install lists and selection queries: evaluating a
// setup type into the install and omit lists, collecting selected elements,
// custom destination tags, and deletions that leave no stale pointer.
#include "ManagerTestSupport.h"
#include "MessageCapture.h"
#include "SetupManager.h"
#include "StringTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace managertest;

namespace
{

using Strings_t = std::vector<std::string>;

// Gives each test a fresh VSetupManager on top of the cleared global string table; components and
// file elements go in as text lines, so their field order comes only from ComponentLine and
// FileLine.
class InstallLists : public CleanStringTableTest
{
protected:
    // The type handed to AddComponent is the line's own nType, so the type written in the text and
    // the type the manager files the component under agree.
    VSetupComponent* Add(const ComponentLine& line) { return m_manager.AddComponent(line.Text(), line.nType, 0, 0); }
    // Every element added here is a File; nType is the element's own type passed to AddElement,
    // separate from the owner's component type, and the owner is named in the line.
    VSetupElement* AddFile(const std::string& strOwner, const std::string& strName, int nType, int nSize = 10,
                           const std::string& strDestFolder = "<D>")
    {
        CStringEx strLine = FileLine(strOwner, strName, nSize, strDestFolder);
        return m_manager.AddElement(strLine, eFile, nType, 0, 0);
    }
    // Resolves children and dependencies by name, then collects the roots, in that order; tests
    // that need links call it after all adds and before BuildInstallLists.
    void Link()
    {
        m_manager.LinkComponents("");
        m_manager.CollectRootComponents();
    }

    VSetupManager m_manager;
};

// GetDiskSpace fills six totals into a raw array; copying them into a vector lets a test index one
// of them, as the deletion test does with index 2.
std::vector<double> Totals(VSetupManager& manager)
{
    double adTotals[6];
    manager.GetDiskSpace(adTotals);
    return std::vector<double>(adTotals, adTotals + 6);
}

} // namespace

// Types 3 and -1 are both rejected, forced or not: an omit list filled by hand survives, the
// install list stays empty, and the file's counter keeps its earlier value.
TEST_F(InstallLists, UnknownInstallTypeChangesNothing)
{
    VSetupComponent* pA = Add({.strName = "A", .strMask = "001"});
    VSetupElement* pFile = AddFile("A", "a.bin", 1);
    m_manager.m_aOmitList.Add(pA);
    // Recorded before the calls so that any change made by the rejected builds would show.
    const int nCustom = pFile->m_nCustomCounter;

    m_manager.BuildInstallLists(3, 0);
    m_manager.BuildInstallLists(-1, 1);
    EXPECT_EQ(Names(m_manager.m_aOmitList), Strings_t({"A"}));
    EXPECT_TRUE(m_manager.m_aInstallList.isEmpty());
    EXPECT_EQ(pFile->m_nCustomCounter, nCustom);
}

TEST_F(InstallLists, TakenComponentsCountTheirElements)
{
    // Required but unselected: taken for the custom type only.
    Add({.strName = "User", .strMask = "001", .strDependencies = "Needed"});
    Add({.strName = "Needed", .strMask = "000"});
    VSetupElement* pNeeded = AddFile("Needed", "needed.bin", 1);
    Link();

    // Needed is unselected everywhere (mask "000"), but User, selected for custom only, depends on
    // it, so both are listed and Needed's one file is counted once.
    m_manager.BuildInstallLists(eCustomState, 0);
    EXPECT_EQ(Names(m_manager.m_aInstallList), Strings_t({"User", "Needed"}));
    EXPECT_TRUE(m_manager.m_aOmitList.isEmpty());
    EXPECT_EQ(pNeeded->m_nCustomCounter, 1);

    // Rebuilding for compact recounts from zero instead of adding: User is unselected there,
    // Needed is no longer pulled in, its counter drops back to 0, and both go to the omit list.
    m_manager.BuildInstallLists(eCompactState, 0);
    EXPECT_TRUE(m_manager.m_aInstallList.isEmpty());
    EXPECT_EQ(Names(m_manager.m_aOmitList), Strings_t({"User", "Needed"}));
    EXPECT_EQ(pNeeded->m_nCustomCounter, 0);
    // The last build also leaves the chosen type on each component.
    EXPECT_EQ(m_manager.FindComponent("User")->m_nInstallType, eCompactState);
}

TEST_F(InstallLists, LeafInstalledBeforeKeepsItsCountersUnlessForced)
{
    // Leaf has no children and is marked as installed before; its file has the same type 2.
    VSetupComponent* pLeaf = Add({.strName = "Leaf", .strMask = "001", .nType = 2});
    VSetupElement* pFile = AddFile("Leaf", "leaf.bin", 2);
    pLeaf->m_nPrevInstalled = 1;
    Link();

    // Without the force argument a component installed before is listed, but its file is not
    // counted.
    m_manager.BuildInstallLists(eCustomState, 0);
    EXPECT_EQ(Names(m_manager.m_aInstallList), Strings_t({"Leaf"}));
    EXPECT_EQ(pFile->m_nCustomCounter, 0);

    // With force set to 1, the same component's file is counted.
    m_manager.BuildInstallLists(eCustomState, 1);
    EXPECT_EQ(Names(m_manager.m_aInstallList), Strings_t({"Leaf"}));
    EXPECT_EQ(pFile->m_nCustomCounter, 1);
}

// Types 0 and 5 stay out of both lists, selected or not; a component installed before is listed
// though unselected; an unselected parent with a selected child is listed along with it; Off,
// unselected and pulled in by nothing, is omitted.
TEST_F(InstallLists, WhichComponentsAreListed)
{
    Add({.strName = "BaseOn", .strMask = "001", .nType = 0});
    Add({.strName = "BaseOff", .strMask = "000", .nType = 0});
    Add({.strName = "FiveOn", .strMask = "001", .nType = 5});
    Add({.strName = "FiveOff", .strMask = "000", .nType = 5});
    VSetupComponent* pBefore = Add({.strName = "Before", .strMask = "000", .nType = 3});
    pBefore->m_nPrevInstalled = 1;
    Add({.strName = "Parent", .strMask = "000", .strChildren = "Child", .nType = 6});
    Add({.strName = "Child", .strMask = "001", .nType = 6});
    Add({.strName = "Off", .strMask = "000", .nType = 6});
    VSetupElement* pBaseFile = AddFile("BaseOn", "base.bin", 0);
    Link();

    m_manager.BuildInstallLists(eCustomState, 0);
    EXPECT_EQ(Names(m_manager.m_aInstallList), Strings_t({"Before", "Parent", "Child"}));
    EXPECT_EQ(Names(m_manager.m_aOmitList), Strings_t({"Off"}));
    // Base components are not listed, but their elements count.
    EXPECT_EQ(pBaseFile->m_nCustomCounter, 1);
}

// Collects Files selected under the custom mask: Off is unselected, so its file is skipped, and
// Two's shared.bin has the same destination name as One's, so only one entry is kept.
TEST_F(InstallLists, CollectSelectedElements)
{
    Add({.strName = "One", .strMask = "001", .nType = 1});
    Add({.strName = "Two", .strMask = "001", .nType = 2});
    Add({.strName = "Off", .strMask = "000", .nType = 2});
    VSetupElement* pBig = AddFile("One", "big.bin", 1);
    VSetupElement* pShared = AddFile("One", "shared.bin", 1);
    AddFile("Two", "shared.bin", 2);
    VSetupElement* pOff = AddFile("Off", "off.bin", 2);
    pBig->m_dSize = 10.9;
    pShared->m_dSize = 2.5;
    pOff->m_dSize = 100;

    // Each call refills aElements; the counts below fall from 2 to 1 to 0 without the test
    // clearing the array.
    CArrayEx<VSetupElement*> aElements;
    // With the last argument 1 the result is a size, not a count: 10.9 and 2.5 count as 10 and 2,
    // giving 12 rather than 13.4; with 0 it is the number collected, 2.
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eFile, eCustomMask, 0, 0, 1), 12);
    ASSERT_EQ(aElements.count(), 2);
    EXPECT_EQ(*aElements.at(0), pBig);
    EXPECT_EQ(*aElements.at(1), pShared);
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eFile, eCustomMask, 0, 0, 0), 2);

    pShared->m_bAdmin = 1;
    pBig->m_bRecover = 1;
    // With the fourth argument set, only elements with m_bAdmin are kept, so pShared alone is
    // returned.
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eFile, eCustomMask, 1, 0, 0), 1);
    EXPECT_EQ(*aElements.at(0), pShared);
    // With the fifth argument set, pBig, which carries m_bRecover, drops out and pShared is
    // returned.
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eFile, eCustomMask, 0, 1, 0), 1);
    EXPECT_EQ(*aElements.at(0), pShared);
    // Nothing is selected under the typical mask and there are no Dir elements, so both calls give
    // 0.
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eFile, eTypicalMask, 0, 0, 0), 0);
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eDir, eCustomMask, 0, 0, 0), 0);

    // No kind: the array is left as it was.
    aElements.Add(new VSetupElement*(pOff));
    // eUndefined returns 0 before touching the array, so pOff, added by hand, is still there.
    EXPECT_EQ(m_manager.CollectSelectedElements(aElements, eUndefined, eCustomMask, 0, 0, 0), 0);
    EXPECT_EQ(aElements.count(), 1);
}

// A is selected for typical and custom. Typical counts both files, 100 + 7 = 107; custom with the
// second argument set counts only a.bin, dropping the file bound for <DR>; compact selects
// nothing, and the -1 already in dTotal is overwritten with 0.
TEST_F(InstallLists, DiskSpaceForOneMask)
{
    Add({.strName = "A", .strMask = "101"});
    AddFile("A", "a.bin", 1, 100);
    AddFile("A", "r.bin", 1, 7, "<DR>");
    double dTotal = -1;
    m_manager.GetDiskSpaceForMask(dTotal, 0, eTypicalMask);
    EXPECT_EQ(dTotal, 107);
    m_manager.GetDiskSpaceForMask(dTotal, 1, eCustomMask);
    EXPECT_EQ(dTotal, 100);
    m_manager.GetDiskSpaceForMask(dTotal, 0, eCompactMask);
    EXPECT_EQ(dTotal, 0);
}

// The return value counts components of the type, 3 here, while the array is cleared first and
// then gets only B, the selected one; "old" is gone.
TEST_F(InstallLists, SelectedComponentNames)
{
    Add({.strName = "A", .strMask = "000"});
    Add({.strName = "B", .strMask = "001"});
    Add({.strName = "C", .strMask = "000"});
    CStringArray astrNames;
    astrNames.Add(new CStringEx("old"));
    EXPECT_EQ(m_manager.GetSelectedComponentNames(1, astrNames), 3);
    ASSERT_EQ(astrNames.count(), 1);
    EXPECT_EQ(*astrNames.at(0), "B");

    MessageCapture capture;
    // Type 7 passes the range check, so it returns 0 with no message; 9 fails it, returns 0,
    // empties the array and raises the assertion.
    EXPECT_EQ(m_manager.GetSelectedComponentNames(7, astrNames), 0);
    EXPECT_TRUE(capture.Messages().isEmpty());
    EXPECT_EQ(m_manager.GetSelectedComponentNames(9, astrNames), 0);
    EXPECT_TRUE(astrNames.isEmpty());
    EXPECT_TRUE(capture.Contains(
        QStringLiteral("ASSERT: \"(nCompType >=0) && (nCompType<=NUMBER_OF_COMPONENT_TYPE)\" in SetupManager (1844)")));
}

// ApplyInstallType copies the chosen type's state into the custom state: with mask "101", 0 gives
// selected, 1 gives unselected, and 2 and 5 both give selected. The base component stays
// unselected whatever is chosen.
TEST_F(InstallLists, ApplyInstallTypeTakesTheChosenState)
{
    struct Case
    {
        int n;
        int nExpectedCustomState;
    };
    // Typical selected, compact not, default custom selected.
    for (const Case& c : {Case{0, eSelected}, Case{1, eUnselected}, Case{2, eSelected}, Case{5, eSelected}})
    {
        SCOPED_TRACE(c.n);
        // A fresh manager for each case, so one case's states cannot carry into the next.
        VSetupManager manager;
        VSetupComponent* pA = manager.AddComponent(ComponentLine{.strName = "A", .strMask = "101"}.Text(), 1, 0, 0);
        VSetupComponent* pBase =
            manager.AddComponent(ComponentLine{.strName = "Base", .strMask = "000", .nType = 0}.Text(), 0, 0, 0);
        // Set to unselected first, so a selected custom state can only come from ApplyInstallType.
        pA->SetState(eUnselected);
        manager.ApplyInstallType(c.n);
        EXPECT_EQ(pA->m_anState[eCustomState], c.nExpectedCustomState);
        EXPECT_EQ(pBase->m_anState[eCustomState], eUnselected);
    }
}

TEST_F(InstallLists, CustomTagsForOwnDestinations)
{
    // An own-destination field of "4" earns a custom tag and "0" does not; the one tag in the
    // string table takes the path passed in, and the call returns 0.
    VSetupComponent* pOwn = Add({.strName = "Own", .strOwnDestination = "4"});
    VSetupComponent* pPlain = Add({.strName = "Plain"});
    EXPECT_EQ(m_manager.AssignCustomTags("/opt/own"), 0);
    ASSERT_FALSE(pOwn->m_strCustomTag.IsEmpty());
    EXPECT_TRUE(pPlain->m_strCustomTag.IsEmpty());
    ASSERT_EQ(gStringTable.m_aCustomTags.count(), 1);
    EXPECT_EQ(gStringTable.m_aCustomTags.at(0)->GetValue(), "/opt/own");

    QTemporaryDir dir;
    // The versions differ only in case and the previous destination exists, so the tag takes the
    // previous destination.
    pOwn->m_szPrevVersion = "1.0A";
    pOwn->m_szVersion = "1.0a";
    pOwn->m_szPrevDestination = CStringEx(dir.path());
    m_manager.RestorePreviousDestinations();
    EXPECT_EQ(gStringTable.m_aCustomTags.at(0)->GetValue(), CStringEx(dir.path()));

    // Another version, or a destination that is gone, keeps the value.
    pOwn->m_szPrevVersion = "2.0";
    pOwn->m_szPrevDestination = "/opt/own";
    m_manager.RestorePreviousDestinations();
    EXPECT_EQ(gStringTable.m_aCustomTags.at(0)->GetValue(), CStringEx(dir.path()));
}

// Returns 0 until some component has m_nField4 set.
TEST_F(InstallLists, ComponentWithField4)
{
    Add({.strName = "A"});
    EXPECT_EQ(m_manager.HasComponentWithField4(), 0);
    Add({.strName = "B", .nType = 6})->m_nField4 = 1;
    EXPECT_EQ(m_manager.HasComponentWithField4(), 1);
}

TEST_F(InstallLists, ElementCountAssertsOnKindOutOfRange)
{
    Add({.strName = "A"});
    AddFile("A", "a.bin", 1);
    EXPECT_EQ(m_manager.GetElementCount(eFile), 1);
    // Both -1 and 17 are out of range: the count is 0, and the check fails both in the manager and
    // in the element map it asks.
    for (int nKind : {-1, 17})
    {
        MessageCapture capture;
        EXPECT_EQ(m_manager.GetElementCount(nKind), 0);
        EXPECT_TRUE(capture.Contains(QStringLiteral(
            "ASSERT: \"(eType > eUndefined) && (eType < NUMBER_OF_ELEMENT_TYPE)\" in SetupManager (1147)")));
        EXPECT_TRUE(capture.Contains(QStringLiteral(
            "ASSERT: \"(eType > eUndefined) && (eType < NUMBER_OF_ELEMENT_TYPE)\" in ElementMap (647)")));
    }
}

// A deleted component leaves no pointer behind in the manager's lists, its
// owner cache, or other components' links; its elements, once no one holds
// them, go with RemoveUnreferencedElements.
TEST_F(InstallLists, DeletedComponentLeavesNoPointerBehind)
{
    enum EWay
    {
        eByName,
        eOfType,
        eByPointer
    };
    // Each way of deleting runs on its own manager with the same tree: Top holds Mid, Mid holds
    // Leaf and depends on Lib, and User depends on Mid; Mid owns mid.bin and shared.bin, and Leaf
    // owns another shared.bin.
    for (EWay eWay : {eByName, eOfType, eByPointer})
    {
        SCOPED_TRACE(eWay);
        VSetupManager manager;
        auto add = [&manager](const ComponentLine& line)
        { return manager.AddComponent(line.Text(), line.nType, 0, 0); };
        VSetupComponent* pTop = add({.strName = "Top", .strChildren = "Mid"});
        VSetupComponent* pMid = add({.strName = "Mid", .strChildren = "Leaf", .strDependencies = "Lib"});
        VSetupComponent* pLeaf = add({.strName = "Leaf"});
        VSetupComponent* pLib = add({.strName = "Lib", .nType = 2});
        VSetupComponent* pUser = add({.strName = "User", .strDependencies = "Mid", .nType = 3});
        CStringEx strOwn = FileLine("Mid", "mid.bin", 1);
        CStringEx strShared = FileLine("Mid", "shared.bin", 1);
        CStringEx strSharedToo = FileLine("Leaf", "shared.bin", 1);
        manager.AddElement(strOwn, eFile, 1, 0, 0);
        manager.AddElement(strShared, eFile, 1, 0, 0);
        manager.AddElement(strSharedToo, eFile, 1, 0, 0);
        manager.LinkComponents("");
        manager.CollectRootComponents();
        // Before the delete, the install list and the last-owner cache both point at Mid, so the
        // checks below can see that both are cleared.
        manager.BuildInstallLists(eCustomState, 0);
        manager.m_pLastOwner = pMid;
        manager.m_strLastOwnerName = "Mid";

        int nDeleted = 0;
        if (eWay == eByName)
            nDeleted = manager.DeleteComponentByName("Mid");
        else if (eWay == eOfType)
            nDeleted = manager.DeleteComponentOfType("Mid", 1);
        else
            nDeleted = manager.DeleteComponent(pMid);
        ASSERT_EQ(nDeleted, 1);

        EXPECT_EQ(manager.FindComponent("Mid"), nullptr);
        // The type-1 list keeps its order without Mid; Lib and User are held in the lists of other
        // types.
        EXPECT_EQ(Names(manager.m_aComponents[1]), Strings_t({"Top", "Leaf"}));
        EXPECT_EQ(Names(manager.m_aInstallList), Strings_t({"Top", "Leaf", "Lib", "User"}));
        EXPECT_EQ(manager.m_pLastOwner, nullptr);
        EXPECT_TRUE(pTop->m_aChildren.isEmpty());
        EXPECT_EQ(pLeaf->m_pParent, nullptr);
        EXPECT_TRUE(pLib->m_aDependents.isEmpty());
        EXPECT_TRUE(pUser->m_aDependencies.isEmpty());

        // The element only the deleted component held goes; the shared one
        // stays.
        EXPECT_EQ(manager.RemoveUnreferencedElements(), 1);
        // Mid's shared.bin entry remains beside Leaf's; only mid.bin was freed.
        EXPECT_EQ(DestNames(manager.m_aElements[1][eFile]), Strings_t({"shared.bin", "shared.bin"}));

        // Walks over every list meet live objects only.
        manager.BuildInstallLists(eCustomState, 1);
        EXPECT_EQ(Totals(manager)[2], 1);
        pUser->SetState(eUnselected);
        manager.DeselectAll();
    }
}

TEST_F(InstallLists, DeleteOfAnUnknownComponentDeletesNothing)
{
    Add({.strName = "A", .nType = 2});
    EXPECT_EQ(m_manager.DeleteComponentByName("B"), 0);
    EXPECT_EQ(m_manager.DeleteComponentOfType("A", 1), 0);
    EXPECT_EQ(m_manager.DeleteComponent(nullptr), 0);
    // A component the manager does not hold, of a held name.
    VSetupComponent stranger(ComponentLine{.strName = "A", .nType = 2}.Text(), 0);
    // A is held under that name and type, so the 0 shows that deletion matches the object and not
    // its name.
    EXPECT_EQ(m_manager.DeleteComponent(&stranger), 0);
    EXPECT_NE(m_manager.FindComponent("A"), nullptr);
    EXPECT_EQ(m_manager.DeleteComponentOfType("A", 2), 1);
    EXPECT_EQ(m_manager.GetComponentCount(2), 0);
}
