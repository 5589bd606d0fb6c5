/*
 * Checks VSetupElementMap, which keeps, for each element kind, entries from a key (the element
 * line with its owner field removed) to a shared element object. It also checks CElementList,
 * which hands elements back to the caller. AddElement first looks the key up, so equal lines of
 * different owners share one element; only when nothing is held does it build a Dir, CustFile or
 * File object and apply the 4- and 32-bit flag masks. SetElement, DeleteElement, RemoveAll and
 * DeleteUnreferencedElements manage entries and element lifetimes, including elements filed under
 * several keys. The listing calls and FindNextElement walk one kind in ascending key order, with a
 * search position carried between calls.
 */
#include "ElementMap.h"

#include "ManagerTestSupport.h"
#include "MessageCapture.h"
#include "TestTexts.h"
#include "VSetupCustFile.h"
#include "VSetupDir.h"
#include "VSetupElement.h"
#include "VSetupFile.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using managertest::DestNames;

namespace
{
// Sets every bit of the 32-bit mask, so no 32-character flags can filter a line out.
const int kAllBits = -1;

// A File line: owner, source folder, source name, destination folder,
// destination name, size, attributes, copy mode, 4-character flags, three
// more fields, removable, remove parents, 32-character flags, three flags.
CStringEx FileLine(const std::string& strOwner, const std::string& strName, const std::string& strDestFolder = "<D>",
                   const std::string& strFlags4 = "1111", const std::string& strFlags32 = "")
{
    // FileLine("Writer", "a") gives "Writer,<S>,a,<D>,a,100,100000,1,1111,0,|||0,1,1,1,,0,0,0"; an
    // empty strFlags32 leaves that field blank.
    const std::string strLine = strOwner + ",<S>," + strName + "," + strDestFolder + "," + strName + ",100,100000,1," +
                                strFlags4 + ",0,|||0,1,1,1," + strFlags32 + ",0,0,0";
    return CStringEx(strLine.c_str());
}

// The key the map files a line under: the line with its owner field emptied.
CStringEx KeyOf(const CStringEx& strLine)
{
    // Keeps everything from the first comma on, so the key starts with ','. "Writer,<S>,a,..." and
    // "Calc,<S>,a,..." give the same key.
    return CStringEx(strLine.qstring().mid(strLine.qstring().indexOf(',')));
}

} // namespace

TEST(ElementMap, EqualLinesOfTwoOwnersShareOneElement)
{
    VSetupElementMap map;
    // A mask of 15 with all 32 bits lets the "1111" flags through the filter.
    VSetupElement* pWriter = map.AddElement(FileLine("Writer", "a"), eFile, 15, kAllBits, FALSE, FALSE);
    ASSERT_NE(pWriter, nullptr);
    // Found again without building or filtering: a mask that would drop a new
    // element does not drop the shared one.
    EXPECT_EQ(map.AddElement(FileLine("Calc", "a"), eFile, 0, 0, FALSE, FALSE), pWriter);
    // The second owner adds no entry.
    EXPECT_EQ(map.GetElementCount(eFile), 1);

    // The element is built from the key, so its own line has an empty owner.
    EXPECT_EQ(map.FindElement(KeyOf(FileLine("x", "a")), eFile), pWriter);
    EXPECT_TRUE(pWriter->GetKey().IsEmpty());
    EXPECT_EQ(pWriter->GetLine().GetAt(0), ',');

    // Another line, or the same line under another kind, is another entry.
    EXPECT_NE(map.AddElement(FileLine("Writer", "b"), eFile, 15, kAllBits, FALSE, FALSE), pWriter);
    EXPECT_EQ(map.FindElement(KeyOf(FileLine("x", "a")), eDir), nullptr);
}

TEST(ElementMap, BuildsObjectsOnlyForDirCustFileAndFile)
{
    // Dir and CustFile lines have their own field layouts; the kind passed decides which class is
    // built.
    const CStringEx strDirLine = "Owner,<D>,bin,1111,100000,1,1,,0";
    const CStringEx strCustLine = "Owner,<D>,rc,find,replace,1111,1,,0";
    VSetupElementMap map;
    EXPECT_NE(dynamic_cast<VSetupDir*>(map.AddElement(strDirLine, eDir, 15, kAllBits, FALSE, FALSE)), nullptr);
    EXPECT_NE(dynamic_cast<VSetupCustFile*>(map.AddElement(strCustLine, eCustFile, 15, kAllBits, FALSE, FALSE)),
              nullptr);
    VSetupElement* pFile = map.AddElement(FileLine("Owner", "f"), eFile, 15, kAllBits, FALSE, FALSE);
    ASSERT_NE(dynamic_cast<VSetupFile*>(pFile), nullptr);
    EXPECT_EQ(pFile->GetKind(), eFile);

    // Runs from -1 through 17, one past the last kind, skipping the three built kinds. Even with
    // the filter bypassed (TRUE), no object is made. Counts are read only for valid kinds, because
    // GetElementCount asserts on any other.
    for (int eType = eUndefined; eType <= NUMBER_OF_ELEMENT_TYPE; ++eType)
    {
        if (eType == eDir || eType == eCustFile || eType == eFile)
            continue;
        SCOPED_TRACE(eType);
        EXPECT_EQ(map.AddElement(FileLine("Owner", "g"), eType, 15, kAllBits, TRUE, FALSE), nullptr);
        if (eType >= 0 && eType < NUMBER_OF_ELEMENT_TYPE)
            EXPECT_EQ(map.GetElementCount(eType), 0);
    }

    // By kind name: the kind that the name's section detection gives.
    EXPECT_EQ(map.AddElement(FileLine("Other", "f"), "File3", 15, kAllBits, FALSE), pFile);
    // "TTFFile3" is detected as the TTF kind, which is never built.
    EXPECT_EQ(map.AddElement(FileLine("Other", "h"), "TTFFile3", 15, kAllBits, FALSE), nullptr);
    EXPECT_EQ(map.AddElement(FileLine("Other", "h"), "Nothing", 15, kAllBits, FALSE), nullptr);
}

TEST(ElementMap, AFilteredElementLeavesNoTraceAndIsBuiltAgainNextTime)
{
    // A line is rejected when its flags share no bit with the mask. "0110" is 6, and 6 & 9 is 0.
    // The 32-character flags set only bits 31 to 24, which 0xFFFFFF (bits 23 to 0) misses.
    const std::string strOnlyHighByte = "11111111" + std::string(24, '0');
    struct Case
    {
        const char* szWhat;
        std::string strFlags4;
        std::string strFlags32;
        int nMask4;
        int nMask32;
    } cases[] = {
        {"no 4-bit flag set", "0000", "", 15, kAllBits},
        {"4-bit flags miss the mask", "0110", "", 9, kAllBits},
        {"only the first 8 characters set, low 24-bit mask", "1111", strOnlyHighByte, 15, 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        VSetupElementMap map;
        const CStringEx strLine = FileLine("Owner", "a", "<D>", c.strFlags4, c.strFlags32);
        EXPECT_EQ(map.AddElement(strLine, eFile, c.nMask4, c.nMask32, FALSE, FALSE), nullptr);
        EXPECT_EQ(map.GetElementCount(eFile), 0);
        // Nothing records the drop: the same line passes without the filter.
        EXPECT_NE(map.AddElement(strLine, eFile, c.nMask4, c.nMask32, TRUE, FALSE), nullptr);
        EXPECT_EQ(map.GetElementCount(eFile), 1);
    }
}

TEST(ElementMap, FindLooksInTheLowestKindHoldingTheKey)
{
    VSetupElementMap map;
    VSetupElement* pFile = map.AddElement(FileLine("Owner", "a"), eFile, 15, kAllBits, FALSE, FALSE);
    // Built by hand with an empty owner; once SetElement accepts it, the test leaves it for the
    // map to delete.
    VSetupElement* pDir = new VSetupDir(",<D>,bin,1111,100000,1,1,,0", FALSE);
    const CStringEx strKey = KeyOf(FileLine("Owner", "a"));
    ASSERT_EQ(map.SetElement(strKey, eDir, pDir), 1);

    // The same key is held under Dir and under File, and the all-kinds search returns the Dir
    // entry.
    EXPECT_EQ(map.FindElementInAllTypes(strKey), pDir);
    EXPECT_EQ(map.FindElement(strKey, eFile), pFile);
    // A section-style name is turned into its kind before the lookup; unknown names and
    // out-of-range kinds give null.
    EXPECT_EQ(map.FindElementByTypeName(strKey, "File2"), pFile);
    EXPECT_EQ(map.FindElementByTypeName(strKey, "Unknown"), nullptr);
    EXPECT_EQ(map.FindElement(strKey, eUndefined), nullptr);
    EXPECT_EQ(map.FindElement(strKey, NUMBER_OF_ELEMENT_TYPE), nullptr);
    // Keys compare exactly.
    EXPECT_EQ(map.FindElementInAllTypes(strKey.upper()), nullptr);
}

TEST(ElementMap, SetElementEntersOnlyANewNonEmptyKey)
{
    VSetupElementMap map;
    VSetupElement* pHeld = map.AddElement(FileLine("Owner", "a"), eFile, 15, kAllBits, FALSE, FALSE);
    const CStringEx strKey = KeyOf(FileLine("Owner", "a"));
    // A stack object: every case below must be refused, so the map never takes it over.
    VSetupFile candidate;

    // A null element and an empty key each raise an assertion, and together both are raised. A
    // kind out of range is refused with no assertion.
    struct Case
    {
        const char* szWhat;
        CStringEx strKey;
        int eType;
        VSetupElement* pElement;
        std::vector<QString> asserts;
    } cases[] = {
        {"key already held", strKey, eFile, &candidate, {}},
        {"null element", ",k", eFile, nullptr, {"ASSERT: \"pElement\" in ElementMap (612)"}},
        {"empty key", "", eFile, &candidate, {"ASSERT: \"!szKey.IsEmpty()\" in ElementMap (613)"}},
        {"both",
         CStringEx(),
         eFile,
         nullptr,
         {"ASSERT: \"pElement\" in ElementMap (612)", "ASSERT: \"!szKey.IsEmpty()\" in ElementMap (613)"}},
        {"kind above 16", ",k", NUMBER_OF_ELEMENT_TYPE, &candidate, {}},
        {"negative kind", ",k", eUndefined, &candidate, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        MessageCapture capture;
        EXPECT_EQ(map.SetElement(c.strKey, c.eType, c.pElement), 0);
        EXPECT_EQ(capture.Messages(), QStringList(c.asserts.begin(), c.asserts.end()));
    }
    EXPECT_EQ(map.FindElement(strKey, eFile), pHeld);
    EXPECT_EQ(map.GetElementCount(eFile), 1);

    // A new key is entered without any filter and without reading the
    // element's own key or kind.
    VSetupElement* pDropped = new VSetupFile(FileLine("", "z", "<D>", "0000"), FALSE);
    // The "0000" flags would make AddElement drop this line.
    EXPECT_EQ(map.SetElement(",anything", eShortcut, pDropped), 1);
    EXPECT_EQ(map.FindElement(",anything", eShortcut), pDropped);
}

TEST(ElementMap, DeleteElementRemovesTheEntryAndDeletesTheElement)
{
    VSetupElementMap map;
    map.AddElement(FileLine("Owner", "a"), eFile, 15, kAllBits, FALSE, FALSE);
    const CStringEx strKey = KeyOf(FileLine("Owner", "a"));
    // Out-of-range kinds, the wrong kind and an unknown key all give 0 and leave the entry. A
    // second delete of the same key finds nothing.
    EXPECT_EQ(map.DeleteElement(strKey, NUMBER_OF_ELEMENT_TYPE), 0);
    EXPECT_EQ(map.DeleteElement(strKey, eUndefined), 0);
    EXPECT_EQ(map.DeleteElement(strKey, eDir), 0);
    EXPECT_EQ(map.DeleteElement(",other", eFile), 0);
    EXPECT_EQ(map.DeleteElement(strKey, eFile), 1);
    EXPECT_EQ(map.GetElementCount(eFile), 0);
    EXPECT_EQ(map.DeleteElement(strKey, eFile), 0);

    // An element also filed under a second key loses that entry too, so the
    // map never keeps a pointer to a deleted element.
    VSetupElement* pTwice = map.AddElement(FileLine("Owner", "b"), eFile, 15, kAllBits, FALSE, FALSE);
    ASSERT_EQ(map.SetElement(",second", eDir, pTwice), 1);
    EXPECT_EQ(map.DeleteElement(KeyOf(FileLine("Owner", "b")), eFile), 1);
    EXPECT_EQ(map.FindElement(",second", eDir), nullptr);
    // The Dir kind holds no entry once the second key is gone.
    EXPECT_EQ(map.GetElementCount(eDir), 0);
}

TEST(ElementMap, RemoveAllDeletesAnElementHeldUnderSeveralKeysOnce)
{
    VSetupElementMap map;
    VSetupElement* pElement = map.AddElement(FileLine("Owner", "a"), eFile, 15, kAllBits, FALSE, FALSE);
    // A raised holder count does not stop RemoveAll from deleting the element.
    pElement->AddHolder();
    // Three entries now point to one object, which must be deleted only once.
    map.SetElement(",again", eFile, pElement);
    map.SetElement(",elsewhere", eRegFile, pElement);
    map.AddElement("Owner,<D>,bin,1111,100000,1,1,,0", eDir, 15, kAllBits, FALSE, FALSE);
    map.RemoveAll();
    for (int eType = 0; eType < NUMBER_OF_ELEMENT_TYPE; ++eType)
        EXPECT_EQ(map.GetElementCount(eType), 0);
    // Filled again, the destructor empties it the same way.
    map.AddElement(FileLine("Owner", "a"), eFile, 15, kAllBits, FALSE, FALSE);
}

TEST(ElementMap, DeleteUnreferencedElementsDeletesThoseNoComponentHolds)
{
    VSetupElementMap map;
    VSetupElement* pHeld = map.AddElement(FileLine("O", "held"), eFile, 15, kAllBits, FALSE, FALSE);
    VSetupElement* pUnheld = map.AddElement(FileLine("O", "unheld"), eFile, 15, kAllBits, FALSE, FALSE);
    VSetupElement* pNegative = map.AddElement(FileLine("O", "negative"), eFile, 15, kAllBits, FALSE, FALSE);
    VSetupElement* pDir = map.AddElement("O,<D>,bin,1111,100000,1,1,,0", eDir, 15, kAllBits, FALSE, FALSE);
    pHeld->AddHolder();
    // Only a positive holder count keeps an element; 0 and -1 both count as unreferenced.
    pNegative->m_nHolderCount = -1;
    // An unheld element filed under a second key, in a later kind.
    map.SetElement(",second", eRegistryKeys, pUnheld);

    CElementList list;
    list.AddTail(pHeld); // emptied first
    // The result counts removed entries, not objects. pDir, pNegative and the two entries of
    // pUnheld make 4, while the list gets three distinct addresses.
    EXPECT_EQ(map.DeleteUnreferencedElements(list), 4);

    // The addresses, in walk order (kind, then key), each once.
    std::vector<const VSetupElement*> deleted;
    for (int nPosition = list.GetHeadPosition(); nPosition;)
        deleted.push_back(list.GetNext(nPosition));
    // Dir comes before File here. Within File, the key for "negative" sorts before the one for
    // "unheld". pUnheld's second entry under RegistryKeys adds no second address.
    EXPECT_EQ(deleted, (std::vector<const VSetupElement*>{pDir, pNegative, pUnheld}));

    EXPECT_EQ(map.GetElementCount(eFile), 1);
    EXPECT_EQ(map.GetElementCount(eDir), 0);
    EXPECT_EQ(map.GetElementCount(eRegistryKeys), 0);
    EXPECT_EQ(map.FindElementInAllTypes(KeyOf(FileLine("O", "held"))), pHeld);
    // Nothing unreferenced is left, and the list is still emptied first.
    EXPECT_EQ(map.DeleteUnreferencedElements(list), 0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ElementMap, ListsElementsAndKeysInAscendingKeyOrder)
{
    VSetupElementMap map;
    // The keys differ only in the name fields, so they sort by byte value: capitals before
    // lowercase, and "a" before "ab".
    for (const char* szName : {"b", "B", "ab", "a", "A"})
        map.AddElement(FileLine("Owner", szName), eFile, 15, kAllBits, FALSE, FALSE);

    CArrayEx<VSetupElement*> aElements;
    // A stale entry the call must discard: five names come back, not six.
    aElements.Add(new VSetupElement*(nullptr));
    EXPECT_EQ(map.GetElementsOfType(aElements, eFile), 1);
    EXPECT_EQ(DestNames(aElements), (std::vector<std::string>{"A", "B", "a", "ab", "b"}));
    EXPECT_EQ(map.GetElementCount(eFile), 5);

    CStringArray astrKeys;
    EXPECT_EQ(map.GetElementKeysOfType(astrKeys, eFile), 1);
    ASSERT_EQ(astrKeys.count(), 5);
    EXPECT_EQ(*astrKeys[0], KeyOf(FileLine("Owner", "A")));
    EXPECT_EQ(*astrKeys[4], KeyOf(FileLine("Owner", "b")));

    // Kind -1 empties the caller's array and gives 0.
    EXPECT_EQ(map.GetElementsOfType(aElements, eUndefined), 0);
    EXPECT_EQ(aElements.count(), 0);
    EXPECT_EQ(map.GetElementKeysOfType(astrKeys, eUndefined), 0);
    EXPECT_EQ(TextsOf(astrKeys), std::vector<std::string>{});

    // A kind with no entries still gives 1, with an emptied array.
    EXPECT_EQ(map.GetElementsOfType(aElements, eDir), 1);
    EXPECT_EQ(aElements.count(), 0);

    MessageCapture capture;
    EXPECT_EQ(map.GetElementCount(eUndefined), 0);
    EXPECT_EQ(map.GetElementCount(NUMBER_OF_ELEMENT_TYPE), 0);
    // Each out-of-range kind raises this assertion once and counts as 0.
    EXPECT_EQ(capture.Messages().count(
                  "ASSERT: \"(eType > eUndefined) && (eType < NUMBER_OF_ELEMENT_TYPE)\" in ElementMap (647)"),
              2);
}

TEST(ElementMap, FindNextElementWalksOneKindAndStartsOverWhenThePositionIsEmpty)
{
    VSetupElementMap map;
    // In key order: a, b, c, d.
    VSetupElement* pA = map.AddElement(FileLine("O", "a", "<DR>"), eFile, 15, kAllBits, FALSE, FALSE);
    VSetupElement* pB = map.AddElement(FileLine("O", "b", "<D>"), eFile, 15, kAllBits, FALSE, FALSE);
    map.AddElement(FileLine("O", "c", "<SFR2>"), eFile, 15, kAllBits, FALSE, FALSE);
    VSetupElement* pD = map.AddElement(FileLine("O", "d", "<WPF_R>"), eFile, 15, kAllBits, FALSE, FALSE);
    map.AddElement("O,<DR>,bin,1111,100000,1,1,,0", eDir, 15, kAllBits, FALSE, FALSE);

    CElementSearchPosition position;
    // Field 3 is the destination folder, and the text only has to occur within it.
    EXPECT_EQ(map.FindNextElement(position, eFile, "R>", 3), pA);
    EXPECT_FALSE(position.IsEmpty());
    // The map remembers which kind the running search walks.
    EXPECT_EQ(map.m_nSearchKind, eFile);

    // A running search refuses another kind and keeps its position.
    EXPECT_EQ(map.FindNextElement(position, eDir, "R>", 3), nullptr);
    EXPECT_FALSE(position.IsEmpty());

    // d is the last entry: the position is empty after it.
    EXPECT_EQ(map.FindNextElement(position, eFile, "R>", 3), pD);
    EXPECT_TRUE(position.IsEmpty());
    // ... and the next call starts again from the first entry.
    EXPECT_EQ(map.FindNextElement(position, eFile, "R>", 3), pA);

    // Without a further match the call ends with null and an empty position.
    position = nullptr;
    EXPECT_EQ(map.FindNextElement(position, eFile, ",b,", -1), pB);
    EXPECT_EQ(map.FindNextElement(position, eFile, ",b,", -1), nullptr);
    EXPECT_TRUE(position.IsEmpty());

    // An empty position starts a search on any kind.
    EXPECT_NE(map.FindNextElement(position, eDir, "<DR>", 3), nullptr);
    EXPECT_EQ(map.m_nSearchKind, eDir);
}

TEST(ElementMap, FindNextElementTestsTheFieldTheSelectorNames)
{
    VSetupElementMap map;
    // After the owner, the fields are source folder, source name, destination folder, destination
    // name and "1".
    VSetupElement* pFile = map.AddElement("O,<S>,src.txt,<D>,dest.txt,1", eFile, 15, kAllBits, FALSE, FALSE);
    // Matching is case-sensitive, within the named field or, with -1, within the whole key. Field
    // 0 (the emptied owner) and field 5 find nothing, even with empty text.
    struct Case
    {
        int nField;
        const char* szText;
        bool bFound;
    } cases[] = {
        {-1, ",<S>,src", true}, {1, "<S", true},  {1, "src", false},  {2, "src.t", true},
        {2, "SRC", false},      {3, "<D>", true}, {3, "dest", false}, {4, "dest.txt", true},
        {4, "src", false},      {0, "", false},   {5, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nField) + " " + c.szText);
        CElementSearchPosition position;
        EXPECT_EQ(map.FindNextElement(position, eFile, c.szText, c.nField), c.bFound ? pFile : nullptr);
        // With a single element, the position is empty after every call, found or not.
        EXPECT_TRUE(position.IsEmpty());
    }

    // A kind outside 0 to 16 finds nothing and starts no search.
    CElementSearchPosition position;
    EXPECT_EQ(map.FindNextElement(position, NUMBER_OF_ELEMENT_TYPE, "", -1), nullptr);
    EXPECT_EQ(map.FindNextElement(position, eUndefined, "", -1), nullptr);
    // Still the kind that the loop's searches set.
    EXPECT_EQ(map.m_nSearchKind, eFile);
}

TEST(ElementList, KeepsPointersInOrderAndFindsThem)
{
    // Positions are 1-based, with 0 for none. The empty list's head is 0, Find gives 3 for the
    // third pointer, and it gives 0 for a pointer not held.
    VSetupFile a, b, c;
    CElementList list;
    EXPECT_EQ(list.GetHeadPosition(), 0);
    list.AddTail(&b);
    list.AddTail(&c);
    list.AddHead(&a);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(&c), 3);
    EXPECT_EQ(list.GetAt(2), &b);
    // Removing position 2 drops b and closes the gap, so position 3 no longer exists.
    list.RemoveAt(2);
    std::vector<VSetupElement*> walked;
    for (int nPosition = list.GetHeadPosition(); nPosition;)
        walked.push_back(list.GetNext(nPosition));
    EXPECT_EQ(walked, (std::vector<VSetupElement*>{&a, &c}));
    EXPECT_EQ(list.Find(&b), 0);
    EXPECT_EQ(list.GetAt(3), nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}
