/*
 * Tests the remote setup command queue that a setup manager owns. Posted commands carry a type, a
 * target component, a second component and a text. The queue holds them in a linked list with
 * head, tail and count. Each ProcessNextCommand call runs one command and moves a cursor through
 * the pass. The fixture builds a VSetupManager with one component and fetches its queue, which
 * refuses work until Attach names a manager. Later tests check which component field each command
 * type writes, which commands do nothing, and how moving to a custom destination tag adds
 * string-table tags and reparses or replaces elements.
 */
#include "RemoteSetupManager.h"

#include "Component.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "Strutil.h"
#include "VSetupElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

// GetVersion gives '9.0' for this component, which tests use to see whether a queued version
// command ran.
const char* const kszComponentLine = "Writer,111,<D>,0,0,1111,0,Writer,Text editor,,,,,1,9.0,0,";

// Posts one command with first parameter 0 and no data, sending a null text as length 0. It
// returns PostCommand's result: 1 when the command is accepted and 0 while the queue is disabled.
int Post(RemoteSetupManager& queue, int nType, VSetupComponent* pComponent, const char* szText,
         VSetupComponent* pSecond = nullptr)
{
    return queue.PostCommand(nType, pComponent, 0, pSecond, szText, szText ? static_cast<int>(std::strlen(szText)) : 0,
                             nullptr, 0);
}

// Runs one whole pass from a null cursor; returns the number of calls.
int RunPass(RemoteSetupManager& queue)
{
    RemoteSetupCommand* pCursor = nullptr;
    int nCalls = 0;
    // Runs one call at a time until the cursor reaches the end marker. The cap of 100 calls keeps
    // a broken queue from hanging the test.
    do
    {
        queue.ProcessNextCommand(pCursor);
        ++nCalls;
    } while (pCursor != RemoteSetupCommand::GetEndMarker() && nCalls < 100);
    return nCalls;
}

// The custom tag's value in the string table, by the tag's name.
CStringEx CustomTagValue(const CStringEx& strTag)
{
    // A linear search by exact name. The placeholder result makes a missing tag fail the
    // comparison instead of matching an empty value.
    for (int i = 0; i < gStringTable.m_aCustomTags.count(); ++i)
    {
        if (gStringTable.m_aCustomTags.at(i)->GetName() == strTag)
            return gStringTable.m_aCustomTags.at(i)->GetValue();
    }
    return "<no such tag>";
}

// Each test gets its own VSetupManager holding the Writer component. The queue pointer comes from
// that manager and starts out not attached.
class RemoteSetupQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pComponent = m_manager.AddComponent(kszComponentLine, 1, 0, 0);
        ASSERT_NE(m_pComponent, nullptr);
        m_pQueue = m_manager.GetRemoteSetupManager();
    }

    VSetupManager m_manager;
    VSetupComponent* m_pComponent = nullptr;
    RemoteSetupManager* m_pQueue = nullptr;
};

} // namespace

// Before Attach, m_bEnabled is 0: posts return 0, AppendCommand refuses, and ProcessNextCommand
// leaves the cursor null. After Attach, appending null is accepted without counting anything. A
// pass over the empty queue then moves the cursor straight to the end marker and leaves the
// component's version at 9.0.
TEST_F(RemoteSetupQueue, DisabledUntilAttached)
{
    EXPECT_EQ(m_pQueue->m_bEnabled, 0);
    EXPECT_EQ(Post(*m_pQueue, eSetVersion, m_pComponent, "10.0"), 0);
    RemoteSetupCommand command;
    EXPECT_EQ(m_pQueue->AppendCommand(&command), 0) << "the caller keeps a refused command";
    RemoteSetupCommand* pCursor = nullptr;
    m_pQueue->ProcessNextCommand(pCursor);
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(m_pQueue->m_nCount, 0);
    EXPECT_EQ(m_pQueue->m_pHead, nullptr);

    m_pQueue->Attach(nullptr, &m_manager);
    EXPECT_EQ(m_pQueue->m_pManager, &m_manager);
    EXPECT_EQ(m_pQueue->AppendCommand(nullptr), 1);
    EXPECT_EQ(m_pQueue->m_nCount, 0);
    m_pQueue->ProcessNextCommand(pCursor);
    EXPECT_EQ(pCursor, RemoteSetupCommand::GetEndMarker()) << "an empty queue ends the pass at once";
    EXPECT_EQ(m_pQueue->m_pHead, nullptr);
    EXPECT_EQ(m_pComponent->GetVersion(), "9.0");
}

// Each call runs and deletes the head command. The next command becomes the head with no previous
// link, m_nCount drops by one, and the cursor moves to the new head. m_pTail stays null while one
// command is queued and names the last command once there are more. After the last run, the cursor
// is the end marker and head and tail are both null.
TEST_F(RemoteSetupQueue, PassRunsCommandsInPostingOrderAndTheHeadFollows)
{
    m_pQueue->Attach(nullptr, &m_manager);
    ASSERT_EQ(Post(*m_pQueue, eSetVersion, m_pComponent, "10.1"), 1);
    EXPECT_EQ(m_pQueue->m_pTail, nullptr) << "one command: the head is also the last";
    ASSERT_EQ(Post(*m_pQueue, eSetVersion, m_pComponent, "10.2"), 1);
    ASSERT_EQ(Post(*m_pQueue, eSetVersion, m_pComponent, "10.3"), 1);
    EXPECT_EQ(m_pQueue->m_nCount, 3);
    RemoteSetupCommand* pSecond = m_pQueue->m_pHead->GetNext();
    RemoteSetupCommand* pThird = pSecond->GetNext();
    EXPECT_EQ(m_pQueue->m_pTail, pThird);

    RemoteSetupCommand* pCursor = nullptr;
    m_pQueue->ProcessNextCommand(pCursor);
    EXPECT_EQ(m_pComponent->GetVersion(), "10.1");
    EXPECT_EQ(pCursor, pSecond);
    EXPECT_EQ(m_pQueue->m_pHead, pSecond) << "the head never names a deleted command";
    EXPECT_EQ(pSecond->GetPrev(), nullptr);
    EXPECT_EQ(m_pQueue->m_nCount, 2);

    // A new pass may start from a null cursor at any point.
    pCursor = nullptr;
    m_pQueue->ProcessNextCommand(pCursor);
    EXPECT_EQ(m_pComponent->GetVersion(), "10.2");
    EXPECT_EQ(m_pQueue->m_pHead, pThird);
    EXPECT_EQ(m_pQueue->m_pTail, nullptr);

    m_pQueue->ProcessNextCommand(pCursor);
    EXPECT_EQ(m_pComponent->GetVersion(), "10.3");
    EXPECT_EQ(pCursor, RemoteSetupCommand::GetEndMarker());
    EXPECT_EQ(m_pQueue->m_pHead, nullptr);
    EXPECT_EQ(m_pQueue->m_pTail, nullptr);
    EXPECT_EQ(m_pQueue->m_nCount, 0);

    // The queue takes commands again after a finished pass.
    ASSERT_EQ(Post(*m_pQueue, eSetVersion, m_pComponent, "11"), 1);
    // One queued command takes one call: the call that runs it also moves the cursor to the end
    // marker.
    EXPECT_EQ(RunPass(*m_pQueue), 1);
    EXPECT_EQ(m_pComponent->GetVersion(), "11");
}

// Each text command type is paired with a getter for the field it writes. eSetField9Subtree and
// eSetFlags4Text are read through the same getters as eSetField9 and eSetFlags4.
TEST_F(RemoteSetupQueue, TextCommandsChangeTheirField)
{
    struct Case
    {
        int nType;
        std::function<CStringEx(VSetupComponent*)> fnField;
    };
    const Case aCases[] = {
        {eSetDestination, [](VSetupComponent* p) { return p->GetDestination(); }},
        {eSetName, [](VSetupComponent* p) { return p->GetName(); }},
        {eSetParentName, [](VSetupComponent* p) { return p->GetParentName(); }},
        {eSetFlags32, [](VSetupComponent* p) { return p->GetFlags32(); }},
        {eSetDisplayName, [](VSetupComponent* p) { return p->GetDisplayName(); }},
        {eSetDescription, [](VSetupComponent* p) { return p->GetDescription(); }},
        {eSetField9, [](VSetupComponent* p) { return p->GetField9(); }},
        {eSetField9Subtree, [](VSetupComponent* p) { return p->GetField9(); }},
        {eSetField10, [](VSetupComponent* p) { return p->GetField10(); }},
        {eSetFlags4, [](VSetupComponent* p) { return p->GetFlags4(); }},
        {eSetVersion, [](VSetupComponent* p) { return p->GetVersion(); }},
        {eSetChildren, [](VSetupComponent* p) { return p->GetChildrenText(); }},
        {eSetDependencies, [](VSetupComponent* p) { return p->GetDependenciesText(); }},
        {eSetPrevVersion, [](VSetupComponent* p) { return p->GetPrevVersion(); }},
        {eSetFlags4Text, [](VSetupComponent* p) { return p->GetFlags4(); }},
    };
    m_pQueue->Attach(nullptr, &m_manager);
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nType);
        // Adding the type number in base 10 makes each case's text distinct, so a value left from
        // an earlier case cannot pass.
        const CStringEx strText = CStringEx("value of ") + IntToString(c.nType, 10);
        ASSERT_EQ(Post(*m_pQueue, c.nType, m_pComponent, strText.c_str()), 1);
        RunPass(*m_pQueue);
        EXPECT_EQ(c.fnField(m_pComponent), strText);
        // A command without a text sets the empty text.
        ASSERT_EQ(Post(*m_pQueue, c.nType, m_pComponent, nullptr), 1);
        RunPass(*m_pQueue);
        EXPECT_EQ(c.fnField(m_pComponent), "");
    }
}

// After eSetName the component reports the new name, but the manager still finds it only by its
// old name. The child keeps both its parent pointer and its stored parent name, and the dependency
// count stays at one. eSetField9Subtree sets field 9 on the child as well.
TEST_F(RemoteSetupQueue, RenameLeavesMapAndLinksAlone)
{
    VSetupComponent* pChild = m_manager.AddComponent("Spell,111,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
    VSetupComponent* pBase = m_manager.AddComponent("Base,111,<D>,0,0,1111,0,,,,,,,0,9.0,0,", 0, 0, 0);
    // The child and the dependency are linked by hand, so the test can see whether the rename
    // touches them.
    m_pComponent->AddChild(pChild);
    m_pComponent->AddDependency(pBase);
    m_pQueue->Attach(nullptr, &m_manager);
    Post(*m_pQueue, eSetName, m_pComponent, "Renamed");
    Post(*m_pQueue, eSetField9Subtree, m_pComponent, "marked");
    RunPass(*m_pQueue);

    EXPECT_EQ(m_pComponent->GetName(), "Renamed");
    EXPECT_EQ(m_manager.FindComponent("Writer"), m_pComponent);
    EXPECT_EQ(m_manager.FindComponent("Renamed"), nullptr);
    EXPECT_EQ(pChild->m_pParent, m_pComponent);
    EXPECT_EQ(pChild->GetParentName(), "Writer");
    ASSERT_EQ(m_pComponent->m_aDependencies.count(), 1);
    EXPECT_EQ(pChild->GetField9(), "marked") << "field 9 reaches the descendants";
}

// Four types with a component, and eSetVersion and eSetOtherBoxKey without one, are six commands
// consumed in six calls. None of them changes the component's line or the global other-box key.
// Given a component, eSetOtherBoxKey writes that global key.
TEST_F(RemoteSetupQueue, CommandsWithoutEffect)
{
    // The string table is global, so the old key is saved here and put back at the end for later
    // tests.
    const CStringEx strOldBoxKey = gStringTable.m_strOtherBoxKey;
    m_pQueue->Attach(nullptr, &m_manager);
    const CStringEx strLine = m_pComponent->GetLine(1);
    for (int nType : {0, 14, 20, 99})
        Post(*m_pQueue, nType, m_pComponent, "ignored");
    for (int nType : {eSetVersion, eSetOtherBoxKey})
        Post(*m_pQueue, nType, nullptr, "ignored");
    EXPECT_EQ(RunPass(*m_pQueue), 6);
    EXPECT_EQ(m_pComponent->GetLine(1), strLine);
    EXPECT_EQ(gStringTable.m_strOtherBoxKey, strOldBoxKey);

    Post(*m_pQueue, eSetOtherBoxKey, m_pComponent, "OtherSuite");
    RunPass(*m_pQueue);
    EXPECT_EQ(gStringTable.m_strOtherBoxKey, "OtherSuite");
    gStringTable.m_strOtherBoxKey = strOldBoxKey;
}

// A local queue gets three commands and runs one, leaving two. Those two must be freed when the
// queue goes out of scope at the end of the test.
TEST_F(RemoteSetupQueue, QueuedCommandsGoWithTheQueue)
{
    // The sanitizer build's leak check fails this test if they are kept.
    RemoteSetupManager queue;
    queue.Attach(nullptr, &m_manager);
    for (int i = 0; i < 3; ++i)
        Post(queue, eSetVersion, m_pComponent, "never run");
    RemoteSetupCommand* pCursor = nullptr;
    queue.ProcessNextCommand(pCursor);
    EXPECT_EQ(queue.m_nCount, 2);
}

// Elements moved to a custom destination tag.
class RemoteSetupMove : public RemoteSetupQueue
{
protected:
    // Records how many custom tags the global string table already holds. It then adds a directory
    // element held by Writer with destination '<D>' and attaches the queue.
    void SetUp() override
    {
        RemoteSetupQueue::SetUp();
        m_nTagsBefore = gStringTable.m_aCustomTags.count();
        CStringEx strLine = "Writer,<D>,docs,1111,100000,1,0,,0,";
        m_pElement = m_manager.AddElement(strLine, eDir, 1, 0, 0);
        ASSERT_NE(m_pElement, nullptr);
        m_pQueue->Attach(nullptr, &m_manager);
    }
    void TearDown() override
    {
        // Custom tags are numbered by their count; drop the ones made here.
        while (gStringTable.m_aCustomTags.count() > m_nTagsBefore)
            gStringTable.m_aCustomTags.RemoveAt(gStringTable.m_aCustomTags.count() - 1);
    }

    VSetupElement* m_pElement = nullptr;
    int m_nTagsBefore = 0;
};

// eMoveToCustomDestination gives the component a new custom tag whose string-table value is the
// posted text. An element held only by this component stays the same object.
TEST_F(RemoteSetupMove, OwnElementIsReparsedOnANewTag)
{
    Post(*m_pQueue, eMoveToCustomDestination, m_pComponent, "/opt/extra");
    RunPass(*m_pQueue);

    const CStringEx strTag = m_pComponent->GetCustomTag();
    ASSERT_FALSE(strTag.IsEmpty());
    EXPECT_EQ(CustomTagValue(strTag), "/opt/extra");
    VSetupComponent::ElementArray aElements;
    ASSERT_EQ(m_pComponent->GetElements(aElements), 1);
    EXPECT_EQ(*aElements.at(0), m_pElement) << "an element held once is changed in place";
    // The new destination is the tag followed by 'D>'. With tag '<CUST77_', '<D>' becomes
    // '<CUST77_D>'.
    EXPECT_EQ(m_pElement->GetDestFolder(), strTag + "D>");
}

// While Calc also holds the element, the component gets a new element with the tagged destination
// and copies of the counters. The old element keeps '<D>', drops to one holder and stays with
// Calc.
TEST_F(RemoteSetupMove, SharedElementIsReplacedForThisComponentOnly)
{
    VSetupComponent* pOther = m_manager.AddComponent("Calc,111,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
    CStringEx strLine = "Calc,<D>,docs,1111,100000,1,0,,0,";
    // Adding the same element line for Calc returns the existing element, which then has two
    // holders.
    ASSERT_EQ(m_manager.AddElement(strLine, eDir, 1, 0, 0), m_pElement);
    ASSERT_EQ(m_pElement->GetHolderCount(), 2);
    // Distinct values at the three counter positions show that each of them is copied to the
    // replacement.
    m_pElement->SetCounter(100, 7);
    m_pElement->SetCounter(10, 5);
    m_pElement->SetCounter(1, 3);

    Post(*m_pQueue, eMoveToCustomDestination, m_pComponent, nullptr);
    RunPass(*m_pQueue);

    const CStringEx strTag = m_pComponent->GetCustomTag();
    EXPECT_EQ(CustomTagValue(strTag), gStringTable.m_strTargetFolder) << "no text: the tag stands for the target";
    VSetupComponent::ElementArray aElements;
    ASSERT_EQ(m_pComponent->GetElements(aElements), 1);
    VSetupElement* pNew = *aElements.at(0);
    ASSERT_NE(pNew, m_pElement);
    EXPECT_EQ(pNew->GetDestFolder(), strTag + "D>");
    EXPECT_EQ(pNew->GetCounter(100), 7);
    EXPECT_EQ(pNew->GetCounter(10), 5);
    EXPECT_EQ(pNew->GetCounter(1), 3);
    EXPECT_EQ(m_pElement->GetHolderCount(), 1);
    EXPECT_EQ(m_pElement->GetDestFolder(), "<D>");
    ASSERT_EQ(pOther->GetElements(aElements), 1);
    EXPECT_EQ(*aElements.at(0), m_pElement);
}

TEST_F(RemoteSetupMove, RefusedReplacementKeepsTheOldElementAttached)
{
    m_manager.AddComponent("Calc,111,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
    CStringEx strLine = "Calc,<D>,docs,1111,100000,1,0,,0,";
    ASSERT_EQ(m_manager.AddElement(strLine, eDir, 1, 0, 0), m_pElement);
    // After SetFilterMask4(0) no replacement is attached, so the component keeps the shared
    // element and both holders remain.
    m_manager.SetFilterMask4(0);

    Post(*m_pQueue, eMoveToCustomDestination, m_pComponent, "/opt/extra");
    RunPass(*m_pQueue);

    VSetupComponent::ElementArray aElements;
    ASSERT_EQ(m_pComponent->GetElements(aElements), 1);
    EXPECT_EQ(*aElements.at(0), m_pElement);
    EXPECT_EQ(m_pElement->GetHolderCount(), 2);
}

// eShareDestination ignores the text. It gives the component the second component's tag and
// reparses its element to '<CUST77_D>'. If the second component has no tag, one is made and added
// to the string table; here the component shares with itself.
TEST_F(RemoteSetupMove, ShareTakesTheOtherComponentsTagOrMakesOne)
{
    VSetupComponent* pTagged = m_manager.AddComponent("Calc,111,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
    VSetupComponent* pUntagged = m_manager.AddComponent("Draw,111,<D>,0,0,1111,0,,,,,,,1,9.0,0,", 1, 0, 0);
    pTagged->SetCustomTag("<CUST77_", 0);

    Post(*m_pQueue, eShareDestination, m_pComponent, "text not used", pTagged);
    RunPass(*m_pQueue);
    EXPECT_EQ(m_pComponent->GetCustomTag(), "<CUST77_");
    EXPECT_EQ(m_pElement->GetDestFolder(), "<CUST77_D>");

    // Counts the tags first, so the test can show that exactly one new tag is made.
    const int nTags = gStringTable.m_aCustomTags.count();
    Post(*m_pQueue, eShareDestination, pUntagged, nullptr, pUntagged);
    RunPass(*m_pQueue);
    EXPECT_EQ(gStringTable.m_aCustomTags.count(), nTags + 1);
    EXPECT_FALSE(pUntagged->GetCustomTag().IsEmpty());
}
