/*
 * Checks how VSetupComponent links to elements and to other components, with every object owned by
 * a ComponentTree. Attaching an element files it under its kind and adds to its holder count and
 * its three install-type counters; removing it lowers the holder count but leaves the counters.
 * Element lines are gathered per kind into caller arrays in one of several modes, either for one
 * component or through its dependencies. Child, dependency and dependent links are added, removed,
 * listed into caller arrays, counted recursively along every path, and collected from a subtree.
 */
#include "Component.h"
#include "ComponentFixture.h"
#include "VSetupFile.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace
{

// ComponentArray entries are heap-held pointers to component pointers, so each is dereferenced
// twice to reach the name.
QStringList Names(VSetupComponent::ComponentArray& aComponents)
{
    QStringList names;
    for (int i = 0; i < aComponents.count(); ++i)
        names << (*aComponents.at(i))->m_szName.qstring();
    return names;
}

// CStringArray entries are pointers as well, so each is dereferenced to copy the line out.
QStringList Lines(const CStringArray& astr)
{
    QStringList lines;
    for (int i = 0; i < astr.count(); ++i)
        lines << astr.at(i)->qstring();
    return lines;
}

// Each mask digit adds one to a counter: hundreds to typical, tens to compact, units to custom.
// "101" gives {1,0,1}. A repeated AddElement returns 0 and changes neither the counters nor the
// holder count.
TEST(ComponentElements, AttachCountsHolderAndInstallTypes)
{
    const struct
    {
        const char* szMask;
        Counters expected;
    } cases[] = {
        {"000", {0, 0, 0}}, {"001", {0, 0, 1}}, {"010", {0, 1, 0}}, {"100", {1, 0, 0}},
        {"101", {1, 0, 1}}, {"110", {1, 1, 0}}, {"111", {1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        ComponentTree tree;
        VSetupComponent* pComponent = tree.Add("C", c.szMask);
        VSetupElement* pElement = tree.Element();
        EXPECT_EQ(pComponent->AddElement(pElement), 1);
        EXPECT_EQ(CountersOf(pElement), c.expected) << c.szMask;
        EXPECT_EQ(pElement->GetHolderCount(), 1);
        EXPECT_EQ(pComponent->m_bHasElements, 1);

        // A second attachment changes nothing.
        EXPECT_EQ(pComponent->AddElement(pElement), 0);
        EXPECT_EQ(CountersOf(pElement), c.expected) << c.szMask;
        EXPECT_EQ(pElement->GetHolderCount(), 1);
        // 13 is the default kind of ComponentTree::Element, so the element is filed under that
        // index once.
        EXPECT_EQ(pComponent->m_aElementsByKind[13].count(), 1);
    }
}

// The custom counter follows the state at the moment of attaching, not the mask. With mask 001 but
// the state set to unselected first, it stays 0.
TEST(ComponentElements, CustomCounterFollowsTheCurrentCustomState)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "001");
    pComponent->SetState(eUnselected);
    VSetupElement* pElement = tree.Attached({pComponent});
    EXPECT_EQ(CountersOf(pElement), (Counters{0, 0, 0}));
}

// Each holder adds its own mask. "100" plus "110" gives typical 2, compact 1, custom 0.
TEST(ComponentElements, SharedElementCountsEveryHolder)
{
    ComponentTree tree;
    VSetupComponent* pFirst = tree.Add("First", "100");
    VSetupComponent* pSecond = tree.Add("Second", "110");
    VSetupElement* pElement = tree.Attached({pFirst, pSecond});
    EXPECT_EQ(pElement->GetHolderCount(), 2);
    EXPECT_EQ(CountersOf(pElement), (Counters{2, 1, 0}));
}

// Kinds -1 and 17 and a null element are all refused with 0. Nothing is counted and the
// has-elements flag stays clear.
TEST(ComponentElements, ElementWithoutKindIsRefused)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "111");
    VSetupElement* pElement = tree.Element(-1);
    EXPECT_EQ(pComponent->AddElement(pElement), 0);
    EXPECT_EQ(pComponent->AddElement(tree.Element(17)), 0);
    EXPECT_EQ(pComponent->AddElement(nullptr), 0);
    EXPECT_EQ(pElement->GetHolderCount(), 0);
    EXPECT_EQ(CountersOf(pElement), (Counters{0, 0, 0}));
    EXPECT_EQ(pComponent->m_bHasElements, 0);
}

// Removal takes the holder count from 1 to 0 and leaves the counters at {1,1,1}; a second removal
// returns 0. The other kind-13 element moves to index 0.
TEST(ComponentElements, RemoveKeepsCounters)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "111");
    VSetupElement* pFile = tree.Attached({pComponent}, 13);
    VSetupElement* pOther = tree.Attached({pComponent}, 13);
    VSetupElement* pDir = tree.Attached({pComponent}, 1);

    EXPECT_EQ(pComponent->RemoveElement(pFile), 1);
    EXPECT_EQ(pFile->GetHolderCount(), 0);
    EXPECT_EQ(CountersOf(pFile), (Counters{1, 1, 1}));
    EXPECT_EQ(pComponent->RemoveElement(pFile), 0);
    EXPECT_EQ(pFile->GetHolderCount(), 0);
    EXPECT_EQ(pComponent->m_aElementsByKind[13].count(), 1);
    EXPECT_EQ(pComponent->m_aElementsByKind[13].at(0), pOther);

    // It can be attached again after removal.
    EXPECT_EQ(pComponent->AddElement(pFile), 1);
    EXPECT_EQ(pComponent->RemoveElement(pFile), 1);

    EXPECT_EQ(pComponent->RemoveElement(pOther), 1);
    // The flag clears only when no kind has elements left; the kind-1 element keeps it set until
    // it too is removed.
    EXPECT_EQ(pComponent->m_bHasElements, 1);
    EXPECT_EQ(pComponent->RemoveElement(pDir), 1);
    EXPECT_EQ(pComponent->m_bHasElements, 0);
}

// AddElement and RemoveElement search the kind list itself, so an element pushed into it directly
// counts as attached. The holder count still ends at 0 after the three calls, so it does not
// follow list membership.
TEST(ComponentElements, ListsFilledDirectlyAreStillSearched)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "111");
    VSetupElement* pListed = tree.Element(13);
    VSetupElement* pAttached = tree.Attached({pComponent}, 13);
    pComponent->m_aElementsByKind[13].Add(pListed);

    EXPECT_EQ(pComponent->AddElement(pListed), 0);
    EXPECT_EQ(pComponent->m_aElementsByKind[13].count(), 2);
    EXPECT_EQ(pComponent->RemoveElement(pListed), 1);
    EXPECT_EQ(pComponent->m_aElementsByKind[13].count(), 1);
    EXPECT_EQ(pComponent->m_aElementsByKind[13].at(0), pAttached);
    EXPECT_EQ(pComponent->AddElement(pListed), 1);
    EXPECT_EQ(pListed->GetHolderCount(), 0);
}

// RemoveElementsOfKind empties one list and leaves holder counts alone; it returns 1 even for
// kinds 99 and -1. RemoveAllElements brings holder counts to 0 but keeps the counters.
TEST(ComponentElements, RemoveByKindAndRemoveAll)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "111");
    VSetupElement* pFile = tree.Attached({pComponent}, 13);
    VSetupElement* pDir = tree.Attached({pComponent}, 1);
    VSetupElement* pCust = tree.Attached({pComponent}, 4);

    // Emptying one kind leaves the holder counts alone.
    EXPECT_EQ(pComponent->RemoveElementsOfKind(1), 1);
    EXPECT_EQ(pDir->GetHolderCount(), 1);
    EXPECT_EQ(pComponent->m_aElementsByKind[1].count(), 0);
    EXPECT_EQ(pComponent->m_bHasElements, 1);
    EXPECT_EQ(pComponent->RemoveElementsOfKind(99), 1);
    EXPECT_EQ(pComponent->RemoveElementsOfKind(-1), 1);

    EXPECT_EQ(pComponent->RemoveAllElements(), 1);
    EXPECT_EQ(pFile->GetHolderCount(), 0);
    EXPECT_EQ(pCust->GetHolderCount(), 0);
    EXPECT_EQ(CountersOf(pFile), (Counters{1, 1, 1}));
    // The has-elements flag stays as it was.
    EXPECT_EQ(pComponent->m_bHasElements, 1);
    VSetupComponent::ElementArray aElements;
    EXPECT_EQ(pComponent->GetElements(aElements), 0);
}

// GetElements first empties the caller's array, so the placeholder entry is gone. It then lists by
// ascending kind (0, 1, 13), and within a kind in attach order.
TEST(ComponentElements, ListsInKindOrderIntoACallerArray)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C");
    VSetupElement* pFile1 = tree.Attached({pComponent}, 13);
    VSetupElement* pDir = tree.Attached({pComponent}, 1);
    VSetupElement* pFile2 = tree.Attached({pComponent}, 13);
    VSetupElement* pBack = tree.Attached({pComponent}, 0);

    VSetupComponent::ElementArray aElements;
    aElements.Add(new VSetupElement*(nullptr));
    ASSERT_EQ(pComponent->GetElements(aElements), 4);
    EXPECT_EQ(*aElements.at(0), pBack);
    EXPECT_EQ(*aElements.at(1), pDir);
    EXPECT_EQ(*aElements.at(2), pFile1);
    EXPECT_EQ(*aElements.at(3), pFile2);

    // GetElementsOfKind also replaces the array's contents. An empty kind (2) or a kind out of
    // range (-1) leaves it empty and returns 0.
    ASSERT_EQ(pComponent->GetElementsOfKind(aElements, 13), 2);
    EXPECT_EQ(*aElements.at(0), pFile1);
    EXPECT_EQ(*aElements.at(1), pFile2);
    EXPECT_EQ(pComponent->GetElementsOfKind(aElements, 2), 0);
    EXPECT_EQ(pComponent->GetElementsOfKind(aElements, -1), 0);
    EXPECT_EQ(aElements.count(), 0);
}

// Starting from mask "000" the counters are {0,0,0}. Adding with 111 gives {1,1,1}, then the call
// with first argument 0 takes 101 off, leaving {0,1,0} on every attached element of every kind.
TEST(ComponentElements, UpdateCountersByMask)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C");
    VSetupElement* pFile = tree.Attached({pComponent}, 13);
    VSetupElement* pDir = tree.Attached({pComponent}, 1);
    pComponent->UpdateElementCounters(1, 111);
    pComponent->UpdateElementCounters(0, 101);
    EXPECT_EQ(CountersOf(pFile), (Counters{0, 1, 0}));
    EXPECT_EQ(CountersOf(pDir), (Counters{0, 1, 0}));
}

// Mode 0 uses GetRecord, 1 GetLine and 2 GetShortLine, skipping empty short lines; mode 3 lists
// nothing. Each line is prefixed with the component name and filed at its element's kind index.
TEST(ComponentElementLines, ModesChooseTheLine)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("Writer");
    LineElement* pFile = tree.TextElement(13, "f");
    LineElement* pDir = tree.TextElement(1, "d");
    LineElement* pCust = tree.TextElement(4, "c");
    pFile->m_strShort = ",short f";
    pDir->m_strShort = "";
    pCust->m_strShort = ",short c";
    for (VSetupElement* p :
         {static_cast<VSetupElement*>(pFile), static_cast<VSetupElement*>(pDir), static_cast<VSetupElement*>(pCust)})
        pComponent->AddElement(p);

    const struct
    {
        int nMode;
        QStringList dir;
        QStringList cust;
        QStringList file;
    } cases[] = {
        {0, {"Writer,record d"}, {"Writer,record c"}, {"Writer,record f"}},
        {1, {"Writer,line d"}, {"Writer,line c"}, {"Writer,line f"}},
        {2, {}, {"Writer,short c"}, {"Writer,short f"}},
        {3, {}, {}, {}},
    };
    for (const auto& c : cases)
    {
        CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
        EXPECT_EQ(pComponent->GetElementLines(aLists, c.nMode, 0), 1);
        EXPECT_EQ(Lines(aLists[1]), c.dir) << "mode " << c.nMode;
        EXPECT_EQ(Lines(aLists[4]), c.cust) << "mode " << c.nMode;
        EXPECT_EQ(Lines(aLists[13]), c.file) << "mode " << c.nMode;
    }
}

// The ASSERTs fix which of the two files is residual and that its short line is not empty. With
// mode 2 and the last argument 1, the residual file is left out.
TEST(ComponentElementLines, ShortLinesCanLeaveOutResidualFiles)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("W");
    VSetupFile* pResidual = tree.Own(new VSetupFile(",<S>,old.txt,<DR>,old.txt,10", 0));
    VSetupFile* pKept = tree.Own(new VSetupFile(",<S>,new.txt,<D>,new.txt,10", 0));
    ASSERT_TRUE(pResidual->IsResidual());
    ASSERT_FALSE(pKept->IsResidual());
    ASSERT_FALSE(pResidual->GetShortLine().IsEmpty());
    pComponent->AddElement(pResidual);
    pComponent->AddElement(pKept);

    CStringArray aSkipping[NUMBER_OF_ELEMENT_TYPE];
    EXPECT_EQ(pComponent->GetElementLines(aSkipping, 2, 1), 1);
    EXPECT_EQ(Lines(aSkipping[13]), QStringList{("W" + pKept->GetShortLine()).qstring()});

    CStringArray aAll[NUMBER_OF_ELEMENT_TYPE];
    pComponent->GetElementLines(aAll, 2, 0);
    EXPECT_EQ(aAll[13].count(), 2);
    // The full lines do not leave residual files out.
    CStringArray aFull[NUMBER_OF_ELEMENT_TYPE];
    pComponent->GetElementLines(aFull, 1, 1);
    EXPECT_EQ(Lines(aFull[13]),
              (QStringList{("W" + pResidual->GetLine()).qstring(), ("W" + pKept->GetLine()).qstring()}));
}

// After attaching, the middle kind-13 element is given kind -1. Its list ends there, so "3" is
// missing, while kind 16 is still listed and the call returns 0.
TEST(ComponentElementLines, ElementLosingItsKindEndsItsListOnly)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("W");
    LineElement* pFirst = tree.TextElement(13, "1");
    LineElement* pBroken = tree.TextElement(13, "2");
    LineElement* pLast = tree.TextElement(13, "3");
    LineElement* pLater = tree.TextElement(16, "k");
    for (VSetupElement* p : std::initializer_list<VSetupElement*>{pFirst, pBroken, pLast, pLater})
        pComponent->AddElement(p);
    pBroken->SetKind(-1);

    CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
    EXPECT_EQ(pComponent->GetElementLines(aLists, 1, 0), 0);
    EXPECT_EQ(Lines(aLists[13]), QStringList{"W,line 1"});
    EXPECT_EQ(Lines(aLists[16]), QStringList{"W,line k"});
}

// Top's line names Mid and Mid's names Low. Lines come from dependencies only, never from the
// caller's own elements. A dependency's own dependencies come before it: low, mid, then side. A
// null prefix uses the caller's name, and "Owner" replaces it.
TEST(ComponentElementLines, DependencyClosureUnderOneOwner)
{
    ComponentTree tree;
    VSetupComponent* pTop = tree.AddLine("Top,0,,0,0,,0,,,,,,Mid");
    VSetupComponent* pMid = tree.AddLine("Mid,0,,0,0,,0,,,,,,Low");
    VSetupComponent* pLow = tree.Add("Low");
    VSetupComponent* pSide = tree.Add("Side");
    pTop->AddDependency(pMid);
    pTop->AddDependency(pSide);
    pMid->AddDependency(pLow);
    pTop->AddElement(tree.TextElement(13, "top"));
    pMid->AddElement(tree.TextElement(13, "mid"));
    pMid->AddElement(tree.TextElement(1, "middir"));
    pLow->AddElement(tree.TextElement(13, "low"));
    pSide->AddElement(tree.TextElement(13, "side"));

    CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
    EXPECT_EQ(pTop->GetDependencyElementLines(aLists, 1, 0, nullptr), 1);
    EXPECT_EQ(Lines(aLists[13]), (QStringList{"Top,line low", "Top,line mid", "Top,line side"}));
    EXPECT_EQ(Lines(aLists[1]), QStringList{"Top,line middir"});

    CStringArray aPrefixed[NUMBER_OF_ELEMENT_TYPE];
    EXPECT_EQ(pMid->GetDependencyElementLines(aPrefixed, 0, 0, "Owner"), 1);
    EXPECT_EQ(Lines(aPrefixed[13]), QStringList{"Owner,record low"});

    // A dependency read without a dependencies field is not descended into.
    pSide->AddDependency(pLow);
    CStringArray aFlagged[NUMBER_OF_ELEMENT_TYPE];
    pTop->GetDependencyElementLines(aFlagged, 1, 0, nullptr);
    EXPECT_EQ(Lines(aFlagged[13]), (QStringList{"Top,line low", "Top,line mid", "Top,line side"}));

    // No dependencies: nothing listed, result 1.
    CStringArray aNone[NUMBER_OF_ELEMENT_TYPE];
    // A component with no dependencies lists nothing and still returns 1.
    EXPECT_EQ(pLow->GetDependencyElementLines(aNone, 1, 0, nullptr), 1);
    EXPECT_TRUE(Lines(aNone[13]).isEmpty());
}

// Bad's only element has lost its kind, so the walk returns 0. Good, linked after Bad, contributes
// no lines.
TEST(ComponentElementLines, DependencyWalkStopsAfterAFailedDependency)
{
    ComponentTree tree;
    VSetupComponent* pTop = tree.Add("Top");
    VSetupComponent* pBad = tree.Add("Bad");
    VSetupComponent* pGood = tree.Add("Good");
    pTop->AddDependency(pBad);
    pTop->AddDependency(pGood);
    LineElement* pBroken = tree.TextElement(13, "bad");
    pBad->AddElement(pBroken);
    pGood->AddElement(tree.TextElement(13, "good"));
    pBroken->SetKind(-1);

    CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
    EXPECT_EQ(pTop->GetDependencyElementLines(aLists, 1, 0, nullptr), 0);
    EXPECT_TRUE(Lines(aLists[13]).isEmpty());
}

// AddChild returns 1 for a child already linked without listing it twice. RemoveChild returns 0
// for a stranger, and the has-children flag clears only when the last child goes.
TEST(ComponentLinks, Children)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.Add("Parent");
    VSetupComponent* pAlpha = tree.Add("Alpha");
    VSetupComponent* pBeta = tree.Add("Beta");
    VSetupComponent* pStranger = tree.Add("Stranger");

    EXPECT_EQ(pParent->AddChild(pAlpha), 1);
    EXPECT_EQ(pParent->AddChild(pBeta), 1);
    EXPECT_EQ(pParent->AddChild(pAlpha), 1);
    EXPECT_EQ(pParent->m_bHasChildren, 1);
    EXPECT_EQ(pAlpha->m_pParent, pParent);
    EXPECT_EQ(pAlpha->GetParentName(), "Parent");

    VSetupComponent::ComponentArray aChildren;
    EXPECT_EQ(pParent->GetChildren(aChildren), 2);
    EXPECT_EQ(Names(aChildren), (QStringList{"Alpha", "Beta"}));

    EXPECT_EQ(pParent->RemoveChild(pStranger), 0);
    EXPECT_EQ(pParent->m_bHasChildren, 1);
    EXPECT_EQ(pParent->RemoveChild(pAlpha), 1);
    EXPECT_EQ(pAlpha->m_pParent, nullptr);
    EXPECT_EQ(pAlpha->GetParentName(), "");
    EXPECT_EQ(pParent->m_bHasChildren, 1);
    EXPECT_EQ(pParent->RemoveChild(pBeta), 1);
    EXPECT_EQ(pParent->m_bHasChildren, 0);

    pParent->AddChild(pAlpha);
    EXPECT_EQ(pParent->RemoveAllChildren(), 1);
    EXPECT_EQ(pParent->m_bHasChildren, 0);
    EXPECT_EQ(pParent->GetChildren(aChildren), 0);
    // RemoveAllChildren empties the list but leaves each child's m_pParent pointing at the former
    // parent.
    EXPECT_EQ(pAlpha->m_pParent, pParent);
}

// AddDependency also records the caller as a dependent of the target. A repeated link returns 1
// and is not listed twice. Removing a link drops that back-link, and the target's has-dependents
// flag clears with its last dependent.
TEST(ComponentLinks, DependenciesAndDependents)
{
    ComponentTree tree;
    VSetupComponent* pApp = tree.Add("App");
    VSetupComponent* pLib = tree.Add("Lib");
    VSetupComponent* pBase = tree.Add("Base");

    EXPECT_EQ(pApp->AddDependency(pLib), 1);
    EXPECT_EQ(pApp->AddDependency(pBase), 1);
    EXPECT_EQ(pApp->AddDependency(pLib), 1);
    // Linking does not set the has-dependencies flag; the line does.
    EXPECT_EQ(pApp->m_bHasDependencies, 0);
    EXPECT_EQ(pLib->HasDependents(), 1);
    EXPECT_EQ(pLib->m_bHasDependents, 1);

    VSetupComponent::ComponentArray aLinks;
    EXPECT_EQ(pApp->GetDependencies(aLinks), 2);
    EXPECT_EQ(Names(aLinks), (QStringList{"Lib", "Base"}));
    EXPECT_EQ(pLib->GetDependents(aLinks), 1);
    EXPECT_EQ(Names(aLinks), QStringList{"App"});

    EXPECT_EQ(pApp->RemoveDependency(pApp), 0);
    EXPECT_EQ(pApp->m_bHasDependencies, 1);
    EXPECT_EQ(pApp->RemoveDependency(pLib), 1);
    EXPECT_EQ(pLib->HasDependents(), 0);
    EXPECT_EQ(pLib->m_bHasDependents, 0);
    EXPECT_EQ(pApp->m_bHasDependencies, 1);
    EXPECT_EQ(pApp->RemoveDependency(pBase), 1);
    EXPECT_EQ(pApp->m_bHasDependencies, 0);

    // Dependents can be linked directly. Removing one that is not there returns 0, and a repeated
    // AddDependent still lists it once.
    EXPECT_EQ(pBase->RemoveDependent(pApp), 0);
    EXPECT_EQ(pBase->AddDependent(pApp), 1);
    EXPECT_EQ(pBase->AddDependent(pApp), 1);
    EXPECT_EQ(pBase->GetDependents(aLinks), 1);
}

// ReleaseFromDependencies returns 0 here. It drops App from the dependents of Lib and Base but
// leaves App's own dependency list whole. RemoveAllDependencies then empties that list and clears
// the flag set by the line's "Lib | Base" field.
TEST(ComponentLinks, ReleasingAndEmptyingDependencies)
{
    ComponentTree tree;
    VSetupComponent* pApp = tree.AddLine("App,0,,0,0,,0,,,,,,Lib | Base");
    VSetupComponent* pLib = tree.Add("Lib");
    VSetupComponent* pBase = tree.Add("Base");
    pApp->AddDependency(pLib);
    pApp->AddDependency(pBase);

    EXPECT_EQ(pApp->ReleaseFromDependencies(), 0);
    EXPECT_EQ(pLib->HasDependents(), 0);
    EXPECT_EQ(pBase->HasDependents(), 0);
    VSetupComponent::ComponentArray aLinks;
    EXPECT_EQ(pApp->GetDependencies(aLinks), 2);

    EXPECT_EQ(pApp->RemoveAllDependencies(), 1);
    EXPECT_EQ(pApp->m_bHasDependencies, 0);
    EXPECT_EQ(pApp->GetDependencies(aLinks), 0);
}

// Unlike ReleaseFromDependencies, emptying the list leaves Lib still naming App as a dependent.
TEST(ComponentLinks, RemovingAllDependenciesKeepsBackLinks)
{
    ComponentTree tree;
    VSetupComponent* pApp = tree.Add("App");
    VSetupComponent* pLib = tree.Add("Lib");
    pApp->AddDependency(pLib);
    pApp->RemoveAllDependencies();
    EXPECT_EQ(pLib->HasDependents(), 1);
}

// Counting follows every path upward. Base has Left, Right and Solo (3), plus Top once through
// Left and once through Right, giving 5. Left has only Top, giving 1.
TEST(ComponentLinks, CountDependentsOncePerPath)
{
    // Base <- Left <- Top, Base <- Right <- Top, Base <- Solo.
    ComponentTree tree;
    VSetupComponent* pBase = tree.Add("Base");
    VSetupComponent* pLeft = tree.Add("Left");
    VSetupComponent* pRight = tree.Add("Right");
    VSetupComponent* pTop = tree.Add("Top");
    VSetupComponent* pSolo = tree.Add("Solo");
    pLeft->AddDependency(pBase);
    pRight->AddDependency(pBase);
    pSolo->AddDependency(pBase);
    pTop->AddDependency(pLeft);
    pTop->AddDependency(pRight);

    EXPECT_EQ(pBase->CountDependentsRecursive(), 5);
    EXPECT_EQ(pLeft->CountDependentsRecursive(), 1);
    EXPECT_EQ(pTop->CountDependentsRecursive(), 0);
}

// Collection appends to the caller's array, keeping User, and returns the total 3. A found child
// is not searched below, so Under is skipped, while Group, with no dependents, is searched and
// gives Deep.
TEST(ComponentLinks, CollectChildrenWithDependents)
{
    // Root has Used (with dependents, and a child of its own with dependents),
    // Group (no dependents) holding Deep (with dependents), and Plain.
    ComponentTree tree;
    VSetupComponent* pRoot = tree.Add("Root");
    VSetupComponent* pUsed = tree.Add("Used");
    VSetupComponent* pUnder = tree.Add("Under");
    VSetupComponent* pGroup = tree.Add("Group");
    VSetupComponent* pDeep = tree.Add("Deep");
    VSetupComponent* pPlain = tree.Add("Plain");
    VSetupComponent* pUser = tree.Add("User");
    pRoot->AddChild(pUsed);
    pRoot->AddChild(pGroup);
    pRoot->AddChild(pPlain);
    pUsed->AddChild(pUnder);
    pGroup->AddChild(pDeep);
    pUser->AddDependency(pUsed);
    pUser->AddDependency(pUnder);
    pUser->AddDependency(pDeep);

    VSetupComponent::ComponentArray aFound;
    aFound.Add(new VSetupComponent*(pUser));
    EXPECT_EQ(pRoot->CollectChildrenWithDependents(aFound), 3);
    EXPECT_EQ(Names(aFound), (QStringList{"User", "Used", "Deep"}));
}

} // namespace
