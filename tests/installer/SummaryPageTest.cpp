// The install summary page: the heading naming the product and the summary
// of the chosen setup type, its packages and the installation folder.
#include "PageTestUtil.h"
#include "lastpg.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace
{
const QString kHeading = QStringLiteral("The Tavik Setup Wizard is ready to install\n%1.\nClick 'Install' to "
                                        "continue.\n\nThe following settings have been selected:");
const QString kFolderAndHint =
    QStringLiteral("Files will be installed in:\n/usr/lib/tavik\n\nPlease see the readme file for more information.");

// Fixture page bound to the medium's product. The title given to setPageInfo is what remains when
// activation finds nothing to replace it.
class SummaryPageTest : public MediumPageTest
{
protected:
    void SetUp() override
    {
        MediumPageTest::SetUp();
        // Index 6, final, no next page (-1), previous page 5, no image, fallback title "Install
        // Summary", and the last true lets the page be left.
        m_page.setPageInfo(6, true, -1, 5, "", "Install Summary", true);
        m_page.setProduct(&m_product);
    }

    // Activates the page and reads back the text view. Each call rebuilds the view, so set the
    // setup type before calling.
    QString Summary()
    {
        m_page.activate();
        return ViewText(m_page.label_2);
    }

    lastpg m_page;
};
} // namespace

TEST_F(SummaryPageTest, BuildsItsWidgetsByName)
{
    // ASSERT rather than EXPECT, because the lines below dereference both pointers.
    ASSERT_EQ(m_page.findChild<QLabel*>("Label_1"), m_page.Label_1);
    ASSERT_EQ(m_page.findChild<QPlainTextEdit*>("label_2"), m_page.label_2);
    EXPECT_EQ(m_page.Label_1->geometry(), QRect(0, 0, 330, 90));
    EXPECT_EQ(m_page.Label_1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(m_page.Label_1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(m_page.Label_1->text(), kHeading);
    EXPECT_EQ(m_page.label_2->geometry(), QRect(5, 90, 390, 200));
    EXPECT_EQ(m_page.label_2->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(m_page.label_2->isReadOnly());
    // Before any activation the read-only view holds a single empty block.
    EXPECT_EQ(m_page.label_2->document()->blockCount(), 1);
    EXPECT_EQ(m_page.size(), QSize(330, 240));
}

TEST_F(SummaryPageTest, ActivationSummarisesTheChosenSetupType)
{
    m_product.m_nSetupType = 0;
    // Setup type 0 picks the Typical texts. The layout is the type's name, then its package list,
    // then "will be installed.", a blank line, and the folder and readme hint.
    EXPECT_EQ(Summary(), "Typical\nBase files, Writer, Runtime\nwill be installed.\n\n" + kFolderAndHint);
    // The heading's %1 is replaced by the product's display name.
    EXPECT_EQ(m_page.Label_1->text(), QString(kHeading).replace("%1", "Tavik Sample Office 2"));
    EXPECT_EQ(m_page.m_strTitle, "Ready to install");
    EXPECT_EQ(m_page.m_strImage, "Setup/wizard/side_ready.bmp");
    // Once the view has been rebuilt, updates must be on again, or the view would not repaint.
    EXPECT_TRUE(m_page.label_2->updatesEnabled());
}

TEST_F(SummaryPageTest, EachSetupTypeHasItsOwnSummary)
{
    // Types 1 to 3 each have their own name and package list. Any value outside 0 to 3, negative
    // ones included, leaves both empty but keeps the line breaks.
    const struct
    {
        int nType;
        QString strSummary;
    } cases[] = {
        {1, "Complete\nBase files, Writer, Sheets\nwill be installed.\n\n" + kFolderAndHint},
        {2, "Compact\nBase files, Help pages\nwill be installed.\n\n" + kFolderAndHint},
        // Custom names no packages: the list keeps its line break.
        {3, "Custom\n\n\nwill be installed.\n\n" + kFolderAndHint},
        // Any other type reads nothing.
        {4, "\n\n\n\nwill be installed.\n\n" + kFolderAndHint},
        {-1, "\n\n\n\nwill be installed.\n\n" + kFolderAndHint},
    };
    for (const auto& c : cases)
    {
        m_product.m_nSetupType = c.nType;
        // Streaming the type number names the failing case in the output.
        EXPECT_EQ(Summary(), c.strSummary) << c.nType;
    }
}

TEST_F(SummaryPageTest, TypeWithoutPackageNamesHasNoInstallLine)
{
    // The product data holds only a CompactCheckText, so %ProductShort% is expanded to "Sample
    // Office". With no package names there is no "will be installed." line, and the folder follows
    // directly.
    UseProductData("[PageInstallType]\nCompactCheckText=%ProductShort% compact\n");
    m_product.m_nSetupType = 2;
    EXPECT_EQ(Summary(), "Sample Office compact\n" + kFolderAndHint);
}

TEST_F(SummaryPageTest, EveryAmpersandIsRemoved)
{
    SetProductValue("PageInstallType", "TypicalPackageNames", "Base & more, W&riter");
    m_product.m_nSetupType = 0;
    // Every '&' is removed, not only mnemonic ones. "Base & more" therefore keeps both spaces
    // around the removed sign, and "W&riter" becomes "Writer".
    EXPECT_EQ(Summary(), "Typical\nBase  more, Writer\nwill be installed.\n\n" + kFolderAndHint);
}

TEST_F(SummaryPageTest, WithoutProductTheHeadingKeepsItsPlaceholder)
{
    // Without a product, activation leaves the %1 placeholder in the heading, keeps the view at
    // one empty block, and keeps the title from SetUp.
    m_page.setProduct(nullptr);
    m_page.activate();
    EXPECT_EQ(m_page.Label_1->text(), kHeading);
    EXPECT_EQ(m_page.label_2->document()->blockCount(), 1);
    EXPECT_EQ(ViewText(m_page.label_2), "");
    EXPECT_EQ(m_page.m_strTitle, "Install Summary");
}

TEST_F(SummaryPageTest, AnotherVisitRebuildsTheView)
{
    m_product.m_nSetupType = 0;
    // The first visit builds a Typical summary. The second must replace that text, not append to
    // it.
    Summary();
    m_product.m_nSetupType = 1;
    EXPECT_EQ(Summary(), "Complete\nBase files, Writer, Sheets\nwill be installed.\n\n" + kFolderAndHint);
}

TEST_F(SummaryPageTest, MayAlwaysBeLeftAndCutsItsImageAtAComma)
{
    // The page answers true in both directions even with m_bLeave cleared, so its leave does not
    // consult that field.
    m_page.m_bLeave = false;
    EXPECT_TRUE(m_page.leave(true));
    EXPECT_TRUE(m_page.leave(false));

    // Only the text before the first comma of PageReady/PageBmp becomes the image.
    SetProductValue("PageReady", "PageBmp", "ready.bmp,other.bmp");
    m_page.activate();
    EXPECT_EQ(m_page.m_strImage, "ready.bmp");
}
