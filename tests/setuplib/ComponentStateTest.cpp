/*
 * Tests how setup components keep a selection state for each install type and how those states
 * spread. They spread to dependencies, which gain a required count, to child components, to the
 * counters of elements attached to a component, and to the mask field of each component's source
 * line. Each test builds a fresh ComponentTree, adds components by name with an optional install
 * mask, and links children and dependencies. It then calls one state method and checks the states,
 * counters and required counts. The states seen are 1 for unselected, 2 for selected and 3 for
 * fixed, and a Counters triple holds the typical, compact and custom counters of one element.
 * Failed internal checks do not stop a test: MessageCapture records their text so the test can
 * assert that they were raised.
 */
#include "Component.h"
#include "ComponentFixture.h"
#include "MessageCapture.h"
#include "Strutil.h"

#include <gtest/gtest.h>

namespace
{

// The mask is read as a number whose hundreds, tens and units digits give the typical, compact and
// custom states, a digit 1 meaning selected (2) and 0 unselected (1). The default custom state
// copies the custom one, so "11" acts like "011" and an empty mask leaves every type unselected.
TEST(ComponentStates, InitialStatesFollowTheInstallMask)
{
    const struct
    {
        const char* szMask;
        std::vector<int> states;
    } cases[] = {
        {"101", {2, 1, 2, 2}}, {"010", {1, 2, 1, 1}}, {"", {1, 1, 1, 1}},
        {"111", {2, 2, 2, 2}}, {"110", {2, 2, 1, 1}}, {"11", {1, 2, 2, 2}},
    };
    for (const auto& c : cases)
    {
        ComponentTree tree;
        VSetupComponent* pComponent = tree.Add("C", c.szMask);
        EXPECT_EQ(StatesOf(pComponent), c.states) << "mask '" << c.szMask << "'";
        // StatesOf lists the four states in type order, and GetInstallState must agree with it for
        // each index from 0 to 3.
        for (int nType = 0; nType < 4; ++nType)
            EXPECT_EQ(pComponent->GetInstallState(nType), c.states[nType]);
    }
}

TEST(ComponentStates, IsSelectedReadsTheCurrentInstallType)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "100");
    // The mask selects only the typical type, which is not the current type until SetInstallType
    // picks it.
    EXPECT_EQ(pComponent->IsSelected(), 0);
    pComponent->SetInstallType(eTypicalState);
    EXPECT_EQ(pComponent->IsSelected(), 1);
    // Writing the state directly shows which values count as selected: 2, 4 and 5 answer 1, while
    // 1, 3 (fixed) and 0 answer 0.
    for (int nValue : {1, 2, 3, 4, 5, 0})
    {
        pComponent->m_anState[eTypicalState] = nValue;
        EXPECT_EQ(pComponent->IsSelected(), nValue == 2 || nValue == 4 || nValue == 5 ? 1 : 0) << nValue;
    }
    // An install type outside the four answers 0.
    pComponent->SetInstallType(7);
    EXPECT_EQ(pComponent->IsSelected(), 0);
}

// Alpha depends on Beta, which depends on Gamma; each holds one element.
class ComponentDependencyChain : public testing::Test
{
protected:
    // Each component gets one attached element of its own, so the counters of that element show
    // whether a change reached that component.
    void SetUp() override
    {
        pAlpha = tree.Add("Alpha");
        pBeta = tree.Add("Beta");
        pGamma = tree.Add("Gamma");
        pAlpha->AddDependency(pBeta);
        pBeta->AddDependency(pGamma);
        pAlphaFile = tree.Attached({pAlpha});
        pBetaFile = tree.Attached({pBeta});
        pGammaFile = tree.Attached({pGamma});
    }

    ComponentTree tree;
    VSetupComponent* pAlpha = nullptr;
    VSetupComponent* pBeta = nullptr;
    VSetupComponent* pGamma = nullptr;
    VSetupElement* pAlphaFile = nullptr;
    VSetupElement* pBetaFile = nullptr;
    VSetupElement* pGammaFile = nullptr;
};

TEST_F(ComponentDependencyChain, SelectingRequiresTheDependenciesAndDeselectingReleasesThem)
{
    // Selecting Alpha reaches down both links: the custom counter of each of the three elements
    // becomes 1, and Beta and Gamma each get one required count, while Alpha, which nothing
    // depends on, gets none.
    pAlpha->SetState(eSelected);
    EXPECT_EQ(pAlpha->m_anState[eCustomState], 2);
    EXPECT_EQ(CountersOf(pAlphaFile), (Counters{0, 0, 1}));
    EXPECT_EQ(CountersOf(pBetaFile), (Counters{0, 0, 1}));
    EXPECT_EQ(CountersOf(pGammaFile), (Counters{0, 0, 1}));
    EXPECT_EQ(pBeta->GetRequiredCount(), 1);
    EXPECT_EQ(pGamma->GetRequiredCount(), 1);
    // With both flags clear, IsRequired answers from the component's own required count.
    EXPECT_EQ(pBeta->IsRequired(0, 0), 1);
    EXPECT_EQ(pAlpha->GetRequiredCount(), 0);
    // A required component's own state does not change.
    EXPECT_EQ(pBeta->m_anState[eCustomState], 1);

    // Deselecting walks the same links and brings every counter and count back to zero, clearing
    // m_bRequired as well.
    pAlpha->SetState(eUnselected);
    EXPECT_EQ(pAlpha->m_anState[eCustomState], 1);
    for (VSetupElement* p : {pAlphaFile, pBetaFile, pGammaFile})
        EXPECT_EQ(CountersOf(p), (Counters{0, 0, 0}));
    EXPECT_EQ(pBeta->GetRequiredCount(), 0);
    EXPECT_EQ(pGamma->GetRequiredCount(), 0);
    EXPECT_EQ(pBeta->m_bRequired, 0);
}

TEST_F(ComponentDependencyChain, SharedDependencyCountsEachDependent)
{
    // Delta also depends on Beta, so two selected dependents give Beta, and through it Gamma, a
    // required count of 2 and Gamma's element a custom counter of 2. Releasing one dependent takes
    // off only its share, and Beta stays required.
    VSetupComponent* pDelta = tree.Add("Delta");
    pDelta->AddDependency(pBeta);
    pAlpha->SetState(eSelected);
    pDelta->SetState(eSelected);
    EXPECT_EQ(pBeta->GetRequiredCount(), 2);
    EXPECT_EQ(pGamma->GetRequiredCount(), 2);
    EXPECT_EQ(CountersOf(pGammaFile), (Counters{0, 0, 2}));

    pAlpha->SetState(eUnselected);
    EXPECT_EQ(pBeta->GetRequiredCount(), 1);
    EXPECT_EQ(pBeta->m_bRequired, 1);
    EXPECT_EQ(CountersOf(pGammaFile), (Counters{0, 0, 1}));
}

TEST_F(ComponentDependencyChain, FixedStateIsPermanent)
{
    pAlpha->SetState(eSelected);
    // Fixing after selecting sets all four types to 3 and keeps the counters and the required
    // count that the selection made.
    pAlpha->SetState(eFixed);
    EXPECT_EQ(StatesOf(pAlpha), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(CountersOf(pAlphaFile), (Counters{0, 0, 1}));
    EXPECT_EQ(pBeta->GetRequiredCount(), 1);

    // No later request undoes the fix: SetState, SetStateRecursive and SetInstallState leave the
    // states alone, SetInstallState answers 0, and the selection's counters and required count
    // stay in place.
    for (int nState : {1, 2, 4})
    {
        pAlpha->SetState(nState);
        pAlpha->SetStateRecursive(nState, 0);
        EXPECT_EQ(pAlpha->SetInstallState(nState, eTypicalState, 1, 0), 0);
        EXPECT_EQ(StatesOf(pAlpha), (std::vector<int>{3, 3, 3, 3}));
    }
    EXPECT_EQ(CountersOf(pAlphaFile), (Counters{0, 0, 1}));
    EXPECT_EQ(pBeta->GetRequiredCount(), 1);
}

TEST_F(ComponentDependencyChain, OtherStateRequestsChangeNothing)
{
    // Every pair here has 0, 4 or 5 on one side, and each must leave the state, the counters and
    // the required count untouched.
    const struct
    {
        int nFrom;
        int nTo;
    } cases[] = {{1, 0}, {1, 4}, {1, 5}, {2, 4}, {4, 1}, {4, 2}, {5, 1}, {5, 2}};
    for (const auto& c : cases)
    {
        // The starting state is written straight into the array, bypassing SetState, so no
        // counters move before the call. The one fixture serves all cases, which works only
        // because none of them changes anything.
        pAlpha->m_anState[eCustomState] = c.nFrom;
        pAlpha->SetState(c.nTo);
        EXPECT_EQ(pAlpha->m_anState[eCustomState], c.nFrom) << c.nFrom << " to " << c.nTo;
        EXPECT_EQ(CountersOf(pAlphaFile), (Counters{0, 0, 0}));
        EXPECT_EQ(pBeta->GetRequiredCount(), 0);
    }
}

TEST_F(ComponentDependencyChain, RequiredCountFallingBelowZeroIsReported)
{
    MessageCapture capture;
    // DecrementRequired on a count of zero returns 0 and keeps m_bRequired clear, yet it still
    // reaches Beta's element and Gamma's, taking each custom counter to -1. The only sign of
    // trouble is the assertion text that MessageCapture collects.
    EXPECT_EQ(pBeta->DecrementRequired(), 0);
    EXPECT_EQ(pBeta->m_bRequired, 0);
    EXPECT_EQ(CountersOf(pBetaFile), (Counters{0, 0, -1}));
    EXPECT_EQ(CountersOf(pGammaFile), (Counters{0, 0, -1}));
    EXPECT_TRUE(capture.Contains("ASSERT: \"m_nCustomCounter >= 0\" in VSetupElement (325)"));
}

TEST_F(ComponentDependencyChain, DependenciesStateRecursive)
{
    VSetupComponent* pChild = tree.Add("Child");
    VSetupComponent* pChildDependency = tree.Add("ChildDependency");
    pAlpha->AddChild(pChild);
    pChild->AddDependency(pChildDependency);

    // SetDependenciesStateRecursive selects the dependencies of Alpha and of each descendant, not
    // the components it walks: Alpha and Child keep state 1 while Beta and ChildDependency become
    // 2.
    pAlpha->SetDependenciesStateRecursive(eSelected);
    EXPECT_EQ(pAlpha->m_anState[eCustomState], 1);
    EXPECT_EQ(pBeta->m_anState[eCustomState], 2);
    EXPECT_EQ(pChild->m_anState[eCustomState], 1);
    EXPECT_EQ(pChildDependency->m_anState[eCustomState], 2);
    // Beta, selected, requires Gamma.
    EXPECT_EQ(pGamma->GetRequiredCount(), 1);
    EXPECT_EQ(pGamma->m_anState[eCustomState], 1);
}

TEST(ComponentStates, RecursiveStateSkipsMarkedSubtrees)
{
    for (int bSkip : {1, 0})
    {
        ComponentTree tree;
        VSetupComponent* pParent = tree.Add("Parent");
        VSetupComponent* pMarked = tree.Add("Marked");
        VSetupComponent* pUnder = tree.Add("Under");
        VSetupComponent* pPlain = tree.Add("Plain");
        VSetupComponent* pDependency = tree.Add("Dependency");
        pParent->AddChild(pMarked);
        pParent->AddChild(pPlain);
        pMarked->AddChild(pUnder);
        // Setting m_szField9 marks this component. With the skip flag set, SetStateRecursive
        // leaves the marked component and everything under it alone, so Under's element gets no
        // custom count, while Plain and the parent's dependency are handled as usual.
        pMarked->m_szField9 = "shield";
        pParent->AddDependency(pDependency);
        VSetupElement* pUnderFile = tree.Attached({pUnder});

        pParent->SetStateRecursive(eSelected, bSkip);
        EXPECT_EQ(pParent->m_anState[eCustomState], 2);
        EXPECT_EQ(pPlain->m_anState[eCustomState], 2);
        EXPECT_EQ(pMarked->m_anState[eCustomState], bSkip ? 1 : 2);
        EXPECT_EQ(pUnder->m_anState[eCustomState], bSkip ? 1 : 2);
        EXPECT_EQ(pUnderFile->m_nCustomCounter, bSkip ? 0 : 1);
        EXPECT_EQ(pDependency->GetRequiredCount(), 1);

        // Deselecting brings everything back to 1 in both passes; in the skipping pass Marked and
        // Under were never selected, so nothing changes for them.
        pParent->SetStateRecursive(eUnselected, bSkip);
        EXPECT_EQ(pPlain->m_anState[eCustomState], 1);
        EXPECT_EQ(pUnder->m_anState[eCustomState], 1);
        EXPECT_EQ(pUnderFile->m_nCustomCounter, 0);
        EXPECT_EQ(pDependency->GetRequiredCount(), 0);

        // A marked component itself is left alone when the skip flag is set.
        pMarked->SetStateRecursive(eSelected, bSkip);
        EXPECT_EQ(pMarked->m_anState[eCustomState], bSkip ? 1 : 2);
    }
}

TEST(ComponentStates, RecursiveStateStopsAtAnUnchangedParent)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.Add("Parent", "001");
    VSetupComponent* pChild = tree.Add("Child");
    pParent->AddChild(pChild);
    // The "001" mask already selects the custom type, so asking for selection changes nothing on
    // the parent, and the walk does not go on to the child.
    pParent->SetStateRecursive(eSelected, 0);
    EXPECT_EQ(pChild->m_anState[eCustomState], 1);

    // Fixing travels down like a selection, without dependencies.
    VSetupComponent* pDependency = tree.Add("Dependency");
    // The dependency is linked only now, after the selection, so a required count of 0 afterwards
    // shows that fixing does not require it.
    pParent->AddDependency(pDependency);
    pParent->SetStateRecursive(eFixed, 0);
    EXPECT_EQ(StatesOf(pChild), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(pDependency->GetRequiredCount(), 0);
}

TEST(ComponentStates, SelectInstallTypeTakesTheTypeIntoTheCustomState)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "100");
    VSetupComponent* pDependency = tree.Add("Dependency");
    pComponent->AddDependency(pDependency);
    VSetupElement* pFile = tree.Attached({pComponent});
    pComponent->SetInstallType(eTypicalState);

    // SelectInstallType switches the component to the custom type and carries the state it had in
    // the given type into its custom state. Typical was selected by "100", so custom becomes 2,
    // the element's custom counter joins the typical count from the mask, and the dependency
    // becomes required.
    pComponent->SelectInstallType(eTypicalState);
    EXPECT_EQ(pComponent->m_nInstallType, eCustomState);
    EXPECT_EQ(pComponent->m_anState[eCustomState], 2);
    EXPECT_EQ(CountersOf(pFile), (Counters{1, 0, 1}));
    EXPECT_EQ(pDependency->GetRequiredCount(), 1);

    // Compact is unselected in "100", so choosing it deselects the custom state and releases the
    // dependency.
    pComponent->SelectInstallType(eCompactState);
    EXPECT_EQ(pComponent->m_anState[eCustomState], 1);
    EXPECT_EQ(pDependency->GetRequiredCount(), 0);
}

TEST(ComponentStates, SelectInstallTypeOutsideTheTypesIsReportedAndIgnored)
{
    ComponentTree tree;
    VSetupComponent* pComponent = tree.Add("C", "100");
    pComponent->SetInstallType(eTypicalState);
    // -1 and 4 lie outside the four types, so each call raises the range assertion, and the
    // install type and the states stay as SetInstallType left them.
    for (int nType : {-1, 4})
    {
        MessageCapture capture;
        pComponent->SelectInstallType(nType);
        EXPECT_TRUE(capture.Contains(
            "ASSERT: \"(nInstallState >= eTypicalState) && (nInstallState <= eDefCustomState)\" in Component (2420)"));
        EXPECT_EQ(pComponent->m_nInstallType, eTypicalState);
        EXPECT_EQ(StatesOf(pComponent), (std::vector<int>{2, 1, 1, 1}));
    }
}

TEST(ComponentInstallState, LeafSelectionInTypicalAndCompact)
{
    // Each case asks SetInstallState to select or deselect one type with line updating on, and
    // gives the expected mask field and counters. For example, "001" with typical selected becomes
    // "101", adding a typical count to the custom count the mask already gave.
    const struct
    {
        int nState;
        int nType;
        const char* szMask;
        const char* szNewMask;
        int nNewState;
        // Expected typical, compact and custom counters of the attached element after the call.
        Counters counters;
    } cases[] = {
        {2, eTypicalState, "001", "101", 2, {1, 0, 1}},
        {2, eCompactState, "001", "011", 2, {0, 1, 1}},
        {1, eTypicalState, "111", "011", 1, {0, 1, 1}},
        {1, eCompactState, "110", "100", 1, {1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        ComponentTree tree;
        VSetupComponent* pLeaf = tree.Add("Leaf", c.szMask);
        VSetupElement* pFile = tree.Attached({pLeaf});
        // m_nInstallMask is saved to show that rewriting the line leaves the parsed mask as it
        // was.
        const int nMask = pLeaf->m_nInstallMask;

        EXPECT_EQ(pLeaf->SetInstallState(c.nState, c.nType, 1, 0), c.nState);
        EXPECT_EQ(pLeaf->m_anState[c.nType], c.nNewState);
        EXPECT_EQ(CountersOf(pFile), c.counters);
        // GetToken with index 2 takes the third comma-separated field of the line, which holds the
        // mask.
        EXPECT_EQ(GetToken(pLeaf->GetOriginalLine(), ",", 2), c.szNewMask);
        EXPECT_EQ(pLeaf->m_nInstallMask, nMask);

        // The same request again changes nothing more.
        EXPECT_EQ(pLeaf->SetInstallState(c.nState, c.nType, 1, 0), c.nState);
        EXPECT_EQ(CountersOf(pFile), c.counters);
    }
}

TEST(ComponentInstallState, LineIsUpdatedOnlyWhenAskedAndOnlyForThreeDigits)
{
    ComponentTree tree;
    VSetupComponent* pQuiet = tree.Add("Quiet", "001");
    // A third argument of 0 changes the state but leaves the line's mask field as it was.
    pQuiet->SetInstallState(eSelected, eTypicalState, 0, 0);
    EXPECT_EQ(pQuiet->m_anState[eTypicalState], 2);
    EXPECT_EQ(GetToken(pQuiet->GetOriginalLine(), ",", 2), "001");

    // AddLine takes a whole source line; here the mask field is the single digit "1", so the state
    // changes but the line is not rewritten.
    VSetupComponent* pShort = tree.AddLine("Short,1,<D>");
    pShort->SetInstallState(eSelected, eTypicalState, 1, 0);
    EXPECT_EQ(pShort->m_anState[eTypicalState], 2);
    EXPECT_EQ(pShort->GetOriginalLine(), "Short,1,<D>");

    // The field is read trimmed and written back trimmed.
    VSetupComponent* pPadded = tree.AddLine("Padded, 010 ,<D>");
    pPadded->SetInstallState(eSelected, eTypicalState, 1, 0);
    EXPECT_EQ(pPadded->GetOriginalLine(), "Padded,110,<D>");
}

TEST(ComponentInstallState, DeselectionRefusedWhileADependentNeedsTheLeaf)
{
    // Leaf <- User (compact 2): the leaf stays, but its dependency is still
    // asked.
    ComponentTree tree;
    VSetupComponent* pLeaf = tree.Add("Leaf", "010");
    VSetupComponent* pUser = tree.Add("User", "010");
    VSetupComponent* pBelow = tree.Add("Below", "010");
    pUser->AddDependency(pLeaf);
    pLeaf->AddDependency(pBelow);
    VSetupElement* pLeafFile = tree.Attached({pLeaf});
    VSetupElement* pBelowFile = tree.Attached({pBelow});

    // The call answers 1 although Leaf stays selected in compact, its element keeps its compact
    // count and its line is unchanged, so the return value alone does not show whether the
    // deselection happened.
    EXPECT_EQ(pLeaf->SetInstallState(eUnselected, eCompactState, 1, 0), 1);
    EXPECT_EQ(pLeaf->m_anState[eCompactState], 2);
    EXPECT_EQ(CountersOf(pLeafFile), (Counters{0, 1, 0}));
    EXPECT_EQ(pLeaf->GetOriginalLine(), ComponentTree::Line("Leaf", "010"));
    // Below is needed through Leaf, whose compact state is 2.
    EXPECT_EQ(pBelow->m_anState[eCompactState], 2);

    // With the dependent deselected, the deselection goes through and travels
    // on to the dependency.
    pUser->m_anState[eCompactState] = eUnselected;
    EXPECT_EQ(pLeaf->SetInstallState(eUnselected, eCompactState, 1, 0), 1);
    EXPECT_EQ(pLeaf->m_anState[eCompactState], 1);
    EXPECT_EQ(CountersOf(pLeafFile), (Counters{0, 0, 0}));
    // Only now is the compact digit of "010" cleared, giving "000".
    EXPECT_EQ(GetToken(pLeaf->GetOriginalLine(), ",", 2), "000");
    EXPECT_EQ(pBelow->m_anState[eCompactState], 1);
    EXPECT_EQ(CountersOf(pBelowFile), (Counters{0, 0, 0}));
}

TEST(ComponentInstallState, ParentPassesTheRequestToItsLeaves)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.Add("Parent");
    VSetupComponent* pLeft = tree.Add("Left");
    VSetupComponent* pRight = tree.Add("Right");
    VSetupComponent* pShared = tree.Add("Shared");
    pParent->AddChild(pLeft);
    pParent->AddChild(pRight);
    pRight->AddDependency(pShared);
    VSetupElement* pParentFile = tree.Attached({pParent});
    VSetupElement* pSharedFile = tree.Attached({pShared});

    // With the line flag off, the parent answers 2 from its children without changing its own
    // typical state or its element. Each leaf is selected, and Right's dependency Shared is
    // selected in typical too, gaining a typical count.
    EXPECT_EQ(pParent->SetInstallState(eSelected, eTypicalState, 0, 0), 2);
    EXPECT_EQ(pParent->m_anState[eTypicalState], 1);
    EXPECT_EQ(CountersOf(pParentFile), (Counters{0, 0, 0}));
    EXPECT_EQ(pLeft->m_anState[eTypicalState], 2);
    EXPECT_EQ(pRight->m_anState[eTypicalState], 2);
    EXPECT_EQ(pShared->m_anState[eTypicalState], 2);
    EXPECT_EQ(CountersOf(pSharedFile), (Counters{1, 0, 0}));

    // A child fixed in the type answers 0, and the parent gives the last
    // child's answer.
    pRight->m_anState[eCompactState] = eFixed;
    EXPECT_EQ(pParent->SetInstallState(eSelected, eCompactState, 0, 0), 0);
    // Left comes before the refusing last child and is still selected, so one refusal does not
    // stop the others.
    EXPECT_EQ(pLeft->m_anState[eCompactState], 2);
}

TEST(ComponentInstallState, CustomAndDefaultCustomTypes)
{
    ComponentTree tree;
    // The twelfth field of the line names Child, which is also linked with AddChild; the mask
    // field is empty.
    VSetupComponent* pParent = tree.AddLine("Parent,0,,0,0,,0,,,,,Child");
    VSetupComponent* pChild = tree.Add("Child");
    VSetupComponent* pLeaf = tree.Add("Leaf");
    pParent->AddChild(pChild);

    // In the custom type the parent's own state is set along with its child's, unlike the typical
    // request in the previous test.
    EXPECT_EQ(pParent->SetInstallState(eSelected, eCustomState, 1, 0), 2);
    EXPECT_EQ(pParent->m_anState[eCustomState], 2);
    EXPECT_EQ(pChild->m_anState[eCustomState], 2);

    EXPECT_EQ(pLeaf->SetInstallState(eSelected, eCustomState, 1, 0), 2);
    EXPECT_EQ(pLeaf->m_anState[eCustomState], 2);
    // The leaf's line stays as ComponentTree::Line built it, even with updating on.
    EXPECT_EQ(pLeaf->GetOriginalLine(), ComponentTree::Line("Leaf"));

    // The default custom type is set on its own: selecting it changes only the fourth state, and
    // deselecting it leaves the custom state at 2 from the earlier call.
    EXPECT_EQ(pLeaf->SetInstallState(eSelected, eDefCustomState, 1, 0), 2);
    EXPECT_EQ(StatesOf(pLeaf), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(pLeaf->SetInstallState(eUnselected, eDefCustomState, 1, 0), 1);
    EXPECT_EQ(StatesOf(pLeaf), (std::vector<int>{1, 1, 2, 1}));
}

TEST(ComponentInstallState, RefusedRequestsReturnZero)
{
    ComponentTree tree;
    VSetupComponent* pLeaf = tree.Add("Leaf", "111");
    VSetupElement* pFile = tree.Attached({pLeaf});
    const struct
    {
        int nState;
        int nType;
    } cases[] = {{3, 0}, {0, 0}, {4, 1}, {2, -1}, {2, 4}, {1, 4}, {1, 99}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(pLeaf->SetInstallState(c.nState, c.nType, 1, 0), 0) << c.nState << "/" << c.nType;
        EXPECT_EQ(StatesOf(pLeaf), (std::vector<int>{2, 2, 2, 2}));
        EXPECT_EQ(CountersOf(pFile), (Counters{1, 1, 1}));
    }
    // A type fixed by direct assignment refuses deselection, and GetInstallState answers 0 for
    // types outside the range.
    pLeaf->m_anState[eCompactState] = eFixed;
    EXPECT_EQ(pLeaf->SetInstallState(eUnselected, eCompactState, 1, 0), 0);
    EXPECT_EQ(pLeaf->GetInstallState(-1), 0);
    EXPECT_EQ(pLeaf->GetInstallState(4), 0);
}

TEST(ComponentQueries, IsRequiredRecursesThroughChildren)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.Add("Parent");
    VSetupComponent* pFirst = tree.Add("First", "001");
    VSetupComponent* pSecond = tree.Add("Second", "001");
    pParent->AddChild(pFirst);
    pParent->AddChild(pSecond);

    // With the first flag set, the answer comes from the children. Both children are selected by
    // "001" and have no required count, so the answer is 1 only when the second flag lets
    // selection count. With the first flag clear, the parent answers for itself, and it has no
    // count.
    EXPECT_EQ(pParent->IsRequired(1, 1), 1);
    EXPECT_EQ(pParent->IsRequired(1, 0), 0);
    EXPECT_EQ(pParent->IsRequired(0, 1), 0);
    pFirst->IncrementRequired();
    pSecond->IncrementRequired();
    // Once both children are required, selection is no longer needed.
    EXPECT_EQ(pParent->IsRequired(1, 0), 1);
    pSecond->DecrementRequired();
    pSecond->SetState(eUnselected);
    // With the second child neither required nor selected, the answer is 0 although the first
    // child is still selected, so one child alone is not enough.
    EXPECT_EQ(pParent->IsRequired(1, 1), 0);

    // The has-children flag decides, even with no children linked.
    VSetupComponent* pEmpty = tree.AddLine("Empty,0,,0,0,,0,,,,,Missing");
    // With no linked children, the recursive form answers 1.
    EXPECT_EQ(pEmpty->IsRequired(1, 0), 1);
    EXPECT_EQ(pEmpty->IsRequired(0, 0), 0);
}

TEST(ComponentQueries, IsNeededByDependents)
{
    // Base <- Middle <- Top, in the typical type.
    ComponentTree tree;
    VSetupComponent* pBase = tree.Add("Base");
    VSetupComponent* pMiddle = tree.Add("Middle");
    VSetupComponent* pTop = tree.Add("Top");
    pMiddle->AddDependency(pBase);
    pTop->AddDependency(pMiddle);

    // Base starts with no selected dependent, so it is not needed.
    EXPECT_EQ(pBase->IsNeededByDependents(eTypicalState, 0), 0);
    // Top depends on Base only through Middle, which stays unselected, so Top's typical state
    // alone decides: 2 and 4 make Base needed, while 1, 3 and 5 do not.
    for (int nState : {1, 2, 3, 4, 5})
    {
        pTop->m_anState[eTypicalState] = nState;
        EXPECT_EQ(pBase->IsNeededByDependents(eTypicalState, 0), nState == 2 || nState == 4 ? 1 : 0) << nState;
    }
    EXPECT_EQ(pTop->IsNeededByDependents(eTypicalState, 0), 0);

    // The custom type answers with the required flag only.
    EXPECT_EQ(pBase->IsNeededByDependents(eCustomState, 0), 0);
    pBase->IncrementRequired();
    EXPECT_EQ(pBase->IsNeededByDependents(eCustomState, 0), 1);
    // -1 is outside the types and answers 0 even with a required count.
    EXPECT_EQ(pBase->IsNeededByDependents(-1, 0), 0);
}

TEST(ComponentQueries, HasSelectedDescendantSpreadsTheInstallType)
{
    ComponentTree tree;
    VSetupComponent* pTop = tree.Add("Top");
    VSetupComponent* pChild = tree.Add("Child");
    VSetupComponent* pGrandchild = tree.Add("Grandchild");
    pTop->AddChild(pChild);
    pChild->AddChild(pGrandchild);
    pTop->SetInstallType(eTypicalState);

    // The walk also sets each descendant's install type to the top component's, which is what lets
    // later calls read Grandchild's typical state.
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 1), 0);
    EXPECT_EQ(pChild->m_nInstallType, eTypicalState);
    EXPECT_EQ(pGrandchild->m_nInstallType, eTypicalState);

    // With the second argument 1, a previously installed descendant counts as selected; with 0 it
    // does not.
    pGrandchild->m_nPrevInstalled = 1;
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 1), 1);
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 0), 0);

    // Selected in the typical type, which the walk passed down.
    pGrandchild->m_anState[eTypicalState] = eSelected;
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 0), 1);
    // Compact, where Grandchild is unselected, gives 0 again, yet a required count makes it count
    // in that type too.
    pTop->SetInstallType(eCompactState);
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 0), 0);
    pGrandchild->IncrementRequired();
    EXPECT_EQ(pTop->HasSelectedDescendant(pTop, 0), 1);
}

TEST(ComponentQueries, Masks)
{
    ComponentTree tree;
    VSetupComponent* pParent = tree.AddLine("Parent,111,,0,0,,0,,,,,A | B");
    VSetupComponent* pFirst = tree.Add("First", "110");
    VSetupComponent* pSecond = tree.Add("Second", "011");
    // Masks are decimal numbers whose digits stand for typical, compact and custom, so 10 means
    // "010". With no linked child the effective mask is 0, whatever the component's own line says.
    EXPECT_EQ(pParent->GetEffectiveInstallMask(), 0);
    pParent->AddChild(pFirst);
    EXPECT_EQ(pParent->GetEffectiveInstallMask(), 110);
    pParent->AddChild(pSecond);
    // Linked children are joined digit by digit, keeping a digit only when every child has it:
    // "110" with "011" leaves "010".
    EXPECT_EQ(pParent->GetEffectiveInstallMask(), 10);
    EXPECT_EQ(pSecond->GetEffectiveInstallMask(), 11);

    // GetStateMask reads the current states back as digits, so a typical state of eRequired drops
    // the hundreds digit of 110.
    EXPECT_EQ(pParent->GetStateMask(), 111);
    EXPECT_EQ(pFirst->GetStateMask(), 110);
    pFirst->m_anState[eTypicalState] = eRequired;
    EXPECT_EQ(pFirst->GetStateMask(), 10);
}

} // namespace
