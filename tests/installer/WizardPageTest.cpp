/*
 * Tests CWizardPage, the base wizard page. Its constructors and setPageInfo store seven values:
 * index, final flag, next and previous indices, image, title and the answer leave gives. Next and
 * previous queries report only non-negative indices, and a final page reports no next page; a
 * false answer leaves the caller's int untouched. Image and title come in QString and character
 * forms, and the tests check that the forms call through to whichever one a subclass overrides.
 * checkPage reports an index mismatch as an assertion and carries on.
 */
#include "wizardPage.h"

#include "MessageCapture.h"
#include "WizardTestKit.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(WizardPage, ShortConstructorGivesAPageWithoutNeighboursImageOrTitle)
{
    // The short constructor takes the parent, object name and index, and leaves the page with no
    // neighbours, image or title.
    CWizardPage page(nullptr, "plain", 0);
    int nPage = 42;
    QString strImage = QStringLiteral("stale");
    QString strTitle = QStringLiteral("stale");

    EXPECT_EQ(page.objectName(), QStringLiteral("plain"));
    EXPECT_EQ(page.m_nPage, 0);
    EXPECT_FALSE(page.isFinalPage());
    EXPECT_FALSE(page.getNextPage(nPage));
    EXPECT_FALSE(page.getPrevPage(nPage));
    // A false next or previous answer leaves the int as it was; 42 survives both queries.
    EXPECT_EQ(nPage, 42);
    EXPECT_FALSE(page.getImage(strImage));
    // A false image or title answer clears the string rather than keeping the stale text.
    EXPECT_TRUE(strImage.isEmpty());
    EXPECT_FALSE(page.getTitle(strTitle));
    EXPECT_TRUE(strTitle.isEmpty());
    // By default the page may be left in either direction.
    EXPECT_TRUE(page.leave(true));
    EXPECT_TRUE(page.leave(false));
    EXPECT_EQ(page.m_pProduct, nullptr);
}

TEST(WizardPage, FullConstructorAndSetPageInfoSetTheSevenValues)
{
    // The full constructor takes the same seven values as setPageInfo, followed by the parent and
    // the object name.
    CWizardPage built(3, true, 5, 2, "Setup/wizard/a.bmp", "Title", false, nullptr, "p");
    CWizardPage set;
    set.setPageInfo(3, true, 5, 2, "Setup/wizard/a.bmp", "Title", false);

    for (CWizardPage* pPage : {&built, &set})
    {
        EXPECT_EQ(pPage->m_nPage, 3);
        EXPECT_TRUE(pPage->m_bFinal);
        EXPECT_EQ(pPage->m_nNextPage, 5);
        EXPECT_EQ(pPage->m_nPrevPage, 2);
        EXPECT_EQ(pPage->m_strImage, QStringLiteral("Setup/wizard/a.bmp"));
        EXPECT_EQ(pPage->m_strTitle, QStringLiteral("Title"));
        // The stored leave answer, here false, is returned whatever the direction.
        EXPECT_FALSE(pPage->leave(true));
        EXPECT_FALSE(pPage->leave(false));
        EXPECT_EQ(pPage->m_pProduct, nullptr);
    }

    // Null character pointers give null QStrings, which are distinct from empty ones.
    CWizardPage nulls(0, false, -1, -1, nullptr, nullptr, true, nullptr, nullptr);
    EXPECT_TRUE(nulls.m_strImage.isNull());
    EXPECT_TRUE(nulls.m_strTitle.isNull());
}

TEST(WizardPage, NextAndPreviousAnswers)
{
    struct Case
    {
        bool bFinal;
        int nNext;
        int nPrev;
        bool bHasNext;
        bool bHasPrev;
    };
    // Index 0 counts as a real neighbour, any negative index means none, and a final page reports
    // no next page even when one is stored. When the answer is false the output must stay at 99.
    const Case cases[] = {
        {false, 0, 0, true, true},     // index 0 is a real answer
        {false, 4, 1, true, true},     //
        {true, 4, 1, false, true},     // a final page has no next page
        {false, -1, -1, false, false}, // negative means none
        {false, -7, -2, false, false},
    };
    for (const Case& c : cases)
    {
        CWizardPage page;
        page.setPageInfo(1, c.bFinal, c.nNext, c.nPrev, "", "", true);
        int nNext = 99;
        int nPrev = 99;
        EXPECT_EQ(page.getNextPage(nNext), c.bHasNext) << c.nNext;
        EXPECT_EQ(nNext, c.bHasNext ? c.nNext : 99);
        EXPECT_EQ(page.getPrevPage(nPrev), c.bHasPrev) << c.nPrev;
        EXPECT_EQ(nPrev, c.bHasPrev ? c.nPrev : 99);
    }
}

TEST(WizardPage, SetPrevPageReplacesTheAnswerAndMinusOneClearsIt)
{
    CWizardPage page;
    int nPrev = -5;
    // setPrevPage overwrites the stored previous index, and -1 removes it again.
    page.setPrevPage(3);
    EXPECT_TRUE(page.getPrevPage(nPrev));
    EXPECT_EQ(nPrev, 3);
    page.setPrevPage(-1);
    EXPECT_FALSE(page.getPrevPage(nPrev));
}

TEST(WizardPage, EmptyImageAndTitleAnswerLikeUnsetOnes)
{
    CWizardPage page;
    // Empty strings answer false, just like unset ones.
    page.setPageInfo(0, false, -1, -1, "", "", true);
    QString strImage;
    QString strTitle;
    EXPECT_FALSE(page.getImage(strImage));
    EXPECT_FALSE(page.getTitle(strTitle));

    // Both character forms are given stale contents first. A false answer must set the pointer to
    // "" and clear the buffer.
    const char* pImage = "stale";
    char szTitle[CWizardPage::kTitleBufferSize] = "stale";
    EXPECT_FALSE(page.getImage(pImage));
    EXPECT_STREQ(pImage, "");
    EXPECT_FALSE(page.getTitle(szTitle));
    EXPECT_STREQ(szTitle, "");

    page.m_strImage = QStringLiteral("pic\xe9.bmp");
    page.m_strTitle = QStringLiteral("Setup Options");
    EXPECT_TRUE(page.getImage(pImage));
    EXPECT_STREQ(pImage, "pic\xe9.bmp");
    EXPECT_TRUE(page.getTitle(szTitle));
    EXPECT_STREQ(szTitle, "Setup Options");
}

TEST(WizardPage, TitleLongerThanTheCharacterBufferIsCutToFit)
{
    CWizardPage page;
    // 300 characters, longer than the character buffer.
    page.m_strTitle = QString(300, QLatin1Char('t'));

    QString strTitle;
    EXPECT_TRUE(page.getTitle(strTitle));
    // The QString form returns the whole title, uncut.
    EXPECT_EQ(strTitle.size(), 300);

    char szBuffer[CWizardPage::kTitleBufferSize + 8];
    // The buffer is pre-filled with '#' beyond its nominal size. The byte at kTitleBufferSize must
    // stay '#', proving the copy wrote at most kTitleBufferSize - 1 characters plus a terminator.
    std::memset(szBuffer, '#', sizeof(szBuffer));
    EXPECT_TRUE(page.getTitle(szBuffer));
    EXPECT_EQ(std::strlen(szBuffer), static_cast<size_t>(CWizardPage::kTitleBufferSize - 1));
    EXPECT_EQ(szBuffer[CWizardPage::kTitleBufferSize], '#');
}

TEST(WizardPage, CheckPageReportsAWrongIndexAndGoesOn)
{
    CWizardPage page;
    page.setPageInfo(2, false, -1, -1, "", "", true);
    MessageCapture capture;
    // A matching index is silent. A mismatch asserts but leaves m_nPage at 2.
    page.checkPage(2);
    EXPECT_TRUE(capture.Messages().isEmpty());
    page.checkPage(3);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("m_nPage == nPage"), QStringLiteral("wizardPage")));
    EXPECT_EQ(page.m_nPage, 2);
}

TEST(WizardPage, CharacterFormsFollowAnOverridingPage)
{
    std::vector<std::string> journal;
    // RecordingPage appends to the journal from its overridden hooks. Both character-form calls
    // showing up there means the base character forms dispatch virtually rather than reading the
    // fields themselves.
    RecordingPage page(journal, 0, nullptr);
    page.m_strTitle = QStringLiteral("T");
    char szTitle[CWizardPage::kTitleBufferSize] = "";
    const char* pImage = nullptr;
    page.getTitle(szTitle);
    page.getImage(pImage);
    EXPECT_EQ(journal, (std::vector<std::string>{"getTitle 0", "getImage 0"}));
}

namespace
{
// A page that answers its image and title through the character forms only.
class CharacterPage : public CWizardPage
{
public:
    using CWizardPage::getImage;
    using CWizardPage::getTitle;
    // Returns its own pointer and answers false only when that pointer is null.
    bool getImage(const char*& pImage) override
    {
        pImage = m_szImage;
        return m_szImage != nullptr;
    }
    bool getTitle(char* pTitle) override
    {
        std::memset(pTitle, 'c', kTitleBufferSize); // fills the whole buffer, no terminator
        return true;
    }
    const char* m_szImage = "Side\\ntext";
};
} // namespace

TEST(WizardPage, StringFormsAnswerThroughOverriddenCharacterForms)
{
    CharacterPage page;
    page.m_strImage = QStringLiteral("ignored.bmp");
    page.m_strTitle = QStringLiteral("ignored");

    QString strImage;
    QString strTitle;
    EXPECT_TRUE(page.getImage(strImage));
    // The string form passes the escape "\\n" through unchanged.
    EXPECT_EQ(strImage, QStringLiteral("Side\\ntext"));
    EXPECT_TRUE(page.getTitle(strTitle));
    // The override wrote no terminator, yet the string form takes only kTitleBufferSize - 1
    // characters, so it never reads past the buffer's end.
    EXPECT_EQ(strTitle, QString(CWizardPage::kTitleBufferSize - 1, QLatin1Char('c')));

    page.m_szImage = nullptr;
    // A null pointer from the character form becomes false and an empty string.
    EXPECT_FALSE(page.getImage(strImage));
    EXPECT_TRUE(strImage.isEmpty());

    // The base page still answers with its whole strings.
    CWizardPage plain;
    // Only the character path cuts the title; the base string form still returns all 300
    // characters.
    plain.m_strTitle = QString(300, QLatin1Char('t'));
    EXPECT_TRUE(plain.getTitle(strTitle));
    EXPECT_EQ(strTitle.size(), 300);
}
