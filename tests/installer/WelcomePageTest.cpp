// The welcome page: its widgets as built, the introduction naming the
// product, and the title and image taken from the product data file.
#include "welcomePage.h"

#include "PageTestUtil.h"
#include "PathUtil.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
const QString kIntroduction = QStringLiteral(
    "This setup wizard will install components of\n%1 to your system.\n\nClick 'Next' to start the installation.");

// Fixture page 0: not final, next page 1, no previous page, and "before.bmp" with title "Before"
// as fallbacks for values the product data does not supply.
class WelcomePageTest : public MediumPageTest
{
protected:
    void SetUp() override
    {
        MediumPageTest::SetUp();
        m_page.setPageInfo(0, false, 1, -1, "before.bmp", "Before", true);
        m_page.setProduct(&m_product);
    }

    welcomePage m_page;
};
} // namespace

TEST_F(WelcomePageTest, BuildsItsWidgetsByName)
{
    // Each named child with its expected class and geometry. All of them must take no focus and
    // keep Qt's default minimum and maximum sizes.
    const struct
    {
        const char* szName;
        const char* szClass;
        QRect geometry;
    } widgets[] = {
        {"Label_1", "QLabel", QRect(0, 0, 330, 140)},
        {"TavikIcon", "QLabel", QRect(20, 237, 32, 32)},
        {"Label_2", "QLabel", QRect(60, 225, 260, 70)},
        {"Frame_1", "QFrame", QRect(15, 200, 360, 5)},
    };
    for (const auto& w : widgets)
    {
        auto* pWidget = m_page.findChild<QWidget*>(w.szName);
        // ASSERT_NE ends the test before a missing child would be dereferenced below.
        ASSERT_NE(pWidget, nullptr) << w.szName;
        EXPECT_STREQ(pWidget->metaObject()->className(), w.szClass) << w.szName;
        EXPECT_EQ(pWidget->geometry(), w.geometry) << w.szName;
        EXPECT_EQ(pWidget->focusPolicy(), Qt::NoFocus) << w.szName;
        EXPECT_EQ(pWidget->minimumSize(), QSize(0, 0)) << w.szName;
        // 32767 is Qt's largest widget size, QWIDGETSIZE_MAX, so no maximum was set.
        EXPECT_EQ(pWidget->maximumSize(), QSize(32767, 32767)) << w.szName;
    }
    EXPECT_EQ(m_page.Label_1, m_page.findChild<QLabel*>("Label_1"));
    EXPECT_EQ(m_page.size(), QSize(330, 240));

    EXPECT_EQ(m_page.Label_1->text(), kIntroduction);
    EXPECT_EQ(m_page.Label_1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Label_2 starts with the wizard's name and has exactly three line breaks, the last one at its
    // very end.
    EXPECT_TRUE(m_page.Label_2->text().startsWith("Tavik Setup Wizard\n"));
    EXPECT_EQ(m_page.Label_2->text().count('\n'), 3);
    EXPECT_TRUE(m_page.Label_2->text().endsWith('\n'));
    EXPECT_EQ(m_page.Label_2->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // The icon is read from a file relative to the working directory. WorksWithoutItsIcon covers
    // the case where that file is missing.
    EXPECT_FALSE(m_page.TavikIcon->pixmap().isNull());
    EXPECT_FALSE(m_page.TavikIcon->mask().isEmpty()); // the icon's shape
}

TEST_F(WelcomePageTest, StripIsADarkGreyLine)
{
    const QPalette palette = m_page.Frame_1->palette();
    EXPECT_EQ(m_page.Frame_1->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(m_page.Frame_1->autoFillBackground());
    // The Active and Inactive groups carry the same three colours. The Disabled group is checked
    // on its own below.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        EXPECT_EQ(palette.color(group, QPalette::Window), QColor("#464646"));
        EXPECT_EQ(palette.color(group, QPalette::WindowText), QColor("#5d5d5d"));
        EXPECT_EQ(palette.color(group, QPalette::Mid), QColor("#a4a0a0"));
    }
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Window), QColor("#c0c0c0"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor("#808080"));
}

TEST_F(WelcomePageTest, ActivationNamesTheProductAndTakesTitleAndImage)
{
    m_page.activate();
    // Activation fills the introduction and takes title and image from the product data,
    // overriding the values set in SetUp.
    EXPECT_EQ(m_page.Label_1->text(), QString(kIntroduction).replace("%1", "Tavik Sample Office 2"));
    EXPECT_EQ(m_page.m_strTitle, "Welcome to the Tavik Sample Office");
    EXPECT_EQ(m_page.m_strImage, "Setup/wizard/side_welcome.bmp");
}

TEST_F(WelcomePageTest, WithoutProductTheIntroductionKeepsItsPlaceholder)
{
    // With no product, the title and image stay exactly as setPageInfo left them.
    m_page.setProduct(nullptr);
    m_page.activate();
    EXPECT_EQ(m_page.Label_1->text(), kIntroduction);
    EXPECT_EQ(m_page.m_strTitle, "Before");
    EXPECT_EQ(m_page.m_strImage, "before.bmp");
}

TEST_F(WelcomePageTest, DisplayNameIsInsertedOnceAndItsEscapesBecomeLineBreaks)
{
    // A "%1" inside the display name stays literal, so the name is inserted in one pass. The
    // escape "\\n" turns into a space followed by a real line break.
    m_product.m_strProductDisplayName = "Suite %1 one\\ntwo";
    m_page.activate();
    EXPECT_EQ(m_page.Label_1->text(), QString(kIntroduction).replace("%1", "Suite %1 one \ntwo"));

    // The escape-converting setter cuts the text to 511 characters.
    m_product.m_strProductDisplayName = CStringEx(QString(600, 'x'));
    m_page.activate();
    // The whole introduction, not just the inserted name, comes out at 511 characters, so the cut
    // applies after insertion.
    EXPECT_EQ(m_page.Label_1->text().size(), 511);
}

// "%WelcomeTitle%" is expanded only in the title; in the image it stays as written. An unknown
// %name% is kept literally.
TEST_F(WelcomePageTest, TitleIsExpandedAndImageCutBeforeItsFirstComma)
{
    const struct
    {
        const char* szTitle;
        const char* szImage;
        const char* szWantTitle;
        const char* szWantImage;
    } cases[] = {
        {"%WelcomeTitle%", "a.bmp,b.bmp", "Welcome to the Tavik Sample Office", "a.bmp"},
        {"Plain", "%WelcomeTitle%.bmp", "Plain", "%WelcomeTitle%.bmp"},
        {"", "", "Before", "before.bmp"},         // empty values keep the page's
        {"%Unknown%", ",b.bmp", "%Unknown%", ""}, // the test is made before the cut
    };
    for (const auto& c : cases)
    {
        // Resetting the page info each round keeps one case's title and image from becoming the
        // next case's fallback.
        m_page.setPageInfo(0, false, 1, -1, "before.bmp", "Before", true);
        SetProductValue("PageAbout", "PageTitle", c.szTitle);
        SetProductValue("PageAbout", "PageBmp", c.szImage);
        m_page.activate();
        EXPECT_EQ(m_page.m_strTitle, c.szWantTitle) << c.szTitle;
        EXPECT_EQ(m_page.m_strImage, c.szWantImage) << c.szImage;
    }
}

TEST_F(WelcomePageTest, AbsentKeysKeepTitleAndImage)
{
    // The PageAbout section exists but has no keys, which counts the same as empty values.
    UseProductData("[Product]\nProductName=X\n[PageAbout]\n");
    m_page.activate();
    EXPECT_EQ(m_page.m_strTitle, "Before");
    EXPECT_EQ(m_page.m_strImage, "before.bmp");
}

TEST_F(WelcomePageTest, MayAlwaysBeLeft)
{
    m_page.m_bLeave = false;
    EXPECT_TRUE(m_page.leave(true));
    EXPECT_TRUE(m_page.leave(false));
}

TEST_F(WelcomePageTest, WorksWithoutItsIcon)
{
    QTemporaryDir empty;
    // The page is built after moving into an empty directory, so it finds no icon file. Activation
    // still works and fills the introduction.
    ASSERT_TRUE(ChangeDir(empty.path().toLocal8Bit().constData()));
    welcomePage page;
    page.setProduct(&m_product);
    page.activate();
    EXPECT_TRUE(page.TavikIcon->pixmap().isNull());
    EXPECT_EQ(page.Label_1->text(), QString(kIntroduction).replace("%1", "Tavik Sample Office 2"));
}
