/*
 * Builds the installation progress window by hand at the fixed size that setPageSize stores.
 * LayoutPage pins the window to that size, centres it on its screen and places every child from
 * the font's line height, and it runs again on each resize. setProgress moves the bar forward
 * only. The Cancel button and a window close both go through cancel, which sets m_bCancelled and
 * emits cancelled for the owner.
 */
#include "ProgressPage.h"

#include "MediumFile.h"
#include "SetupLog.h"
#include "SetupTypes.h"
#include "Strutil.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace
{
const char kszSource[] = "ProgressPage";
const Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
} // namespace

QProgressPage::QProgressPage(QWidget* parent, const char* name) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QString::fromLatin1(name));

    m_pLabel = new QLabel(this);
    SETUP_ASSERT_AT(m_pLabel, kszSource, 45);
    m_pLabel->setObjectName("label");
    m_pLabel->setAlignment(kTopLeft);

    m_pImage = new QLabel(this);
    SETUP_ASSERT_AT(m_pImage, kszSource, 49);
    m_pImage->setObjectName("Image");
    m_pImage->setAlignment(kTopLeft);

    m_pTitle = new QLabel(this);
    SETUP_ASSERT_AT(m_pTitle, kszSource, 53);
    m_pTitle->setObjectName("Title");
    QFont titleFont = QGuiApplication::font();
    titleFont.setPointSize(14);
    titleFont.setWeight(QFont::Bold);
    m_pTitle->setFont(titleFont);
    m_pTitle->setAlignment(kTopLeft);

    m_pCancel = new QPushButton(this);
    SETUP_ASSERT_AT(m_pCancel, kszSource, 65);
    m_pCancel->setObjectName("button");
    connect(m_pCancel, &QPushButton::clicked, this, &QProgressPage::cancel);

    // The bar keeps a plain solid look of its own, whatever the application
    // style draws.
    m_pProgress = new QProgressBar(this);
    SETUP_ASSERT_AT(m_pProgress, kszSource, 70);
    m_pProgress->setObjectName("progress");
    // When the Fusion style cannot be made, the bar keeps the application style. When it can,
    // parenting it to the bar deletes it with the bar, since setStyle does not take ownership.
    if (QStyle* pStyle = QStyleFactory::create("Fusion"))
    {
        pStyle->setParent(m_pProgress);
        m_pProgress->setStyle(pStyle);
    }

    m_pLabel1 = new QLabel(this);
    SETUP_ASSERT_AT(m_pLabel1, kszSource, 78);
    m_pLabel1->setObjectName("image1");
    m_pLabel1->setAlignment(kTopLeft);
    // The billboard area paints a white background of its own and stays hidden until the first
    // layout shows it.
    m_pLabel1->setAutoFillBackground(true);
    QPalette palette = m_pLabel1->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_pLabel1->setPalette(palette);
    m_pLabel1->hide();

    setGeometry(10, 10, 10, 10);
}

// Deleting a child takes it out of this widget's children, so QWidget's own cleanup does not
// delete it a second time.
QProgressPage::~QProgressPage()
{
    delete m_pLabel;
    delete m_pImage;
    delete m_pTitle;
    delete m_pCancel;
    delete m_pProgress;
    delete m_pLabel1;
}

void QProgressPage::setPageSize(int px, int py)
{
    SETUP_ASSERT_AT(px, kszSource, 214);
    SETUP_ASSERT_AT(py, kszSource, 215);
    m_nPageWidth = px;
    m_nPageHeight = py;
    LayoutPage();
}

QSize QProgressPage::sizeHint() const
{
    return QSize(m_nPageWidth, m_nPageHeight);
}

void QProgressPage::LayoutPage()
{
    const int w = m_nPageWidth;
    const int h = m_nPageHeight;
    setMinimumSize(w, h);
    setMaximumSize(w, h);

    const QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = pScreen ? pScreen->geometry() : QRect();
    const int x = (desktop.width() - w) / 2;
    const int y = (desktop.height() - h) / 2;
    gSetupLog.Write("ProgressPage resize to : " + IntToString(w, 10) + "," + IntToString(h, 10) + " and Moved to " +
                    IntToString(x, 10) + "," + IntToString(y, 10));
    move(x, y);

    // Rows count up from the bottom edge using one and a half text heights. With a text height of
    // 16 and h 400, the line height is 24 and the button row 356. The text row is then 291, the
    // bar sits at 331, and the billboard runs from 115 with height 176.
    const int t = fontMetrics().size(0, "XXXXXXXXXX").height();
    const int nLineHeight = t + t / 2;
    const int nButtonRow = h - 20 - nLineHeight;
    const int nTextRow = nButtonRow - 65;

    m_pLabel->setGeometry(10, nTextRow, w - 20, 30);
    m_pProgress->setGeometry(10, nButtonRow - 25, w - 20, 15);
    m_pCancel->setGeometry((w - 50) / 2, nButtonRow, 50, nLineHeight);
    m_pImage->setGeometry(0, 0, w, 65);
    m_pTitle->setText("Install Progress");
    m_pTitle->setGeometry(10, 75, w - 20, 30);
    m_pLabel1->setGeometry(10, 115, w - 20, nTextRow - 115);

    gSetupLog.Write("Progress Image Size: " + IntToString(w - 20, 10) + "," + IntToString(nTextRow - 115, 10));
    m_pLabel1->show();
}

void QProgressPage::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayoutPage();
}

void QProgressPage::closeEvent(QCloseEvent* pEvent)
{
    // The window stays until its owner deletes it; closing only asks to
    // cancel.
    pEvent->ignore();
    cancel();
}

void QProgressPage::cancel()
{
    m_bCancelled = true;
    emit cancelled();
}

void QProgressPage::setTotalSteps(int nTotal)
{
    m_pProgress->setMaximum(nTotal);
}

void QProgressPage::setProgress(int nValue)
{
    // A fresh or reset bar holds a value below its minimum, and positive values are dropped until
    // 0 arrives and shows the window. Starting fresh, setProgress(5) is ignored and setProgress(0)
    // shows the window at 0. After that, setProgress(5) sets 5 and setProgress(3) is ignored.
    const int nCurrent = m_pProgress->value();
    if (nValue <= nCurrent)
        return;
    if (nValue == 0)
    {
        show();
        m_pProgress->setValue(0);
        return;
    }
    if (nCurrent < 0)
        return;
    m_pProgress->setValue(nValue);
}

void QProgressPage::setLabelText(const char* szText)
{
    m_pLabel->setText(QString::fromLatin1(szText));
    // sizeHint is the stored page size, so this only restores the fixed size; a longer text does
    // not widen the window.
    resize(sizeHint());
}

void QProgressPage::setCancelButtonText(const char* szText)
{
    m_pCancel->setText(QString::fromLatin1(szText));
    resize(sizeHint());
}

void QProgressPage::setImagePixmap(const char* szFile)
{
    m_pImage->setPixmap(LoadMediumPixmap(QString::fromLatin1(szFile)));
}

void QProgressPage::setLabelPixmap(const char* szFile)
{
    m_pLabel1->setPixmap(LoadMediumPixmap(QString::fromLatin1(szFile)));
}

int QProgressPage::totalSteps() const
{
    return m_pProgress->maximum();
}

int QProgressPage::progress() const
{
    return m_pProgress->value();
}

void QProgressPage::reset()
{
    // Puts the value below the minimum again, so the next accepted setProgress is 0, and that call
    // shows the window.
    m_pProgress->reset();
}
