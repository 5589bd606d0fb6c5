/*
 * Checks the message box layer in two ways. MessageBoxCatcher stands in for the real box: it
 * records each request, with its buttons, icon, caption, text, default and escape indexes, and
 * returns answers queued on it. The real QMessageBox1 is then shown on the offscreen platform,
 * where BoxDriver works from inside the modal loop and clicks, closes or sends keys to it.
 * MessageBox maps flag bits to buttons and an icon and adds a fixed caption; ShowMessage takes its
 * own caption and up to three button texts.
 */
#include "MessageBox.h"

#include "MessageBoxCatcher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The caption MessageBox always sets; it is checked on the recorded request and on the real window
// title alike.
const QString kCaption = QString::fromUtf8("Tavik\u00ae Application Installer");

// Absent buttons come back as empty strings, so a two-button box reads {"&Yes", "&No", ""}.
std::vector<std::string> Buttons(const SMessageBoxRequest& request)
{
    return {request.astrButtons[0].c_str(), request.astrButtons[1].c_str(), request.astrButtons[2].c_str()};
}

// Runs action on the message box once it is up, from the box's own event
// loop. A box that never shows, or that the action leaves open, fails the
// test instead of hanging it.
class BoxDriver
{
public:
    // The timer starts before the box is shown; its 10 ms ticks fire inside the box's modal event
    // loop, which is how Poll reaches the box at all.
    explicit BoxDriver(std::function<void(QMessageBox1*)> action) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool Ran() const { return m_bRan; }

private:
    // At 10 ms a tick, this gives about three seconds before the test gives up.
    static constexpr int kMaxPolls = 300;

    // Works in three phases: wait for a visible modal QMessageBox1 and run the action once, then
    // wait for the box to hide and stop; in either wait, fail once the poll limit is passed.
    void Poll()
    {
        auto* pBox = qobject_cast<QMessageBox1*>(QApplication::activeModalWidget());
        const bool bShowing = pBox && pBox->isVisible();
        if (!m_bRan && bShowing)
        {
            m_bRan = true;
            // The count restarts, so the limit for the box to close runs from the action and not
            // from when the driver was made.
            m_nPolls = 0;
            m_action(pBox);
        }
        else if (m_bRan && !bShowing)
            m_timer.stop();
        else if (++m_nPolls > kMaxPolls)
        {
            m_timer.stop();
            ADD_FAILURE() << (m_bRan ? "the message box stayed open" : "no message box showed up");
            // Closing a stuck box ends its modal loop, so the call under test returns and the test
            // goes on.
            if (pBox)
                pBox->done(0);
        }
    }

    std::function<void(QMessageBox1*)> m_action;
    QTimer m_timer;
    bool m_bRan = false;
    int m_nPolls = 0;
};

// Only a key press is sent, straight to the widget with no release, which is enough for Escape and
// Return here.
void PressKey(QWidget* pWidget, int nKey)
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
}
} // namespace

// Icons: warning is 2 and critical is 3, and warning wins when both are set. Yes/No beats
// OK/Cancel, Yes/No/Cancel beats both, and a box with no button flag still has OK. In every case
// the default is the first button and there is no escape button.
TEST(MessageBox, FlagsChooseButtonsAndIcon)
{
    struct Case
    {
        int nFlags;
        std::vector<std::string> buttons;
        int nIcon;
    };
    const Case cases[] = {
        {eMsgOk, {"OK", "", ""}, 0},
        {eMsgOk | eMsgIconCritical, {"OK", "", ""}, 3},
        {eMsgOk | eMsgIconWarning, {"OK", "", ""}, 2},
        {eMsgYesNo | eMsgIconWarning | eMsgIconCritical, {"&Yes", "&No", ""}, 2},
        {eMsgOkCancel, {"OK", "Cancel", ""}, 0},
        {eMsgOk | eMsgOkCancel, {"OK", "Cancel", ""}, 0},
        {eMsgOkCancel | eMsgYesNo, {"&Yes", "&No", ""}, 0},
        {eMsgYesNoCancel, {"&Yes", "&No", "Cancel"}, 0},
        {eMsgYesNoCancel | eMsgOkCancel, {"&Yes", "&No", "Cancel"}, 0},
        {eMsgIconCritical, {"OK", "", ""}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFlags);
        MessageBoxCatcher catcher;
        // The queued answer 1 is returned instead of showing a box.
        catcher.Answer({1});
        EXPECT_EQ(MessageBox("Text", c.nFlags, nullptr), 1) << "the answer is passed back";
        ASSERT_EQ(catcher.Count(), 1);
        const SMessageBoxRequest& box = catcher.Last();
        EXPECT_EQ(Buttons(box), c.buttons);
        EXPECT_EQ(box.nIcon, c.nIcon);
        EXPECT_EQ(box.strCaption.qstring(), kCaption);
        EXPECT_EQ(box.strText, "Text");
        EXPECT_EQ(box.nDefault, 0);
        EXPECT_EQ(box.nEscape, -1);
    }
}

// Each escaped "\n" pair becomes a blank and a newline, and a real newline stays. A backslash is
// never itself escaped, so "\n" after another backslash still expands. Text is cut to 511
// characters before expansion, so a pair cut in half leaves a lone backslash. Null text shows as
// empty.
TEST(MessageBox, TextIsCutAndLineBreaksAreExpanded)
{
    const std::string strLong(600, 'x');
    // 510 'x' plus the two-character pair makes 512 characters; the cut at 511 keeps only the
    // backslash.
    const std::string strStraddling = std::string(510, 'x') + "\\n";
    struct Case
    {
        const char* szWhat;
        const char* szText;
        std::string strShown;
    };
    const Case cases[] = {
        {"escaped line break", "one\\ntwo", "one \ntwo"},
        {"real newline stays", "one\ntwo", "one\ntwo"},
        {"two in a row", "\\n\\n", " \n \n"},
        {"escaped backslash before n", "a\\\\nb", "a\\ \nb"},
        {"backslash at the end", "a\\", "a\\"},
        {"600 characters", strLong.c_str(), std::string(511, 'x')},
        {"pair cut in half", strStraddling.c_str(), std::string(510, 'x') + "\\"},
        {"null text", nullptr, ""},
    };
    for (const Case& c : cases)
    {
        MessageBoxCatcher catcher;
        ShowMessage(nullptr, 1, "Caption", c.szText, "OK", nullptr, nullptr, 0, -1);
        ASSERT_EQ(catcher.Count(), 1) << c.szWhat;
        EXPECT_EQ(std::string(catcher.Last().strText.c_str()), c.strShown) << c.szWhat;
    }
}

// Null and empty texts both count as absent buttons; default or escape indexes that point past the
// buttons present become -1; with no buttons at all, a single OK is shown and made the default.
TEST(MessageBox, ShowMessageButtonsDefaultAndEscape)
{
    struct Case
    {
        const char* szWhat;
        const char* aszButtons[3];
        int nDefault;
        int nEscape;
        std::vector<std::string> buttons;
        int nCount;
        int nExpectedDefault;
        int nExpectedEscape;
    };
    const Case cases[] = {
        {"two, second default", {"Go", "Stay", nullptr}, 1, -1, {"Go", "Stay", ""}, 2, 1, -1},
        {"three, escape", {"A", "B", "C"}, 0, 2, {"A", "B", "C"}, 3, 0, 2},
        {"indexes of absent buttons", {"A", "", nullptr}, 2, 1, {"A", "", ""}, 1, -1, -1},
        {"no buttons gives OK", {nullptr, "", nullptr}, -1, -1, {"OK", "", ""}, 1, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        MessageBoxCatcher catcher;
        QWidget parent;
        // With no answer queued, the call returns the default index, or 0 when there is none.
        EXPECT_EQ(ShowMessage(&parent, 3, "Caption", "Text", c.aszButtons[0], c.aszButtons[1], c.aszButtons[2],
                              c.nDefault, c.nEscape),
                  c.nExpectedDefault >= 0 ? c.nExpectedDefault : 0);
        ASSERT_EQ(catcher.Count(), 1);
        const SMessageBoxRequest& box = catcher.Last();
        EXPECT_EQ(Buttons(box), c.buttons);
        EXPECT_EQ(box.nButtonCount, c.nCount);
        EXPECT_EQ(box.nDefault, c.nExpectedDefault);
        EXPECT_EQ(box.nEscape, c.nExpectedEscape);
        EXPECT_EQ(box.nIcon, 3);
        EXPECT_EQ(box.strCaption, "Caption");
        EXPECT_EQ(box.pParent, &parent);
    }

    // Answers are taken in order; the hook is gone with the catcher.
    MessageBoxCatcher catcher;
    // Once both queued answers are used, the third call gets 0.
    catcher.Answer({-1, 2});
    EXPECT_EQ(MessageBox("a", eMsgYesNoCancel), -1);
    EXPECT_EQ(MessageBox("b", eMsgYesNoCancel), 2);
    EXPECT_EQ(MessageBox("c", eMsgYesNoCancel), 0);
    EXPECT_EQ(catcher.Count(), 3);
}

// The real boxes on the offscreen platform: what they show, and what each
// way of leaving them returns.
TEST(MessageBox, RealBoxesShowAndAnswer)
{
    // The result is the 0-based position of the pressed button. Closing or Escape give -1 unless
    // an escape button is set, in which case they return its index; Return takes the default.
    struct Case
    {
        const char* szWhat;
        std::function<int()> show;
        std::function<void(QMessageBox1*)> act;
        int nExpected;
    };
    // Buttons are fetched by their 1-based code, so click(2) presses the second button and the
    // call returns 1.
    auto click = [](int nCode) { return [nCode](QMessageBox1* pBox) { pBox->GetButton(nCode)->click(); }; };
    auto close = [](QMessageBox1* pBox) { pBox->close(); };
    auto escape = [](QMessageBox1* pBox) { PressKey(pBox, Qt::Key_Escape); };
    auto enter = [](QMessageBox1* pBox) { PressKey(pBox, Qt::Key_Return); };
    auto warningOk = [] { return MessageBox("Disk full", eMsgOk | eMsgIconWarning, nullptr); };
    auto yesNo = [] { return MessageBox("Exit?", eMsgYesNo | eMsgIconWarning | eMsgIconCritical, nullptr); };
    // The third text is empty, so only Go and Stay show; Stay, index 1, is the default, and
    // nEscape picks the escape button.
    auto twoButtons = [](int nEscape)
    { return [nEscape] { return ShowMessage(nullptr, 1, "Question", "Go on?", "Go", "Stay", "", 1, nEscape); }; };

    const Case cases[] = {
        {"OK pressed", warningOk, click(1), 0},
        {"OK box closed", warningOk, close, -1},
        {"OK box, Escape", warningOk, escape, -1},
        {"Yes pressed", yesNo, click(1), 0},
        {"No pressed", yesNo, click(2), 1},
        {"Yes/No closed", yesNo, close, -1},
        {"Yes/No, Enter takes the default", yesNo, enter, 0},
        {"first of two", twoButtons(-1), click(1), 0},
        {"second of two", twoButtons(-1), click(2), 1},
        {"Enter takes the second", twoButtons(-1), enter, 1},
        {"closed with an escape button", twoButtons(0), close, 0},
        {"Escape with an escape button", twoButtons(0), escape, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        // Made before show() so that its timer is already running when the modal loop starts.
        BoxDriver driver(c.act);
        EXPECT_EQ(c.show(), c.nExpected);
        EXPECT_TRUE(driver.Ran());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is gone";
    }
}

// "\n" is expanded to " \n" as with the catcher, but the text format is plain, so the tags show
// literally. Only codes 1 and 2 have buttons, and clicking No returns 1.
TEST(MessageBox, RealBoxLooksAsAsked)
{
    QMessageBox1* pSeen = nullptr;
    BoxDriver driver(
        [&](QMessageBox1* pBox)
        {
            pSeen = pBox;
            EXPECT_EQ(pBox->windowTitle(), kCaption);
            EXPECT_EQ(pBox->text(), QString("<b>not markup</b> \nnext line"));
            EXPECT_EQ(pBox->textFormat(), Qt::PlainText);
            EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
            EXPECT_EQ(pBox->objectName(), QString("display"));
            EXPECT_TRUE(pBox->isModal());
            EXPECT_EQ(pBox->GetButton(1)->text(), QString("&Yes"));
            EXPECT_EQ(pBox->GetButton(2)->text(), QString("&No"));
            EXPECT_EQ(pBox->GetButton(3), nullptr);
            EXPECT_EQ(pBox->buttons().size(), 2);
            EXPECT_EQ(pBox->defaultButton(), pBox->GetButton(1));
            // The box keeps the size of its layout.
            EXPECT_EQ(pBox->minimumSize(), pBox->size());
            EXPECT_EQ(pBox->maximumSize(), pBox->size());
            pBox->GetButton(2)->click();
        });
    EXPECT_EQ(MessageBox("<b>not markup</b>\\nnext line", eMsgYesNo | eMsgIconWarning, nullptr), 1);
    EXPECT_NE(pSeen, nullptr);
}

// The box built directly, with the icon and the widget flags as numbers.
TEST(MessageBox, BoxTakesNumericIconAndFlags)
{
    // Icon 2 is taken as Warning; eDefaultButton and eEscapeButton are ORed onto button codes to
    // mark them, a code of 0 adds no button, and false here gives a non-modal box.
    QMessageBox1 box("Caption", "Text", 2, 1 | QMessageBox1::eDefaultButton, 2 | QMessageBox1::eEscapeButton, 0,
                     nullptr, "numeric", false, 0);
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    EXPECT_EQ(box.windowTitle(), QString("Caption"));
    EXPECT_EQ(box.text(), QString("Text"));
    EXPECT_EQ(box.objectName(), QString("numeric"));
    EXPECT_FALSE(box.isModal());
    ASSERT_NE(box.GetButton(1), nullptr);
    ASSERT_NE(box.GetButton(2), nullptr);
    EXPECT_EQ(box.GetButton(3), nullptr);
    EXPECT_EQ(box.defaultButton(), box.GetButton(1));
    EXPECT_EQ(box.escapeButton(), box.GetButton(2));
}
