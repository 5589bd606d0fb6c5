// The components, languages and fonts pages: their widgets, the trees they
// build from a setup manager read from a small component file, the
// description and disk-space lines, and what their activation prints.
#include "CompPage.h"
#include "CompTreeNode.h"
#include "FontsPage.h"
#include "InstallerTestUtil.h"
#include "LangPage.h"
#include "MessageCapture.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "checklistex.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One component line of the fixture's component file.
struct Comp
{
    // The component's key: Find looks components up by it, and other entries name their children
    // by it in strChildren.
    std::string strName;
    std::string strDisplay;
    // Child names joined with "|", as in "Spell|Thesaurus". A child listed here shows only under
    // its parent and not again at top level.
    std::string strChildren;
    // The components page counts and shows only type 1 entries. The language fixtures use 4, which
    // the components page leaves out.
    int nType = 1;
    // Chooses the field after the version: "4" when listed, "8" when not. An unlisted entry is not
    // shown, and neither is its listed child.
    bool bListed = true;
    std::string strDescription = "";
    // With "100", the test expects the item unselected under the compact install state and
    // selected under the typical one.
    std::string strMask = "111";

    std::string Line() const
    {
        // Builds one comma-separated line with the descriptive fields in fixed places and the
        // other fields constant. For example, Spell gives
        // "Spell,111,<D>,0,0,1111,1000,Spelling,Checks words,,,,,1,1.0,4,".
        return strName + "," + strMask + ",<D>,0,0,1111,1000," + strDisplay + "," + strDescription + ",,," +
               strChildren + ",," + std::to_string(nType) + ",1.0," + (bListed ? "4" : "8") + ",";
    }
};

// The tree as text: each item's text, its children in brackets, top-level
// items separated by ";".
std::string Dump(const QTreeWidgetItem* pItem)
{
    // A leaf gives its text alone, so "Spelling" stays bare while its parent becomes "Word
    // processor[Spelling,Thesaurus]".
    std::string str = pItem->text(0).toStdString();
    if (pItem->childCount() == 0)
        return str;
    str += "[";
    for (int i = 0; i < pItem->childCount(); ++i)
        str += (i ? "," : "") + Dump(pItem->child(i));
    return str + "]";
}

std::string DumpTree(const QTreeWidget* pView)
{
    std::string str;
    for (int i = 0; i < pView->topLevelItemCount(); ++i)
        str += (i ? ";" : "") + Dump(pView->topLevelItem(i));
    return str;
}

QCheckListItemEx* FindItem(QTreeWidget* pView, const char* szText)
{
    // MatchRecursive searches every level, matching column 0 exactly. With duplicate texts only
    // the first hit is used. The cast gives nullptr for an item that is not a QCheckListItemEx,
    // and so does a miss.
    const QList<QTreeWidgetItem*> items = pView->findItems(szText, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : dynamic_cast<QCheckListItemEx*>(items.first());
}

// A product with a setup manager, a stand-in for the wizard frame, and the
// fill flags of the pages cleared, as at the start of a run.
class PageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These flags are globals that every page of one kind shares. A page skips filling once
        // its flag is set, so a value left over from an earlier test would leave the trees empty.
        gbComponentsTreeFilled = false;
        gbLanguagesTreeFilled = false;
        m_pManager = std::make_unique<VSetupManager>();
        m_pProduct = std::make_unique<VSetupProduct>();
        // Pages reach the manager only through the product. Without this link, activation finds no
        // manager and fills nothing.
        m_pProduct->SetComponentManager(m_pManager.get());
        // Parent of every page the fixture makes. The disk-space test also reads its cursor.
        m_pFrame = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        // Drops the frame and clears the globals again, so tests that run later in the same binary
        // start unfilled.
        m_pFrame.reset();
        gbComponentsTreeFilled = false;
        gbLanguagesTreeFilled = false;
    }

    void Read(const std::vector<Comp>& components)
    {
        // The component file needs the "[Identification]" header before the lines. The strings
        // file has only its section header.
        std::string strText = "[Identification]\n";
        for (const Comp& comp : components)
            strText += comp.Line() + "\n";
        const std::string strComponents = m_folder.Write("comp.tsw", strText);
        const std::string strStrings = m_folder.Write("strings.str", "[Strings]\n");
        // A fatal assertion in this helper only leaves Read, so the calling test keeps running on
        // an empty manager.
        ASSERT_EQ(m_pManager->ReadSetupFiles(strComponents.c_str(), strStrings.c_str(), 0, 0), 1);
    }

    // Tests dereference the result directly, so every name passed must exist in the file read.
    VSetupComponent* Find(const char* szName) { return m_pManager->FindComponent(szName); }

    template <class TPage> std::unique_ptr<TPage> MakePage()
    {
        // The page is parented to the frame but still owned by the returned pointer. setProduct
        // must come before activate, because activation gets the manager from the product.
        std::unique_ptr<TPage> pPage = std::make_unique<TPage>(m_pFrame.get(), nullptr);
        pPage->setProduct(m_pProduct.get());
        return pPage;
    }

    // Activates the page and returns what it printed.
    static std::string Activate(CWizardPage* pPage)
    {
        ::testing::internal::CaptureStdout();
        pPage->activate();
        // Page output goes through C stdio and can sit in its buffer. Flushing before collecting
        // the capture keeps it from being missed.
        fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    // Write returns the path of the file it made, and Read and the product loader use that path.
    TestFolder m_folder;
    std::unique_ptr<VSetupManager> m_pManager;
    std::unique_ptr<VSetupProduct> m_pProduct;
    std::unique_ptr<QWidget> m_pFrame;
};

// The fixture's components: a listed tree, an unlisted parent hiding a
// listed child, components without display name, installed before and
// required, and a language component that the components page leaves out.
const std::vector<Comp> kComponents = {
    {"Writer", "Word processor", "Spell|Thesaurus", 1, true, "Writes letters"},
    {"Spell", "Spelling", "", 1, true, "Checks words"},
    {"Thesaurus", "Thesaurus", "", 1, true, "Finds words"},
    {"Hidden", "Hidden part", "HiddenChild", 1, false},
    {"HiddenChild", "Hidden child", "", 1, true},
    {"Sheets", "", "", 1, true, "Counts numbers"},
    {"Old", "Old part", "", 1, true, "Was there before"},
    {"Core", "Core files", "", 1, true, "Always needed"},
    {"English", "English", "", 4, true},
};

using CompPageTest = PageFixture;

TEST_F(CompPageTest, DesignerWidgets)
{
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    // Fixed sizes and flags as the page constructor sets them. The root item "Components" exists
    // before any activation and is already expanded.
    EXPECT_EQ(pPage->size(), QSize(420, 430));
    EXPECT_EQ(pPage->Label_1->objectName(), "Label_1");
    EXPECT_EQ(pPage->Label_1->geometry(), QRect(0, 0, 370, 40));
    EXPECT_EQ(pPage->Label_1->text(), "");
    EXPECT_EQ(pPage->ListView_2->objectName(), "ListView_2");
    EXPECT_EQ(pPage->ListView_2->geometry(), QRect(0, 40, 375, 220));
    EXPECT_EQ(pPage->ListView_2->minimumSize(), QSize(375, 220));
    EXPECT_EQ(pPage->ListView_2->maximumSize(), QSize(375, 220));
    EXPECT_EQ(pPage->ListView_2->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(pPage->ListView_2->indentation(), 20);
    EXPECT_EQ(pPage->ListView_2->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(pPage->ListView_2->rootIsDecorated());
    EXPECT_EQ(pPage->ListView_2->columnCount(), 1);
    EXPECT_EQ(pPage->ListView_2->columnWidth(0), 372);
    EXPECT_EQ(pPage->ListView_2->headerItem()->text(0), "");
    // The test expects the view's style to give the Windows look for the check items.
    EXPECT_TRUE(QCheckListItemEx::isWindowsLook(pPage->ListView_2->style()));
    EXPECT_EQ(pPage->MultiLineEdit_1->objectName(), "MultiLineEdit_1");
    EXPECT_EQ(pPage->MultiLineEdit_1->geometry(), QRect(0, 265, 400, 50));
    EXPECT_TRUE(pPage->MultiLineEdit_1->isReadOnly());
    EXPECT_EQ(pPage->MultiLineEdit_1->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(pPage->Label_3->objectName(), "Label_3");
    EXPECT_EQ(pPage->Label_3->geometry(), QRect(0, 320, 400, 30));
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    EXPECT_EQ(pPage->Label_3->maximumSize(), QSize(32767, 32767));
    EXPECT_EQ(pPage->Label_3->focusPolicy(), Qt::NoFocus);
    // The required size starts at zero, matching the label text.
    EXPECT_EQ(pPage->m_nRequiredSize, 0u);
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Components");
    EXPECT_TRUE(pPage->m_pRoot->m_pItem->isExpanded());
}

TEST_F(CompPageTest, ManagerWithoutComponentsShowsTheRootAlone)
{
    // A lone type 4 entry: the page prints a count of 0 and keeps only its root.
    Read({{"English", "English", "", 4}});
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    const std::string strOut = Activate(pPage.get());
    EXPECT_EQ(strOut, "Getting components to fill the tree\nNumber of type 1 components : 0\n");
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Components");
    // Activation takes the manager from the product and stores it on the page.
    EXPECT_EQ(pPage->m_pManager, m_pManager.get());
}

TEST_F(CompPageTest, TreeShowsTheListedComponentsOnceWithTheirStates)
{
    Read(kComponents);
    // Set after reading and before activation, so the page sees these values when it builds its
    // items.
    Find("Old")->m_nPrevInstalled = 1;
    Find("Core")->m_bRequired = 1;
    Find("Spell")->m_anState[eCustomState] = eUnselected;
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();

    const std::string strOut = Activate(pPage.get());
    EXPECT_EQ(strOut, "Getting components to fill the tree\nNumber of type 1 components : 5\n");
    // Sheets has no display name and shows its name. Old carries the "(Installed)" suffix. Hidden,
    // HiddenChild and English are absent, and Spelling and Thesaurus appear only under their
    // parent.
    const std::string strTree = "Components[Word processor[Spelling,Thesaurus],Sheets,Old part(Installed),Core files]";
    EXPECT_EQ(DumpTree(pPage->ListView_2), strTree);

    // The items show the states of the product's install state (custom);
    // a required component is on and stays on.
    ASSERT_EQ(m_pProduct->GetInstallState(), eCustomState);
    // Word processor takes the default selected state, while Spelling shows the unselected state
    // set on its component above.
    EXPECT_EQ(FindItem(pPage->ListView_2, "Word processor")->state(), eSelected);
    EXPECT_EQ(FindItem(pPage->ListView_2, "Spelling")->state(), eUnselected);
    QCheckListItemEx* pCore = FindItem(pPage->ListView_2, "Core files");
    EXPECT_EQ(pCore->state(), eRequired);
    EXPECT_TRUE(pCore->isOn());
    // Activating a required item does not turn it off.
    pCore->activate();
    EXPECT_TRUE(pCore->isOn());
    // The test expects Sheets off even though it has the same default mask as Word processor.
    EXPECT_FALSE(FindItem(pPage->ListView_2, "Sheets")->isOn());

    // Nothing is written back to the components.
    EXPECT_EQ(Find("Old")->m_anState[eCustomState], eSelected);

    // A second visit adds nothing.
    EXPECT_EQ(Activate(pPage.get()), "");
    EXPECT_EQ(DumpTree(pPage->ListView_2), strTree);
}

TEST_F(CompPageTest, ItemsShowTheStatesOfTheProductsInstallState)
{
    Read({{"Writer", "Word processor", "", 1, true, "", "100"}});
    // The install state is set before the page is made. The item then takes its state from the
    // mask digit for that state.
    m_pProduct->SetInstallState(eCompactState);
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    Activate(pPage.get());
    EXPECT_EQ(FindItem(pPage->ListView_2, "Word processor")->state(), eUnselected);

    // Without clearing the shared flag, the second page would skip filling and FindItem would
    // return nullptr.
    gbComponentsTreeFilled = false;
    m_pProduct->SetInstallState(eTypicalState);
    std::unique_ptr<CompPage> pOther = MakePage<CompPage>();
    Activate(pOther.get());
    EXPECT_EQ(FindItem(pOther->ListView_2, "Word processor")->state(), eSelected);
}

TEST_F(CompPageTest, DeselectInstalledLeavesOutInstalledLeavesAndDeselectsThem)
{
    Read(kComponents);
    Find("Old")->m_nPrevInstalled = 1;
    Find("Writer")->m_nPrevInstalled = 1;
    // With this flag set, the installed leaf Old is left out and its custom state is set to
    // unselected. Writer is also installed but has children, so it stays, without a suffix, and
    // keeps selected.
    m_pProduct->SetDeselectInstalled(1);
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    Activate(pPage.get());

    EXPECT_EQ(DumpTree(pPage->ListView_2), "Components[Word processor[Spelling,Thesaurus],Sheets,Core files]");
    EXPECT_EQ(Find("Old")->m_anState[eCustomState], eUnselected);
    EXPECT_EQ(Find("Writer")->m_anState[eCustomState], eSelected);
}

TEST_F(CompPageTest, CurrentItemShowsItsComponentsDescription)
{
    std::vector<Comp> components = kComponents;
    // Gives a second component the same display name. AWriter sorts before Writer by name, so
    // lookups by display text find it first.
    components.push_back({"AWriter", "Word processor", "", 1, true, "The first one"});
    Read(components);
    Find("Old")->m_nPrevInstalled = 1;
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    Activate(pPage.get());
    QTreeWidget* pView = pPage->ListView_2;

    struct Case
    {
        const char* szItem;
        const char* szDescription;
        const char* szPrinted;
    };
    // The cases run in order. The failing lookups leave the box as it was, so each expects "The
    // first one" from the case before, and reordering the cases would change those expectations.
    const Case aCases[] = {
        {"Spelling", "Checks words", "Updating the component's descriptive text with : Checks words\n"},
        // Equal display names: the first component in name order wins.
        {"Word processor", "The first one", "Updating the component's descriptive text with : The first one\n"},
        // The item text carries a suffix or the name: no component matches,
        // and the box keeps what it showed.
        {"Old part(Installed)", "The first one", "Couldn't find component : Old part(Installed)\n"},
        {"Sheets", "The first one", "Couldn't find component : Sheets\n"},
        {"Components", "The first one", "Couldn't find component : Components\n"},
    };
    for (const Case& c : aCases)
    {
        ::testing::internal::CaptureStdout();
        // Changing the current item runs the page's handler, which prints and updates the
        // description box.
        pView->setCurrentItem(FindItem(pView, c.szItem));
        fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.szPrinted) << c.szItem;
        EXPECT_EQ(pPage->MultiLineEdit_1->toPlainText().toStdString(), c.szDescription) << c.szItem;
    }
}

TEST_F(CompPageTest, DiskSpaceLineStaysAtZeroWhileItemsChange)
{
    Read(kComponents);
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    Activate(pPage.get());
    // The slot checks this cursor at each state change, and the test checks it again afterwards.
    // So the test expects the page never to leave the frame's cursor changed.
    m_pFrame->setCursor(Qt::PointingHandCursor);
    int nCalls = 0;
    QObject::connect(&FindItem(pPage->ListView_2, "Spelling")->m_signalProcess, &mySignalProcess::StateChanged,
                     [&]
                     {
                         ++nCalls;
                         EXPECT_EQ(m_pFrame->cursor().shape(), Qt::PointingHandCursor);
                     });

    // Turning the root on with the second argument true reaches Spelling, as the next check shows.
    // That is the first of the two signals counted; activate gives the second.
    pPage->m_pRoot->m_pItem->setOn(true, true);
    EXPECT_TRUE(FindItem(pPage->ListView_2, "Spelling")->isOn());
    FindItem(pPage->ListView_2, "Spelling")->activate();
    EXPECT_EQ(nCalls, 2);
    // Neither change moves the disk-space line off zero.
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    EXPECT_EQ(m_pFrame->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(CompPageTest, NullArgumentsAreReportedAndIgnored)
{
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    // Collects the messages the page's checks report, so the test can confirm each null argument
    // was reported and then ignored.
    MessageCapture capture;
    pPage->insertComponent(nullptr, pPage->m_pRoot, 2, true, false);
    pPage->setLabel(nullptr);
    pPage->setSize(nullptr);
    EXPECT_TRUE(capture.Contains("ASSERT: \"pComponent\" in CompPage (51)"));
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in CompPage (192)"));
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in CompPage (161)"));
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Components");
}

TEST_F(CompPageTest, MissingProductOrManagerLeavesTheTreeForALaterVisit)
{
    Read(kComponents);
    std::unique_ptr<CompPage> pPage = MakePage<CompPage>();
    // With no product, activate prints nothing and leaves the flag unset.
    pPage->setProduct(nullptr);
    EXPECT_EQ(Activate(pPage.get()), "");

    VSetupProduct bare;
    pPage->setProduct(&bare);
    // A product without a manager also prints nothing. The flag stays false, so a later visit with
    // a full product still fills the tree.
    EXPECT_EQ(Activate(pPage.get()), "");
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Components");
    EXPECT_FALSE(gbComponentsTreeFilled);

    pPage->setProduct(m_pProduct.get());
    Activate(pPage.get());
    EXPECT_TRUE(gbComponentsTreeFilled);
    // Writer, Sheets, Old and Core are the four top-level items under the root.
    EXPECT_EQ(pPage->m_pRoot->m_pItem->childCount(), 4);
}

TEST(CompTreeNodeTest, ChildrenAreLinkedNewestFirstAndItemsFollowTheirNodes)
{
    QTreeWidget view;
    // A node made on a view gets a top-level item, and a node made on a node gets a child item of
    // that node's item.
    CompTreeNode* pRoot = new CompTreeNode(&view, "root");
    CompTreeNode* pFirst = new CompTreeNode(pRoot, "first");
    CompTreeNode* pSecond = new CompTreeNode(pRoot, "second");
    new CompTreeNode(pFirst, "inner");

    EXPECT_EQ(pRoot->m_nChildCount, 2);
    // Each new child is put at the head of its parent's list, so m_pFirstChild is the newest child
    // and m_pNext leads to older ones. The tree items still appear in creation order.
    EXPECT_EQ(pRoot->m_pFirstChild, pSecond);
    EXPECT_EQ(pSecond->m_pNext, pFirst);
    EXPECT_EQ(pFirst->m_pNext, nullptr);
    EXPECT_EQ(pFirst->m_pParent, pRoot);
    EXPECT_EQ(pRoot->m_pParent, nullptr);
    EXPECT_EQ(pSecond->m_pItem->type(), QCheckListItemEx::CheckBox);
    EXPECT_EQ(pSecond->m_pItem->parent(), pRoot->m_pItem);
    // The text passed to the constructor shows on the item, yet m_strText stays empty.
    EXPECT_EQ(pSecond->m_strText, "");
    EXPECT_EQ(DumpTree(&view), "root[first[inner],second]");

    // Only the root is deleted, and afterwards the view has no items left.
    delete pRoot;
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

using LangPageTest = PageFixture;

TEST_F(LangPageTest, DesignerWidgets)
{
    std::unique_ptr<LangPage> pPage = MakePage<LangPage>();
    EXPECT_EQ(pPage->size(), QSize(420, 430));
    struct Case
    {
        QWidget* pWidget;
        const char* szName;
        QRect geometry;
    };
    // The table pairs each widget with its expected name and geometry, and each check names the
    // widget when it fails.
    const Case aCases[] = {
        {pPage->Label_1, "Label_1", QRect(0, 55, 400, 40)},
        {pPage->Label_4, "Label_4", QRect(10, 20, 130, 25)},
        {pPage->ComboBox_1, "ComboBox_1", QRect(151, 20, 220, 25)},
        {pPage->ListView_2, "ListView_2", QRect(0, 100, 378, 160)},
        {pPage->MultiLineEdit_1, "MultiLineEdit_1", QRect(0, 265, 400, 50)},
        {pPage->Label_3, "Label_3", QRect(0, 320, 400, 30)},
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(c.pWidget->objectName(), c.szName);
        EXPECT_EQ(c.pWidget->geometry(), c.geometry) << c.szName;
    }
    EXPECT_EQ(pPage->Label_1->text(), "Place a check beside each language library that you wish to install.");
    EXPECT_EQ(pPage->Label_4->text(), "Default language:");
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    EXPECT_FALSE(pPage->ComboBox_1->isEditable());
    EXPECT_EQ(pPage->ComboBox_1->maxVisibleItems(), 10);
    EXPECT_EQ(pPage->ListView_2->maximumSize(), QSize(378, 160));
    EXPECT_EQ(pPage->ListView_2->columnWidth(0), 400);
    EXPECT_EQ(pPage->ListView_2->headerItem()->text(0), "");
    // Unlike the components page, no root exists before activation. The first language read
    // becomes the root.
    EXPECT_EQ(pPage->m_pRoot, nullptr);
    EXPECT_EQ(pPage->ListView_2->topLevelItemCount(), 0);
}

TEST_F(LangPageTest, FirstListedLanguageIsTheRootAndLaterOnesGoUnderIt)
{
    // The unlisted language is skipped, and so is Writer for its type. English is the first listed
    // language, so it becomes the root.
    Read({
        {"Unlisted", "Unlisted", "", 4, false},
        {"English", "English", "British|American", 4},
        {"British", "British", "", 4},
        {"American", "American", "", 4},
        {"German", "", "", 4},
        {"Writer", "Word processor", "", 1},
    });
    std::unique_ptr<LangPage> pPage = MakePage<LangPage>();
    // Filling the language tree prints nothing, unlike the components page.
    EXPECT_EQ(Activate(pPage.get()), "");

    // British and American appear once, though they are both English's children and later
    // languages. German has no display name and shows its name.
    EXPECT_EQ(DumpTree(pPage->ListView_2), "English[British,American,German]");
    ASSERT_NE(pPage->m_pRoot, nullptr);
    EXPECT_EQ(pPage->m_pRoot->m_strName, "English");
    EXPECT_EQ(pPage->m_pRoot->m_strText, "");
    EXPECT_TRUE(pPage->m_pRoot->m_pItem->isExpanded());
    // Children are prepended, so the list runs German, American, British: the reverse of the item
    // order.
    EXPECT_EQ(pPage->m_pRoot->m_pFirstChild->m_strText, "German");
    EXPECT_EQ(pPage->m_pRoot->m_pFirstChild->m_pNext->m_pNext->m_strText, "British");

    // Every item reaches the disk-space slot; selecting one fills nothing.
    pPage->m_pRoot->m_pItem->setOn(true, true);
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    pPage->ListView_2->setCurrentItem(FindItem(pPage->ListView_2, "German"));
    // Selecting an item leaves the description box empty and adds no entry to the combo box.
    EXPECT_EQ(pPage->MultiLineEdit_1->toPlainText(), "");
    EXPECT_EQ(pPage->ComboBox_1->count(), 0);

    // The languages flag is set, so a second activation adds no items.
    Activate(pPage.get());
    EXPECT_EQ(DumpTree(pPage->ListView_2), "English[British,American,German]");
}

TEST_F(LangPageTest, NoLanguagesLeaveTheTreeEmpty)
{
    Read({{"Writer", "Word processor", "", 1}});
    std::unique_ptr<LangPage> pPage = MakePage<LangPage>();
    Activate(pPage.get());
    // With no language component, no root is made, so the view stays empty.
    EXPECT_EQ(pPage->ListView_2->topLevelItemCount(), 0);
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
}

TEST_F(LangPageTest, InstalledLanguagesAreDeselectedWithoutSuffix)
{
    Read({{"English", "English", "", 4}, {"German", "German", "", 4}, {"French", "French", "", 4}});
    Find("English")->m_nPrevInstalled = 1;
    Find("German")->m_nPrevInstalled = 1;
    std::unique_ptr<LangPage> pPage = MakePage<LangPage>();
    // A direct fill with these arguments keeps installed languages. German shows without the
    // "(Installed)" suffix that the components page adds.
    pPage->fillTree(eCustomState, true, false);
    EXPECT_EQ(DumpTree(pPage->ListView_2), "English[German,French]");

    // Made before the flag is set, so the page reads the flag at activation, not at construction.
    // It still fills after the first page's direct call.
    std::unique_ptr<LangPage> pOther = MakePage<LangPage>();
    m_pProduct->SetDeselectInstalled(1);
    Activate(pOther.get());
    // Both installed languages are left out, and French, the only one left, becomes the root.
    EXPECT_EQ(DumpTree(pOther->ListView_2), "French");
    EXPECT_EQ(Find("English")->m_anState[eCustomState], eUnselected);
    EXPECT_EQ(Find("French")->m_anState[eCustomState], eSelected);
}

TEST_F(LangPageTest, NullArgumentsAndMissingManagerAreReportedAndIgnored)
{
    std::unique_ptr<LangPage> pPage = MakePage<LangPage>();
    MessageCapture capture;
    // Each null argument is reported and then ignored.
    pPage->insertComponent(nullptr, nullptr, 2, true, false);
    pPage->setLabel(nullptr);
    pPage->setSize(nullptr);
    EXPECT_TRUE(capture.Contains("ASSERT: \"pComponent\" in LangPage (83)"));
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in LangPage (179)"));
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in LangPage (148)"));

    VSetupProduct bare;
    pPage->setProduct(&bare);
    // A product without a manager leaves the languages flag unset and the root null.
    Activate(pPage.get());
    EXPECT_FALSE(gbLanguagesTreeFilled);
    EXPECT_EQ(pPage->m_pRoot, nullptr);
}

using FontsPageTest = PageFixture;

TEST_F(FontsPageTest, FixedRootAndTexts)
{
    std::unique_ptr<FontsPage> pPage = MakePage<FontsPage>();
    // The root and its text are fixed in the constructor. No activation is needed.
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Fonts, fonts and more fonts!");
    EXPECT_TRUE(pPage->m_pRoot->m_pItem->isExpanded());
    EXPECT_EQ(pPage->Label_1->text(), "Detailed list:");
    EXPECT_EQ(pPage->Label_4->text(), "Define base list:");
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");
    EXPECT_EQ(pPage->ListView_2->geometry(), QRect(0, 100, 378, 160));
    EXPECT_EQ(pPage->ComboBox_1->geometry(), QRect(151, 20, 220, 25));
    EXPECT_EQ(pPage->ListView_2->headerItem()->text(0), "");

    int nCalls = 0;
    QObject::connect(&pPage->m_pRoot->m_pItem->m_signalProcess, &mySignalProcess::StateChanged,
                     [&nCalls] { ++nCalls; });
    // Each activation of the root emits one state change, so two give a count of 2. The disk-space
    // line stays at zero.
    pPage->m_pRoot->m_pItem->activate();
    pPage->m_pRoot->m_pItem->activate();
    EXPECT_EQ(nCalls, 2);
    EXPECT_EQ(pPage->Label_3->text(), "Required disk space:  0 MB");

    MessageCapture capture;
    // Null items are reported and ignored, as on the other pages.
    pPage->setLabel(nullptr);
    pPage->setSize(nullptr);
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in FontsPage (250)"));
    EXPECT_TRUE(capture.Contains("ASSERT: \"CurrentItem\" in FontsPage (219)"));
}

TEST_F(FontsPageTest, EachVisitTracesAndLooksForOneComponent)
{
    std::unique_ptr<FontsPage> pPage = MakePage<FontsPage>();
    pPage->m_strTitle = "Setup Options";
    // Each activation with a manager prints this trace first.
    const std::string strTrace = "hi!\nthe CArrayEx is now created, but not filled\n";
    // With no PageFonts data in the product, the title stays as it was.
    EXPECT_EQ(Activate(pPage.get()), strTrace);
    EXPECT_EQ(pPage->m_strTitle, "Setup Options");

    Read({{"NV9", "Fonts", "", 1}});
    // Once the manager holds a component named NV9, each visit adds "we found it!" with no
    // newline. Repeat visits print it again instead of stopping after the first.
    EXPECT_EQ(Activate(pPage.get()), strTrace + "we found it!");
    EXPECT_EQ(Activate(pPage.get()), strTrace + "we found it!");
    // Finding the component changes nothing on the page: the tree, description and combo box stay
    // as they were built.
    EXPECT_EQ(DumpTree(pPage->ListView_2), "Fonts, fonts and more fonts!");
    EXPECT_EQ(pPage->MultiLineEdit_1->toPlainText(), "");
    EXPECT_EQ(pPage->ComboBox_1->count(), 0);

    // A page without a setup manager still traces and keeps going.
    VSetupProduct bare;
    pPage->setProduct(&bare);
    // Without a manager only the trace is printed. With no product at all nothing is printed.
    EXPECT_EQ(Activate(pPage.get()), strTrace);
    pPage->setProduct(nullptr);
    EXPECT_EQ(Activate(pPage.get()), "");
}

TEST_F(FontsPageTest, TitleComesVerbatimFromTheProductData)
{
    // The PageTitle key of the PageFonts section sets the page title.
    const std::string strFile = m_folder.Write("project.tsw", "[PageFonts]\nPageTitle=Fonts for %ProductName%\n");
    ASSERT_TRUE(m_pProduct->m_dataProduct.Load(strFile.c_str(), 0));
    std::unique_ptr<FontsPage> pPage = MakePage<FontsPage>();
    pPage->m_strTitle = "Setup Options";
    Activate(pPage.get());
    // The placeholder is kept as written; activation does not replace %ProductName%.
    EXPECT_EQ(pPage->m_strTitle, "Fonts for %ProductName%");
}
} // namespace
