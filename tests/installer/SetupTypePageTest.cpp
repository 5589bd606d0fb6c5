// The setup-type page: its widgets, the rows of the types the product shows,
// the selection, the page that follows each type, and the selection handed
// to the product with the free-space check when the page is left.
#include "PageTestUtil.h"
#include "PathKit.h"
#include "QButtonGroupBox.h"
#include "StringTable.h"
#include "lastpg.h"
#include "optionPage.h"
#include "wizard.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The exact text of the low-space question that the page asks when leaving. The tests compare the
// message box's text with it.
const char kLowSpace[] = "You might not have enough space to install the applications.\nDo you wish to continue?";

// Puts a stand-in for "mount" that lists these mount points first on the
// PATH while the object lives.
class MountStub
{
public:
    // m_kit is declared first, so it is built before m_oldPath captures the current PATH. The
    // destructor later puts back exactly that value.
    explicit MountStub(const std::vector<std::string>& mountPoints) : m_oldPath(qgetenv("PATH"))
    {
        QByteArray output;
        for (const std::string& strPoint : mountPoints)
            output += "device on " + QByteArray::fromStdString(strPoint) + " type ext4 (rw)\n";
        // The fake tool prints one line per mount point, in the order given, in the "device on X
        // type ext4 (rw)" shape. An empty list gives a tool that prints nothing, so the page sees
        // zero mount points.
        m_kit.AddTool("mount", output);
        qputenv("PATH", m_kit.PathValue());
    }
    // Restoring PATH here keeps the fake "mount" from reaching later tests.
    ~MountStub() { qputenv("PATH", m_oldPath); }
    // Copying is deleted so that only one object restores PATH.
    MountStub(const MountStub&) = delete;
    MountStub& operator=(const MountStub&) = delete;

private:
    PathKit m_kit;
    QByteArray m_oldPath;
};

// Each test gets a fresh optionPage wired to the fixture's product. Tests that need other show
// settings build their own local page against the same product.
class SetupTypePageTest : public MediumPageTest
{
protected:
    void SetUp() override
    {
        MediumPageTest::SetUp();
        // Attaching the product is required before activate() or leave(), since both read the
        // product's data and setup type.
        m_page.setPageInfo(2, false, 3, 1, "", "Setup Options", true);
        m_page.setProduct(&m_product);
    }

    // nType must be 0 to 3, in the order Typical, Complete, Compact, Custom. The index is not
    // checked.
    QRadioButton* Button(int nType) const
    {
        QRadioButton* const apButtons[] = {m_page.RadioButton_1, m_page.RadioButton_2, m_page.RadioButton_3,
                                           m_page.RadioButton_4};
        return apButtons[nType];
    }
    QLabel* Description(int nType) const
    {
        QLabel* const apLabels[] = {m_page.Label_2, m_page.Label_3, m_page.Label_4, m_page.Label_5};
        return apLabels[nType];
    }
    // The pictures exist only after activation and are found by their object name "imagelabel[n]".
    // Before that, this returns null.
    QLabel* Picture(int nType) const { return m_page.findChild<QLabel*>(QString("imagelabel[%1]").arg(nType)); }
    // The type whose radio button is on; -1 for none.
    int CheckedType() const { return m_page.ButtonGroup_1->checkedId(); }

    // Shows exactly the types whose bit is set (1 Typical ... 8 Custom).
    void ShowTypes(int nMask)
    {
        // Bit n of the mask maps to aszKeys[n]. For example, mask 10 (binary 1010) writes "1" for
        // ShowComplete and ShowCustom and "0" for the other two.
        const char* const aszKeys[] = {"ShowTypical", "ShowComplete", "ShowCompact", "ShowCustom"};
        for (int nType = 0; nType < 4; ++nType)
            SetProductValue("PageInstallType", aszKeys[nType], (nMask & (1 << nType)) ? "1" : "0");
    }

    // Replaces the size lines of the Typical type and leaves the page with
    // Typical selected.
    bool LeaveWithTypicalSizes(const char* szLines)
    {
        // Replaces the whole product data, so only Typical is shown, with the single package "a".
        // The given lines become the only path sizes checked.
        UseProductData(std::string("[PageInstallType]\nTypicalPackages=a\nShowTypical=1\n[TypicalPathSizes]\n") +
                       szLines);
        // Setup type 0 makes activation select Typical, so leave() checks Typical's sizes.
        m_product.m_nSetupType = 0;
        m_page.activate();
        return m_page.leave(true);
    }

    // Returns the "Mount point : " lines of the log, cut before " has : ". A line without that
    // part is kept whole. Text after the last newline is ignored.
    static std::vector<std::string> MountLines(const std::string& strLog)
    {
        std::vector<std::string> lines;
        size_t nStart = 0;
        for (size_t nEnd; (nEnd = strLog.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
        {
            const std::string strLine = strLog.substr(nStart, nEnd - nStart);
            // rfind with start 0 only matches at position 0, so this is a starts-with test.
            if (strLine.rfind("Mount point : ", 0) == 0)
                lines.push_back(strLine.substr(0, strLine.find(" has : ")));
        }
        return lines;
    }

    // Declared after the helpers but built with the fixture, before SetUp runs.
    optionPage m_page;
};
} // namespace

TEST_F(SetupTypePageTest, BuildsItsWidgetsByName)
{
    EXPECT_EQ(m_page.findChild<QLabel*>("Label_1"), m_page.Label_1);
    ASSERT_EQ(m_page.findChild<QWidget*>("ButtonGroup_1"), m_page.ButtonGroup_1);
    EXPECT_EQ(m_page.findChild<QButtonGroup*>("ButtonGroup_1"), m_page.ButtonGroup_1->group());
    // Before activation the rows use a 65-pixel step and 290-pixel-wide buttons. Activation later
    // narrows the buttons to 260 and moves the descriptions to x 65.
    EXPECT_EQ(m_page.ButtonGroup_1->geometry(), QRect(50, 50, 300, 310));
    EXPECT_EQ(m_page.ButtonGroup_1->frameStyle(), QFrame::Box | QFrame::Sunken);
    EXPECT_EQ(m_page.ButtonGroup_1->title(), "");
    EXPECT_EQ(m_page.ButtonGroup_1->alignment(), Qt::AlignLeft);
    EXPECT_TRUE(m_page.ButtonGroup_1->isHidden());
    EXPECT_EQ(m_page.Label_1->geometry(), QRect(0, 0, 330, 40));
    EXPECT_EQ(m_page.Label_1->text(), "Select one of the following setup types:");
    EXPECT_EQ(m_page.Label_1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    for (int nType = 0; nType < 4; ++nType)
    {
        const int y = 50 + 65 * nType;
        QRadioButton* pButton = Button(nType);
        ASSERT_EQ(m_page.findChild<QRadioButton*>(QString("RadioButton_%1").arg(nType + 1)), pButton);
        EXPECT_EQ(pButton->parentWidget(), &m_page);
        EXPECT_EQ(pButton->geometry(), QRect(50, y, 290, 20));
        EXPECT_EQ(pButton->focusPolicy(), Qt::TabFocus);
        EXPECT_EQ(pButton->text(), "");
        EXPECT_FALSE(pButton->isChecked());
        EXPECT_EQ(m_page.ButtonGroup_1->id(pButton), nType);

        ASSERT_EQ(m_page.findChild<QLabel*>(QString("Label_%1").arg(nType + 2)), Description(nType));
        EXPECT_EQ(Description(nType)->geometry(), QRect(60, y + 20, 350, 45));
        EXPECT_EQ(Description(nType)->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_TRUE(m_page.ButtonGroup_1->exclusive());
    EXPECT_EQ(m_page.size(), QSize(330, 240));

    // A fresh page selects Typical, hides every type, and has no next page or package list for any
    // type.
    EXPECT_EQ(m_page.m_nSelectedType, 0);
    for (int nType = 0; nType < 4; ++nType)
    {
        EXPECT_EQ(m_page.m_abTypeHidden[nType], 1);
        EXPECT_EQ(m_page.m_anTypeNextPage[nType], -1);
        EXPECT_TRUE(m_page.m_astrTypePackages[nType].IsEmpty());
    }
}

// The medium's data shows all four types, so the four rows keep the 65-pixel step of the whole
// 260-pixel area.
TEST_F(SetupTypePageTest, ActivationShowsTheMediumsFourTypes)
{
    m_product.m_nSetupType = 1;
    m_page.activate();

    const char* const aszCheckTexts[] = {"&Typical", "C&omplete", "Co&mpact", "C&ustom"};
    for (int nType = 0; nType < 4; ++nType)
    {
        const int y = 50 + 65 * nType;
        EXPECT_EQ(Button(nType)->text(), aszCheckTexts[nType]);
        EXPECT_EQ(Button(nType)->geometry(), QRect(50, y, 260, 20));
        EXPECT_EQ(Description(nType)->geometry(), QRect(65, y + 20, 320, 45));
        ASSERT_NE(Picture(nType), nullptr) << nType;
        EXPECT_EQ(Picture(nType)->geometry(), QRect(0, y + 5, 32, 32));
        EXPECT_FALSE(Picture(nType)->pixmap().isNull());
        // A non-empty mask means each picture was cut to its shape rather than shown as a full
        // rectangle.
        EXPECT_FALSE(Picture(nType)->mask().isEmpty()) << nType;
        EXPECT_FALSE(Button(nType)->isHidden());
        EXPECT_TRUE(Button(nType)->isEnabled());
    }
    EXPECT_EQ(Description(2)->text(), "The base files and the help pages, for small disks.");
    EXPECT_EQ(m_page.m_astrTypePackages[2], "tavik-sample-base, tavik-sample-debhelp");
    EXPECT_EQ(m_page.m_astrTypeDistros[2], "7, 2");
    EXPECT_EQ(m_page.m_nSelectedType, 1);
    EXPECT_EQ(CheckedType(), 1);
    EXPECT_EQ(m_page.m_strTitle, "Choose a setup type");
    EXPECT_EQ(m_page.m_strImage, "Setup/wizard/side_setuptype.bmp");

    // A second activation keeps one picture per type.
    m_page.activate();
    // Activating again must reuse the pictures rather than add a second label with the same name.
    EXPECT_EQ(m_page.findChildren<QLabel*>("imagelabel[0]").size(), 1);
}

TEST_F(SetupTypePageTest, ShownRowsShareTheHeight)
{
    // The shown rows split 260 pixels below y 50. Two shown types step by 130 (50, 180), three by
    // 260/3 = 86 (50, 136, 222), and a single type sits at 50.
    const struct
    {
        int nShow;
        std::vector<int> rows; // top of each type's row; -1 when hidden
    } cases[] = {
        {1, {50, -1, -1, -1}}, {3, {50, 180, -1, -1}},  {7, {50, 136, 222, -1}},
        {8, {-1, -1, -1, 50}}, {10, {-1, 50, -1, 180}},
    };
    for (const auto& c : cases)
    {
        // A new page per case keeps rows shown by an earlier case from counting, since rows once
        // shown are not hidden again.
        optionPage page;
        page.setProduct(&m_product);
        ShowTypes(c.nShow);
        page.activate();
        for (int nType = 0; nType < 4; ++nType)
        {
            QRadioButton* const apButtons[] = {page.RadioButton_1, page.RadioButton_2, page.RadioButton_3,
                                               page.RadioButton_4};
            QLabel* const apLabels[] = {page.Label_2, page.Label_3, page.Label_4, page.Label_5};
            auto* pPicture = page.findChild<QLabel*>(QString("imagelabel[%1]").arg(nType));
            const int y = c.rows[nType];
            const bool bShown = y >= 0;
            EXPECT_EQ(apButtons[nType]->isHidden(), !bShown) << c.nShow << " type " << nType;
            EXPECT_EQ(apButtons[nType]->isEnabled(), bShown) << c.nShow << " type " << nType;
            EXPECT_EQ(apLabels[nType]->isHidden(), !bShown) << c.nShow << " type " << nType;
            EXPECT_EQ(pPicture->isHidden(), !bShown) << c.nShow << " type " << nType;
            EXPECT_EQ(page.m_abTypeHidden[nType], bShown ? 0 : 1);
            if (bShown)
            {
                EXPECT_EQ(apButtons[nType]->geometry(), QRect(50, y, 260, 20)) << c.nShow << " type " << nType;
                EXPECT_EQ(apLabels[nType]->geometry(), QRect(65, y + 20, 320, 45));
                EXPECT_EQ(pPicture->geometry(), QRect(0, y + 5, 32, 32));
            }
        }
    }
}

// Only a value that reads as the number 1 shows the type. Leading blanks, leading zeros and
// trailing text are ignored, while "2", words and an empty value hide it.
TEST_F(SetupTypePageTest, ShowValuesAreReadAsDecimalNumbers)
{
    const struct
    {
        const char* szValue;
        bool bShown;
    } cases[] = {{"1", true},  {"01", true},   {" 1", true}, {"1x", true},
                 {"2", false}, {"yes", false}, {"", false},  {"0", false}};
    for (const auto& c : cases)
    {
        optionPage page;
        page.setProduct(&m_product);
        SetProductValue("PageInstallType", "ShowCompact", c.szValue);
        page.activate();
        EXPECT_EQ(page.m_abTypeHidden[2], c.bShown ? 0 : 1) << '"' << c.szValue << '"';
    }
}

// The first activation shows all four medium types. Hiding them all in the data afterwards leaves
// every button visible.
TEST_F(SetupTypePageTest, RowOnceShownStaysShown)
{
    m_page.activate();
    ShowTypes(0);
    m_page.activate();
    for (int nType = 0; nType < 4; ++nType)
        EXPECT_FALSE(Button(nType)->isHidden()) << nType;

    // Only the rows the data file shows now count for the row step: one
    // shown type gives the whole height to each row.
    ShowTypes(1);
    m_page.activate();
    for (int nType = 0; nType < 4; ++nType)
    {
        EXPECT_FALSE(Button(nType)->isHidden()) << nType;
        // With one type counted, the step is 260/1 = 260, so the rows sit at 50, 310, 570 and 830.
        EXPECT_EQ(Button(nType)->geometry(), QRect(50, 50 + 260 * nType, 260, 20)) << nType;
    }
}

// The search starts at the product's setup type and moves only forward, without wrapping. Reaching
// 4 means no type is selected and no button is checked.
TEST_F(SetupTypePageTest, SelectionSkipsForwardOverHiddenTypes)
{
    const struct
    {
        int nSetupType;
        int nShow;
        int nSelected;
    } cases[] = {
        {0, 8, 3},  // only Custom shown: the selection lands on Custom
        {3, 1, 4},  // Custom hidden, Typical shown: no type is selected
        {1, 5, 2},  // Complete hidden: Compact
        {0, 0, 4},  // nothing shown
        {2, 15, 2}, // all shown
    };
    // Each case needs its own page, because the rows a page has once shown stay shown.
    for (const auto& c : cases)
    {
        optionPage page;
        page.setProduct(&m_product);
        ShowTypes(c.nShow);
        m_product.m_nSetupType = c.nSetupType;
        page.activate();
        EXPECT_EQ(page.m_nSelectedType, c.nSelected) << c.nSetupType << "/" << c.nShow;
        EXPECT_EQ(page.ButtonGroup_1->checkedId(), c.nSelected == 4 ? -1 : c.nSelected)
            << c.nSetupType << "/" << c.nShow;
    }
}

TEST_F(SetupTypePageTest, TextsAreExpandedAndDescriptionsBreakAtEscapes)
{
    // Registers a string-table entry so that "%SetupTypePageTestText%" in the data expands to text
    // that itself holds an escape.
    gStringTable.AddString("SetupTypePageTestText", "from\\nthe table");
    const struct
    {
        const char* szText;
        const char* szShown;
    } cases[] = {
        {"one\\ntwo", "one\ntwo"},
        {"one\\Ntwo", "one\ntwo"},
        {"%SetupTypePageTestText%", "from\nthe table"},
        {"a \\ alone", "a \\ alone"},
    };
    for (const auto& c : cases)
    {
        // The escapes \n and \N both become a line break, and a backslash before anything else
        // stays as it is.
        SetProductValue("PageInstallType", "CustomText", c.szText);
        m_page.activate();
        EXPECT_EQ(Description(3)->text(), c.szShown) << c.szText;
    }

    SetProductValue("PageInstallType", "TypicalCheckText", "%ProductShort% &typical");
    SetProductValue("PageInstallType", "TypicalPackages", "%ProductShort%");
    m_page.activate();
    EXPECT_EQ(Button(0)->text(), "Sample Office &typical");
    EXPECT_EQ(m_page.m_astrTypeCheckText[0], "Sample Office &typical");
    EXPECT_EQ(m_page.m_astrTypePackages[0], "%ProductShort%"); // lists are taken verbatim
}

// Only the part before the first comma is kept as the side image.
TEST_F(SetupTypePageTest, PageImageIsCutBeforeItsFirstComma)
{
    SetProductValue("PageInstallType", "PageBmp", "first.bmp,second.bmp");
    m_page.activate();
    EXPECT_EQ(m_page.m_strImage, "first.bmp");
}

TEST_F(SetupTypePageTest, ClickingARadioButtonSelectsItsType)
{
    m_page.activate();
    Button(2)->click();
    EXPECT_EQ(m_page.m_nSelectedType, 2);
    EXPECT_EQ(CheckedType(), 2);
    EXPECT_EQ(m_product.m_nSetupType, 0); // only leaving hands the type over

    // Out-of-range types are ignored and leave the checked button as it was.
    m_page.checkType(4);
    m_page.checkType(-1);
    EXPECT_EQ(CheckedType(), 2);
}

TEST_F(SetupTypePageTest, EachTypeLeadsToItsPage)
{
    // The page for Custom is set before the others, and setting the first three types does not
    // change it.
    m_page.setNextPage(3, 3);
    for (int nType = 0; nType < 3; ++nType)
        m_page.setNextPage(nType, 6);
    // Types outside 0 to 3 are ignored, which the cases below confirm: Custom still leads to 3 and
    // the other three types to 6.
    m_page.setNextPage(4, 1);
    m_page.setNextPage(-1, 1);

    const struct
    {
        int nSelected;
        int nNext;
    } cases[] = {{0, 6}, {1, 6}, {2, 6}, {3, 3}};
    for (const auto& c : cases)
    {
        m_page.m_nSelectedType = c.nSelected;
        int nPage = -1;
        EXPECT_TRUE(m_page.getNextPage(nPage));
        EXPECT_EQ(nPage, c.nNext) << c.nSelected;
    }
    // While the selected type has a page of its own, the page base is not consulted, so its log
    // line is absent.
    EXPECT_EQ(LogText().find("Calling CWizardPage::getNextPage"), std::string::npos);

    // Without a page for the selection, the page base answers.
    m_page.m_nSelectedType = 4;
    int nPage = -1;
    EXPECT_TRUE(m_page.getNextPage(nPage));
    EXPECT_EQ(nPage, 3);
    EXPECT_NE(LogText().find("Calling CWizardPage::getNextPage\n"), std::string::npos);
}

// The empty mount list makes the page count zero mount points, so no free-space figures are looked
// up and no question is asked.
TEST_F(SetupTypePageTest, LeavingHandsTheSelectionToTheProduct)
{
    MountStub mounts({});
    m_page.activate();
    Button(0)->click();
    EXPECT_TRUE(m_page.leave(true));

    EXPECT_EQ(m_product.m_nSetupType, 0);
    // The selected type's package and distro lists are split at ", " into separate product
    // entries. Any earlier entries are replaced.
    const char* const aszPackages[] = {"tavik-sample-base", "tavik-sample-writer", "tavik-sample-runtime-glibc2."};
    ASSERT_EQ(m_product.m_astrPackages.count(), 3);
    ASSERT_EQ(m_product.m_astrDistros.count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(*m_product.m_astrPackages[i], aszPackages[i]);
        EXPECT_EQ(*m_product.m_astrDistros[i], "7");
    }
    const std::string strLog = LogText();
    EXPECT_NE(strLog.find("Packages selected:tavik-sample-base, tavik-sample-writer, tavik-sample-runtime-glibc2.\n"
                          "Package distros:7, 7, 7\n"
                          "Number of mount points : 0\n"),
              std::string::npos);
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(SetupTypePageTest, NothingShownLeavesWithEmptyLists)
{
    MountStub mounts({"/"});
    ShowTypes(0);
    m_product.m_nSetupType = 0;
    // This stale entry checks that leaving clears the product's list even when nothing is
    // selected.
    m_product.m_astrPackages.Add(new CStringEx("old"));
    m_page.activate();
    EXPECT_TRUE(m_page.leave(true));

    // No type is selected, so the value 4 is handed over as is, and both lists end up empty.
    EXPECT_EQ(m_product.m_nSetupType, 4);
    EXPECT_EQ(m_product.m_astrPackages.count(), 0);
    EXPECT_EQ(m_product.m_astrDistros.count(), 0);
    EXPECT_NE(LogText().find("Packages selected:\nPackage distros:\nNumber of mount points : 1\n"), std::string::npos);
    EXPECT_TRUE(MountLines(LogText()).empty());
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(SetupTypePageTest, SizesGoToTheMountPointThatHoldsTheirFolder)
{
    // Sizes are summed per mount point and logged in whole kilobytes, with the remainder dropped.
    // For example, 90000/1024 gives 87, 2048000/1024 gives 2000, and 6000000000/1024 gives
    // 5859375. In the climbing case, /usr gets 2048 + 1024 = 3072, which is 3, and / gets 1024,
    // which is 1.
    const struct
    {
        const char* szLines;
        std::vector<std::string> mountPoints;
        std::vector<std::string> logged; // "Mount point : ... needs : n"
    } cases[] = {
        {"/opt/tavik-sample=90000\n", {"/"}, {"Mount point : / needs : 87"}},
        {"/usr/lib/extra=2048000\n", {"/", "/usr"}, {"Mount point : /usr needs : 2000"}},
        // Sizes beyond 32 bits are summed and printed whole.
        {"/a=3000000000\n/b=3000000000\n", {"/"}, {"Mount point : / needs : 5859375"}},
        // Parents climb to "/"; the first equal mount point in probe order wins.
        {"/usr=2048\n/=1024\n/usr/x=1024\n",
         {"/usr", "/", "/usr"},
         {"Mount point : /usr needs : 3", "Mount point : / needs : 1"}},
        // Below 1 KB there is no need and no log line.
        {"/=1023\n", {"/"}, {}},
        // Lines without a folder or a positive size count for nothing.
        {"=5000\n/=abc\n/=-5000\n/=0\n", {"/"}, {}},
        // A mount point whose figures cannot be read is skipped.
        {"/no/such/mount/point=50000\n", {"/no/such/mount/point"}, {}},
        // Without a matching mount point a size counts for none.
        {"/usr=50000\n", {"/usr/lib"}, {}},
    };
    for (const auto& c : cases)
    {
        MountStub mounts(c.mountPoints);
        // Emptying the log first means each case's mount lines come from this leave() alone.
        m_folder.Write("Setup.log", "");
        // A disk with less than 6 GB free asks about the large case; the
        // default answer goes on.
        EXPECT_TRUE(LeaveWithTypicalSizes(c.szLines)) << c.szLines;
        EXPECT_EQ(MountLines(LogText()), c.logged) << c.szLines;
        EXPECT_NE(LogText().find("Number of mount points : " + std::to_string(c.mountPoints.size()) + "\n"),
                  std::string::npos);
    }
    // Across all cases at most one case asks the low-space question, and each box answers by
    // default, so leaving still succeeds.
    EXPECT_LE(m_boxes.Count(), 1);
}

TEST_F(SetupTypePageTest, LowSpaceQuestionDecidesWhetherThePageMayBeLeft)
{
    MountStub mounts({"/"});
    // More than any disk holds.
    const char* szHuge = "/opt=9000000000000000000\n";

    // Answer 1 picks "&No", so leave() returns false and the wizard keeps the page.
    m_boxes.Answer({1});
    EXPECT_FALSE(LeaveWithTypicalSizes(szHuge));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().strText, kLowSpace);
    EXPECT_EQ(m_boxes.Last().astrButtons[0], "&Yes");
    EXPECT_EQ(m_boxes.Last().astrButtons[1], "&No");
    // The selection was handed over all the same.
    EXPECT_EQ(m_product.m_nSetupType, 0);
    EXPECT_EQ(m_product.m_astrPackages.count(), 1);

    // Answer 0 picks "&Yes", so leaving goes on despite the shortage.
    m_boxes.Answer({0});
    EXPECT_TRUE(LeaveWithTypicalSizes(szHuge));
    EXPECT_EQ(m_boxes.Count(), 2);

    // 1024 bytes fit, so no question is asked and the count stays at 2.
    EXPECT_TRUE(LeaveWithTypicalSizes("/opt=1024\n"));
    EXPECT_EQ(m_boxes.Count(), 2);
}

TEST_F(SetupTypePageTest, CustomHasNoSizesToCheck)
{
    MountStub mounts({"/"});
    // Huge sizes for Custom and for Typical show that choosing Custom skips the free-space check
    // altogether.
    SetProductValue("CustomPathSizes", "/opt", "9000000000000000000");
    SetProductValue("TypicalPathSizes", "/opt", "9000000000000000000");
    m_product.m_nSetupType = 3;
    m_page.activate();
    EXPECT_TRUE(m_page.leave(true));
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(m_product.m_nSetupType, 3);
    EXPECT_EQ(m_product.m_astrPackages.count(), 4);
}

TEST_F(SetupTypePageTest, InTheWizardNoKeepsThePageInBothDirections)
{
    MountStub mounts({"/"});
    SetProductValue("CompactPathSizes", "/opt", "9000000000000000000");
    auto pWizard = NewWizard();
    // Page 1 is the setup-type page. Custom leads to page 2, and the other types lead to the
    // summary at page 3.
    AddPage(*pWizard, new CWizardPage(pWizard.get()));
    auto* pPage = new optionPage(pWizard.get());
    AddPage(*pWizard, pPage);
    AddPage(*pWizard, new CWizardPage(pWizard.get()));
    auto* pSummary = new lastpg(pWizard.get());
    AddPage(*pWizard, pSummary, true);
    pPage->setNextPage(3, 2);
    for (int nType = 0; nType < 3; ++nType)
        pPage->setNextPage(nType, 3);
    pWizard->show();
    pWizard->nextClicked();
    ASSERT_EQ(pWizard->getCurrentPageIndex(), 1);

    pPage->RadioButton_3->click();
    // Two "No" answers are queued because leaving toward the previous page asks the same question
    // as leaving toward the next one.
    m_boxes.Answer({1, 1});
    pWizard->nextClicked();
    pWizard->prevClicked();
    // Both Next and Previous asked and both were refused, so the wizard stays on the setup-type
    // page.
    EXPECT_EQ(m_boxes.Count(), 2);
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 1);

    // Yes goes on although the space is short: Compact leads to the summary.
    m_boxes.Answer({0});
    pWizard->nextClicked();
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 3);
    EXPECT_TRUE(ViewText(pSummary->label_2).startsWith("Compact\nBase files, Help pages\n"));

    // Custom leads to its own page; Previous comes back to the setup types.
    pWizard->prevClicked();
    ASSERT_EQ(pWizard->getCurrentPageIndex(), 1);
    EXPECT_EQ(pPage->ButtonGroup_1->checkedId(), 2);
    pPage->RadioButton_4->click();
    pWizard->nextClicked();
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 2);
    // Custom has no sizes to check, so this step asks nothing and the count stays at 3.
    EXPECT_EQ(m_boxes.Count(), 3);
}

TEST_F(SetupTypePageTest, AsFirstPageItIsLeftBeforeItIsFirstShown)
{
    MountStub mounts({"/"});
    SetProductValue("TypicalPathSizes", "/opt", "9000000000000000000");
    m_product.m_nSetupType = 2;
    auto pWizard = NewWizard();
    auto* pPage = new optionPage(pWizard.get());
    AddPage(*pWizard, pPage);
    AddPage(*pWizard, new lastpg(pWizard.get()), true);

    // Showing the frame leaves the page in place with the selection it was
    // built with and no lists yet; the answer changes nothing.
    m_boxes.Answer({1});
    pWizard->show();
    EXPECT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 0);
    EXPECT_FALSE(pPage->isHidden());
    EXPECT_EQ(m_product.m_astrPackages.count(), 0);
    // Leaving here hands over the page's own initial selection, Typical (0), in place of the
    // product's 2. That is why Typical's huge size raises the one question.
    EXPECT_EQ(m_product.m_nSetupType, 0);
    EXPECT_EQ(pPage->m_nSelectedType, 0);
    EXPECT_EQ(pPage->ButtonGroup_1->checkedId(), 0);
}
