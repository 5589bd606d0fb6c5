// The component manager: adding components and elements through the
// filters and the owner cache, custom destination tags, selection over the
// lists, resets and the component list file.
#include "ComponentManager.h"

#include "ManagerTestSupport.h"
#include "MessageCapture.h"
#include "StringTable.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace managertest;

namespace
{

using Strings_t = std::vector<std::string>;

class ComponentManager : public CleanStringTableTest
{
protected:
    // Passes the line's own nType as the type. bNoFilter and bResolve default to 0, so the flag
    // filters apply and custom tags stay unresolved unless a test asks for them.
    VSetupComponent* Add(const ComponentLine& line, int bNoFilter = 0, int bResolve = 0)
    {
        return m_manager.AddComponent(line.Text(), line.nType, bNoFilter, bResolve);
    }
    // Every file line gets size 10 and is added with filtering on. nType picks the component type
    // in which the owner name is looked up, and the per-type element list the element joins.
    VSetupElement* AddFile(const std::string& strOwner, const std::string& strName, int nType, int bResolve = 0)
    {
        CStringEx strLine = FileLine(strOwner, strName, 10);
        return m_manager.AddElement(strLine, eFile, nType, 0, bResolve);
    }

    // gtest builds a new fixture for each test, so each test starts with an empty manager.
    VComponentManager m_manager;
};

} // namespace

// Names are unique across all component types. A second "Main" gives null whether it asks for type
// 1 or type 3, and only the first one is filed. FindComponent compares names exactly, so "main"
// finds nothing.
TEST_F(ComponentManager, DuplicateNameInAnyTypeIsRefused)
{
    VSetupComponent* pMain = Add({.strName = "Main", .nType = 1});
    ASSERT_NE(pMain, nullptr);
    // Unlike the map's default AddComponent, which hands back the held component, the manager
    // refuses a held name with null.
    EXPECT_EQ(Add({.strName = "Main", .nType = 1}), nullptr);
    EXPECT_EQ(Add({.strName = "Main", .nType = 3}), nullptr);
    EXPECT_EQ(Names(m_manager.m_aComponents[1]), Strings_t({"Main"}));
    EXPECT_TRUE(m_manager.m_aComponents[3].isEmpty());
    EXPECT_EQ(m_manager.FindComponent("Main"), pMain);
    EXPECT_EQ(m_manager.FindComponentOfType("Main", 1), pMain);
    EXPECT_EQ(m_manager.FindComponentOfType("Main", 3), nullptr);
    // Type 7 lies outside the component tables, so it finds nothing rather than failing.
    EXPECT_EQ(m_manager.FindComponentOfType("Main", 7), nullptr);
    EXPECT_EQ(m_manager.FindComponent("main"), nullptr);
}

TEST_F(ComponentManager, FiltersDropComponentsAndElements)
{
    // strFlags4 is the 4-character flag field and strFlags32 the 32-character one. nMask32 of -1
    // sets every bit, so the 32-character flags cannot drop the item.
    struct Case
    {
        const char* szName;
        std::string strFlags4;
        std::string strFlags32;
        int nMask32;
        bool bKept;
    };
    // In the 32-character field, character i stands for bit 31-i. "11111111" followed by zeros
    // sets bits 31 to 24, which miss 0xFFFFFF, so the item is dropped. A one in the last character
    // sets bit 0, which meets the mask, so it is kept.
    const std::vector<Case> cases = {
        {"defaults keep any item with a 1", "0001", "", -1, true},
        {"flags 0000", "0000", "", -1, false},
        {"flags outside the 4-bit mask", "0100", "", -1, true},
        {"only the first eight 32-bit flags set", "1111", "11111111" + std::string(24, '0'), 0xFFFFFF, false},
        {"a 32-bit flag inside the mask", "1111", std::string(31, '0') + "1", 0xFFFFFF, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        // A new manager for each case keeps one case's mask and names from reaching the next.
        VComponentManager manager;
        manager.SetFilterMask32(c.nMask32);
        EXPECT_EQ(manager.GetFilterMask32(), c.nMask32);
        const ComponentLine line{.strName = "Item", .strFlags4 = c.strFlags4, .strFlags32 = c.strFlags32};
        EXPECT_EQ(manager.AddComponent(line.Text(), 1, 0, 0) != nullptr, c.bKept);
        EXPECT_EQ(manager.m_aComponents[1].count(), c.bKept ? 1 : 0);
        // bNoFilter keeps every component.
        const ComponentLine other{.strName = "Other", .strFlags4 = c.strFlags4, .strFlags32 = c.strFlags32};
        EXPECT_NE(manager.AddComponent(other.Text(), 1, 1, 0), nullptr);
    }

    // The same filters apply to elements. With mask 2, the line's 4-character flags "0001" set
    // only bit 0, and 1 & 2 = 0, so the element is refused. Passing 1 as the no-filter argument
    // lets it in.
    Add({.strName = "Owner"});
    m_manager.SetFilterMask4(2);
    CStringEx strFiltered = CStringEx("Owner,<S>,a.bin,<D>,a.bin,1,100000,1,0001,0,|||0,1,1,1,,0,0,0");
    EXPECT_EQ(m_manager.AddElement(strFiltered, eFile, 1, 0, 0), nullptr);
    EXPECT_NE(m_manager.AddElement(strFiltered, eFile, 1, 1, 0), nullptr);
}

TEST_F(ComponentManager, SharedElementLinesGiveOneElement)
{
    Add({.strName = "A", .nType = 1});
    Add({.strName = "B", .nType = 1});
    Add({.strName = "C", .nType = 2});
    // One destination name under three owners maps to one element. Each owner attaches to it, and
    // the holder count rises to 3.
    VSetupElement* pFromA = AddFile("A", "shared.dll", 1);
    VSetupElement* pFromB = AddFile("B", "shared.dll", 1);
    VSetupElement* pFromC = AddFile("C", "shared.dll", 2);

    ASSERT_NE(pFromA, nullptr);
    EXPECT_EQ(pFromB, pFromA);
    EXPECT_EQ(pFromC, pFromA);
    EXPECT_EQ(pFromA->m_nHolderCount, 3);
    // The type-1 list holds two entries after type-1 owners A and B attach the element. The type-2
    // list holds one, for C.
    EXPECT_EQ(m_manager.m_aElements[1][eFile].count(), 2);
    EXPECT_EQ(m_manager.m_aElements[2][eFile].count(), 1);
    // The same owner attaching it again adds nothing.
    EXPECT_EQ(AddFile("A", "shared.dll", 1), pFromA);
    EXPECT_EQ(m_manager.m_aElements[1][eFile].count(), 2);
    EXPECT_EQ(pFromA->m_nHolderCount, 3);
}

TEST_F(ComponentManager, OwnerCacheIsClearedWhenNoOwnerIsFound)
{
    // m_pLastOwner and m_strLastOwnerName cache the last owner that was resolved. A failed lookup
    // must clear both, or a later line could attach to a stale owner.
    VSetupComponent* pMain = Add({.strName = "Main", .nType = 2});
    // Not a component of type 1: null, and the cache forgets the name.
    EXPECT_EQ(AddFile("Main", "a.bin", 1), nullptr);
    EXPECT_EQ(m_manager.m_pLastOwner, nullptr);
    EXPECT_TRUE(m_manager.m_strLastOwnerName.IsEmpty());
    // The next line of that owner is looked up again.
    EXPECT_NE(AddFile("Main", "b.bin", 2), nullptr);
    EXPECT_EQ(m_manager.m_pLastOwner, pMain);
    EXPECT_EQ(m_manager.m_strLastOwnerName, "Main");
    // A line the caller does not keep.
    EXPECT_NE(m_manager.AddElement(FileLine("Main", "e.bin", 1), eFile, 2, 0, 0), nullptr);
    // An empty owner name is no owner.
    EXPECT_EQ(AddFile("", "c.bin", 2), nullptr);
    EXPECT_EQ(m_manager.m_pLastOwner, nullptr);
    // Kinds and types outside the tables are refused.
    CStringEx strLine = FileLine("Main", "d.bin", 1);
    // Kind 17, element type 7 and component type -1 lie outside the tables, so each add gives
    // null.
    EXPECT_EQ(m_manager.AddElement(strLine, 17, 2, 0, 0), nullptr);
    EXPECT_EQ(m_manager.AddElement(strLine, eFile, 7, 0, 0), nullptr);
    EXPECT_EQ(m_manager.AddComponent(ComponentLine{.strName = "Bad"}.Text(), -1, 0, 0), nullptr);
}

TEST_F(ComponentManager, OwnDestinationGetsCustomTagWhenResolving)
{
    // With bResolve set, a component with an own destination gets a custom tag. Its destination
    // "<CUSTOM>\sub" is rewritten to the tag followed by "D>\sub". The test checks only that the
    // tag is not empty, not its value.
    VSetupComponent* pOwn = Add({.strName = "Own", .strOwnDestination = "1", .strDestination = "<CUSTOM>\\sub"}, 0, 1);
    VSetupComponent* pPlain = Add({.strName = "Plain"}, 0, 1);
    // Added without resolving, so "Later" has an own destination but no tag yet.
    VSetupComponent* pUnresolved = Add({.strName = "Later", .strOwnDestination = "1"}, 0, 0);

    const CStringEx strTag = pOwn->m_strCustomTag;
    ASSERT_FALSE(strTag.IsEmpty());
    EXPECT_EQ(pOwn->m_szDestination, strTag + "D>\\sub");
    EXPECT_TRUE(pPlain->m_strCustomTag.IsEmpty());
    EXPECT_TRUE(pUnresolved->m_strCustomTag.IsEmpty());

    // The element line comes back rewritten to the owner's tag forms, so
    // the same line of another owner gives another element.
    CStringEx strLine = FileLine("Own", "a.bin", 10, "<DR>");
    // AddElement with resolving rewrites strLine in place: "<DR>" becomes the owner's tag followed
    // by "DR>". This is why the line is passed as a variable the test can read back.
    VSetupElement* pOwnFile = m_manager.AddElement(strLine, eFile, 1, 0, 1);
    ASSERT_NE(pOwnFile, nullptr);
    EXPECT_EQ(strLine, FileLine("Own", "a.bin", 10, (strTag + "DR>").c_str()));
    CStringEx strPlainLine = FileLine("Plain", "a.bin", 10, "<DR>");
    // Plain has no tag, so its line keeps "<DR>". Its key differs from Own's, and it gives a
    // different element.
    EXPECT_NE(m_manager.AddElement(strPlainLine, eFile, 1, 0, 1), pOwnFile);

    // An owner without a tag yet gets one, with an assertion.
    MessageCapture capture;
    CStringEx strLaterLine = FileLine("Later", "b.bin", 10);
    // The untagged owner gets a tag assigned at this point, and the capture records the assertion
    // that goes with it. The line's "<D>" becomes the new tag followed by "D>".
    EXPECT_NE(m_manager.AddElement(strLaterLine, eFile, 1, 0, 1), nullptr);
    EXPECT_TRUE(capture.Contains(QStringLiteral("ASSERT: \"FALSE\" in ComponentManager (805)")));
    ASSERT_FALSE(pUnresolved->m_strCustomTag.IsEmpty());
    EXPECT_EQ(strLaterLine, FileLine("Later", "b.bin", 10, (pUnresolved->m_strCustomTag + "D>").c_str()));
}

TEST_F(ComponentManager, AddElementForComponentListsOnlyNewElements)
{
    VSetupComponent* pA = Add({.strName = "A", .nType = 3});
    VSetupComponent* pB = Add({.strName = "B", .nType = 3});
    const CStringEx strKey = FileLine("", "x.bin", 4);
    // AddElementForComponent takes the owning component directly, so the key line carries no owner
    // name. The element is listed under the component's type, 3.
    VSetupElement* pElement = m_manager.AddElementForComponent(strKey, eFile, pA, 0, 0);
    ASSERT_NE(pElement, nullptr);
    EXPECT_EQ(m_manager.m_aElements[3][eFile].count(), 1);
    // Already held under its key: attached, but not listed again.
    EXPECT_EQ(m_manager.AddElementForComponent(strKey, eFile, pB, 0, 0), pElement);
    EXPECT_EQ(pElement->m_nHolderCount, 2);
    EXPECT_EQ(m_manager.m_aElements[3][eFile].count(), 1);
    // All three finders reach the element: by kind, across all kinds, and by the kind's name
    // "File".
    EXPECT_EQ(m_manager.FindElement(strKey, eFile), pElement);
    EXPECT_EQ(m_manager.FindElementInAllTypes(strKey), pElement);
    EXPECT_EQ(m_manager.FindElementByTypeName(strKey, "File"), pElement);
}

TEST_F(ComponentManager, DeselectAllLeavesBaseComponents)
{
    VSetupComponent* pBase = Add({.strName = "Base", .strMask = "001", .nType = 0});
    VSetupComponent* pPage = Add({.strName = "Page", .strMask = "001", .nType = 1});
    VSetupComponent* pLang = Add({.strName = "Lang", .strMask = "001", .nType = 4});
    // DeselectAll leaves the type-0 component selected, while the type-1 and type-4 components
    // become unselected.
    m_manager.DeselectAll();
    EXPECT_EQ(pBase->m_anState[eCustomState], eSelected);
    EXPECT_EQ(pPage->m_anState[eCustomState], eUnselected);
    EXPECT_EQ(pLang->m_anState[eCustomState], eUnselected);
}

TEST_F(ComponentManager, RootComponentStatesRespectGuards)
{
    VSetupComponent* pFree = Add({.strName = "Free", .strMask = "000"});
    VSetupComponent* pGuarded = Add({.strName = "Guarded", .strMask = "000", .strField9 = "keep"});
    VSetupComponent* pFixed = Add({.strName = "Fixed", .strMask = "000"});
    VSetupComponent* pBase = Add({.strName = "Base", .strMask = "000", .nType = 0});
    // The fixed state is set before the roots are filled. A root in eFixed keeps that state
    // through every later call.
    pFixed->SetState(eFixed);
    for (VSetupComponent* p : {pFree, pGuarded, pFixed})
        m_manager.m_aRootComponents[1].Add(p);
    m_manager.m_aRootComponents[0].Add(pBase);

    // With the last argument 1, the guard is respected: "Guarded", whose field 9 is "keep", stays
    // unselected, and "Fixed" stays fixed. "Free" is selected.
    m_manager.SetRootComponentsState(eSelected, 1, 1);
    EXPECT_EQ(pFree->m_anState[eCustomState], eSelected);
    EXPECT_EQ(pGuarded->m_anState[eCustomState], eUnselected);
    EXPECT_EQ(pFixed->m_anState[eCustomState], eFixed);

    // Asking for type 0 with the guard off still leaves the base component unselected.
    m_manager.SetRootComponentsState(eSelected, 0, 0);
    EXPECT_EQ(pBase->m_anState[eCustomState], eUnselected);

    // Selecting all roots ignores the guard, so "Guarded" becomes selected, but type 0 is still
    // left alone.
    m_manager.SetAllRootComponentsState(eSelected);
    EXPECT_EQ(pGuarded->m_anState[eCustomState], eSelected);
    EXPECT_EQ(pBase->m_anState[eCustomState], eUnselected);
}

TEST_F(ComponentManager, RootComponentsAreAppendedAndCounted)
{
    VSetupComponent* pA = Add({.strName = "A"});
    VSetupComponent* pB = Add({.strName = "B", .nType = 4});
    m_manager.m_aRootComponents[1].Add(pA);
    m_manager.m_aRootComponents[4].Add(pB);
    CArrayEx<VSetupComponent*> aRoots;
    // CArrayEx stores each entry through a pointer to a heap slot, so the seed is a new pointer
    // holding pB.
    aRoots.Add(new VSetupComponent*(pB));
    // The roots are appended after what the array already holds. B stays first, A follows, and the
    // call returns 1.
    EXPECT_EQ(m_manager.GetRootComponentsOfType(aRoots, 1), 1);
    EXPECT_EQ(Names(aRoots), Strings_t({"B", "A"}));
}

TEST_F(ComponentManager, ComponentCountAssertsOnTypeOutOfRange)
{
    Add({.strName = "A", .nType = 6});
    EXPECT_EQ(m_manager.GetComponentCount(6), 1);
    MessageCapture capture;
    // Type 7 is out of range. The manager asserts, then forwards to the component map, which
    // asserts as well.
    m_manager.GetComponentCount(7);
    EXPECT_TRUE(capture.Contains(QStringLiteral("ASSERT: \"(nComponentType >= 0) && (nComponentType < "
                                                "NUMBER_OF_COMPONENT_TYPE)\" in ComponentManager (1326)")));
    // The count still comes from the component map, which reports the type
    // in its turn.
    EXPECT_TRUE(capture.Contains(
        QStringLiteral("ASSERT: \"(nType <= NUMBER_OF_COMPONENT_TYPE) && (nType >= 0)\" in ComponentMap (537)")));
}

TEST_F(ComponentManager, RemoveAllEmptiesTheRegistry)
{
    Add({.strName = "A"});
    AddFile("A", "a.bin", 1);
    m_manager.m_aRootComponents[1].Add(m_manager.FindComponent("A"));
    m_manager.m_aInstallList.Add(m_manager.FindComponent("A"));
    m_manager.SetFilterMask4(3);
    m_manager.SetFilterMask32(0xFF);
    m_manager.m_strProductKey = "Suite";
    gStringTable.AddString("Name", "Value");

    // RemoveAll empties the components, roots, element lists, install list, owner cache and the
    // global string table. It sets the 4-bit mask back to 15 but keeps the 32-bit mask and the
    // product key.
    m_manager.RemoveAll();
    EXPECT_EQ(m_manager.FindComponent("A"), nullptr);
    EXPECT_TRUE(m_manager.m_aComponents[1].isEmpty());
    EXPECT_TRUE(m_manager.m_aRootComponents[1].isEmpty());
    EXPECT_TRUE(m_manager.m_aElements[1][eFile].isEmpty());
    EXPECT_TRUE(m_manager.m_aInstallList.isEmpty());
    EXPECT_EQ(m_manager.m_pLastOwner, nullptr);
    EXPECT_EQ(m_manager.GetFilterMask4(), 15);
    EXPECT_EQ(m_manager.GetFilterMask32(), 0xFF);
    EXPECT_EQ(m_manager.m_strProductKey, "Suite");
    EXPECT_EQ(gStringTable.HasString("Name"), 0);
}

// Deleting an element through the manager leaves no component or list
// pointing to it.
TEST_F(ComponentManager, DeleteElementDetachesItFirst)
{
    VSetupComponent* pA = Add({.strName = "A"});
    Add({.strName = "B"});
    AddFile("A", "shared.dll", 1);
    AddFile("B", "shared.dll", 1);
    // Built the way AddFile builds its lines but with no owner, so the key matches the element
    // that both owners share.
    const CStringEx strKey = FileLine("", "shared.dll", 10);
    ASSERT_NE(m_manager.FindElement(strKey, eFile), nullptr);

    // DeleteElement detaches the element from every holder before deleting it, so A's per-kind
    // list and the type-1 list are empty afterwards.
    EXPECT_EQ(m_manager.DeleteElement(strKey, eFile), 1);
    EXPECT_EQ(m_manager.FindElement(strKey, eFile), nullptr);
    EXPECT_TRUE(m_manager.m_aElements[1][eFile].isEmpty());
    EXPECT_TRUE(pA->m_aElementsByKind[eFile].isEmpty());
    // Walks over the lists meet no deleted element.
    pA->SetState(eUnselected);
    // The state change and the counter reset both walk the element lists. They would read a
    // deleted element if any list still pointed to it.
    m_manager.ResetElementCounters();
}

// Adds a temporary directory for output paths, which QTemporaryDir removes when the fixture is
// destroyed.
class ComponentListFile : public ComponentManager
{
protected:
    std::string Path(const char* szName) const { return m_dir.path().toStdString() + "/" + szName; }
    QTemporaryDir m_dir;
};

TEST_F(ComponentListFile, ListsTypesOneToSixInOrder)
{
    Add({.strName = "Base", .nType = 0});
    Add({.strName = "Writer", .nType = 1});
    Add({.strName = "German", .nType = 4});
    Add({.strName = "Calc", .nType = 1});
    const std::string strLong(85, 'L');
    Add({.strName = strLong, .nType = 6});

    const std::string strPath = Path("list.txt");
    // Only types 1 to 6 are written, so "Base" of type 0 is absent. Within type 1 the order is the
    // add order, Writer before Calc, not name order.
    ASSERT_EQ(m_manager.WriteComponentList(CStringEx(strPath.c_str())), 1);
    // Names are padded with spaces to 80 columns: "Writer" 6+74, "Calc" 4+76. The 85-character
    // name is written whole, without padding or cutting. Each line then adds " \t", the display
    // name and a newline.
    const std::string strPad80 = [](std::string s) { return s + std::string(80 - s.size(), ' '); }("Writer");
    const std::string strExpected = strPad80 + " \tWriter display\n" + std::string("Calc") + std::string(76, ' ') +
                                    " \tCalc display\n" + std::string("German") + std::string(74, ' ') +
                                    " \tGerman display\n" + strLong + " \t" + strLong + " display\n";
    EXPECT_EQ(ReadBytes(strPath), strExpected);
    // umask can only be read by setting it, so it is set to 0 and then restored. With umask 022
    // the file mode is 0664 & ~022 = 0644.
    const mode_t nUmask = ::umask(0);
    ::umask(nUmask);
    EXPECT_EQ(ModeOf(strPath), static_cast<int>(0664 & ~nUmask));
}

TEST_F(ComponentListFile, PlantedLinkIsReplacedNotFollowed)
{
    Add({.strName = "Writer"});
    const std::string strVictim = Path("victim.txt");
    WriteBytes(strVictim, "keep me\n");
    const std::string strPath = Path("list.txt");
    // The list path starts as a symbolic link to another file. After writing, that file keeps its
    // bytes and the path holds the list.
    ASSERT_EQ(::symlink(strVictim.c_str(), strPath.c_str()), 0);

    ASSERT_EQ(m_manager.WriteComponentList(CStringEx(strPath.c_str())), 1);
    EXPECT_EQ(ReadBytes(strVictim), "keep me\n");
    EXPECT_NE(ReadBytes(strPath).find("Writer display"), std::string::npos);

    // A path in a missing directory makes the write return 0.
    EXPECT_EQ(m_manager.WriteComponentList(CStringEx(Path("no/such/dir/list.txt").c_str())), 0);
}
