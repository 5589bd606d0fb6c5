// The install progress window: its widgets and layout, a bar that only
// rises, and Cancel.
#include "ProgressPage.h"

#include "MessageCapture.h"
#include "SetupLog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Each test gets its own Setup.log in a fresh temporary directory, so the log checks see only that
// test's lines. TearDown hands the shared global log back its previous file name.
class ProgressPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before the global log is redirected if the temporary directory could not
        // be made.
        ASSERT_TRUE(m_dir.isValid());
        // Kept so TearDown can restore it, because gSetupLog is shared by every test in the
        // program.
        m_strSavedLog = gSetupLog.GetFileName();
        gSetupLog.SetFileName(CStringEx(m_dir.filePath("Setup.log")), 1);
    }
    void TearDown() override { gSetupLog.SetFileName(m_strSavedLog, 1); }

    // Reads the whole log as Latin-1 and splits it on '\n'. An unopenable file yields an empty
    // list, so later contains() checks fail rather than crash.
    QStringList LogLines() const
    {
        QFile file(m_dir.filePath("Setup.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split('\n') : QStringList();
    }

    QTemporaryDir m_dir;
    CStringEx m_strSavedLog;
};

// The state of a page before setPageSize is called. Its progress of -1 means the bar has not been
// started.
TEST_F(ProgressPageTest, StartsHiddenWithItsNamedChildren)
{
    QProgressPage page(nullptr, "progress1");

    EXPECT_EQ(page.objectName(), "progress1");
    EXPECT_TRUE(page.isWindow());
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.sizeHint(), QSize(10, 10));
    EXPECT_EQ(page.findChild<QLabel*>("label"), page.m_pLabel);
    EXPECT_EQ(page.findChild<QLabel*>("Image"), page.m_pImage);
    EXPECT_EQ(page.findChild<QLabel*>("Title"), page.m_pTitle);
    EXPECT_EQ(page.findChild<QPushButton*>("button"), page.m_pCancel);
    EXPECT_EQ(page.findChild<QProgressBar*>("progress"), page.m_pProgress);
    EXPECT_EQ(page.findChild<QLabel*>("image1"), page.m_pLabel1);
    EXPECT_EQ(page.m_pTitle->font().pointSize(), 14);
    EXPECT_TRUE(page.m_pTitle->font().bold());
    EXPECT_EQ(page.m_pLabel1->palette().color(QPalette::Window), QColor(Qt::white));
    // The picture label stays hidden until setPageSize lays the page out; the layout test checks
    // that it becomes visible.
    EXPECT_TRUE(page.m_pLabel1->isHidden());
    EXPECT_EQ(page.totalSteps(), 100);
    EXPECT_EQ(page.progress(), -1);
    EXPECT_FALSE(page.wasCancelled());
}

TEST_F(ProgressPageTest, BarOnlyRisesAndTheFirstZeroShowsTheWindow)
{
    QProgressPage page;
    // Each row holds the value passed, the progress expected afterwards and the expected window
    // visibility.
    const struct
    {
        int nValue;
        int nShown;
        bool bVisible;
    } aSteps[] = {
        {50, -1, false}, // not started yet: nothing happens
        {0, 0, true},    // starts the bar and shows the window
        {30, 30, true},  {20, 30, true}, {30, 30, true}, {0, 30, true}, {-5, 30, true}, {100, 100, true},
    };
    for (const auto& step : aSteps)
    {
        // Trace: 50 is ignored because the bar has not started, and 0 starts it and shows the
        // window. 30 raises it, while 20, 0 and -5 are lower and ignored. A second 30 changes
        // nothing, and 100 raises it again.
        page.setProgress(step.nValue);
        EXPECT_EQ(page.progress(), step.nShown) << "after " << step.nValue;
        EXPECT_EQ(page.isVisible(), step.bVisible) << "after " << step.nValue;
    }
}

// The layout checks use the font metrics, so they hold under any default font and any primary
// screen size.
TEST_F(ProgressPageTest, PageSizeCentresTheWindowAndLaysOutTheChildren)
{
    QProgressPage page;
    page.setCancelButtonText("&Cancel");

    page.setPageSize(420, 470);

    // The window is centred with integer division. For example, a 1920x1080 screen gives x =
    // (1920-420)/2 = 750 and y = (1080-470)/2 = 305.
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    const int x = (desktop.width() - 420) / 2;
    const int y = (desktop.height() - 470) / 2;
    // t is the height of a ten-character line, and the button is one and a half lines tall. With t
    // = 16: nLine = 24, nButtonRow = 470-20-24 = 426 and nTextRow = 426-65 = 361. The bar then
    // sits at y 401 and the picture label is 361-115 = 246 high.
    const int t = page.fontMetrics().size(0, "XXXXXXXXXX").height();
    const int nLine = t + t / 2;
    const int nButtonRow = 470 - 20 - nLine;
    const int nTextRow = nButtonRow - 65;
    EXPECT_EQ(page.sizeHint(), QSize(420, 470));
    EXPECT_EQ(page.minimumSize(), QSize(420, 470));
    EXPECT_EQ(page.maximumSize(), QSize(420, 470));
    EXPECT_EQ(page.pos(), QPoint(x, y));
    EXPECT_EQ(page.m_pLabel->geometry(), QRect(10, nTextRow, 400, 30));
    EXPECT_EQ(page.m_pProgress->geometry(), QRect(10, nButtonRow - 25, 400, 15));
    // The 50-wide button is centred: (420-50)/2 = 185.
    EXPECT_EQ(page.m_pCancel->geometry(), QRect(185, nButtonRow, 50, nLine));
    EXPECT_EQ(page.m_pImage->geometry(), QRect(0, 0, 420, 65));
    EXPECT_EQ(page.m_pTitle->geometry(), QRect(10, 75, 400, 30));
    EXPECT_EQ(page.m_pTitle->text(), "Install Progress");
    // The picture label fills the space from y 115 down to the text row.
    EXPECT_EQ(page.m_pLabel1->geometry(), QRect(10, 115, 400, nTextRow - 115));
    EXPECT_FALSE(page.m_pLabel1->isHidden());
    EXPECT_EQ(page.m_pCancel->text(), "&Cancel");

    const QStringList astrLog = LogLines();
    // QStringList::contains compares whole lines, so each log line must match exactly, spacing
    // included.
    EXPECT_TRUE(astrLog.contains(QString("ProgressPage resize to : 420,470 and Moved to %1,%2").arg(x).arg(y)));
    EXPECT_TRUE(astrLog.contains(QString("Progress Image Size: 400,%1").arg(nTextRow - 115)));
}

// A zero width triggers an assertion message that MessageCapture collects instead of ending the
// test. The width is still applied, and only the px check fires, not the py one.
TEST_F(ProgressPageTest, ZeroSizeIsAssertedAndUsed)
{
    QProgressPage page;
    MessageCapture capture;

    page.setPageSize(0, 470);

    EXPECT_TRUE(capture.Contains("ASSERT: \"px\" in ProgressPage (214)"))
        << capture.Messages().join("\n").toStdString();
    EXPECT_FALSE(capture.Contains("ASSERT: \"py\" in ProgressPage (215)"));
    EXPECT_EQ(page.maximumSize(), QSize(0, 470));
}

TEST_F(ProgressPageTest, CancelButtonAndCloseRequestBothCancelAndTheWindowStays)
{
    QProgressPage page;
    page.setPageSize(420, 470);
    // Starting the bar shows the window, so the later isVisible check has meaning.
    page.setProgress(0);
    int nCancelled = 0;
    QObject::connect(&page, &QProgressPage::cancelled, [&] { ++nCancelled; });

    // Both the click and the close request go to the same cancelled signal.
    page.m_pCancel->click();
    EXPECT_TRUE(page.wasCancelled());
    // close() returning false means the close was refused; the window stays open.
    EXPECT_FALSE(page.close());

    // One signal comes from the button click and one from the close request.
    EXPECT_EQ(nCancelled, 2);
    EXPECT_TRUE(page.isVisible());
    EXPECT_TRUE(page.wasCancelled());
}

TEST_F(ProgressPageTest, TextsAndPicturesReachTheirLabels)
{
    // A real 40x20 image file is written so the pixmap setters load something. The expected sizes
    // show the pictures are not scaled to their labels.
    const QString strImage = m_dir.filePath("banner.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(strImage));
    QProgressPage page;
    page.setPageSize(420, 470);

    page.setLabelText("Installing components...");
    // The Latin-1 temporary lives until the end of the full expression, long enough for the call.
    page.setImagePixmap(strImage.toLatin1().constData());
    page.setLabelPixmap(strImage.toLatin1().constData());
    page.setTotalSteps(200);

    EXPECT_EQ(page.m_pLabel->text(), "Installing components...");
    // Setting texts, pictures and the step count leaves the page size set by setPageSize
    // unchanged.
    EXPECT_EQ(page.size(), QSize(420, 470));
    EXPECT_EQ(page.m_pImage->pixmap().size(), QSize(40, 20));
    EXPECT_EQ(page.m_pLabel1->pixmap().size(), QSize(40, 20));
    EXPECT_EQ(page.totalSteps(), 200);
}
} // namespace
