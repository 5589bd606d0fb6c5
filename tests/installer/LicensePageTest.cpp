// The licence page: its widgets, the licence text it loads from the medium,
// and the Accept and Decline texts of the wizard's buttons until the user
// has gone on.
#include "LicensePage.h"

#include "MessageCapture.h"
#include "PageTestUtil.h"
#include "TestFiles.h"
#include "wizard.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace
{
// Each test runs with the built medium as the working directory and its product already read,
// through MediumPageTest. The fixture adds a reader for the expected licence text and a check of
// the wizard's two relabelled buttons.
class LicensePageTest : public MediumPageTest
{
protected:
    // The licence file of the medium as the view shows it: one line per
    // line read, and an empty last line after the final newline.
    static QString MediumLicence() { return QString::fromLatin1(ReadBytes(MediumDir() + "/Setup/license.txt")); }

    // The licence page relabels only Next and Cancel, so checking those two is enough to see
    // whether it is offering Accept and Decline or the wizard's own texts.
    static void ExpectButtons(const CTavikWizard& wizard, const char* szNext, const char* szCancel)
    {
        EXPECT_EQ(wizard.m_pNext->text(), szNext);
        EXPECT_EQ(wizard.m_pCancel->text(), szCancel);
    }
};
} // namespace

// The page is built here with no wizard and no product. The test checks its layout only; nothing
// is loaded into the view.
TEST_F(LicensePageTest, BuildsItsWidgetsByName)
{
    LicensePage page;
    ASSERT_EQ(page.findChild<QLabel*>("Label_1"), page.Label_1);
    ASSERT_EQ(page.findChild<QPlainTextEdit*>("label_2"), page.label_2);
    EXPECT_EQ(page.Label_1->geometry(), QRect(0, 0, 385, 60));
    EXPECT_TRUE(page.Label_1->wordWrap());
    EXPECT_EQ(page.Label_1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(page.Label_1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(page.Label_1->text(), "You must read the following license agreement to be able\nto continue. Read the "
                                    "following text and if you accept all\nterms of the agreement click 'Accept'.\n");
    EXPECT_EQ(page.label_2->geometry(), QRect(0, 60, 385, 236));
    EXPECT_EQ(page.label_2->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(page.label_2->isReadOnly());
    EXPECT_FALSE(page.label_2->overwriteMode());
    // An empty QTextDocument still holds one block, so a count of 1 means that no line has been
    // loaded.
    EXPECT_EQ(page.label_2->document()->blockCount(), 1);
    EXPECT_EQ(ViewText(page.label_2), "");
    EXPECT_EQ(page.size(), QSize(330, 240));
    // m_bAccepted starts at 0, and only a forward leave sets it, as the later tests show.
    EXPECT_EQ(page.m_bAccepted, 0);
}

TEST_F(LicensePageTest, FirstVisitOffersAcceptAndDecline)
{
    auto pWizard = NewWizard();
    auto* pPage = new LicensePage(pWizard.get());
    AddPage(*pWizard, pPage);
    // Passing true marks the second page as final, so AddPage gives it no next page. Reaching it
    // therefore shows the wizard's &Install text.
    AddPage(*pWizard, new CWizardPage(pWizard.get()), true);
    pWizard->show();

    ExpectButtons(*pWizard, "&Accept", "&Decline");
    EXPECT_EQ(ViewText(pPage->label_2), MediumLicence());
    EXPECT_EQ(pPage->m_strTitle, "Licence agreement");
    EXPECT_EQ(pPage->m_strImage, "Setup/wizard/side_license.bmp");
    const std::string strPath = MediumDir() + "/Setup/license.txt";
    // The log holds the heading, then the full path on a line of its own. find returns npos if
    // that whole text is absent.
    EXPECT_NE(LogText().find("Loading License file : \n" + strPath + "\n"), std::string::npos);

    // Accept moves on; the next page shows the normal texts.
    pWizard->nextClicked();
    // Moving from page 0 to page 1 is the acceptance. m_bAccepted becomes 1, and the buttons go
    // back to the wizard's texts.
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 1);
    EXPECT_EQ(pPage->m_bAccepted, 1);
    EXPECT_EQ(pWizard->m_pLast->text(), "&Install");
    ExpectButtons(*pWizard, "&Next >", "&Cancel");

    // Back on the page after acceptance: the text again, the normal buttons.
    pWizard->prevClicked();
    // Once accepted, the page no longer swaps the button texts. It still reloads the licence each
    // time it is shown.
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 0);
    ExpectButtons(*pWizard, "&Next >", "&Cancel");
    EXPECT_EQ(ViewText(pPage->label_2), MediumLicence());
}

// Here the licence page is the middle page. Going back from it leaves m_bAccepted at 0, so coming
// forward again asks once more.
TEST_F(LicensePageTest, GoingBackIsNoAcceptance)
{
    auto pWizard = NewWizard();
    AddPage(*pWizard, new CWizardPage(pWizard.get()));
    auto* pPage = new LicensePage(pWizard.get());
    AddPage(*pWizard, pPage);
    AddPage(*pWizard, new CWizardPage(pWizard.get()), true);
    pWizard->show();
    ExpectButtons(*pWizard, "&Next >", "&Cancel");

    pWizard->nextClicked();
    ExpectButtons(*pWizard, "&Accept", "&Decline");
    pWizard->prevClicked();
    EXPECT_EQ(pWizard->getCurrentPageIndex(), 0);
    ExpectButtons(*pWizard, "&Next >", "&Cancel");
    EXPECT_EQ(pPage->m_bAccepted, 0);

    pWizard->nextClicked();
    ExpectButtons(*pWizard, "&Accept", "&Decline");
}

TEST_F(LicensePageTest, DeclineIsTheWizardsCancel)
{
    auto pWizard = NewWizard();
    AddPage(*pWizard, new LicensePage(pWizard.get()));
    AddPage(*pWizard, new CWizardPage(pWizard.get()), true);
    pWizard->show();
    int nExit = -1;
    QObject::connect(pWizard.get(), &CTavikWizard::exit, [&](int n) { nExit = n; });

    // The replies are used in order, one per confirm box. The first click gets 1, and the wizard
    // stays; the second gets 0, and the wizard emits exit(0).
    m_boxes.Answer({1, 0});
    pWizard->m_pCancel->click();
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().strText, "Setup has not completed yet.\nDo you want to exit without installing?\n");
    EXPECT_EQ(nExit, -1);
    pWizard->m_pCancel->click();
    EXPECT_EQ(nExit, 0);
}

TEST_F(LicensePageTest, MissingLicenceLeavesTheViewEmptyAndStillAsks)
{
    // The source path points at a folder that does not exist, so the licence cannot be opened. The
    // page still offers Accept and Decline.
    m_product.m_strSourcePath = m_folder.Path("nowhere").c_str();
    auto pWizard = NewWizard();
    auto* pPage = new LicensePage(pWizard.get());
    AddPage(*pWizard, pPage);
    pWizard->show();

    EXPECT_EQ(ViewText(pPage->label_2), "");
    ExpectButtons(*pWizard, "&Accept", "&Decline");
    EXPECT_NE(LogText().find("Error : could not open file : \n"), std::string::npos);
}

TEST_F(LicensePageTest, WithoutProductThePageStaysAsBuilt)
{
    auto pWizard = NewWizard();
    auto* pPage = new LicensePage(pWizard.get());
    AddPage(*pWizard, pPage);
    // The product is removed after AddPage gave one. The page then keeps its built state: the
    // title "Page" from AddPage and the wizard's own button texts.
    pPage->setProduct(nullptr);
    pWizard->show();

    EXPECT_EQ(pPage->label_2->document()->blockCount(), 1);
    EXPECT_EQ(ViewText(pPage->label_2), "");
    EXPECT_EQ(pPage->m_strTitle, "Page");
    ExpectButtons(*pWizard, "&Next >", "&Cancel");
}

// With no wizard, activate and each of the two leaves report one assertion message about pw, three
// in all. Both leaves still return true.
TEST_F(LicensePageTest, WithoutWizardTheAssertionIsReportedAndAcceptanceStillCounts)
{
    LicensePage page;
    page.setProduct(&m_product);
    MessageCapture messages;
    page.activate();
    EXPECT_EQ(ViewText(page.label_2), MediumLicence());
    // leave(false) is a backward move, and it does not count as acceptance.
    EXPECT_TRUE(page.leave(false));
    EXPECT_EQ(page.m_bAccepted, 0);
    EXPECT_TRUE(page.leave(true));
    EXPECT_EQ(page.m_bAccepted, 1);
    ASSERT_EQ(messages.Messages().size(), 3);
    for (const QString& strMessage : messages.Messages())
        EXPECT_TRUE(strMessage.startsWith("ASSERT: \"pw\" in LicensePage")) << strMessage.toStdString();
}

TEST_F(LicensePageTest, LoadsEachLineOfTheFile)
{
    // The y case shows that a line of 1022 characters is read whole. Of these 1500 x's, only the
    // first 1022 reach the view.
    const std::string strLong(1500, 'x');
    const struct
    {
        std::string strFile;
        QString strView;
    } cases[] = {
        {"one\ntwo\n", "one\ntwo\n"}, // the read after the last newline adds an empty line
        {"one\ntwo", "one\ntwo"},
        {"", ""},
        {"\n\n", "\n\n"},
        {std::string(1022, 'y') + "\nz", QString(1022, 'y') + "\nz"},
        // A line too long for the buffer ends the reading with what was read.
        {"a\n" + strLong + "\nb\n", "a\n" + QString(1022, 'x')},
        // CRLF line ends: the carriage return is no part of the line.
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"\r\n\r\nthree\r", "\n\nthree"},
    };
    // One page is reused for every case, and each expected text is the file alone. So each load
    // replaces the earlier text rather than appending to it.
    LicensePage page;
    for (const auto& c : cases)
    {
        const std::string strPath = m_folder.Write("licence.txt", c.strFile);
        page.loadLicenseFile(strPath.c_str());
        EXPECT_EQ(ViewText(page.label_2), c.strView) << c.strFile.substr(0, 20);
        // N newlines give N + 1 blocks. For the empty file that is 1, the empty document's single
        // block.
        EXPECT_EQ(page.label_2->document()->blockCount(), c.strView.count('\n') + 1) << c.strFile.substr(0, 20);
    }
    // After all the loads, the view is left with updates enabled.
    EXPECT_TRUE(page.label_2->updatesEnabled());
}

TEST_F(LicensePageTest, PageImageIsCutBeforeItsFirstComma)
{
    // PageBmp holds two names, and only the part before the first comma is kept. The empty
    // PageTitle leaves the title that setPageInfo gave.
    SetProductValue("PageLicense", "PageBmp", "first.bmp,second.bmp");
    SetProductValue("PageLicense", "PageTitle", "");
    LicensePage page;
    page.setPageInfo(0, false, 1, -1, "", "Kept", true);
    page.setProduct(&m_product);
    page.activate();
    EXPECT_EQ(page.m_strImage, "first.bmp");
    EXPECT_EQ(page.m_strTitle, "Kept");
}
