// The component manager's own forwarders to its maps: deleting components,
// purging unreferenced elements, counting elements and totalling sizes work
// on a plain component manager, not only on the setup manager built on it.
#include "ComponentManager.h"
#include "ManagerTestSupport.h"
#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace managertest;

namespace
{

VSetupComponent* Add(VComponentManager& manager, const ComponentLine& line)
{
    return manager.AddComponent(line.Text(), line.nType, 0, 0);
}

VSetupElement* AddFile(VComponentManager& manager, const std::string& strOwner, const std::string& strName, int nSize,
                       int nType = 1)
{
    CStringEx strLine = FileLine(strOwner, strName, nSize);
    return manager.AddElement(strLine, eFile, nType, 0, 0);
}

} // namespace

// Deleting a component and then purging drops the elements only it held from
// the map and from every per-type list; a shared element stays with its other
// holder.
TEST(ComponentManagerForward, DeleteComponentThenPurgeUnreferencedElements)
{
    VComponentManager manager;
    Add(manager, {.strName = "Main"});
    Add(manager, {.strName = "Extra", .nType = 2});
    AddFile(manager, "Main", "own.bin", 10);
    AddFile(manager, "Main", "shared.bin", 20);
    AddFile(manager, "Extra", "shared.bin", 20, 2);
    ASSERT_EQ(manager.GetElementCount(eFile), 2);

    EXPECT_EQ(manager.DeleteComponentByName("Nobody"), 0);
    EXPECT_EQ(manager.DeleteComponentOfType("Main", 2), 0);
    EXPECT_EQ(manager.DeleteComponentOfType("Main", 1), 1);
    EXPECT_EQ(manager.FindComponent("Main"), nullptr);
    EXPECT_EQ(manager.m_aComponents[1].count(), 0);

    EXPECT_EQ(manager.DeleteUnreferencedElements(), 1);
    EXPECT_EQ(manager.GetElementCount(eFile), 1);
    // The shared element lives on, so the type-1 list keeps pointing to it.
    EXPECT_EQ(DestNames(manager.m_aElements[1][eFile]), std::vector<std::string>{"shared.bin"});
    EXPECT_EQ(DestNames(manager.m_aElements[2][eFile]), std::vector<std::string>{"shared.bin"});
    EXPECT_EQ(manager.DeleteUnreferencedElements(), 0);

    EXPECT_EQ(manager.DeleteComponent(manager.FindComponent("Extra")), 1);
    EXPECT_EQ(manager.DeleteComponent(nullptr), 0);
    EXPECT_EQ(manager.DeleteUnreferencedElements(), 1);
    EXPECT_EQ(manager.GetElementCount(eFile), 0);
    EXPECT_TRUE(DestNames(manager.m_aElements[1][eFile]).empty());
    EXPECT_TRUE(DestNames(manager.m_aElements[2][eFile]).empty());
}

// The total of one setup type starts from 0, whatever the caller's variable
// held, and counts only the files selected for that type.
TEST(ComponentManagerForward, SumElementSizesStartsFromZero)
{
    VComponentManager manager;
    Add(manager, {.strName = "Main"});
    VSetupElement* pA = AddFile(manager, "Main", "a.bin", 1000);
    VSetupElement* pB = AddFile(manager, "Main", "b.bin", 250);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    pA->m_nTypicalCounter = 1;
    pA->m_nCompactCounter = 0;
    pA->m_nCustomCounter = 0;
    pB->m_nTypicalCounter = 1;
    pB->m_nCompactCounter = 0;
    pB->m_nCustomCounter = 1;

    struct Case
    {
        int nMask;
        double dExpected;
    };
    for (const Case& c : {Case{eTypicalMask, 1250}, Case{eCompactMask, 0}, Case{eCustomMask, 250}, Case{101, 250}})
    {
        SCOPED_TRACE(c.nMask);
        double dTotal = 12345;
        manager.SumElementSizes(dTotal, 0, c.nMask);
        EXPECT_DOUBLE_EQ(dTotal, c.dExpected);
    }
}

// The kind-first order of the search reaches the same resumable search as
// the map's own order.
TEST(ComponentManagerForward, FindNextElementTakesTheKindFirst)
{
    VComponentManager manager;
    Add(manager, {.strName = "Main"});
    AddFile(manager, "Main", "one.bin", 1, 1);
    AddFile(manager, "Main", "two.bin", 1, 1);

    CElementSearchPosition position;
    std::vector<std::string> found;
    // An empty position after a call ends the search; a further call would
    // start it over.
    do
    {
        VSetupElement* pElement = manager.m_ElementMap.FindNextElement(eFile, position, ".bin", 4);
        if (!pElement)
            break;
        found.push_back(pElement->m_strDestName.c_str());
    } while (!position.IsEmpty() && found.size() < 5);
    EXPECT_EQ(found, (std::vector<std::string>{"one.bin", "two.bin"}));
}
