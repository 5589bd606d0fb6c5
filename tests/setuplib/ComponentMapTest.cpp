/*
 * Exercises VSetupComponentMap on its own. Components are filed per type and refused or returned
 * by the duplicate-name and flag-filter rules. Lookups run in ascending name order and take the
 * lowest type that holds a name. Elements come from a separate VSetupElementMap, so their holder
 * counts show that each form of deletion releases a component's elements first. SetComponent and
 * RemoveComponent show when the map takes over or hands back the objects it files.
 */
#include "ComponentMap.h"

#include "Component.h"
#include "ElementMap.h"
#include "ManagerTestSupport.h"
#include "MessageCapture.h"
#include "VSetupElement.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using managertest::Names;

namespace
{
// -1 sets all 32 bits of the 32-bit mask, so the 32-character flags never filter.
const int kAllBits = -1;

// A component line: name, install mask, destination, own destination,
// field 4, 4-character flags, size, display name, description, fields 9 to
// 12, type, version, flags, 32-character flags.
CStringEx ComponentLine(const std::string& strName, int nType, const std::string& strFlags4 = "1111",
                        const std::string& strFlags32 = "", const std::string& strDisplay = "Display")
{
    // For example, ComponentLine("Writer", 1) gives
    // "Writer,110,<D>,0,0,1111,0,Display,Desc,,,,,1,,0," with the type as field 13.
    const std::string strLine = strName + ",110,<D>,0,0," + strFlags4 + ",0," + strDisplay + ",Desc,,,,," +
                                std::to_string(nType) + ",,0," + strFlags32;
    return CStringEx(strLine.c_str());
}

// Files an element under a non-empty key so that components can hold it.
VSetupElement* AddFileElement(VSetupElementMap& elements, const char* szLine)
{
    return elements.AddElement(szLine, eFile, 15, kAllBits, TRUE, FALSE);
}
} // namespace

TEST(ComponentMap, AddFilesUnderTheGivenTypeAndReturnsAnExistingNameUnchanged)
{
    VSetupComponentMap map;
    // The arguments are the line, the 4-bit mask, the type, the 32-bit mask, no-filter, a flag
    // that is always FALSE here, and fail-on-duplicate.
    VSetupComponent* pFirst = map.AddComponent(ComponentLine("Writer", 1), 15, 2, kAllBits, FALSE, FALSE, FALSE);
    ASSERT_NE(pFirst, nullptr);
    // Filed under the type argument, not the line's field 13.
    EXPECT_EQ(map.FindComponentOfType("Writer", 2), pFirst);
    EXPECT_EQ(map.FindComponentOfType("Writer", 1), nullptr);
    EXPECT_EQ(map.GetComponentCount(2), 1);

    // The same name under any type gives the held component, its line unread;
    // with the fail flag it gives null. Nothing new is filed either way.
    VSetupComponent* pAgain =
        map.AddComponent(ComponentLine("Writer", 4, "1111", "", "Other"), 15, 4, kAllBits, FALSE, FALSE, FALSE);
    EXPECT_EQ(pAgain, pFirst);
    EXPECT_EQ(pFirst->GetDisplayName(), "Display");
    // The same call with the last flag TRUE refuses the held name.
    EXPECT_EQ(map.AddComponent(ComponentLine("Writer", 4), 15, 4, kAllBits, FALSE, FALSE, TRUE), nullptr);
    EXPECT_EQ(map.GetComponentCount(4), 0);

    // Names are trimmed from field 0 and compared exactly.
    VSetupComponent* pCalc = map.AddComponent(ComponentLine(" Calc ", 1), 15, 1, kAllBits, FALSE, FALSE, TRUE);
    ASSERT_NE(pCalc, nullptr);
    EXPECT_EQ(map.FindComponent("Calc"), pCalc);
    EXPECT_EQ(map.FindComponent("calc"), nullptr);
}

TEST(ComponentMap, AddAppliesBothFlagFiltersUnlessToldNot)
{
    // The first eight characters set bits 31 to 24, outside 0xFFFFFF. Character 8 sets bit 23,
    // inside it.
    const std::string strOnlyHighByte = "11111111" + std::string(24, '0');
    const std::string strBit23 = "00000000" + std::string("1") + std::string(23, '0');
    struct Case
    {
        const char* szWhat;
        std::string strFlags4;
        std::string strFlags32;
        int nMask4;
        int nMask32;
        BOOL bNoFilter;
        bool bKept;
    } cases[] = {
        {"all ones pass", "1111", "", 15, kAllBits, FALSE, true},
        {"no 4-bit flag set", "0000", "", 15, kAllBits, FALSE, false},
        {"no 4-bit flag set, unfiltered", "0000", "", 15, kAllBits, TRUE, true},
        {"4-bit flags miss the mask", "1000", "", 7, kAllBits, FALSE, false},
        {"4-bit flags meet the mask", "1001", "", 1, kAllBits, FALSE, true},
        {"only the first 8 characters set, low 24-bit mask", "1111", strOnlyHighByte, 15, 0xFFFFFF, FALSE, false},
        {"character 8 set, low 24-bit mask", "1111", strBit23, 15, 0xFFFFFF, FALSE, true},
        {"short 32-character flags are padded with ones", "1111", "0", 15, 1, FALSE, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        VSetupComponentMap map;
        VSetupComponent* pComponent = map.AddComponent(ComponentLine("C", 1, c.strFlags4, c.strFlags32), c.nMask4, 1,
                                                       c.nMask32, c.bNoFilter, FALSE, FALSE);
        EXPECT_EQ(pComponent != nullptr, c.bKept);
        EXPECT_EQ(map.GetComponentCount(1), c.bKept ? 1 : 0);
    }
}

TEST(ComponentMap, AddRefusesAnEmptyNameWithAnAssertion)
{
    VSetupComponentMap map;
    MessageCapture capture;
    // "  " trims to an empty name. It is refused with an assertion even though no-filter is TRUE.
    EXPECT_EQ(map.AddComponent(ComponentLine("  ", 1), 15, 1, kAllBits, TRUE, FALSE, FALSE), nullptr);
    EXPECT_TRUE(capture.Contains("ASSERT: \"!szComponentName.IsEmpty()\" in ComponentMap (226)"));
    EXPECT_EQ(map.GetComponentCount(1), 0);
}

TEST(ComponentMap, ShortAddTakesTheTypeFromField13)
{
    VSetupComponentMap map;
    // The short form takes the 4-bit mask, the 32-bit mask and no-filter, and reads the type from
    // the line's field 13.
    VSetupComponent* pTyped = map.AddComponent(ComponentLine("Typed", 3), 15, kAllBits, FALSE);
    EXPECT_EQ(map.FindComponentOfType("Typed", 3), pTyped);

    // An empty or non-numeric field 13 gives type 0.
    VSetupComponent* pUntyped = map.AddComponent("Untyped,110,<D>,0,0,1111,0,D,,,,,,,,0,", 15, kAllBits, FALSE);
    VSetupComponent* pWord = map.AddComponent("Word,110,<D>,0,0,1111,0,D,,,,,,x,,0,", 15, kAllBits, FALSE);
    EXPECT_EQ(map.FindComponentOfType("Untyped", 0), pUntyped);
    EXPECT_EQ(map.FindComponentOfType("Word", 0), pWord);

    // It never fails on a held name.
    EXPECT_EQ(map.AddComponent(ComponentLine("Typed", 5), 15, kAllBits, FALSE), pTyped);
}

TEST(ComponentMap, ListsCountsAndFindsInAscendingNameOrder)
{
    VSetupComponentMap map;
    for (const char* szName : {"b", "B", "AB", "A", "a"})
        map.AddComponent(ComponentLine(szName, 1), 15, 1, kAllBits, FALSE, FALSE, FALSE);

    CArrayEx<VSetupComponent*> aComponents;
    aComponents.Add(new VSetupComponent*(nullptr)); // emptied first
    // GetComponentsOfType empties the array first and returns 1 even when the type holds nothing.
    // The order is byte order, so capitals come before lower case.
    EXPECT_EQ(map.GetComponentsOfType(aComponents, 1), 1);
    EXPECT_EQ(Names(aComponents), (std::vector<std::string>{"A", "AB", "B", "a", "b"}));
    EXPECT_EQ(map.GetComponentCount(1), 5);

    EXPECT_EQ(map.GetComponentsOfType(aComponents, 3), 1);
    EXPECT_EQ(aComponents.count(), 0);

    // Types outside 0 to 6 find nothing; the count asserts.
    EXPECT_EQ(map.FindComponentOfType("A", -1), nullptr);
    EXPECT_EQ(map.FindComponentOfType("A", 7), nullptr);
    MessageCapture capture;
    EXPECT_EQ(map.GetComponentCount(7), 0);
    EXPECT_EQ(map.GetComponentCount(-1), 0);
    EXPECT_EQ(capture.Messages().count(
                  "ASSERT: \"(nType <= NUMBER_OF_COMPONENT_TYPE) && (nType >= 0)\" in ComponentMap (537)"),
              2);
}

TEST(ComponentMap, FindTakesTheLowestTypeHoldingTheName)
{
    VSetupComponentMap map;
    VSetupComponent* pLow = map.AddComponent(ComponentLine("Shared", 2), 15, 2, kAllBits, FALSE, FALSE, FALSE);
    // A second component of the same name can only come in by SetComponent.
    VSetupComponent* pHigh = new VSetupComponent(ComponentLine("Shared", 5), FALSE);
    map.SetComponent(pHigh);
    EXPECT_EQ(map.FindComponentOfType("Shared", 5), pHigh);
    EXPECT_EQ(map.FindComponent("Shared"), pLow);

    // Deleting by name takes the lowest type; the other one remains.
    EXPECT_EQ(map.DeleteComponentByName("Shared"), 1);
    EXPECT_EQ(map.FindComponent("Shared"), pHigh);
    EXPECT_EQ(map.DeleteComponentByName("Shared"), 1);
    EXPECT_EQ(map.DeleteComponentByName("Shared"), 0);
}

TEST(ComponentMap, DeletingAComponentReleasesItsElementsFirst)
{
    VSetupElementMap elements;
    VSetupElement* pElement = AddFileElement(elements, "x,<S>,a,<D>,a,10");
    VSetupComponentMap map;
    map.AddComponent(ComponentLine("One", 1), 15, 1, kAllBits, FALSE, FALSE, FALSE);
    map.AddComponent(ComponentLine("Two", 3), 15, 3, kAllBits, FALSE, FALSE, FALSE);
    map.AddComponent(ComponentLine("Three", 3), 15, 3, kAllBits, FALSE, FALSE, FALSE);
    // AddElementToComponent returns 1 on a new attachment and 0 when the component already holds
    // the element.
    EXPECT_EQ(map.AddElementToComponent("One", pElement, 1), 1);
    EXPECT_EQ(map.AddElementToComponent("One", pElement, 1), 0);
    EXPECT_EQ(map.AddElementToComponent("Two", pElement, 3), 1);
    EXPECT_EQ(map.AddElementToComponent("Three", pElement, 3), 1);
    EXPECT_EQ(pElement->GetHolderCount(), 3);

    // A wrong type (3) or an out-of-range type (9) deletes nothing and leaves the holder count
    // alone.
    EXPECT_EQ(map.DeleteComponentOfType("One", 3), 0);
    EXPECT_EQ(map.DeleteComponentOfType("One", 9), 0);
    EXPECT_EQ(map.DeleteComponentOfType("One", 1), 1);
    EXPECT_EQ(pElement->GetHolderCount(), 2);
    EXPECT_EQ(map.DeleteComponentByName("Two"), 1);
    EXPECT_EQ(pElement->GetHolderCount(), 1);
    EXPECT_EQ(map.DeleteComponentByName("Nobody"), 0);
    EXPECT_EQ(map.DeleteComponent(map.FindComponent("Three")), 1);
    EXPECT_EQ(pElement->GetHolderCount(), 0);
    EXPECT_EQ(map.GetComponentCount(1) + map.GetComponentCount(3), 0);
}

TEST(ComponentMap, RemoveAllReleasesEveryComponentsElements)
{
    VSetupElementMap elements;
    VSetupElement* pElement = AddFileElement(elements, "x,<S>,a,<D>,a,10");
    {
        VSetupComponentMap map;
        // One component per type, from 0 to NUMBER_OF_COMPONENT_TYPE - 1, each holding the same
        // element once.
        for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
        {
            const std::string strName = "C" + std::to_string(nType);
            map.AddComponent(ComponentLine(strName, nType), 15, nType, kAllBits, FALSE, FALSE, FALSE);
            map.AddElementToComponent(strName.c_str(), pElement, nType);
        }
        EXPECT_EQ(pElement->GetHolderCount(), NUMBER_OF_COMPONENT_TYPE);
        map.RemoveAll();
        EXPECT_EQ(pElement->GetHolderCount(), 0);
        EXPECT_EQ(map.FindComponent("C0"), nullptr);

        // The destructor does the same for what is left.
        map.AddComponent(ComponentLine("Last", 1), 15, 1, kAllBits, FALSE, FALSE, FALSE);
        map.AddElementToComponent("Last", pElement, 1);
    }
    EXPECT_EQ(pElement->GetHolderCount(), 0);
}

TEST(ComponentMap, AddElementToAMissingComponentAsserts)
{
    VSetupElementMap elements;
    VSetupElement* pElement = AddFileElement(elements, "x,<S>,a,<D>,a,10");
    VSetupComponentMap map;
    map.AddComponent(ComponentLine("One", 1), 15, 1, kAllBits, FALSE, FALSE, FALSE);
    MessageCapture capture;
    // "One" is not filed under type 2, so the lookup asserts and the element gains no holder.
    EXPECT_EQ(map.AddElementToComponent("One", pElement, 2), 0);
    EXPECT_TRUE(capture.Contains("ASSERT: \"pComponent\" in ComponentMap (445)"));
    EXPECT_EQ(pElement->GetHolderCount(), 0);
}

TEST(ComponentMap, DeleteComponentDeletesOnlyTheObjectTheMapHolds)
{
    VSetupComponentMap map;
    VSetupComponent* pHeld = map.AddComponent(ComponentLine("Same", 1), 15, 1, kAllBits, FALSE, FALSE, FALSE);
    // A different object of the same name and type is not the map's to delete.
    VSetupComponent stranger(ComponentLine("Same", 1), FALSE);
    // DeleteComponent matches the held pointer, not the name and type. The stack object must stay
    // untouched, and the held one stays filed.
    EXPECT_EQ(map.DeleteComponent(&stranger), 0);
    EXPECT_EQ(map.FindComponent("Same"), pHeld);
    // Nor is one whose name the map does not hold in its type.
    VSetupComponent other(ComponentLine("Other", 1), FALSE);
    EXPECT_EQ(map.DeleteComponent(&other), 0);
    EXPECT_EQ(map.DeleteComponent(nullptr), 0);
    EXPECT_EQ(map.DeleteComponent(pHeld), 1);
    EXPECT_EQ(map.FindComponent("Same"), nullptr);
}

TEST(ComponentMap, SetReplacesAnEntryAndRemoveHandsTheComponentBack)
{
    VSetupComponentMap map;
    VSetupComponent* pOld = map.AddComponent(ComponentLine("Name", 2), 15, 2, kAllBits, FALSE, FALSE, FALSE);
    // SetComponent files under the component's own type, without a filter.
    VSetupComponent* pNew = new VSetupComponent(ComponentLine("Name", 2, "0000"), FALSE);
    map.SetComponent(pNew);
    // A null component is ignored.
    map.SetComponent(nullptr);
    EXPECT_EQ(map.FindComponentOfType("Name", 2), pNew);
    EXPECT_EQ(map.GetComponentCount(2), 1);
    // The replaced component left the map without being deleted.
    delete pOld;

    // RemoveComponent only unfiles the component, so the test deletes it itself. A null component
    // is ignored.
    map.RemoveComponent(pNew);
    map.RemoveComponent(nullptr);
    EXPECT_EQ(map.FindComponent("Name"), nullptr);
    delete pNew;
}

TEST(ComponentMap, AComponentFiledUnderTwoTypesIsDeletedOnce)
{
    // Filed under type 1 by AddComponent while its own type is 3, then under
    // type 3 by SetComponent: one object, two entries.
    {
        VSetupComponentMap map;
        VSetupComponent* pComponent = map.AddComponent(ComponentLine("Twice", 3), 15, 1, kAllBits, FALSE, FALSE, FALSE);
        map.SetComponent(pComponent);
        EXPECT_EQ(map.FindComponentOfType("Twice", 3), pComponent);
        // Both entries point to one object. RemoveAll empties both types, and the test requires
        // the object to be deleted only once.
        map.RemoveAll();
        EXPECT_EQ(map.GetComponentCount(1) + map.GetComponentCount(3), 0);
    }
    {
        VSetupComponentMap map;
        VSetupComponent* pComponent = map.AddComponent(ComponentLine("Twice", 3), 15, 1, kAllBits, FALSE, FALSE, FALSE);
        map.SetComponent(pComponent);
        EXPECT_EQ(map.DeleteComponentByName("Twice"), 1);
        // No entry is left pointing to the deleted object.
        EXPECT_EQ(map.FindComponentOfType("Twice", 3), nullptr);
        EXPECT_EQ(map.GetComponentCount(3), 0);
    }
}
