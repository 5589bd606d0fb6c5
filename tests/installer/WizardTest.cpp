/*
 * Tests CTavikWizard, the frame that holds a list of page widgets, each added with an attribute
 * bitmask of the buttons it shows. The click records give the bits: previous 1, next 2, help 4,
 * cancel 8, install 16, release notes 32. Moving between pages asks the current page for a target
 * and whether it may be left, then activates the new page and reads its image, title and final
 * flag; RecordingPage journals each hook so the order can be compared. Every handled button emits
 * clickedButton with its bit and the current page, Cancel (after a Yes) ends with exit(0) and
 * Install with exit(1). The fixture records these signals, keeps its own log file, and answers
 * message boxes in place of the user.
 */
#include "wizard.h"

#include "MessageBoxCatcher.h"
#include "MessageCapture.h"
#include "RelNotePage.h"
#include "WizardTestKit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// 43 = 1 + 2 + 8 + 32 in the button bits.
constexpr int kOrdinary = 43; // previous, next, cancel, release notes
// 57 = 1 + 8 + 16 + 32: no Next bit (2), with Install (16) in its place.
constexpr int kSummary = 57;  // previous, cancel, Install, release notes
// Show fixes the frame at this size, and the layout expectations below are worked out from it.
constexpr int kWidth = 420;
constexpr int kHeight = 470;

// A page whose next-page answer is fixed, whatever it holds.
class AnsweringPage : public CWizardPage
{
public:
    // Takes index nPage with no neighbours, null image and title, and may be left.
    AnsweringPage(int nPage, int nAnswer, QWidget* pParent)
        : CWizardPage(nPage, false, -1, -1, nullptr, nullptr, true, pParent, nullptr), m_nAnswer(nAnswer)
    {
    }
    bool getNextPage(int& nPage) override
    {
        // Answers true with a fixed index even when it lies outside the page list, so the frame's
        // own bounds handling decides the target.
        nPage = m_nAnswer;
        return true;
    }

private:
    int m_nAnswer;
};

// The frame with recording pages, the setup log in a file of the test's own
// and message boxes answered by the test.
class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh frame for every test, with its exit and clickedButton signals recorded in
        // m_exits and m_clicks.
        m_pWizard = std::make_unique<CTavikWizard>();
        QObject::connect(m_pWizard.get(), &CTavikWizard::clickedButton,
                         [this](int nButton, int nPage) { m_clicks.emplace_back(nButton, nPage); });
        QObject::connect(m_pWizard.get(), &CTavikWizard::exit, [this](int nResult) { m_exits.push_back(nResult); });
    }

    // Adds nCount recording pages; the last one gets nLastAttribute.
    void AddPages(int nCount, int nLastAttribute = kSummary)
    {
        for (int i = 0; i < nCount; ++i)
        {
            // Each page carries its list position as its index, because addPage checks the two
            // against each other.
            auto* pPage = new RecordingPage(m_journal, i, m_pWizard.get());
            m_pages.push_back(pPage);
            // Only the last page gets nLastAttribute; the default kSummary turns it into the
            // Install page without Next.
            m_pWizard->addPage(pPage, i == nCount - 1 ? nLastAttribute : kOrdinary, false);
        }
    }

    void Show()
    {
        // Sets the fixed size and makes Next the Return button before showing. Showing activates
        // the current page.
        m_pWizard->setWizardSize(kWidth, kHeight);
        m_pWizard->setReturnButton(CTavikWizard::eButtonNext);
        m_pWizard->show();
    }

    // Goes forwards with Next until nPage is current.
    void GoTo(int nPage)
    {
        // At most ten presses, so a page that never advances ends in the ASSERT instead of
        // looping.
        for (int nStep = 0; nStep < 10 && m_pWizard->m_nCurrentPage < nPage; ++nStep)
            m_pWizard->nextClicked();
        ASSERT_EQ(m_pWizard->m_nCurrentPage, nPage);
    }

    QShortcut* Accel(const QKeySequence& key) const
    {
        // All accelerators share the object name "accel", so they are told apart by their key
        // sequence.
        for (QShortcut* pShortcut : m_pWizard->findChildren<QShortcut*>(QStringLiteral("accel")))
        {
            if (pShortcut->key() == key)
                return pShortcut;
        }
        return nullptr;
    }

    int ButtonHeight() const
    {
        // t is the height of "XXXX" in the frame's font. For t = 16, the button height is 16 + 2 +
        // 8 = 26.
        const int t = QFontMetrics(m_pWizard->font()).size(0, QStringLiteral("XXXX")).height();
        return t + t / 8 + 8;
    }

    // Runs action while a modal dialog is expected to open; the check runs
    // once it is open and then closes it.
    void WithModalDialog(const std::function<void()>& action, const std::function<void(QWidget*)>& check)
    {
        bool bSeen = false;
        // A zero-delay timer fires inside the modal dialog's own event loop, which action starts.
        // If no modal dialog is open at that moment, bSeen stays false and the test fails. Closing
        // the dialog lets action return.
        QTimer::singleShot(0,
                           [&]
                           {
                               QWidget* pModal = QApplication::activeModalWidget();
                               bSeen = pModal != nullptr;
                               if (!pModal)
                                   return;
                               check(pModal);
                               pModal->close();
                           });
        action();
        EXPECT_TRUE(bSeen);
    }

    MediumDir m_medium;
    // Each test gets its own log file to read back.
    LogFile m_log;
    // Supplies queued answers to the frame's message boxes and records every request.
    MessageBoxCatcher m_boxes;
    std::vector<std::string> m_journal;
    std::vector<std::pair<int, int>> m_clicks;
    std::vector<int> m_exits;
    std::vector<RecordingPage*> m_pages;
    // Declared last, so the frame is destroyed first while the log and the box catcher still
    // exist.
    std::unique_ptr<CTavikWizard> m_pWizard;
};

using Journal = std::vector<std::string>;
using Clicks = std::vector<std::pair<int, int>>;
} // namespace

TEST_F(WizardTest, NewFrameHasItsDefaultsAndNamedChildren)
{
    CTavikWizard& w = *m_pWizard;
    // A new frame is modeless and hidden, has no current page (-1), attribute 0 and no Return
    // button, puts its image on top, and sits at 50,50 with size 480x360.
    EXPECT_FALSE(w.isModal());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.m_nCurrentPage, -1);
    EXPECT_EQ(w.m_nCurrentPageAttribute, 0);
    EXPECT_EQ(w.getReturnButton(), -1);
    EXPECT_FALSE(w.isImageLeft());
    EXPECT_EQ(QRect(w.getWizardX(), w.getWizardY(), w.getWizardWidth(), w.getWizardHeight()), QRect(50, 50, 480, 360));

    const std::pair<QPushButton*, const char*> buttons[] = {
        {w.m_pPrev, "prev"}, {w.m_pNext, "next"},     {w.m_pHelp, "help"},
        {w.m_pLast, "Last"}, {w.m_pCancel, "Cancel"}, {w.m_pRelNote, "RelNote"},
    };
    for (const auto& [pButton, szName] : buttons)
        EXPECT_EQ(pButton->objectName(), QString::fromLatin1(szName));
    EXPECT_EQ(w.m_pPrev->text(), QStringLiteral("< &Previous"));
    EXPECT_EQ(w.m_pNext->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(w.m_pLast->text(), QStringLiteral("&Install"));
    EXPECT_EQ(w.m_pCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(w.m_pHelp->text().isEmpty());
    EXPECT_EQ(w.m_pHelp->maximumSize(), QSize(30, 30));
    EXPECT_EQ(w.m_pRelNote->maximumSize(), QSize(30, 30));
    // Next is the default button. The others are not auto-default, so focusing them does not move
    // the default away from Next.
    EXPECT_TRUE(w.m_pNext->isDefault());
    for (QPushButton* pButton : {w.m_pPrev, w.m_pHelp, w.m_pLast, w.m_pCancel, w.m_pRelNote})
        EXPECT_FALSE(pButton->autoDefault()) << pButton->objectName().toStdString();

    EXPECT_EQ(w.m_pFrame->objectName(), QStringLiteral("frame"));
    EXPECT_EQ(w.m_pFrame->frameStyle(), QFrame::HLine | QFrame::Sunken);
    EXPECT_EQ(w.m_pImage->objectName(), QStringLiteral("image"));
    EXPECT_EQ(w.m_pTitle->objectName(), QStringLiteral("title"));
    EXPECT_EQ(w.m_pTitle->font().pointSize(), 14);
    EXPECT_EQ(w.m_pTitle->font().weight(), QFont::Bold);

    EXPECT_NE(Accel(QKeySequence(Qt::ALT | Qt::Key_Left)), nullptr);
    // m_pAccel is the Alt+Left shortcut itself.
    EXPECT_EQ(w.m_pAccel, Accel(QKeySequence(Qt::ALT | Qt::Key_Left)));
    EXPECT_NE(Accel(QKeySequence(Qt::ALT | Qt::Key_Right)), nullptr);
    EXPECT_NE(Accel(QKeySequence(Qt::Key_F1)), nullptr);
    EXPECT_NE(Accel(QKeySequence(Qt::Key_Escape)), nullptr);
    // No Return shortcut exists; Return is handled as a key event, as
    // KeyEventsReturnPressesNextAndEscapeDoesNotReject shows.
    EXPECT_EQ(Accel(QKeySequence(Qt::Key_Return)), nullptr);
}

TEST(Wizard, ConstructionChecksItsTexts)
{
    MessageCapture capture;
    CTavikWizard plain;
    EXPECT_TRUE(capture.Messages().isEmpty());

    CTavikWizard nullText(nullptr, "&Next >", "&Install", " ? ", nullptr);
    // Both null texts, previous and cancel, are reported.
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("szPrev"), QStringLiteral("wizard")));
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("szCancel"), QStringLiteral("wizard")));
    // With a null previous text, the letter clash check does not fire.
    EXPECT_FALSE(HasAssert(capture.Messages(), QStringLiteral("nPrev != nNext"), QStringLiteral("wizard")));

    // Both texts start with the letter N once the non-letters are skipped.
    CTavikWizard sameLetter("< &nope", "&Next >", "&Install", " ? ", "&Cancel");
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("nPrev != nNext"), QStringLiteral("wizard")));
    // The clash is only reported; the button keeps the text it was given.
    EXPECT_EQ(sameLetter.m_pPrev->text(), QStringLiteral("< &nope"));
}

TEST_F(WizardTest, AddingPagesMakesOnlyTheFirstCurrentAndCallsNoHook)
{
    MessageCapture capture;
    // Adding pages before showing calls no page hook. It makes the first page current and hides
    // every page, and "set active page" is logged once.
    AddPages(3);
    EXPECT_EQ(m_pWizard->getCount(), 3);
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 0);
    EXPECT_EQ(m_pWizard->m_nCurrentPageAttribute, kOrdinary);
    EXPECT_EQ(m_pWizard->getPageAttribute(2), kSummary);
    EXPECT_EQ(m_pWizard->getPage(1), m_pages[1]);
    EXPECT_EQ(m_pWizard->getPageIndex(m_pages[2]), 2);
    EXPECT_TRUE(m_journal.empty());
    for (RecordingPage* pPage : m_pages)
        EXPECT_TRUE(pPage->isHidden());
    EXPECT_EQ(m_log.Lines().count(QStringLiteral("set active page")), 1);

    auto* pActivated = new RecordingPage(m_journal, 3, m_pWizard.get());
    // Passing true makes the new page current at once, still without hooks. The attribute 47
    // becomes current and its index is returned.
    EXPECT_EQ(m_pWizard->addPage(pActivated, 47, true), 3);
    EXPECT_EQ(m_pWizard->getCurrentPageIndex(), 3);
    EXPECT_EQ(m_pWizard->getCurrentPage(), pActivated);
    EXPECT_EQ(m_pWizard->m_nCurrentPageAttribute, 47);
    EXPECT_TRUE(m_journal.empty());
    EXPECT_TRUE(capture.Messages().isEmpty());

    // A page must carry the index it is added under.
    auto* pMisnumbered = new RecordingPage(m_journal, 9, m_pWizard.get());
    // A misnumbered page is still added, at index 4, and the mismatch is reported by the page's
    // own check.
    EXPECT_EQ(m_pWizard->addPage(pMisnumbered, kOrdinary, false), 4);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("m_nPage == nPage"), QStringLiteral("wizardPage")));
}

TEST_F(WizardTest, ShowLaysOutTheFirstPageCentredAtTheFixedSize)
{
    AddPages(3);
    Show();

    // Even the page being shown is first asked to leave, with the "other" direction. It is then
    // activated and queried for image, title and final flag.
    EXPECT_EQ(m_journal, (Journal{"leave 0 other", "activate 0", "getImage 0", "getTitle 0", "isFinalPage 0"}));
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_EQ(m_pWizard->minimumSize(), QSize(kWidth, kHeight));
    EXPECT_EQ(m_pWizard->maximumSize(), QSize(kWidth, kHeight));
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen, for example (1920 - 420) / 2 = 750 on a 1920-wide desktop.
    EXPECT_EQ(m_pWizard->getWizardX(), (desktop.width() - kWidth) / 2);
    EXPECT_EQ(m_pWizard->getWizardY(), (desktop.height() - kHeight) / 2);
    EXPECT_EQ(m_pWizard->pos(), QPoint(m_pWizard->getWizardX(), m_pWizard->getWizardY()));
    EXPECT_TRUE(m_pages[0]->isVisible());
    EXPECT_FALSE(m_pages[1]->isVisible());
    EXPECT_FALSE(m_pWizard->m_pPrev->isEnabled());
    EXPECT_TRUE(m_pWizard->m_pNext->isEnabled());
    EXPECT_TRUE(m_log.Has(QStringLiteral("active page 0")));
    // The log line records bit 1, Previous, being disabled on the first page.
    EXPECT_TRUE(m_log.Has(QStringLiteral("button 1 enable 0")));
}

TEST_F(WizardTest, NextAndPreviousRunThePageProtocolInOrder)
{
    AddPages(3);
    Show();
    m_journal.clear();

    m_pWizard->m_pNext->click();
    // Forwards: the target is asked first, then leave, activate and the layout queries.
    // setPrevPage then records page 0 on page 1 as the way back.
    EXPECT_EQ(m_journal, (Journal{"getNextPage 0", "leave 0 forward", "activate 1", "getImage 1", "getTitle 1",
                                  "isFinalPage 1", "setPrevPage 1 0"}));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    EXPECT_FALSE(m_pages[0]->isVisible());
    EXPECT_TRUE(m_pages[1]->isVisible());

    m_journal.clear();
    m_pWizard->m_pPrev->click();
    EXPECT_EQ(m_journal,
              (Journal{"getPrevPage 1", "leave 1 other", "activate 0", "getImage 0", "getTitle 0", "isFinalPage 0"}));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 0);
    // Each click is recorded with the page it was pressed on: Next on page 0, then Previous on
    // page 1.
    EXPECT_EQ(m_clicks, (Clicks{{2, 0}, {1, 1}}));
}

TEST_F(WizardTest, ButtonsFollowAWalkThroughFourPages)
{
    AddPages(4);
    Show();
    struct Step
    {
        // A pointer to member picks which button each step clicks.
        QPushButton* CTavikWizard::*pButton;
        int nPage;
        bool bPrev;
        bool bNext;
        bool bInstall;
    };
    const Step steps[] = {
        {&CTavikWizard::m_pNext, 1, true, true, true}, // Install keeps its initial state
        {&CTavikWizard::m_pNext, 2, true, true, true},
        {&CTavikWizard::m_pNext, 3, true, false, true}, // the last page, though not final
        {&CTavikWizard::m_pPrev, 2, true, true, true},
        {&CTavikWizard::m_pPrev, 1, true, true, true},
        {&CTavikWizard::m_pPrev, 0, false, true, true},
    };
    for (const Step& step : steps)
    {
        (m_pWizard.get()->*step.pButton)->click();
        ASSERT_EQ(m_pWizard->m_nCurrentPage, step.nPage);
        EXPECT_EQ(m_pWizard->m_pPrev->isEnabled(), step.bPrev) << step.nPage;
        EXPECT_EQ(m_pWizard->m_pNext->isEnabled(), step.bNext) << step.nPage;
        EXPECT_EQ(m_pWizard->m_pLast->isEnabled(), step.bInstall) << step.nPage;
    }
    // No page is final in this walk, so "final page" is never logged.
    EXPECT_FALSE(m_log.Has(QStringLiteral("final page")));
}

TEST_F(WizardTest, FinalPageInTheMiddleEndsTheWayForwards)
{
    AddPages(4);
    // Page 1 is final but stores next page 3. The final flag wins: reaching page 1 disables Next
    // and enables Install.
    m_pages[1]->m_bFinal = true;
    m_pages[1]->m_nNextPage = 3;
    Show();
    m_pWizard->m_pNext->click();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    EXPECT_TRUE(m_log.Has(QStringLiteral("final page")));
    EXPECT_FALSE(m_pWizard->m_pNext->isEnabled());
    EXPECT_TRUE(m_pWizard->m_pLast->isEnabled());

    // A final page names no next page; pressing Next anyway goes to the
    // following one.
    m_pWizard->pressButton(CTavikWizard::eButtonNext);
    // The final page answers no next page, so the frame falls back to the following index, 2, and
    // not the stored 3.
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 2);
}

TEST_F(WizardTest, PageAnswersChooseTheTargetWithinTheList)
{
    struct Case
    {
        int nAnswer;
        int nTarget;
    };
    // Answers outside the list are clamped to its ends: 7 becomes the last index, 4; -3 becomes 0,
    // so the frame stays on page 0. A valid answer such as 2 is followed as given.
    for (const Case& c : {Case{7, 4}, Case{-3, 0}, Case{2, 2}})
    {
        m_pWizard = std::make_unique<CTavikWizard>();
        m_pWizard->addPage(new AnsweringPage(0, c.nAnswer, m_pWizard.get()), kOrdinary, false);
        for (int i = 1; i < 5; ++i)
            m_pWizard->addPage(new CWizardPage(i, false, -1, -1, nullptr, nullptr, true, m_pWizard.get(), nullptr),
                               kOrdinary, false);
        Show();
        m_pWizard->m_pNext->click();
        EXPECT_EQ(m_pWizard->m_nCurrentPage, c.nTarget) << c.nAnswer;
    }
}

TEST_F(WizardTest, PreviousReturnsToThePageTheUserCameFrom)
{
    AddPages(5);
    // Page 1 jumps to 4, which records 1 as its previous page. Previous then goes back to 1 rather
    // than to 3.
    m_pages[1]->m_nNextPage = 4;
    Show();
    GoTo(1);
    m_pWizard->m_pNext->click();
    ASSERT_EQ(m_pWizard->m_nCurrentPage, 4);
    EXPECT_EQ(m_pages[4]->m_nPrevPage, 1);
    m_pWizard->m_pPrev->click();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
}

TEST_F(WizardTest, NextPressedOnTheLastPageKeepsTheWayBack)
{
    // An ordinary last page keeps its Next bit: Alt+Right still presses Next
    // there, which stays on the page.
    AddPages(3, kOrdinary);
    Show();
    GoTo(2);
    MessageCapture capture;
    // The last page's Next bit lets the key press reach the frame, which reports the missing page
    // beyond and stays put.
    m_pWizard->nextKeyClicked();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 2);
    EXPECT_TRUE(
        HasAssert(capture.Messages(), QStringLiteral("m_nCurrentPage < getCount()-1"), QStringLiteral("wizard")));
    // The refused step leaves the stored way back untouched.
    EXPECT_EQ(m_pages[2]->m_nPrevPage, 1);
    m_pWizard->prevKeyClicked();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
}

TEST_F(WizardTest, RefusedLeaveKeepsThePageAndTheFrameAsTheyWere)
{
    AddPages(4);
    m_pages[2]->m_strTitle = QStringLiteral("Two");
    m_pages[3]->m_strTitle = QStringLiteral("Three");
    Show();
    GoTo(2);
    // The refusal is set only after GoTo has arrived, so it applies just to leaving page 2.
    m_pages[2]->m_bLeave = false;
    const bool abEnabled[] = {m_pWizard->m_pPrev->isEnabled(), m_pWizard->m_pNext->isEnabled(),
                              m_pWizard->m_pLast->isEnabled()};
    m_journal.clear();

    MessageCapture capture;
    m_pWizard->m_pNext->click();
    // After the refusal the journal stops: no activation and no layout queries. The title, the
    // visible page and the button states stay as they were. The log keeps its own spelling
    // "premitted".
    EXPECT_EQ(m_journal, (Journal{"getNextPage 2", "leave 2 forward"}));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 2);
    EXPECT_TRUE(m_pages[2]->isVisible());
    EXPECT_FALSE(m_pages[3]->isVisible());
    EXPECT_EQ(m_pWizard->m_pTitle->text(), QStringLiteral("Two"));
    EXPECT_EQ(m_pWizard->m_pPrev->isEnabled(), abEnabled[0]);
    EXPECT_EQ(m_pWizard->m_pNext->isEnabled(), abEnabled[1]);
    EXPECT_EQ(m_pWizard->m_pLast->isEnabled(), abEnabled[2]);
    EXPECT_EQ(m_log.Lines().last(), QStringLiteral("change page 2 not premitted"));
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("bRet"), QStringLiteral("wizard")));

    // Moving to the page itself goes ahead despite the refusal.
    EXPECT_TRUE(m_pWizard->setActivePage(2));
}

// pressButton goes by the page attribute, not the button's enabled state.
TEST_F(WizardTest, PressButtonFollowsThePageAttributeNotTheButtonState)
{
    AddPages(3);
    Show();
    m_pWizard->enableButton(CTavikWizard::eButtonNext, false);
    m_pWizard->pressButton(CTavikWizard::eButtonNext);
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    // pressButton logs the id it was given, here 2 for Next.
    EXPECT_TRUE(m_log.Has(QStringLiteral("press button 2")));

    GoTo(2); // the summary page has no Next
    m_pWizard->enableButton(CTavikWizard::eButtonNext, true);
    m_pWizard->pressButton(CTavikWizard::eButtonNext);
    // The summary page lacks the Next bit, so enabling the button does not help.
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 2);
    m_pWizard->pressButton(CTavikWizard::eButtonHelp);
    // Help has no bit on this page and records no click. Only the two Next presses from pages 0
    // and 1 appear.
    EXPECT_EQ(m_clicks, (Clicks{{2, 0}, {2, 1}}));
}

TEST_F(WizardTest, UnknownButtonIdsAreReported)
{
    AddPages(2);
    Show();
    MessageCapture capture;
    // 3 combines two bits and 64 lies beyond all six. Both are logged and reported with a bare "0"
    // assertion, and nothing moves.
    m_pWizard->pressButton(3);
    m_pWizard->enableButton(64, true);
    EXPECT_EQ(capture.Messages().size(), 2);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("0"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 0);
    EXPECT_TRUE(m_log.Has(QStringLiteral("press button 3")));
    EXPECT_TRUE(m_log.Has(QStringLiteral("button 64 enable 1")));
}

TEST_F(WizardTest, AcceleratorsPressTheirButtons)
{
    auto* pHelpPage = new RecordingPage(m_journal, 0, m_pWizard.get());
    // 47 = kOrdinary | 4, so the first page also shows Help and F1 records {4, 0}.
    m_pWizard->addPage(pHelpPage, kOrdinary | CTavikWizard::eButtonHelp, false);
    m_pWizard->addPage(new RecordingPage(m_journal, 1, m_pWizard.get()), kSummary, false);
    Show();

    emit Accel(QKeySequence(Qt::Key_F1))->activated();
    EXPECT_EQ(m_clicks, (Clicks{{4, 0}}));
    emit Accel(QKeySequence(Qt::ALT | Qt::Key_Right))->activated();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    emit Accel(QKeySequence(Qt::ALT | Qt::Key_Right))->activated(); // no Next on the summary page
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    emit Accel(QKeySequence(Qt::Key_F1))->activated(); // no help on it either
    emit Accel(QKeySequence(Qt::ALT | Qt::Key_Left))->activated();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 0);
    EXPECT_EQ(m_clicks, (Clicks{{4, 0}, {2, 0}, {1, 1}}));

    // Answer 1 is "No" (Yes is 0), so Escape asks once and the frame stays open.
    m_boxes.Answer({1});
    emit Accel(QKeySequence(Qt::Key_Escape))->activated();
    EXPECT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_pWizard->isVisible());

    const QStringList lines = m_log.Lines();
    // Each accelerator logs its own line, and the help click adds a line of its own.
    for (const char* szLine : {"help key", "next key", "prev key", "esc key", "help Button Clicked"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(szLine))) << szLine;
}

TEST_F(WizardTest, ReturnSlotPressesTheReturnButtonOrInstallOnTheLastPage)
{
    struct Case
    {
        int nReturnButton;
        int nStartPage;
        int nExpectedPage;
        std::vector<int> exits;
    };
    // On the last page Return presses Install whatever button is set, giving exit 1. Elsewhere it
    // presses the set button only if it is Next or Previous. Cancel, and -1 meaning Install, do
    // nothing on an ordinary page; 1 on page 1 goes back to 0.
    const Case cases[] = {
        {2, 0, 1, {}},  // Next on an ordinary page
        {2, 2, 2, {1}}, // Install on the last page
        {8, 0, 0, {}},  // Cancel is not pressed by Return
        {-1, 0, 0, {}}, // Install, which the ordinary page does not have
        {-1, 2, 2, {1}}, {1, 1, 0, {}},
    };
    for (const Case& c : cases)
    {
        m_pWizard = std::make_unique<CTavikWizard>();
        m_exits.clear();
        // Each round's frame is a new object, so exit must be connected again. The old frame is
        // destroyed together with the pages it parents.
        QObject::connect(m_pWizard.get(), &CTavikWizard::exit, [this](int nResult) { m_exits.push_back(nResult); });
        m_pages.clear();
        AddPages(3);
        Show();
        GoTo(c.nStartPage);
        m_pWizard->setReturnButton(c.nReturnButton);
        m_pWizard->retKeyClicked();
        EXPECT_EQ(m_pWizard->m_nCurrentPage, c.nExpectedPage) << c.nReturnButton << " on " << c.nStartPage;
        EXPECT_EQ(m_exits, c.exits) << c.nReturnButton << " on " << c.nStartPage;
    }
    EXPECT_TRUE(m_log.Has(QStringLiteral("ret key")));
    EXPECT_TRUE(m_log.Has(QStringLiteral("last page cr pressed")));
}

TEST_F(WizardTest, KeyEventsReturnPressesNextAndEscapeDoesNotReject)
{
    AddPages(3);
    Show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // An Escape key event neither closes the frame nor asks to cancel.
    QApplication::sendEvent(m_pWizard.get(), &escape);
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_TRUE(m_exits.empty());
    EXPECT_EQ(m_boxes.Count(), 0);

    // A focused Cancel button does not take Return over from Next.
    m_pWizard->m_pCancel->setFocus();
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return still presses Next while Cancel has focus. Both key events log "key press".
    QApplication::sendEvent(m_pWizard.get(), &ret);
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(m_log.Lines().count(QStringLiteral("key press")), 2);
}

TEST_F(WizardTest, CancelAsksAndEndsWithExitZeroOnYes)
{
    AddPages(3);
    Show();
    // Answers are used in order: "No" for the first Cancel, then "Yes" for the second.
    m_boxes.Answer({1, 0});

    m_pWizard->m_pCancel->click();
    ASSERT_EQ(m_boxes.Count(), 1);
    const SMessageBoxRequest& box = m_boxes.Last();
    EXPECT_EQ(box.nIcon, QMessageBox::Warning);
    EXPECT_EQ(box.strCaption, "Exit setup");
    EXPECT_EQ(box.strText, "Setup has not completed yet.\nDo you want to exit without installing?\n");
    EXPECT_EQ(box.nButtonCount, 2);
    EXPECT_EQ(box.astrButtons[0], "&Yes");
    EXPECT_EQ(box.astrButtons[1], "&No");
    EXPECT_EQ(box.nDefault, 0);
    // The box defaults to "Yes" and has no escape button.
    EXPECT_EQ(box.nEscape, -1);
    EXPECT_EQ(box.pParent, m_pWizard.get());
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_TRUE(m_exits.empty());

    m_pWizard->m_pCancel->click();
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(m_exits, (std::vector<int>{0}));
    EXPECT_EQ(m_clicks, (Clicks{{8, 0}, {8, 0}}));
    // Ending with exit(0) hides the frame; it does not delete its pages.
    EXPECT_EQ(m_pWizard->getCount(), 3); // the frame keeps its pages
}

TEST_F(WizardTest, CancelWithoutItsBitIsRefusedButClosingTheWindowStillAsks)
{
    // 35 = 1 + 2 + 32: Previous, Next and release notes, without Cancel's 8.
    m_pWizard->addPage(new RecordingPage(m_journal, 0, m_pWizard.get()), 35, false); // no cancel bit
    Show();
    MessageCapture capture;
    // Calling the slot directly without the Cancel bit asserts, asks nothing and emits no click.
    m_pWizard->CancelClicked();
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("m_nCurrentPageAttribute & eButtonCancel"),
                          QStringLiteral("wizard")));
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_TRUE(m_clicks.empty());

    m_boxes.Answer({1, 0});
    // Closing the window asks regardless of the attribute. "No" ignores the close, so close()
    // returns false; "Yes" hides the frame and emits exit(0).
    EXPECT_FALSE(m_pWizard->close());
    EXPECT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_TRUE(m_exits.empty());

    EXPECT_TRUE(m_pWizard->close());
    EXPECT_EQ(m_boxes.Count(), 2);
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_EQ(m_exits, (std::vector<int>{0}));
    EXPECT_EQ(m_log.Lines().count(QStringLiteral("close")), 2);
}

TEST_F(WizardTest, InstallDisablesCancelAndInstallAndEndsWithExitOne)
{
    AddPages(2);
    Show();
    MessageCapture capture;
    // Page 0 has no Install bit (16), so the slot asserts and does nothing else.
    m_pWizard->lastClicked(); // not on an ordinary page
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("m_nCurrentPageAttribute & eButtonDone"),
                          QStringLiteral("wizard")));
    EXPECT_TRUE(m_exits.empty());

    GoTo(1);
    m_pWizard->m_pLast->click();
    EXPECT_EQ(m_boxes.Count(), 0);
    // Install asks no question. It emits {16, 1} and exit(1), hides the frame, and disables Cancel
    // and Install. Both the refused and the accepted call log "Install Clicked".
    EXPECT_EQ(m_clicks, (Clicks{{2, 0}, {16, 1}}));
    EXPECT_EQ(m_exits, (std::vector<int>{1}));
    EXPECT_FALSE(m_pWizard->isVisible());
    EXPECT_FALSE(m_pWizard->m_pCancel->isEnabled());
    EXPECT_FALSE(m_pWizard->m_pLast->isEnabled());
    EXPECT_EQ(m_log.Lines().count(QStringLiteral("Install Clicked")), 2);
}

TEST_F(WizardTest, LayoutPlacesButtonsByThePageAttribute)
{
    AddPages(2);
    m_pages[0]->m_strTitle = QStringLiteral("Welcome");
    Show();
    const int bh = ButtonHeight();
    // The button row's top: 10 pixels above the bottom edge, minus one button height.
    const int nTop = kHeight - 10 - bh;
    CTavikWizard& w = *m_pWizard;

    // The title spans from x = 10 to the right edge (410 wide) with height 40, so the page starts
    // at y = 50. The separator sits at kHeight - bh - 30 and is kWidth - 20 = 400 wide.
    EXPECT_EQ(w.m_pTitle->geometry(), QRect(10, 10, 410, 40));
    EXPECT_TRUE(w.m_pTitle->isVisible());
    EXPECT_FALSE(w.m_pImage->isVisible());
    EXPECT_EQ(m_pages[0]->geometry(), QRect(10, 50, 410, kHeight - bh - 30 - 50));
    EXPECT_EQ(w.m_pFrame->geometry(), QRect(10, kHeight - bh - 30, 400, 10));
    EXPECT_TRUE(w.m_pFrame->isVisible());
    // Buttons are 75 wide, 10 apart, placed from the right: Next at 420 - 10 - 75 = 335, then
    // Previous at 250 and Cancel at 165.
    EXPECT_EQ(w.m_pNext->geometry(), QRect(335, nTop, 75, bh));
    EXPECT_EQ(w.m_pPrev->geometry(), QRect(250, nTop, 75, bh));
    EXPECT_EQ(w.m_pCancel->geometry(), QRect(165, nTop, 75, bh));
    EXPECT_FALSE(w.m_pLast->isVisible());
    EXPECT_FALSE(w.m_pHelp->isVisible());
    // Without Help, the release notes button takes the first place on the left.
    EXPECT_EQ(w.m_pRelNote->geometry(), QRect(10, nTop, 30, 30));
    EXPECT_TRUE(w.m_pRelNote->isVisible());
    EXPECT_EQ(w.focusWidget(), w.m_pNext);

    m_pWizard->m_pNext->click(); // the summary page, without a title
    EXPECT_FALSE(w.m_pTitle->isVisible());
    // With no title, the page starts at 10 and gains the title's 40 pixels of height.
    EXPECT_EQ(m_pages[1]->geometry(), QRect(10, 10, 410, kHeight - bh - 30 - 10));
    // Install takes the right-most place that Next had.
    EXPECT_EQ(w.m_pLast->geometry(), QRect(335, nTop, 75, bh));
    EXPECT_EQ(w.m_pPrev->geometry(), QRect(250, nTop, 75, bh));
    EXPECT_EQ(w.m_pCancel->geometry(), QRect(165, nTop, 75, bh));
    EXPECT_TRUE(w.m_pLast->isVisible());
    EXPECT_FALSE(w.m_pNext->isVisible());
}

TEST_F(WizardTest, HelpButtonTakesTheFirstPlaceOnTheLeft)
{
    // 0x3f sets all six button bits.
    m_pWizard->addPage(new RecordingPage(m_journal, 0, m_pWizard.get()), 0x3f, false);
    Show();
    const int nTop = kHeight - 10 - ButtonHeight();
    EXPECT_EQ(m_pWizard->m_pHelp->geometry(), QRect(10, nTop, 30, 30));
    // Help moves release notes along to x = 57.
    EXPECT_EQ(m_pWizard->m_pRelNote->geometry(), QRect(57, nTop, 30, 30));
    EXPECT_TRUE(m_pWizard->m_pHelp->isEnabled());
    // All four right-hand buttons: Install, Next, Previous, Cancel.
    EXPECT_EQ(m_pWizard->m_pCancel->geometry().x(), kWidth - 340);
}

TEST_F(WizardTest, PageImagesArePicturesOrTexts)
{
    m_medium.AddPicture(QStringLiteral("Setup/wizard/top.bmp"), 100, 60);
    AddPages(3);
    m_pages[0]->m_strImage = QStringLiteral("Setup/wizard/top.bmp");
    m_pages[0]->m_strTitle = QStringLiteral("T");
    m_pages[1]->m_strImage = QStringLiteral("Line\\none");
    Show();
    CTavikWizard& w = *m_pWizard;
    const int bh = ButtonHeight();

    EXPECT_TRUE(w.m_pImage->isVisible());
    // A 100x60 picture on top is centred at (420 - 100) / 2 = 160. The title sits 10 below it at
    // 70, and the page starts at 110.
    EXPECT_EQ(w.m_pImage->geometry(), QRect(160, 0, 100, 60));
    EXPECT_FALSE(w.m_pImage->pixmap().isNull());
    EXPECT_EQ(w.m_pTitle->geometry(), QRect(10, 70, 410, 40));
    EXPECT_EQ(m_pages[0]->geometry(), QRect(10, 110, 410, kHeight - bh - 30 - 110));

    w.setImageLeft(true);
    w.m_pNext->click();
    // A non-picture image is shown as text, and its escape "\\n" becomes a space followed by a
    // line break.
    EXPECT_EQ(w.m_pImage->text(), QStringLiteral("Line \none"));
    // On the left the image takes kWidth / 3 = 140 pixels of width, and the page starts 10 to its
    // right, at 150.
    EXPECT_EQ(w.m_pImage->geometry(), QRect(10, 10, kWidth / 3, kHeight - bh - 50));
    EXPECT_EQ(m_pages[1]->geometry().topLeft(), QPoint(kWidth / 3 + 10, 10));

    w.m_pNext->click();
    // Page 2 has no image, so the label is hidden.
    EXPECT_FALSE(w.m_pImage->isVisible());

    // Only a lower-case ending names a picture file; a missing picture is
    // an empty image.
    m_pages[0]->m_strImage = QStringLiteral("Setup/wizard/absent.bmp");
    m_pages[1]->m_strImage = QStringLiteral("SIDE.BMP");
    w.setImageLeft(false);
    w.setActivePage(0);
    // A missing picture gives a 0x0 label centred at kWidth / 2, and the title moves back up to y
    // = 10.
    EXPECT_EQ(w.m_pImage->geometry(), QRect(kWidth / 2, 0, 0, 0));
    EXPECT_EQ(w.m_pTitle->geometry().y(), 10);
    w.setActivePage(1);
    // "SIDE.BMP" ends in upper case, so it is shown as text and not loaded as a picture.
    EXPECT_EQ(w.m_pImage->text(), QStringLiteral("SIDE.BMP"));
}

TEST_F(WizardTest, PageAnsweringThroughTheCharacterFormsIsLaidOut)
{
    // A page that knows only the character forms of the image and title
    // queries.
    class CharacterPage : public CWizardPage
    {
    public:
        using CWizardPage::CWizardPage;
        // Overrides only the character-form queries; the frame must still reach them.
        bool getImage(const char*& pImage) override
        {
            pImage = "Left\\nside";
            return true;
        }
        bool getTitle(char* pTitle) override
        {
            std::strcpy(pTitle, "Char title");
            return true;
        }
    };
    auto* pPage = new CharacterPage(0, false, -1, -1, nullptr, nullptr, true, m_pWizard.get());
    m_pWizard->addPage(pPage, kOrdinary, false);
    m_pWizard->setImageLeft(true);
    Show();
    CTavikWizard& w = *m_pWizard;
    EXPECT_TRUE(w.m_pImage->isVisible());
    EXPECT_EQ(w.m_pImage->text(), QStringLiteral("Left \nside"));
    EXPECT_TRUE(w.m_pTitle->isVisible());
    EXPECT_EQ(w.m_pTitle->text(), QStringLiteral("Char title"));
    // The left image pushes the title to x = kWidth / 3 + 10 = 150.
    EXPECT_EQ(w.m_pTitle->geometry().topLeft(), QPoint(kWidth / 3 + 10, 10));
}

TEST_F(WizardTest, ButtonTextsAndPicturesAreKeptForTheirButtonsOnly)
{
    m_medium.AddPicture(QStringLiteral("Setup/wizard/help.bmp"), 24, 24);
    m_medium.AddPicture(QStringLiteral("Setup/wizard/help_mask.bmp"), 24, 24);
    CTavikWizard& w = *m_pWizard;

    // Texts apply only to text buttons and pictures only to Help and release notes; both calls
    // here are ignored.
    w.setButtonText(CTavikWizard::eButtonRelNotes, "x");
    w.setButtonPixmap(CTavikWizard::eButtonNext, "Setup/wizard/help.bmp", "Setup/wizard/help_mask.bmp");
    EXPECT_EQ(w.m_pNext->text(), QStringLiteral("&Next >"));
    EXPECT_TRUE(w.m_pNext->icon().isNull());
    EXPECT_TRUE(w.m_pRelNote->text().isEmpty());

    w.setButtonText(CTavikWizard::eButtonNext, "&Accept");
    w.setButtonText(CTavikWizard::eButtonCancel, "&Decline");
    // Disabling and re-enabling a button keeps the text set on it.
    w.enableButton(CTavikWizard::eButtonNext, false);
    w.enableButton(CTavikWizard::eButtonNext, true);
    EXPECT_EQ(w.m_pNext->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(w.m_pCancel->text(), QStringLiteral("&Decline"));
    w.setButtonText(CTavikWizard::eButtonNext, "&Next >");
    w.enableButton(CTavikWizard::eButtonNext, true);
    EXPECT_EQ(w.m_pNext->text(), QStringLiteral("&Next >"));

    w.setButtonPixmap(CTavikWizard::eButtonHelp, "Setup/wizard/help.bmp", "Setup/wizard/help_mask.bmp");
    // Help keeps the path, the pixmap, the mask and the icon built from them.
    EXPECT_EQ(w.m_strHelp, QStringLiteral("Setup/wizard/help.bmp"));
    EXPECT_FALSE(w.m_pixHelp.isNull());
    EXPECT_FALSE(w.m_bmpHelpMask.isNull());
    EXPECT_FALSE(w.m_pHelp->icon().isNull());
    // For a missing picture the path is still stored, but the pixmap and the icon stay null.
    w.setButtonPixmap(CTavikWizard::eButtonRelNotes, "Setup/wizard/relnote.bmp", "Setup/wizard/relnote_mask.bmp");
    EXPECT_EQ(w.m_strRelNote, QStringLiteral("Setup/wizard/relnote.bmp"));
    EXPECT_TRUE(w.m_pixRelNote.isNull());
    EXPECT_TRUE(w.m_pRelNote->icon().isNull());
}

TEST_F(WizardTest, ReleaseNotesHideTheFrameAndBringBackTheSamePage)
{
    m_medium.AddFile(QStringLiteral("Setup/relnotes.txt"), "Notes\n");
    AddPages(3);
    Show();
    GoTo(1);
    // Changing the stored size after showing does not resize the frame; it only sizes the notes
    // dialog.
    m_pWizard->setWizardSize(300, 200); // the dialog takes the stored size
    m_journal.clear();
    m_clicks.clear();

    WithModalDialog([&] { m_pWizard->m_pRelNote->click(); },
                    [&](QWidget* pModal)
                    {
                        auto* pNotes = qobject_cast<CReleaseNote*>(pModal);
                        ASSERT_NE(pNotes, nullptr);
                        EXPECT_EQ(pNotes->size(), QSize(300, 200));
                        EXPECT_EQ(pNotes->Edit_1->toPlainText(), QStringLiteral("Notes\n"));
                        // The frame and its page are hidden while the notes are open.
                        EXPECT_FALSE(m_pWizard->isVisible());
                        EXPECT_FALSE(m_pages[1]->isVisible());
                    });
    EXPECT_TRUE(m_pWizard->isVisible());
    EXPECT_TRUE(m_pages[1]->isVisible());
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    // The notes run no page hook and emit no click, and the frame comes back on page 1 at its
    // fixed size.
    EXPECT_TRUE(m_journal.empty());
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_EQ(m_pWizard->size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(m_log.Has(QStringLiteral("Release notes")));
}

TEST_F(WizardTest, MouseReleaseOverTheReleaseNotesButtonOpensTheNotes)
{
    AddPages(2);
    Show();
    const QPointF outside(200, 200);
    QMouseEvent away(QEvent::MouseButtonRelease, outside, m_pWizard->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    // A release away from the button is only logged.
    QApplication::sendEvent(m_pWizard.get(), &away);
    EXPECT_TRUE(m_log.Has(QStringLiteral("Mouse Released")));
    EXPECT_FALSE(m_log.Has(QStringLiteral("press button 32")));

    // A release over the centre of the release notes button presses button 32.
    const QPointF inside = m_pWizard->m_pRelNote->geometry().center();
    QMouseEvent over(QEvent::MouseButtonRelease, inside, m_pWizard->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    WithModalDialog([&] { QApplication::sendEvent(m_pWizard.get(), &over); },
                    [](QWidget* pModal) { EXPECT_NE(qobject_cast<CReleaseNote*>(pModal), nullptr); });
    EXPECT_TRUE(m_log.Has(QStringLiteral("press button 32")));
    EXPECT_TRUE(m_pWizard->isVisible());
}

TEST_F(WizardTest, RemovingPagesKeepsTheCurrentPageInStep)
{
    AddPages(5);
    Show();
    GoTo(2);

    // Removing a page before the current one shifts the index down, 2 to 1, so the same page stays
    // current.
    EXPECT_TRUE(m_pWizard->removePage(0)); // before the current page
    EXPECT_EQ(m_pWizard->getCount(), 4);
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 1);
    EXPECT_EQ(m_pWizard->getCurrentPage(), m_pages[2]);
    EXPECT_TRUE(m_log.Has(QStringLiteral("remove page 0 count 5")));
    EXPECT_TRUE(m_log.Has(QStringLiteral("decrement current page")));

    // After this removal index 2 holds the old fifth page, which carries kSummary.
    EXPECT_TRUE(m_pWizard->removePage(m_pages[2])); // the current page: the following one takes over
    EXPECT_EQ(m_pWizard->getCurrentPage(), m_pages[3]);
    EXPECT_TRUE(m_pages[3]->isVisible());
    EXPECT_EQ(m_pWizard->getPageAttribute(2), kSummary);

    m_pWizard->setActivePage(2);
    // Removing the current last page makes the page before it current.
    EXPECT_TRUE(m_pWizard->removePage(2)); // the current last page: the one before takes over
    EXPECT_TRUE(m_log.Has(QStringLiteral("adjust last page")));
    EXPECT_EQ(m_pWizard->getCurrentPage(), m_pages[3]);
    EXPECT_EQ(m_pWizard->getCount(), 2);

    EXPECT_TRUE(m_pWizard->removePage(0));
    // Removing the only page leaves no current page (-1) and hides the controls.
    EXPECT_TRUE(m_pWizard->removePage(0)); // the only page: nothing left to show
    EXPECT_TRUE(m_log.Has(QStringLiteral("remove last page")));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, -1);
    EXPECT_EQ(m_log.Lines().last(), QStringLiteral("nothing to show"));
    EXPECT_FALSE(m_pWizard->m_pNext->isVisible());
    EXPECT_FALSE(m_pWizard->m_pFrame->isVisible());
}

TEST_F(WizardTest, CurrentPageThatRefusesToBeLeftIsNotRemoved)
{
    AddPages(3);
    Show();
    m_pages[0]->m_bLeave = false;
    MessageCapture capture;
    // The refusal to leave also blocks the removal: it returns false, asserts and changes nothing.
    EXPECT_FALSE(m_pWizard->removePage(0));
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("bRet"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->getCount(), 3);
    EXPECT_EQ(m_pWizard->getCurrentPage(), m_pages[0]);
}

TEST_F(WizardTest, EmptyFrameReportsAndOnlyHidesItsControls)
{
    MessageCapture capture;
    EXPECT_EQ(m_pWizard->getCount(), 0);
    // An empty frame returns 0 but reports it as an assertion.
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("nRet != 0"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->getCurrentPage(), nullptr);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("m_nCurrentPage != -1"), QStringLiteral("wizard")));
    Show();
    // Next and Previous on an empty frame do nothing and leave the index at -1.
    m_pWizard->nextClicked();
    m_pWizard->prevClicked();
    EXPECT_EQ(m_pWizard->m_nCurrentPage, -1);
    EXPECT_EQ(m_log.Lines().last(), QStringLiteral("nothing to show"));
    EXPECT_FALSE(m_pWizard->m_pNext->isVisible());
    EXPECT_FALSE(m_pWizard->m_pRelNote->isVisible());
}

TEST_F(WizardTest, BadIndicesAreReportedAndRefused)
{
    AddPages(2);
    Show();
    m_journal.clear();
    MessageCapture capture;
    // Out-of-range activations are refused without calling any hook.
    EXPECT_FALSE(m_pWizard->setActivePage(-1));
    EXPECT_FALSE(m_pWizard->setActivePage(2));
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("nPage < getCount()"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->m_nCurrentPage, 0);
    EXPECT_TRUE(m_journal.empty());
    EXPECT_EQ(m_pWizard->getPage(-1), nullptr);
    EXPECT_EQ(m_pWizard->getPage(2), nullptr);
    EXPECT_EQ(m_pWizard->getPageAttribute(-4), 0);
    EXPECT_FALSE(m_pWizard->removePage(-1));
    EXPECT_FALSE(m_pWizard->removePage(7));
    QWidget stranger;
    // An unknown widget answers -1 and is reported; a null page is refused with -1 and the count
    // stays 2.
    EXPECT_EQ(m_pWizard->getPageIndex(&stranger), -1);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("nRet != -1"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->addPage(nullptr, kOrdinary, false), -1);
    EXPECT_TRUE(HasAssert(capture.Messages(), QStringLiteral("pWidget"), QStringLiteral("wizard")));
    EXPECT_EQ(m_pWizard->getCount(), 2);
}

TEST_F(WizardTest, PlainWidgetsCanBePagesWithoutHooks)
{
    auto* pPlain = new QWidget(m_pWizard.get());
    // A plain QWidget works as a page but has no hooks, so no title is shown.
    m_pWizard->addPage(pPlain, kOrdinary, false);
    m_pages.push_back(new RecordingPage(m_journal, 1, m_pWizard.get()));
    // m_pages[0] here is the recording page with index 1.
    m_pWizard->addPage(m_pages[0], kSummary, false);
    Show();
    EXPECT_TRUE(pPlain->isVisible());
    EXPECT_FALSE(m_pWizard->m_pTitle->isVisible());
    m_pWizard->m_pNext->click();
    EXPECT_EQ(m_pWizard->getCurrentPage(), m_pages[0]);
    m_pWizard->m_pPrev->click();
    EXPECT_EQ(m_pWizard->getCurrentPage(), pPlain);
}

TEST_F(WizardTest, FinishMessages)
{
    // false gives the "Setup finished" message and true gives the error message.
    m_pWizard->showFinishMessage(false);
    m_pWizard->showFinishMessage(true);
    ASSERT_EQ(m_boxes.Count(), 2);
    const auto& boxes = m_boxes.Boxes();
    EXPECT_EQ(boxes[0].strCaption, "Setup finished");
    EXPECT_EQ(boxes[0].strText, "Setup finished");
    EXPECT_EQ(boxes[1].strCaption, "Setup error");
    EXPECT_EQ(boxes[1].strText, "The Setup Wizard did not complete the installation successfully.\nYou must rerun this "
                                "setup program again to install the applications.");
    for (const SMessageBoxRequest& box : boxes)
    {
        // Both boxes use the information icon with a single "OK" button.
        EXPECT_EQ(box.nIcon, QMessageBox::Information);
        EXPECT_EQ(box.nButtonCount, 1);
        EXPECT_EQ(box.astrButtons[0], "OK");
    }
}
