// The check-list tree item: on-state propagation through a tree, the locked
// state, radio groups, the change signal, geometry, painting, and the user's
// clicks and keys reaching the item through its view.
#include "MessageCapture.h"
#include "checklistex.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Records every StateChanged of the items it watches, by item text.
class SignalLog
{
public:
    // Each emission appends the item's text at the moment the signal fires, so the vector keeps
    // the order in which the items signalled.
    void Watch(QCheckListItemEx* pItem)
    {
        QObject::connect(&pItem->m_signalProcess, &mySignalProcess::StateChanged,
                         [this](QCheckListItemEx* p) { m_names.push_back(p->text().toStdString()); });
    }
    const std::vector<std::string>& Names() const { return m_names; }
    // Tests call this after their setup steps, so that the log holds only the signals of the
    // action under test.
    void Clear() { m_names.clear(); }

private:
    std::vector<std::string> m_names;
};

// A tree widget holding "parent" with three check-box children a, b, c.
class CheckListTree : public ::testing::Test
{
protected:
    // Items are made with new and owned by the tree: the view owns the parent, and the parent owns
    // a, b and c, so resetting m_pView deletes them all. Every item is watched, so any
    // StateChanged in the tree reaches the log.
    void SetUp() override
    {
        m_pView = std::make_unique<QTreeWidget>();
        m_pParent = new QCheckListItemEx(m_pView.get(), "parent", QCheckListItemEx::CheckBox);
        for (const char* szName : {"a", "b", "c"})
            m_apChildren.push_back(new QCheckListItemEx(m_pParent, szName, QCheckListItemEx::CheckBox));
        m_log.Watch(m_pParent);
        for (QCheckListItemEx* pChild : m_apChildren)
            m_log.Watch(pChild);
    }

    // The states come in a, b, c order, so a vector such as {true, false, true} reads child by
    // child.
    std::vector<bool> ChildStates() const
    {
        std::vector<bool> states;
        for (QCheckListItemEx* pChild : m_apChildren)
            states.push_back(pChild->isOn());
        return states;
    }

    // The only owner of the tree; the item pointers below own nothing.
    std::unique_ptr<QTreeWidget> m_pView;
    QCheckListItemEx* m_pParent = nullptr;
    std::vector<QCheckListItemEx*> m_apChildren;
    SignalLog m_log;
};

TEST_F(CheckListTree, SwitchingAParentOnSwitchesTheWholeSubtreeAndSignalsEachChange)
{
    // A grandchild under a makes the subtree two levels deep, so the log shows whether signals go
    // depth first.
    QCheckListItemEx* pGrandchild = new QCheckListItemEx(m_apChildren[0], "a1", QCheckListItemEx::CheckBox);
    m_log.Watch(pGrandchild);

    m_pParent->setOn(true, true);

    EXPECT_TRUE(m_pParent->isOn());
    EXPECT_EQ(ChildStates(), std::vector<bool>({true, true, true}));
    EXPECT_TRUE(pGrandchild->isOn());
    // Descendants first, depth first, and the switched item last.
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"a1", "a", "b", "c", "parent"}));
}

// A child made under a parent that is already on starts on; a top-level item has no such parent
// and starts off.
TEST_F(CheckListTree, NewChildrenTakeTheirParentsOnState)
{
    m_pParent->setOn(true, true);
    QCheckListItemEx* pLate = new QCheckListItemEx(m_pParent, "late", QCheckListItemEx::CheckBox);
    EXPECT_TRUE(pLate->isOn());
    QCheckListItemEx* pTop = new QCheckListItemEx(m_pView.get(), "top", QCheckListItemEx::CheckBox);
    EXPECT_FALSE(pTop->isOn());
}

TEST_F(CheckListTree, ParentFollowsOnlyWhenAllChildrenAgree)
{
    // With a and b on but c still off the children disagree, so the parent stays off and only a
    // and b signal.
    m_apChildren[0]->setOn(true, true);
    m_apChildren[1]->setOn(true, true);
    EXPECT_FALSE(m_pParent->isOn());
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"a", "b"}));

    m_log.Clear();
    m_apChildren[2]->setOn(true, true);
    EXPECT_TRUE(m_pParent->isOn());
    // The parent follows, after the child's own signal, without passing the
    // change down again.
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"c", "parent"}));

    m_log.Clear();
    // After b goes off the children read {true, false, true} and no longer agree, so the parent
    // keeps its on-state and does not signal.
    m_apChildren[1]->setOn(false, true);
    EXPECT_TRUE(m_pParent->isOn());
    EXPECT_EQ(ChildStates(), std::vector<bool>({true, false, true}));
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"b"}));
}

TEST_F(CheckListTree, OneClickSignalsDescendantsTheItemThenItsAncestorsUpwards)
{
    // The chain is parent, a, a1, a1x; a1 is a's only child, so a follows a1 once it goes on.
    QCheckListItemEx* pMiddle = new QCheckListItemEx(m_apChildren[0], "a1", QCheckListItemEx::CheckBox);
    QCheckListItemEx* pLeaf = new QCheckListItemEx(pMiddle, "a1x", QCheckListItemEx::CheckBox);
    m_log.Watch(pMiddle);
    m_log.Watch(pLeaf);
    // b and c are switched on first so that all three children of the parent agree once a goes on;
    // Clear drops these setup signals.
    m_apChildren[1]->setOn(true, true);
    m_apChildren[2]->setOn(true, true);
    m_log.Clear();

    // One activation yields four signals in the order a1x, a1, a, parent: the descendant, the
    // clicked item, then each ancestor that follows in turn.
    pMiddle->activate();

    EXPECT_TRUE(pLeaf->isOn());
    EXPECT_TRUE(m_apChildren[0]->isOn());
    EXPECT_TRUE(m_pParent->isOn());
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"a1x", "a1", "a", "parent"}));
}

TEST_F(CheckListTree, LockedChildStaysOnWhenItsParentIsSwitchedOff)
{
    m_pParent->setOn(true, true);
    // The lock is set while b is on, so b is on before the parent is switched off.
    m_apChildren[1]->setState(QCheckListItemEx::kLockedState);
    m_log.Clear();

    m_pParent->setOn(false, true);

    EXPECT_FALSE(m_pParent->isOn());
    EXPECT_EQ(ChildStates(), std::vector<bool>({false, true, false}));
    // b neither changes nor signals; only the two children that did change and the parent appear
    // in the log.
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"a", "c", "parent"}));
}

TEST_F(CheckListTree, LockedStateSwitchesOnAtOnceAndRefusesEverySwitchOff)
{
    QCheckListItemEx* pItem = m_apChildren[0];
    // Locking switches the item on without any StateChanged, and state() then reads 4.
    pItem->setState(QCheckListItemEx::kLockedState);
    EXPECT_TRUE(pItem->isOn());
    EXPECT_EQ(pItem->state(), 4);
    EXPECT_TRUE(m_log.Names().empty());

    // Neither a click nor setOn with either second argument switches a locked item off, and none
    // of them signals.
    pItem->activate();
    pItem->setOn(false, true);
    pItem->setOn(false, false);
    EXPECT_TRUE(pItem->isOn());
    EXPECT_TRUE(m_log.Names().empty());
}

// States 1 and 2 only set the value that state() returns: a was on and stays on, b was off and
// stays off.
TEST_F(CheckListTree, OtherStatesLeaveTheOnStateAsItWas)
{
    m_apChildren[0]->setOn(true, false);
    m_apChildren[0]->setState(1);
    m_apChildren[1]->setState(2);
    EXPECT_TRUE(m_apChildren[0]->isOn());
    EXPECT_FALSE(m_apChildren[1]->isOn());
    EXPECT_EQ(m_apChildren[0]->state(), 1);
    EXPECT_EQ(m_apChildren[1]->state(), 2);
}

TEST_F(CheckListTree, ActivateTogglesACheckBoxAndSwitchingToTheSameStateDoesNothing)
{
    m_apChildren[0]->activate();
    EXPECT_TRUE(m_apChildren[0]->isOn());
    // Asking for the state the item already has emits nothing, so the log still holds a single
    // "a".
    m_apChildren[0]->setOn(true, true);
    EXPECT_EQ(m_log.Names(), std::vector<std::string>({"a"}));
    m_apChildren[0]->activate();
    EXPECT_FALSE(m_apChildren[0]->isOn());
    EXPECT_EQ(m_log.Names().size(), 2u);
}

TEST_F(CheckListTree, ChildrenCanBeDeletedBeforeOrAfterTheirParent)
{
    // The owners of the pages delete children first; deleting the parent
    // first must be as safe, signal objects included.
    delete m_apChildren[2];
    delete m_pParent;
    // Deleting the parent also takes a and b with it, which empties the view.
    EXPECT_EQ(m_pView->topLevelItemCount(), 0);
}

TEST(CheckListRadio, SwitchingOneRadioButtonOnSwitchesTheOtherOff)
{
    QTreeWidget view;
    QCheckListItemEx* pController = new QCheckListItemEx(&view, "group", QCheckListItemEx::Controller);
    QCheckListItemEx* pFirst = new QCheckListItemEx(pController, "first", QCheckListItemEx::RadioButton);
    QCheckListItemEx* pSecond = new QCheckListItemEx(pController, "second", QCheckListItemEx::RadioButton);
    // A radio button made under a controller points at that controller through m_pExclusive.
    EXPECT_EQ(pFirst->m_pExclusive, pController);
    SignalLog log;
    log.Watch(pFirst);
    log.Watch(pSecond);
    log.Watch(pController);

    pFirst->activate();
    // Once a button is chosen, the controller's m_pExclusive points at it.
    EXPECT_EQ(pController->m_pExclusive, pFirst);
    pSecond->activate();

    EXPECT_FALSE(pFirst->isOn());
    EXPECT_TRUE(pSecond->isOn());
    EXPECT_FALSE(pController->isOn());
    EXPECT_EQ(pController->m_pExclusive, pSecond);
    // The log reads first on, first off when second is chosen, then second on; the controller does
    // not signal.
    EXPECT_EQ(log.Names(), std::vector<std::string>({"first", "first", "second"}));

    // A click on the chosen button keeps it on; only setOn switches it off.
    pSecond->activate();
    EXPECT_TRUE(pSecond->isOn());
    pSecond->setOn(false, true);
    EXPECT_FALSE(pSecond->isOn());
    // Switching the chosen button off through setOn clears the controller's m_pExclusive.
    EXPECT_EQ(pController->m_pExclusive, nullptr);

    // A controller's own on-state never changes, and activating it does nothing.
    pController->setOn(true, true);
    pController->activate();
    EXPECT_FALSE(pController->isOn());

    // Deleting the choice, then the controller, leaves nothing dangling.
    pFirst->activate();
    delete pFirst;
    // Deleting the chosen button clears the controller's pointer to it, so turnOffChild afterwards
    // finds no button to switch off.
    EXPECT_EQ(pController->m_pExclusive, nullptr);
    pController->turnOffChild();
    delete pController;
}

// A radio button at the top level or under a check box logs a warning and gets no controller, yet
// it still switches on, stays on when clicked again, and goes off only through setOn.
TEST(CheckListRadio, MisplacedRadioButtonsWarnAndWorkWithoutController)
{
    QTreeWidget view;
    MessageCapture capture;
    QCheckListItemEx* pTop = new QCheckListItemEx(&view, "top", QCheckListItemEx::RadioButton);
    QCheckListItemEx* pBox = new QCheckListItemEx(&view, "box", QCheckListItemEx::CheckBox);
    QCheckListItemEx* pUnder = new QCheckListItemEx(pBox, "under", QCheckListItemEx::RadioButton);

    EXPECT_TRUE(capture.Contains("QCheckListItemEx::QCheckListItemEx(), radio button must be child of a "
                                 "QCheckListItemEx"));
    EXPECT_TRUE(capture.Contains("QCheckListItemEx::QCheckListItemEx(), radio button must be child of a controller"));
    EXPECT_EQ(pTop->m_pExclusive, nullptr);
    EXPECT_EQ(pUnder->m_pExclusive, nullptr);
    pUnder->activate();
    EXPECT_TRUE(pUnder->isOn());
    pUnder->activate();
    EXPECT_TRUE(pUnder->isOn());
    pUnder->setOn(false, true);
    EXPECT_FALSE(pUnder->isOn());
}

// A controller made from a null pixmap takes the shared 16 by 16 controllerIcon, one made from a
// picture keeps that picture, and a check box has no pixmap.
TEST(CheckListItemGeometry, ControllerPictureAndIndicatorSpace)
{
    QTreeWidget view;
    QCheckListItemEx* pNull = new QCheckListItemEx(&view, "group", QPixmap());
    QPixmap picture(24, 24);
    picture.fill(Qt::blue);
    QCheckListItemEx* pPictured = new QCheckListItemEx(&view, "group", picture);
    QCheckListItemEx* pBox = new QCheckListItemEx(&view, "group", QCheckListItemEx::CheckBox);
    QCheckListItemEx* pPlain = new QCheckListItemEx(&view, "group", QCheckListItemEx::Controller);

    EXPECT_EQ(pNull->type(), QCheckListItemEx::Controller);
    EXPECT_EQ(pNull->pixmap(0).size(), QSize(16, 16));
    EXPECT_EQ(pNull->pixmap(0).toImage(), QCheckListItemEx::controllerIcon().toImage());
    EXPECT_EQ(pPlain->pixmap(0).size(), QSize(16, 16));
    EXPECT_EQ(pPictured->pixmap(0).size(), QSize(24, 24));
    EXPECT_TRUE(pBox->pixmap(0).isNull());

    // The shared icon: yellow inside, black outline, grey shadow, transparent
    // corners.
    const QImage icon = QCheckListItemEx::controllerIcon().toImage();
    EXPECT_EQ(icon.pixel(5, 6), qRgb(255, 255, 0));
    EXPECT_EQ(icon.pixel(1, 2), qRgb(0, 0, 0));
    const QRgb shadow = icon.pixel(12, 12);
    EXPECT_NEAR(qRed(shadow), 199, 1);
    EXPECT_NEAR(qGreen(shadow), 195, 1);
    EXPECT_NEAR(qBlue(shadow), 199, 1);
    EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);

    const QFontMetrics fm(view.font());
    const int nText = fm.horizontalAdvance("group");
    const int nMargin = 1;
    // Column 0 holds the text plus three one-pixel margins and the indicator; for a pictured
    // controller the 24-pixel picture and one more margin take the indicator's place, so a
    // 30-pixel text gives 30 + 3 + 24 + 1 = 58. A column without text is two margins wide.
    EXPECT_EQ(pBox->width(fm, &view, 0), nText + 3 * nMargin + QCheckListItemEx::kIndicatorWidth);
    EXPECT_EQ(pPictured->width(fm, &view, 0), nText + 3 * nMargin + 24 + nMargin);
    EXPECT_EQ(pBox->width(fm, &view, 1), 2 * nMargin);
}

TEST(CheckListItemGeometry, ItemsAreAtLeastSixteenPixelsHigh)
{
    QTreeWidget view;
    QFont small = view.font();
    small.setPixelSize(6);
    QCheckListItemEx* pItem = new QCheckListItemEx(&view, "small", QCheckListItemEx::CheckBox);
    pItem->setFont(0, small);
    // With a 6-pixel font the height is held at the minimum of 16.
    EXPECT_EQ(pItem->height(), 16);

    QFont large = view.font();
    large.setPixelSize(30);
    pItem->setFont(0, large);
    // setup() is called after the font change so that the height is computed again from the larger
    // font.
    pItem->setup();
    EXPECT_GE(pItem->height(), QFontMetrics(large).height() + 2);
    // The height is at least the font height plus 2 and is rounded to an even number.
    EXPECT_EQ(pItem->height() % 2, 0);

    view.resize(300, 200);
    view.show();
    QApplication::processEvents();
    // The view lays the row out at exactly the item's height.
    EXPECT_EQ(view.visualItemRect(pItem).height(), pItem->height());
}

// Paints items into images and looks at the pixels.
class CheckListPainting : public ::testing::Test
{
protected:
    // The Windows style gives fixed drawing; if the factory cannot make it the test stops here.
    // Each palette role gets its own colour, so a pixel's colour tells which role drew it.
    void SetUp() override
    {
        m_pView = std::make_unique<QTreeWidget>();
        m_pStyle.reset(QStyleFactory::create("Windows"));
        ASSERT_TRUE(m_pStyle);
        m_pView->setStyle(m_pStyle.get());
        m_palette.setColor(QPalette::Base, Qt::white);
        m_palette.setColor(QPalette::Text, QColor(0, 0, 200));
        m_palette.setColor(QPalette::Dark, QColor(100, 100, 100));
        m_palette.setColor(QPalette::WindowText, QColor(0, 150, 0));
    }

    // The view, which uses the style, is deleted before the style object that m_pStyle owns.
    void TearDown() override { m_pView.reset(); }

    // The image is filled grey first, so any pixel that is still grey afterwards was not painted.
    QImage PaintCell(QCheckListItemEx* pItem)
    {
        QImage image(100, pItem->height(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        pItem->paintCell(&painter, m_palette, 0, image.width(), Qt::AlignLeft);
        return image;
    }

    // QRect's right and bottom are inclusive, so a 7 by 7 area counts 49 pixels.
    static int Count(const QImage& image, const QColor& color, const QRect& area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == color ? 1 : 0;
        return n;
    }

    std::unique_ptr<QStyle> m_pStyle;
    std::unique_ptr<QTreeWidget> m_pView;
    QPalette m_palette;
};

TEST_F(CheckListPainting, CheckMarkIsRedOnlyForALockedItem)
{
    QCheckListItemEx* pItem = new QCheckListItemEx(m_pView.get(), "", QCheckListItemEx::CheckBox);
    const QRect box(1, 0, 16, pItem->height());
    // The 7 by 7 mark area lies inside the 16-pixel indicator, which is centred vertically in the
    // item.
    const QRect mark(3, (pItem->height() - 16) / 2 + 4, 7, 7);

    QImage image = PaintCell(pItem);
    EXPECT_GT(Count(image, m_palette.color(QPalette::Text), box), 20) << "the box outline";
    EXPECT_EQ(Count(image, Qt::black, mark), 0);
    EXPECT_EQ(Count(image, Qt::gray, QRect(0, 0, 100, pItem->height())), 0) << "the cell is filled";

    pItem->setOn(true, false);
    image = PaintCell(pItem);
    // 21 pixels are seven strokes of three; a locked item paints the same 21 in red and none in
    // black.
    EXPECT_EQ(Count(image, Qt::black, mark), 21) << "seven strokes of three pixels";
    EXPECT_EQ(Count(image, Qt::red, mark), 0);

    pItem->setState(QCheckListItemEx::kLockedState);
    image = PaintCell(pItem);
    EXPECT_EQ(Count(image, Qt::red, mark), 21);
    EXPECT_EQ(Count(image, Qt::black, mark), 0);
}

TEST_F(CheckListPainting, RadioButtonShowsItsDotWhenOn)
{
    QCheckListItemEx* pController = new QCheckListItemEx(m_pView.get(), "", QCheckListItemEx::Controller);
    QCheckListItemEx* pItem = new QCheckListItemEx(pController, "", QCheckListItemEx::RadioButton);
    const int y = (pItem->height() - 16) / 2;
    // Of the 16 pixels in this 4 by 4 area, 12 take the text colour when the button is on and none
    // when it is off.
    const QRect dot(4, y + 4, 4, 4);
    const QColor text = m_palette.color(QPalette::Text);

    EXPECT_EQ(Count(PaintCell(pItem), text, dot), 0);
    // The ring is drawn in the text colour inside the top 12 by 12 square of the indicator.
    EXPECT_GT(Count(PaintCell(pItem), text, QRect(0, y, 12, 12)), 30) << "the ring";
    pItem->setOn(true, false);
    EXPECT_EQ(Count(PaintCell(pItem), text, dot), 12);
}

TEST_F(CheckListPainting, BranchLinesAreSolidInTheTextColour)
{
    QCheckListItemEx* pParent = new QCheckListItemEx(m_pView.get(), "parent", QCheckListItemEx::CheckBox);
    QCheckListItemEx* pFolder = new QCheckListItemEx(pParent, "folder", QCheckListItemEx::CheckBox);
    new QCheckListItemEx(pFolder, "inner", QCheckListItemEx::CheckBox);
    new QCheckListItemEx(pParent, "leaf1", QCheckListItemEx::CheckBox);
    new QCheckListItemEx(pParent, "leaf2", QCheckListItemEx::CheckBox);
    pParent->setExpanded(true);
    // Each of the three children (folder, leaf1 and leaf2) takes one row of height h, and with w =
    // 20 the branch column is at x = 10.
    const int h = pParent->height();
    const int w = 20;
    const int bx = w / 2;

    QImage image(w, 3 * h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        pParent->paintBranches(&painter, m_palette, w, 0, 3 * h, m_pStyle.get());
    }
    const QColor text = m_palette.color(QPalette::Text);
    const QColor fore = m_palette.color(QPalette::WindowText);
    const QColor dark = m_palette.color(QPalette::Dark);

    // The closed folder: a box with a plus sign.
    const int m0 = h / 2;
    // Pixels at bx minus and plus 4 (x = 6 and 14) lie on the box outline in Dark; the plus sign
    // is in WindowText.
    EXPECT_EQ(image.pixelColor(bx - 4, m0), dark);
    EXPECT_EQ(image.pixelColor(bx + 4, m0 - 4), dark);
    EXPECT_EQ(image.pixelColor(bx - 2, m0), fore);
    EXPECT_EQ(image.pixelColor(bx, m0 - 2), fore);
    // The leaves: a solid horizontal line to the right edge.
    const int m1 = h + h / 2;
    const int m2 = 2 * h + h / 2;
    for (int x = bx + 1; x < w; ++x)
    {
        EXPECT_EQ(image.pixelColor(x, m1), text) << x;
        EXPECT_EQ(image.pixelColor(x, m2), text) << x;
    }
    // A solid vertical line from below the box to the last leaf.
    for (int y = m0 + 6; y < m2; ++y)
        EXPECT_EQ(image.pixelColor(bx, y), text) << y;
    // The vertical line stops at the last child, so below it only the Base fill is left.
    EXPECT_EQ(image.pixelColor(bx, m2 + 2), Qt::white) << "nothing below the last child";
    EXPECT_EQ(Count(image, Qt::gray, image.rect()), 0) << "the area is filled";
}

// The view's delegate turns clicks on the indicator and the space key into
// the item's activation, and paints the items.
TEST(CheckListView, ClicksOnTheIndicatorAndTheSpaceKeyActivateTheItem)
{
    QTreeWidget view;
    view.resize(300, 200);
    QCheckListItemEx* pParent = new QCheckListItemEx(&view, "parent", QCheckListItemEx::CheckBox);
    QCheckListItemEx* pChild = new QCheckListItemEx(pParent, "child", QCheckListItemEx::CheckBox);
    pParent->setExpanded(true);
    view.show();
    QApplication::processEvents();

    // Press and release are both sent to the viewport, with the global position mapped from the
    // local one, as a real click would deliver them.
    auto click = [&view](const QPoint& pos)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, view.viewport()->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, view.viewport()->mapToGlobal(pos), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &release);
    };
    const QRect rect = view.visualItemRect(pChild);
    // Eight pixels in from the row's left edge lies on the indicator; the parent follows because
    // its only child went on.
    click(QPoint(rect.left() + 8, rect.center().y()));
    EXPECT_TRUE(pChild->isOn());
    EXPECT_TRUE(pParent->isOn()) << "its only child went on";

    // A click on the text selects the item without switching it.
    click(QPoint(rect.left() + 60, rect.center().y()));
    EXPECT_TRUE(pChild->isOn());
    EXPECT_EQ(view.currentItem(), pChild);

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // The space key on the view activates the current item, here the child, and the parent follows
    // it off.
    QApplication::sendEvent(&view, &space);
    EXPECT_FALSE(pChild->isOn());
    EXPECT_FALSE(pParent->isOn());

    // Painting the shown tree goes through the items.
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}
} // namespace
