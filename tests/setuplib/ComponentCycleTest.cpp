// Component files are meant to be acyclic, but a file can hold a cycle of
// children or of dependencies. Every walk must still end, and a change made
// through a cycle must be undone by the opposite change.
#include "Component.h"
#include "ComponentFixture.h"
#include "MessageCapture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace
{

class ComponentCycle : public testing::TestWithParam<int>
{
protected:
    // Builds a ring of GetParam() components, each holding one file element;
    // bChildren links each to the next as its child, otherwise as its
    // dependency (with the has-dependencies flag a component file would set).
    void MakeRing(bool bChildren)
    {
        for (int i = 0; i < GetParam(); ++i)
        {
            apRing.push_back(tree.Add(CStringEx("R") + CStringEx().Format("%d", i)));
            apFiles.push_back(tree.Attached({apRing.back()}));
        }
        for (int i = 0; i < GetParam(); ++i)
        {
            VSetupComponent* pNext = apRing[(i + 1) % GetParam()];
            if (bChildren)
                apRing[i]->AddChild(pNext);
            else
            {
                apRing[i]->AddDependency(pNext);
                apRing[i]->SetHasDependencies(1);
            }
        }
    }

    VSetupComponent* Last() { return apRing.back(); }

    void ExpectAll(int nType, int nState)
    {
        for (VSetupComponent* p : apRing)
            EXPECT_EQ(p->m_anState[nType], nState) << p->m_szName;
    }

    ComponentTree tree;
    std::vector<VSetupComponent*> apRing;
    std::vector<VSetupElement*> apFiles;
};

TEST_P(ComponentCycle, RecursiveStateAroundAChildRing)
{
    MakeRing(true);
    apRing[0]->SetStateRecursive(eSelected, 0);
    ExpectAll(eCustomState, eSelected);
    for (VSetupElement* p : apFiles)
        EXPECT_EQ(CountersOf(p), (Counters{0, 0, 1}));

    apRing[0]->SetStateRecursive(eUnselected, 0);
    ExpectAll(eCustomState, eUnselected);
    for (VSetupElement* p : apFiles)
        EXPECT_EQ(CountersOf(p), (Counters{0, 0, 0}));

    apRing[0]->SetStateRecursive(eFixed, 0);
    ExpectAll(eTypicalState, eFixed);
}

TEST_P(ComponentCycle, DependenciesStateAroundAChildRing)
{
    MakeRing(true);
    VSetupComponent* pDependency = tree.Add("Dependency");
    Last()->AddDependency(pDependency);
    apRing[0]->SetDependenciesStateRecursive(eSelected);
    EXPECT_EQ(pDependency->m_anState[eCustomState], eSelected);
    ExpectAll(eCustomState, eUnselected);
}

TEST_P(ComponentCycle, InstallStateAroundAChildRing)
{
    MakeRing(true);
    // Every ring member has children, so only a leaf hung under the ring
    // changes.
    VSetupComponent* pLeaf = tree.Add("Leaf");
    Last()->AddChild(pLeaf);
    EXPECT_EQ(apRing[0]->SetInstallState(eSelected, eTypicalState, 0, 0), eSelected);
    EXPECT_EQ(pLeaf->m_anState[eTypicalState], eSelected);
    ExpectAll(eTypicalState, eUnselected);
}

TEST_P(ComponentCycle, QueriesAroundAChildRing)
{
    MakeRing(true);
    EXPECT_EQ(apRing[0]->IsRequired(1, 0), 0);
    EXPECT_EQ(apRing[0]->HasSelectedDescendant(apRing[0], 1), 0);
    EXPECT_EQ(apRing[0]->GetEffectiveInstallMask(), 0);
    EXPECT_EQ(apRing[0]->GetSelectedChildrenLine(), apRing[0]->GetOriginalLine());

    // With every member selected, the ring counts as required through its
    // children.
    for (VSetupComponent* p : apRing)
        p->SetState(eSelected);
    EXPECT_EQ(apRing[0]->IsRequired(1, 1), 1);

    Last()->m_nPrevInstalled = 1;
    EXPECT_EQ(apRing[0]->HasSelectedDescendant(apRing[0], 1), 1);

    VSetupComponent* pLeaf = tree.Add("Leaf", "110");
    Last()->AddChild(pLeaf);
    EXPECT_EQ(apRing[0]->GetEffectiveInstallMask(), 110);
}

TEST_P(ComponentCycle, MarkingAndCollectingAroundAChildRing)
{
    MakeRing(true);
    VSetupComponent* pLeaf = tree.Add("Leaf");
    VSetupComponent* pUser = tree.Add("User");
    Last()->AddChild(pLeaf);
    pUser->AddDependency(pLeaf);
    VSetupElement* pLeafFile = tree.Attached({pLeaf});

    apRing[0]->SetAdminComponent(1);
    for (VSetupComponent* p : apRing)
        EXPECT_EQ(p->GetAdminComponent(), 1);
    EXPECT_EQ(pLeafFile->GetAdmin(), 1);

    apRing[0]->SetSubtreeAttribute("mark");
    for (VSetupComponent* p : apRing)
        EXPECT_EQ(p->m_szField9, "mark");
    EXPECT_EQ(pLeaf->m_szField9, "mark");

    VSetupComponent::ComponentArray aFound;
    EXPECT_EQ(apRing[0]->CollectChildrenWithDependents(aFound), 1);
    EXPECT_EQ(*aFound.at(0), pLeaf);
}

TEST_P(ComponentCycle, SelectionAroundADependencyRingIsUndone)
{
    MakeRing(false);
    MessageCapture capture;
    apRing[0]->SetState(eSelected);
    for (VSetupComponent* p : apRing)
        EXPECT_EQ(p->GetRequiredCount(), 1) << p->m_szName;
    // The first member is selected and, through the ring, required as well.
    EXPECT_EQ(apFiles[0]->m_nCustomCounter, 2);

    apRing[0]->SetState(eUnselected);
    for (VSetupComponent* p : apRing)
    {
        EXPECT_EQ(p->GetRequiredCount(), 0);
        EXPECT_EQ(p->m_bRequired, 0);
    }
    for (VSetupElement* p : apFiles)
        EXPECT_EQ(CountersOf(p), (Counters{0, 0, 0}));

    apRing[0]->IncrementRequired();
    apRing[0]->DecrementRequired();
    for (VSetupElement* p : apFiles)
        EXPECT_EQ(CountersOf(p), (Counters{0, 0, 0}));
    EXPECT_TRUE(capture.Messages().isEmpty()) << capture.Messages().join("\n").toStdString();
}

TEST_P(ComponentCycle, InstallStateAroundADependencyRing)
{
    MakeRing(false);
    EXPECT_EQ(apRing[0]->IsNeededByDependents(eCompactState, 0), 0);
    EXPECT_EQ(apRing[0]->SetInstallState(eSelected, eCompactState, 0, 0), eSelected);
    ExpectAll(eCompactState, eSelected);
    for (VSetupElement* p : apFiles)
        EXPECT_EQ(CountersOf(p), (Counters{0, 1, 0}));

    // Each member now needs the next, so a deselection is refused all round.
    EXPECT_EQ(apRing[0]->IsNeededByDependents(eCompactState, 0), 1);
    EXPECT_EQ(apRing[0]->SetInstallState(eUnselected, eCompactState, 0, 0), eUnselected);
    ExpectAll(eCompactState, eSelected);
}

TEST_P(ComponentCycle, WalksOverADependencyRing)
{
    MakeRing(false);
    // Each member counts its dependent and, through it, the rest of the ring.
    EXPECT_EQ(apRing[0]->CountDependentsRecursive(), GetParam());

    apRing[0]->SetDependenciesStateRecursive(eSelected);
    EXPECT_EQ(apRing[1]->m_anState[eCustomState], eSelected);

    CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
    for (int i = 0; i < GetParam(); ++i)
        apFiles[i]->SetKey(CStringEx("key") + CStringEx().Format("%d", i));
    EXPECT_EQ(apRing[0]->GetDependencyElementLines(aLists, 1, 0, nullptr), 1);
    QStringList lines;
    for (int i = 0; i < aLists[13].count(); ++i)
        lines << aLists[13].at(i)->qstring().section(',', 0, 0);
    // The deepest member first, then back along the ring; the owner itself
    // is not its own dependency.
    QStringList expected;
    for (int i = GetParam() - 1; i >= 1; --i)
        expected << QString("R0key%1").arg(i);
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(TwoAndThree, ComponentCycle, testing::Values(2, 3));

} // namespace
