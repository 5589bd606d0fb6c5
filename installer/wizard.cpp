/*
 * Implements a wizard dialog that holds an ordered list of page widgets, shows one at a time with
 * an optional image and title, and lays out a row of buttons whose visibility follows each page's
 * attribute bits. setActivePage makes every move: it asks the current page to leave, activates the
 * target, records the back link on forward moves, then lays out the window and sets the buttons'
 * states. Button clicks, keyboard shortcuts and pressButton all end in the same click slots, which
 * first emit clickedButton so the connected pages can react. Finishing or cancelling passes
 * through confirmExit, then done, which hides the dialog and emits exit.
 */
#include "wizard.h"

#include "MediumFile.h"
#include "MessageBox.h"
#include "QTextLabel.h"
#include "RelNotePage.h"
#include "SetupLog.h"
#include "Strutil.h"
#include "wizardPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <memory>

// Reports a failed check under the wizard's source name with the expression
// text given, and goes on.
#define WIZARD_CHECK(cond, text) SetupAssert(static_cast<bool>(cond), text, "wizard", __LINE__)

namespace
{
// Layout sizes in pixels: text buttons are 75 wide and placed every 85 pixels leftwards from the
// right edge; the title strip is 40 high and the separator 10.
constexpr int kPictureButtonSize = 30;
constexpr int kPictureButtonWidth = 37;
constexpr int kButtonWidth = 75;
constexpr int kButtonStep = 85;
constexpr int kTitleHeight = 40;
constexpr int kSeparatorHeight = 10;

void Trace(const CStringEx& strText)
{
    gSetupLog.Write(strText);
}

QString FromLatin1(const char* sz)
{
    // A null pointer gives an empty QString.
    return sz ? QString::fromLatin1(sz) : QString();
}

// The first letter of a text, upper-cased; 0 when it has none.
char FirstLetter(const char* sz)
{
    // Non-letters are skipped; e.g. "< &Previous" gives 'P' and "&Next >" gives 'N'. Clearing bit
    // 0x20 upper-cases an ASCII letter.
    for (; sz && *sz; ++sz)
    {
        const char c = *sz;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return static_cast<char>(c & ~0x20);
    }
    return 0;
}

// A picture file ends in ".xpm" or ".bmp", written in lower case; any other
// image is a text.
bool IsPictureFile(const QString& strImage)
{
    // The test is case-sensitive: "side.BMP" counts as text and is shown as label text.
    return strImage.endsWith(QLatin1String(".xpm")) || strImage.endsWith(QLatin1String(".bmp"));
}
// Loads a picture button's image and mask from their files and keeps the
// image file's name.
void LoadButtonPicture(const char* szBitmap, const char* szMask, QPixmap& pixmap, QBitmap& mask, QString& strName)
{
    // A file that cannot be loaded gives a null pixmap or bitmap, which setButtonPicture turns
    // into no icon or no mask.
    pixmap = LoadMediumPixmap(FromLatin1(szBitmap));
    mask = LoadMediumBitmap(FromLatin1(szMask));
    strName = FromLatin1(szBitmap);
}

} // namespace

CTavikWizard::CTavikWizard(QWidget* parent, const char* name)
    : CTavikWizard("< &Previous", "&Next >", "&Install", " ? ", "&Cancel", parent, name)
{
}

CTavikWizard::CTavikWizard(const char* szPrev, const char* szNext, const char* szDone, const char* szHelp,
                           const char* szCancel, QWidget* parent, const char* name)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The dialog is not modal; done reports the result through the exit signal.
    setModal(false);
    initWidget(szPrev, szNext, szDone, szHelp, szCancel);
}

CTavikWizard::~CTavikWizard()
{
    qDeleteAll(m_listPages);
    m_listPages.clear();
}

void CTavikWizard::initWidget(LPCTSTR szPrev, LPCTSTR szNext, LPCTSTR szDone, LPCTSTR szHelp, LPCTSTR szCancel)
{
    SETUP_ASSERT(szPrev, "wizard");
    SETUP_ASSERT(szNext, "wizard");
    SETUP_ASSERT(szDone, "wizard");
    SETUP_ASSERT(szHelp, "wizard");
    SETUP_ASSERT(szCancel, "wizard");

    // Defaults of 480 x 360 at 50, 50 hold until setWizardSize or setWizardPos changes them; show
    // applies them.
    m_nReturnButton = -1;
    m_bImageLeft = false;
    m_nWidth = 480;
    m_nHeight = 360;
    m_nPosX = 50;
    m_nPosY = 50;

    m_strNext = FromLatin1(szNext);
    m_strPrev = FromLatin1(szPrev);
    m_strDone = FromLatin1(szDone);
    m_strCancel = FromLatin1(szCancel);
    m_strHelp = FromLatin1(szHelp);
    // The help text also serves as the file name of both picture buttons' images; setButtonPixmap
    // can give each button a file of its own.
    m_strRelNote = FromLatin1(szHelp);

    m_pixHelp = LoadMediumPixmap(m_strHelp);
    m_bmpHelpMask = LoadMediumBitmap(QStringLiteral("help_mask.bmp"));
    m_pixRelNote = LoadMediumPixmap(m_strRelNote);
    m_bmpRelNoteMask = LoadMediumBitmap(QStringLiteral("relnote_mask.bmp"));

    // Both flags start as hidden, matching the hidden labels, so the first request to show either
    // label really shows it.
    m_bImageHidden = true;
    m_bTitleHidden = true;

    m_pImage = new QLabel(this);
    m_pImage->setObjectName("image");
    QPalette imagePalette = m_pImage->palette();
    imagePalette.setColor(QPalette::Window, Qt::white);
    m_pImage->setPalette(imagePalette);
    m_pImage->setAutoFillBackground(true);
    m_pImage->hide();

    m_pTitle = new QLabel(this);
    m_pTitle->setObjectName("title");
    QFont titleFont = QApplication::font();
    titleFont.setPointSize(14);
    titleFont.setWeight(QFont::Bold);
    m_pTitle->setFont(titleFont);
    m_pTitle->hide();

    qDeleteAll(m_listPages);
    m_listPages.clear();
    m_listPageAttributes.clear();
    // -1 means no current page; setActivePage refuses every move while it holds.
    m_nCurrentPage = -1;
    m_nCurrentPageAttribute = 0;

    // Created in keyboard focus order. Only Next answers Return: a focused
    // button must not take that over.
    auto makeButton = [this](const char* szName, const QString& strText)
    {
        auto* pButton = new QPushButton(strText, this);
        pButton->setObjectName(QString::fromLatin1(szName));
        pButton->setAutoDefault(false);
        return pButton;
    };
    m_pHelp = makeButton("help", QString());
    setButtonPicture(m_pHelp, m_pixHelp, m_bmpHelpMask);
    m_pHelp->setFixedSize(kPictureButtonSize, kPictureButtonSize);
    m_pRelNote = makeButton("RelNote", QString());
    setButtonPicture(m_pRelNote, m_pixRelNote, m_bmpRelNoteMask);
    m_pRelNote->setFixedSize(kPictureButtonSize, kPictureButtonSize);
    m_pCancel = makeButton("Cancel", m_strCancel);
    m_pPrev = makeButton("prev", m_strPrev);
    m_pNext = makeButton("next", m_strNext);
    // As the default button, Next is clicked when Return is pressed in the dialog.
    m_pNext->setDefault(true);
    m_pLast = makeButton("Last", m_strDone);

    connect(m_pPrev, &QPushButton::clicked, this, &CTavikWizard::prevClicked);
    connect(m_pNext, &QPushButton::clicked, this, &CTavikWizard::nextClicked);
    connect(m_pHelp, &QPushButton::clicked, this, &CTavikWizard::helpClicked);
    connect(m_pCancel, &QPushButton::clicked, this, &CTavikWizard::CancelClicked);
    connect(m_pLast, &QPushButton::clicked, this, &CTavikWizard::lastClicked);
    connect(m_pRelNote, &QPushButton::clicked, this, &CTavikWizard::RelNotesClicked);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName("frame");
    m_pFrame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_pFrame->setFixedHeight(kSeparatorHeight);

    // The check runs only when Previous has a letter, and it reports when the labels of Previous
    // and Next begin with the same letter, e.g. "&Previous" and "&Pass".
    const char nPrev = FirstLetter(szPrev);
    const char nNext = FirstLetter(szNext);
    if (nPrev != 0)
        SETUP_ASSERT(nPrev != nNext, "wizard");

    const struct
    {
        QKeySequence key;
        void (CTavikWizard::*slot)();
    } accels[] = {
        {QKeySequence(Qt::ALT | Qt::Key_Left), &CTavikWizard::prevKeyClicked},
        {QKeySequence(Qt::ALT | Qt::Key_Right), &CTavikWizard::nextKeyClicked},
        {QKeySequence(Qt::Key_F1), &CTavikWizard::helpKeyClicked},
        {QKeySequence(Qt::Key_Escape), &CTavikWizard::escKeyClicked},
    };
    // The loop runs over m_apAccel's size and reads accels at the same index, so m_apAccel must
    // have no more entries than the four rows above.
    for (size_t i = 0; i < m_apAccel.size(); ++i)
    {
        m_apAccel[i] = new QShortcut(accels[i].key, this);
        m_apAccel[i]->setObjectName("accel");
        connect(m_apAccel[i], &QShortcut::activated, this, accels[i].slot);
    }
    // m_pAccel keeps the first shortcut, Alt+Left.
    m_pAccel = m_apAccel[0];
}

void CTavikWizard::setButtonPicture(QPushButton* pButton, const QPixmap& pixmap, const QBitmap& mask)
{
    // A null pixmap clears the icon; the icon size follows the picture's size. A mask limits the
    // button's painted and clickable area to the mask's shape, and a null one removes any earlier
    // mask.
    pButton->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    if (!pixmap.isNull())
        pButton->setIconSize(pixmap.size());
    if (mask.isNull())
        pButton->clearMask();
    else
        pButton->setMask(mask);
}

void CTavikWizard::setButtonText(int nButton, const char* szText)
{
    const QString strText = FromLatin1(szText);
    // Only the four text buttons take a text; any other value, Help and release notes included,
    // changes nothing. The stored string is what enableButton puts back.
    switch (nButton)
    {
    case eButtonPrev:
        m_strPrev = strText;
        m_pPrev->setText(m_strPrev);
        break;
    case eButtonNext:
        m_strNext = strText;
        m_pNext->setText(m_strNext);
        break;
    case eButtonCancel:
        m_strCancel = strText;
        m_pCancel->setText(m_strCancel);
        break;
    case eButtonDone:
        m_strDone = strText;
        m_pLast->setText(m_strDone);
        break;
    default:
        break;
    }
}

void CTavikWizard::setButtonPixmap(int nButton, const char* szBitmap, const char* szMask)
{
    switch (nButton)
    {
    case eButtonHelp:
        LoadButtonPicture(szBitmap, szMask, m_pixHelp, m_bmpHelpMask, m_strHelp);
        setButtonPicture(m_pHelp, m_pixHelp, m_bmpHelpMask);
        break;
    case eButtonRelNotes:
        LoadButtonPicture(szBitmap, szMask, m_pixRelNote, m_bmpRelNoteMask, m_strRelNote);
        setButtonPicture(m_pRelNote, m_pixRelNote, m_bmpRelNoteMask);
        break;
    default:
        break;
    }
}

void CTavikWizard::enableButton(int nButton, bool bEnable)
{
    // Each call first sets the button's text or picture again from the stored value, then its
    // enabled state; an unknown button is reported and nothing changes.
    Trace("button " + IntToString(nButton, 10) + " enable " + IntToString(bEnable ? 1 : 0, 10));
    QPushButton* pButton = nullptr;
    switch (nButton)
    {
    case eButtonPrev:
        pButton = m_pPrev;
        pButton->setText(m_strPrev);
        break;
    case eButtonNext:
        pButton = m_pNext;
        pButton->setText(m_strNext);
        break;
    case eButtonHelp:
        pButton = m_pHelp;
        setButtonPicture(pButton, m_pixHelp, m_bmpHelpMask);
        break;
    case eButtonCancel:
        pButton = m_pCancel;
        pButton->setText(m_strCancel);
        break;
    case eButtonDone:
        pButton = m_pLast;
        pButton->setText(m_strDone);
        break;
    case eButtonRelNotes:
        pButton = m_pRelNote;
        setButtonPicture(pButton, m_pixRelNote, m_bmpRelNoteMask);
        break;
    default:
        SETUP_ASSERT(0, "wizard");
        return;
    }
    pButton->setEnabled(bEnable);
}

void CTavikWizard::pressButton(int nButton)
{
    Trace("press button " + IntToString(nButton, 10));
    void (CTavikWizard::*slot)() = nullptr;
    switch (nButton)
    {
    case eButtonPrev:
        slot = &CTavikWizard::prevClicked;
        break;
    case eButtonNext:
        slot = &CTavikWizard::nextClicked;
        break;
    case eButtonHelp:
        slot = &CTavikWizard::helpClicked;
        break;
    case eButtonCancel:
        slot = &CTavikWizard::CancelClicked;
        break;
    case eButtonDone:
        slot = &CTavikWizard::lastClicked;
        break;
    case eButtonRelNotes:
        slot = &CTavikWizard::RelNotesClicked;
        break;
    default:
        SETUP_ASSERT(0, "wizard");
        return;
    }
    // The slot runs only when the current page's attribute has the button's bit; e.g. on a page
    // without eButtonNext, Alt+Right does nothing.
    if (m_nCurrentPageAttribute & nButton)
        (this->*slot)();
}

void CTavikWizard::setWizardSize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect desktop = pScreen ? pScreen->geometry() : QRect();
    // The wizard is centred on the primary screen; with no screen the rectangle is empty, so 480 x
    // 360 gives the position -240, -180.
    m_nPosX = (desktop.width() - nWidth) / 2;
    m_nPosY = (desktop.height() - nHeight) / 2;
}

void CTavikWizard::setWizardPos(int x, int y)
{
    m_nPosX = x;
    m_nPosY = y;
}

// Page list ------------------------------------------------------------------

int CTavikWizard::addPage(QWidget* pWidget, int nPageAttribute, bool bActivate)
{
    WIZARD_CHECK(pWidget, "pWidget");
    // A null widget is reported and the list stays unchanged.
    if (!pWidget)
        return -1;
    WIZARD_CHECK(pWidget->inherits("QWidget"), "pWidget->inherits(\"QWidget\")");

    m_listPages.append(pWidget);
    // Pages start hidden; only setActivePage shows one.
    pWidget->hide();
    m_listPageAttributes.append(nPageAttribute);

    const int nPage = getCount() - 1;
    // The first page added becomes current even without bActivate.
    if (bActivate || getCount() == 1)
    {
        Trace("set active page");
        m_nCurrentPage = nPage;
        m_nCurrentPageAttribute = nPageAttribute;
    }

    if (auto* pPage = qobject_cast<CWizardPage*>(pWidget))
    {
        // The page learns its index and from now on receives every clickedButton emission.
        pPage->checkPage(nPage);
        connect(this, &CTavikWizard::clickedButton, pPage, &CWizardPage::pressedButton);
    }
    return nPage;
}

bool CTavikWizard::removePage(int nPage)
{
    if (nPage < 0)
    {
        WIZARD_CHECK(false, "nPage >= 0");
        return false;
    }
    if (nPage >= getCount())
    {
        WIZARD_CHECK(false, "nPage < getCount()");
        return false;
    }
    Trace("remove page " + IntToString(nPage, 10) + " count " + IntToString(getCount(), 10));

    // Removing the only page clears the current index first, so setActivePage(-1) just hides the
    // controls and returns false.
    if (getCount() == 1)
    {
        Trace("remove last page");
        m_nCurrentPage = -1;
        setActivePage(-1);
    }
    else if (nPage == m_nCurrentPage)
    {
        Trace("remove current page");
        // The current page hands over to the one after it, or to the one before it when it is
        // last; e.g. removing index 4 of five pages moves to index 3.
        int nTarget = nPage + 1;
        if (nTarget >= getCount())
        {
            Trace("adjust last page");
            nTarget = getCount() - 2;
        }
        const bool bRet = setActivePage(nTarget);
        WIZARD_CHECK(bRet, "bRet");
        // The current page refused to be left: it stays, with its place.
        if (!bRet)
            return false;
    }

    // The list owns its pages: the removed widget is deleted here, and the destructor deletes the
    // rest.
    delete m_listPages.takeAt(nPage);
    WIZARD_CHECK(m_nCurrentPage != nPage, "m_nCurrentPage != nPage");
    // Indices after the removed page move down one; e.g. current 3 with page 1 removed becomes 2.
    if (m_nCurrentPage > nPage)
    {
        Trace("decrement current page");
        --m_nCurrentPage;
    }
    m_listPageAttributes.removeAt(nPage);
    return true;
}

bool CTavikWizard::removePage(QWidget* pWidget)
{
    const int nPage = getPageIndex(pWidget);
    if (nPage < 0)
        return false;
    return removePage(nPage);
}

int CTavikWizard::getCount()
{
    const int nRet = static_cast<int>(m_listPages.size());
    // An empty list is reported, and 0 is still returned.
    WIZARD_CHECK(nRet != 0, "nRet != 0");
    return nRet;
}

QWidget* CTavikWizard::getPage(int nPage)
{
    if (nPage < 0)
    {
        WIZARD_CHECK(false, "nPage >= 0");
        return nullptr;
    }
    if (nPage >= getCount())
    {
        WIZARD_CHECK(false, "nPage < getCount()");
        return nullptr;
    }
    return m_listPages.at(nPage);
}

int CTavikWizard::getPageIndex(QWidget* pWidget)
{
    WIZARD_CHECK(pWidget, "pWidget");
    // indexOf gives -1 for a widget that is not in the list.
    const int nRet = pWidget ? static_cast<int>(m_listPages.indexOf(pWidget)) : -1;
    WIZARD_CHECK(nRet != -1, "nRet != -1");
    return nRet;
}

QWidget* CTavikWizard::getCurrentPage()
{
    WIZARD_CHECK(m_nCurrentPage != -1, "m_nCurrentPage != -1");
    return m_nCurrentPage == -1 ? nullptr : getPage(m_nCurrentPage);
}

int CTavikWizard::getCurrentPageIndex()
{
    WIZARD_CHECK(m_nCurrentPage != -1, "m_nCurrentPage != -1");
    return m_nCurrentPage;
}

int CTavikWizard::getPageAttribute(int nPage)
{
    // getPage checks the range, so a page out of range has attribute 0.
    if (!getPage(nPage))
        return 0;
    return m_listPageAttributes.at(nPage);
}

// Moves ----------------------------------------------------------------------

bool CTavikWizard::setActivePage(int nPage)
{
    return setActivePage(nPage, eDirectionNone);
}

bool CTavikWizard::setActivePage(QWidget* pWidget)
{
    WIZARD_CHECK(pWidget, "pWidget");
    return setActivePage(getPageIndex(pWidget), eDirectionNone);
}

bool CTavikWizard::setActivePage(int nPage, int nDirection)
{
    Trace("active page " + IntToString(nPage, 10));
    // With no current page there is nothing to leave: the controls are hidden and the move fails.
    if (m_nCurrentPage == -1)
    {
        hideControls();
        Trace("nothing to show");
        return false;
    }

    // Only layoutPage uses this height; it is computed before the range checks.
    const int nButtonHeight = buttonHeight();
    if (nPage < 0)
    {
        WIZARD_CHECK(false, "nPage >= 0");
        return false;
    }
    if (nPage >= getCount())
    {
        WIZARD_CHECK(false, "nPage < getCount()");
        return false;
    }

    QWidget* pCurrent = getPage(m_nCurrentPage);
    QWidget* pTarget = getPage(nPage);
    const int nOldPage = m_nCurrentPage;

    if (auto* pCurrentPage = qobject_cast<CWizardPage*>(pCurrent))
    {
        // leave gets true only for forward moves. A refusal blocks the move unless the target is
        // the current page, which is then activated and laid out again.
        if (!pCurrentPage->leave(nDirection == eDirectionForward) && pTarget != pCurrent)
        {
            Trace("change page " + IntToString(m_nCurrentPage, 10) + " not premitted");
            return false;
        }
    }

    QString strImage;
    QString strTitle;
    bool bHasImage = false;
    bool bHasTitle = false;
    bool bFinal = false;
    auto* pTargetPage = qobject_cast<CWizardPage*>(pTarget);
    if (pTargetPage)
    {
        // activate runs before the image, title and final flag are read, so a page can set them on
        // entry, as takePageTitleAndImage does.
        pTargetPage->activate();
        bHasImage = pTargetPage->getImage(strImage);
        bHasTitle = pTargetPage->getTitle(strTitle);
        bFinal = pTargetPage->isFinalPage();
    }
    // Next on the last page stays there; the page must not become its own
    // way back.
    if (nDirection == eDirectionForward && pTargetPage && nPage != nOldPage)
        pTargetPage->setPrevPage(nOldPage);

    if (pCurrent)
        pCurrent->hide();
    pTarget->show();

    m_nCurrentPage = nPage;
    m_nCurrentPageAttribute = m_listPageAttributes.at(nPage);

    // A page that claims an image or a title but gives an empty string is reported and laid out as
    // having none.
    if (bHasImage && strImage.isEmpty())
    {
        WIZARD_CHECK(false, "pImage");
        bHasImage = false;
    }
    if (bHasTitle && strTitle.isEmpty())
    {
        WIZARD_CHECK(false, "*pTitle");
        bHasTitle = false;
    }
    layoutPage(nButtonHeight, bHasImage, strImage, bHasTitle, strTitle, pTarget, m_nCurrentPageAttribute);
    enableButtonsAfterMove(nPage, nOldPage, nDirection, bFinal);
    return true;
}

void CTavikWizard::enableButtonsAfterMove(int nPage, int nOldPage, int nDirection, bool bFinal)
{
    // Done takes Next's place on a page marked final and on the last page of the list.
    const bool bLast = nPage == getCount() - 1;
    auto enableDoneIfLast = [&](bool bElseEnableNext)
    {
        if (bFinal)
            Trace("final page");
        if (bFinal || bLast)
        {
            enableButton(eButtonNext, false);
            enableButton(eButtonDone, true);
        }
        else if (bElseEnableNext)
        {
            enableButton(eButtonNext, true);
        }
    };

    // Forward and back moves change only the buttons a step can affect; a move with no direction
    // sets Previous and Next from the index alone.
    if (nDirection == eDirectionForward)
    {
        if (nOldPage == 0)
            enableButton(eButtonPrev, true);
        enableDoneIfLast(false);
    }
    else if (nDirection == eDirectionBack)
    {
        enableButton(eButtonNext, true);
        if (nPage == 0)
            enableButton(eButtonPrev, false);
    }
    else
    {
        enableButton(eButtonPrev, nPage != 0);
        enableDoneIfLast(true);
    }
    // After every move, Help follows the target page's attribute bit.
    enableButton(eButtonHelp, (m_nCurrentPageAttribute & eButtonHelp) != 0);
}

// Layout ---------------------------------------------------------------------

int CTavikWizard::buttonHeight() const
{
    // The height of "XXXX" in the dialog font, plus an eighth of it, plus 8; e.g. a text height of
    // 16 gives 16 + 2 + 8 = 26.
    const int t = QFontMetrics(font()).size(0, QStringLiteral("XXXX")).height();
    return t + t / 8 + 8;
}

void CTavikWizard::hideControls()
{
    m_pPrev->hide();
    m_pNext->hide();
    m_pHelp->hide();
    m_pLast->hide();
    m_pCancel->hide();
    m_pRelNote->hide();
    m_pFrame->hide();
    m_pTitle->hide();
    m_pImage->hide();
    m_bImageHidden = true;
    m_bTitleHidden = true;
}

void CTavikWizard::setImageShown(bool bShow)
{
    // The label changes only when the request differs from the flag, so the flag must always match
    // the label.
    if (bShow == !m_bImageHidden)
        return;
    m_pImage->setVisible(bShow);
    m_bImageHidden = !bShow;
}

void CTavikWizard::setTitleShown(bool bShow)
{
    if (bShow == !m_bTitleHidden)
        return;
    m_pTitle->setVisible(bShow);
    m_bTitleHidden = !bShow;
}

void CTavikWizard::layoutImage(const QString& strImage, int nButtonHeight, int& x, int& y)
{
    const int W = width();
    const int H = height();
    int nImageWidth = 0;
    int nImageHeight = 0;
    // A picture keeps its natural size. A text image takes m_nTextImageWidth, or a third of the
    // width, and the height above the buttons less 50; e.g. 480 x 360 with button height 26 gives
    // 160 x 284.
    if (IsPictureFile(strImage))
    {
        const QPixmap picture = LoadMediumPixmap(strImage);
        nImageWidth = picture.width();
        nImageHeight = picture.height();
        m_pImage->setPixmap(picture);
    }
    else
    {
        nImageWidth = m_nTextImageWidth > 0 ? m_nTextImageWidth : W / 3;
        nImageHeight = H - nButtonHeight - 50;
        m_pImage->setText(QTextLabel::convertText(strImage.toLatin1().constData(), QTextLabel::kToolTipBufferSize));
    }

    // On the left, the image sits at 10, 10 and the content starts right of it at x = image width
    // + 10; otherwise the image is centred at the top and the content starts 10 below it.
    if (m_bImageLeft)
    {
        m_pImage->setGeometry(10, 10, nImageWidth, nImageHeight);
        x = nImageWidth + 10;
    }
    else
    {
        m_pImage->setGeometry((W - nImageWidth) / 2, 0, nImageWidth, nImageHeight);
        y = nImageHeight + 10;
    }
}

void CTavikWizard::layoutPage(int nButtonHeight, bool bHasImage, const QString& strImage, bool bHasTitle,
                              const QString& strTitle, QWidget* pPage, int nAttribute)
{
    const int W = width();
    const int H = height();
    int x = 10;
    int y = 10;

    if (bHasImage)
        layoutImage(strImage, nButtonHeight, x, y);
    setImageShown(bHasImage);

    if (bHasTitle)
    {
        m_pTitle->setText(strTitle);
        m_pTitle->setGeometry(x, y, W - x, kTitleHeight);
        y += kTitleHeight;
    }
    setTitleShown(bHasTitle);

    // With 480 x 360, button height 26 and no image or title, the page gets 10, 10 and 470 x 294
    // (360 - 26 - 30 - 10).
    pPage->setGeometry(x, y, W - x, H - nButtonHeight - 30 - y);

    m_pFrame->setGeometry(10, H - nButtonHeight - 30, W - 20, kSeparatorHeight);
    m_pFrame->show();

    // The button row sits 10 above the bottom; e.g. 360 - 10 - 26 = 324.
    const int nButtonTop = H - 10 - nButtonHeight;
    const struct
    {
        int nBit;
        QPushButton* pButton;
    } rightGroup[] = {
        {eButtonDone, m_pLast}, {eButtonNext, m_pNext}, {eButtonPrev, m_pPrev}, {eButtonCancel, m_pCancel}};
    // Buttons are packed leftwards from the right edge in the order Done, Next, Previous, Cancel,
    // and a hidden button takes no place; e.g. with Next, Previous and Cancel at width 480: 395,
    // 310, 225.
    int nLeft = W - kButtonStep;
    for (const auto& entry : rightGroup)
    {
        if (!(nAttribute & entry.nBit))
        {
            entry.pButton->hide();
            continue;
        }
        entry.pButton->setGeometry(nLeft, nButtonTop, kButtonWidth, nButtonHeight);
        entry.pButton->show();
        // Next gets the keyboard focus whenever it is shown.
        if (entry.nBit == eButtonNext)
            entry.pButton->setFocus();
        nLeft -= kButtonStep;
    }

    const bool bHelp = (nAttribute & eButtonHelp) != 0;
    m_pHelp->setGeometry(10, nButtonTop, kPictureButtonWidth, nButtonHeight);
    m_pHelp->setVisible(bHelp);
    // Release notes sits at 57 (10 + 37 + 10) beside Help when Help is shown, otherwise at 10 in
    // Help's place.
    m_pRelNote->setGeometry(bHelp ? 57 : 10, nButtonTop, kPictureButtonWidth, nButtonHeight);
    m_pRelNote->setVisible((nAttribute & eButtonRelNotes) != 0);
}

// Buttons ----------------------------------------------------------------------

void CTavikWizard::prevClicked()
{
    // The signal goes out before the move, with the index of the page being left, so the pages see
    // the click even when the move then fails.
    emit clickedButton(eButtonPrev, m_nCurrentPage);
    WIZARD_CHECK(m_nCurrentPage >= 1, "m_nCurrentPage >= 1");

    int nTarget = m_nCurrentPage - 1;
    int nAnswer = 0;
    auto* pPage = qobject_cast<CWizardPage*>(m_nCurrentPage == -1 ? nullptr : getPage(m_nCurrentPage));
    // A page may name its own back target. The target is clamped into the list, so from index 0 it
    // stays 0.
    if (pPage && pPage->getPrevPage(nAnswer))
        nTarget = nAnswer;
    nTarget = qMax(0, qMin(nTarget, static_cast<int>(m_listPages.size()) - 1));

    const bool bRet = setActivePage(nTarget, eDirectionBack);
    WIZARD_CHECK(bRet, "bRet");
}

void CTavikWizard::nextClicked()
{
    emit clickedButton(eButtonNext, m_nCurrentPage);
    WIZARD_CHECK(m_nCurrentPage < getCount() - 1, "m_nCurrentPage < getCount()-1");

    int nTarget = m_nCurrentPage + 1;
    int nAnswer = 0;
    auto* pPage = qobject_cast<CWizardPage*>(m_nCurrentPage == -1 ? nullptr : getPage(m_nCurrentPage));
    // From the last page the clamp keeps the target on the same page, which setActivePage handles
    // as a move to itself.
    if (pPage && pPage->getNextPage(nAnswer))
        nTarget = nAnswer;
    nTarget = qMax(0, qMin(nTarget, static_cast<int>(m_listPages.size()) - 1));

    const bool bRet = setActivePage(nTarget, eDirectionForward);
    WIZARD_CHECK(bRet, "bRet");
}

void CTavikWizard::helpClicked()
{
    Trace("help Button Clicked");
    emit clickedButton(eButtonHelp, m_nCurrentPage);
}

void CTavikWizard::RelNotesClicked()
{
    Trace("Release notes");
    // The release notes dialog opens at the wizard's place and size; the wizard is hidden while it
    // runs, and the unique_ptr deletes it on return.
    auto pDialog =
        std::make_unique<CReleaseNote>(getWizardX(), getWizardY(), getWizardWidth(), getWizardHeight(), nullptr);
    pDialog->load();

    QWidget* pPage = m_nCurrentPage == -1 ? nullptr : getPage(m_nCurrentPage);
    if (pPage)
    {
        pPage->hide();
        hide();
    }
    pDialog->exec();
    if (pPage)
    {
        // The plain show: the page is not left and entered again.
        QDialog::show();
        pPage->show();
    }
}

void CTavikWizard::lastClicked()
{
    Trace("Install Clicked");
    // A click while the page's attribute lacks Done is reported and ignored, with no signal.
    if (!(m_nCurrentPageAttribute & eButtonDone))
    {
        WIZARD_CHECK(false, "m_nCurrentPageAttribute & eButtonDone");
        return;
    }
    emit clickedButton(eButtonDone, m_nCurrentPage);
    // Mode 1 asks nothing: it disables Cancel and Done, then the wizard ends with result 1.
    if (confirmExit(1))
        done(1);
}

void CTavikWizard::CancelClicked()
{
    if (!(m_nCurrentPageAttribute & eButtonCancel))
    {
        WIZARD_CHECK(false, "m_nCurrentPageAttribute & eButtonCancel");
        return;
    }
    emit clickedButton(eButtonCancel, m_nCurrentPage);
    // The wizard ends only when the user answers the exit question with yes.
    if (confirmExit(0))
        done(0);
}

void CTavikWizard::prevKeyClicked()
{
    Trace("prev key");
    pressButton(eButtonPrev);
}

void CTavikWizard::nextKeyClicked()
{
    Trace("next key");
    pressButton(eButtonNext);
}

void CTavikWizard::helpKeyClicked()
{
    Trace("help key");
    pressButton(eButtonHelp);
}

void CTavikWizard::escKeyClicked()
{
    Trace("esc key");
    pressButton(eButtonCancel);
}

void CTavikWizard::retKeyClicked()
{
    Trace("ret key");
    // With no return button chosen, and on the last page, Return means Done; elsewhere only
    // Previous, Next or Help may be chosen. pressButton still checks the page's attribute.
    if (m_nReturnButton == -1)
    {
        pressButton(eButtonDone);
    }
    else if (m_nCurrentPage == static_cast<int>(m_listPages.size()) - 1)
    {
        Trace("last page cr pressed");
        pressButton(eButtonDone);
    }
    else if (m_nReturnButton == eButtonPrev || m_nReturnButton == eButtonNext || m_nReturnButton == eButtonHelp)
    {
        pressButton(m_nReturnButton);
    }
}

// End --------------------------------------------------------------------------

bool CTavikWizard::confirmExit(int nMode)
{
    switch (nMode)
    {
    case 0:
        // The answer is compared with 0, the place of "&Yes" among the buttons.
        return ShowMessage(this, QMessageBox::Warning, "Exit setup",
                           "Setup has not completed yet.\nDo you want to exit without installing?\n", "&Yes", "&No",
                           nullptr, 0, -1) == 0;
    case 1:
        m_pCancel->setEnabled(false);
        m_pLast->setEnabled(false);
        return true;
    default:
        return true;
    }
}

void CTavikWizard::done(int r)
{
    // The result is stored, the dialog hidden and exit emitted; nothing here deletes the dialog or
    // its pages.
    setResult(r);
    hide();
    emit exit(r);
}

void CTavikWizard::showFinishMessage(bool bError)
{
    if (bError)
        ShowMessage(this, QMessageBox::Information, "Setup error",
                    "The Setup Wizard did not complete the installation successfully.\nYou must rerun this setup "
                    "program again to install the applications.",
                    "OK", nullptr, nullptr, 0, -1);
    else
        ShowMessage(this, QMessageBox::Information, "Setup finished", "Setup finished", "OK", nullptr, nullptr, 0, -1);
}

// Window -------------------------------------------------------------------------

void CTavikWizard::show()
{
    // The size is fixed before the activation so the layout uses the final width and height;
    // activating the current page again calls its leave and activate.
    setFixedSize(m_nWidth, m_nHeight);
    setActivePage(m_nCurrentPage);
    move(m_nPosX, m_nPosY);
    QDialog::show();
}

void CTavikWizard::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
}

void CTavikWizard::keyPressEvent(QKeyEvent* e)
{
    Trace("key press");
    // Escape must not reject the dialog; it acts through its accelerator.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void CTavikWizard::closeEvent(QCloseEvent* e)
{
    Trace("close");
    // Closing the window asks the same question as Cancel, without checking the page's attribute.
    if (confirmExit(0))
    {
        e->accept();
        done(0);
    }
    else
    {
        e->ignore();
    }
}

void CTavikWizard::mouseReleaseEvent(QMouseEvent* e)
{
    Trace("Mouse Released");
    // A release inside the release notes button's area goes through pressButton, so it needs the
    // page's eButtonRelNotes bit.
    if (m_pRelNote->geometry().contains(e->position().toPoint()))
        pressButton(eButtonRelNotes);
    QDialog::mouseReleaseEvent(e);
}
