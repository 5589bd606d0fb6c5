// Every label of every page and dialog shows its whole text with the default
// font: the text, laid out in the label's rectangle as the label lays it out
// (words wrapped where the label wraps them), lies inside the part of the
// label that the label's parents show.
#include "CompPage.h"
#include "DistroSel.h"
#include "FontsPage.h"
#include "LangPage.h"
#include "LicensePage.h"
#include "PageTestUtil.h"
#include "ProgressPage.h"
#include "RelNotePage.h"
#include "lastpg.h"
#include "optionPage.h"
#include "welcomePage.h"
#include "wizard.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The rectangle, in the label's coordinates, that the label and all its
// parents up to the window show.
QRect ShownPart(const QLabel* pLabel)
{
    QRect shown = pLabel->contentsRect();
    for (const QWidget* pWidget = pLabel; !pWidget->isWindow() && pWidget->parentWidget();
         pWidget = pWidget->parentWidget())
    {
        const QWidget* pParent = pWidget->parentWidget();
        shown &= QRect(pLabel->mapFrom(pParent, QPoint(0, 0)), pParent->size());
    }
    return shown;
}

// Empty when the label's text fits; else what is wrong, for the report.
QString Misfit(const QLabel* pLabel)
{
    QString strText = pLabel->text();
    // Empty lines at the end of a top-aligned text fall below it and show
    // nothing that could be cut.
    if (pLabel->alignment() & Qt::AlignTop)
    {
        while (strText.endsWith('\n'))
            strText.chop(1);
    }
    const int nMargin = pLabel->margin();
    const QRect area = pLabel->contentsRect().adjusted(nMargin, nMargin, -nMargin, -nMargin);
    int nFlags = int(pLabel->alignment()) | Qt::TextExpandTabs;
    if (pLabel->wordWrap())
        nFlags |= Qt::TextWordWrap;
    const QRect textRect = QFontMetrics(pLabel->font()).boundingRect(area, nFlags, strText);
    const QRect shown = ShownPart(pLabel);
    if (shown.contains(textRect))
        return QString();
    return QString("label \"%1\" shows %2,%3 %4x%5 of a text at %6,%7 %8x%9: \"%10\"")
        .arg(pLabel->objectName())
        .arg(shown.x())
        .arg(shown.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(textRect.x())
        .arg(textRect.y())
        .arg(textRect.width())
        .arg(textRect.height())
        .arg(strText);
}

// Checks every label of the window that shows a text.
void ExpectLabelsFit(const QWidget* pWindow, const std::string& strWhere)
{
    int nChecked = 0;
    for (const QLabel* pLabel : pWindow->findChildren<QLabel*>())
    {
        if (!pLabel->isVisibleTo(pWindow) || pLabel->text().isEmpty())
            continue;
        ++nChecked;
        EXPECT_EQ(Misfit(pLabel).toStdString(), "") << strWhere;
    }
    EXPECT_GT(nChecked, 0) << strWhere;
}

class LabelFitTest : public MediumPageTest
{
};
} // namespace

// The wizard with every page the installer can show, each page as the run
// shows it: the frame's title and every label of the page.
TEST_F(LabelFitTest, EveryWizardPageShowsItsLabelsWhole)
{
    auto pWizard = NewWizard();
    struct Page
    {
        const char* szName;
        CWizardPage* pPage;
    };
    auto* pTypes = new optionPage(pWizard.get());
    const Page pages[] = {
        {"welcome", new welcomePage(pWizard.get())},
        {"licence", new LicensePage(pWizard.get())},
        {"setup type", pTypes},
        {"components", new CompPage(pWizard.get())},
        {"languages", new LangPage(pWizard.get())},
        {"fonts", new FontsPage(pWizard.get())},
        {"summary", new lastpg(pWizard.get())},
    };
    const int nCount = static_cast<int>(std::size(pages));
    for (int n = 0; n < nCount; ++n)
        AddPage(*pWizard, pages[n].pPage, n == nCount - 1);
    for (int nType = 0; nType < 4; ++nType)
        pTypes->setNextPage(nType, 3);
    pWizard->show();

    for (int n = 0; n < nCount; ++n)
    {
        ASSERT_TRUE(pWizard->setActivePage(n));
        ExpectLabelsFit(pWizard.get(), pages[n].szName);
    }
}

TEST_F(LabelFitTest, DialogsShowTheirLabelsWhole)
{
    // A stand-in for /etc whose issue file names a distribution.
    const std::string strEtc = m_folder.Path("etc");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strEtc)));
    m_folder.Write("etc/issue", "Tavik LINUX 1.0\n");
    const struct
    {
        const char* szName;
        std::function<QWidget*()> make;
    } dialogs[] = {
        {"distribution, detected", [&] { return new DistroSel(&m_product, nullptr, nullptr, strEtc.c_str()); }},
        {"distribution, not detected",
         [&] { return new DistroSel(&m_product, nullptr, nullptr, m_folder.Path("nothing").c_str()); }},
        {"progress",
         []
         {
             auto* pProgress = new QProgressPage(nullptr, "progress1");
             pProgress->setPageSize(420, 470);
             pProgress->setCancelButtonText("&Cancel");
             pProgress->setLabelText("Installing components...");
             pProgress->setProgress(0);
             return pProgress;
         }},
        {"release notes",
         []
         {
             auto* pNotes = new CReleaseNote(50, 50, 420, 470, nullptr);
             pNotes->load();
             return pNotes;
         }},
    };
    for (const auto& dialog : dialogs)
    {
        std::unique_ptr<QWidget> pDialog(dialog.make());
        pDialog->show();
        ExpectLabelsFit(pDialog.get(), dialog.szName);
    }
}

// The sample medium's licence and release notes are written to their views'
// width: no line of them wraps.
TEST_F(LabelFitTest, MediumTextsFitTheirViewsWithoutWrapping)
{
    auto pWizard = NewWizard();
    auto* pLicence = new LicensePage(pWizard.get());
    AddPage(*pWizard, pLicence, true);
    pWizard->show();
    CReleaseNote notes(50, 50, 420, 470, nullptr);
    notes.load();
    notes.show();

    const struct
    {
        const char* szName;
        const QPlainTextEdit* pView;
    } views[] = {{"licence", pLicence->label_2}, {"release notes", notes.Edit_1}};
    for (const auto& view : views)
    {
        SCOPED_TRACE(view.szName);
        const QStringList astrLines = view.pView->toPlainText().split('\n');
        ASSERT_GT(astrLines.size(), 5);
        const int nWidth = view.pView->viewport()->width() - 2 * int(view.pView->document()->documentMargin());
        const QFontMetrics metrics(view.pView->font());
        for (const QString& strLine : astrLines)
            EXPECT_LE(metrics.horizontalAdvance(strLine), nWidth) << strLine.toStdString();
    }
}
