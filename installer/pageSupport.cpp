/*
 * Helpers the wizard pages share: creators of configured child widgets on a parent, the reading of
 * a page's title and image from the product data, a component's starting tree state, and a loader
 * that fills a text view from a medium file. The loader reads through a getline-like splitter, so
 * the view gets one line per read, not one per newline. Each creator gives its widget to pParent,
 * which deletes it with itself.
 */
#include "pageSupport.h"

#include "Component.h"
#include "MediumFile.h"
#include "PathUtil.h"
#include "SetupLog.h"
#include "SetupProduct.h"
#include "StringTable.h"
#include "Strutil.h"
#include "wizardPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>
#include <QWidget>

void setDesignerDefaults(QWidget* pWidget, Qt::FocusPolicy focus)
{
    pWidget->setMinimumSize(0, 0);
    pWidget->setMaximumSize(32767, 32767);
    pWidget->setFocusPolicy(focus);
}

QLabel* makeDesignerLabel(QWidget* pParent, const char* szName, const QRect& geometry, const QString& strText)
{
    QLabel* pLabel = new QLabel(pParent);
    pLabel->setObjectName(szName);
    pLabel->setGeometry(geometry);
    setDesignerDefaults(pLabel);
    pLabel->setText(strText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pLabel;
}

QComboBox* makeDesignerComboBox(QWidget* pParent, const char* szName, const QRect& geometry)
{
    QComboBox* pCombo = new QComboBox(pParent);
    pCombo->setObjectName(szName);
    pCombo->setGeometry(geometry);
    setDesignerDefaults(pCombo, Qt::StrongFocus);
    pCombo->setEditable(false);
    pCombo->setMaxVisibleItems(10);
    return pCombo;
}

// Setting the minimum, maximum and current size to one value fixes the list's size, and the
// ignored size adjust policy keeps the contents from changing it.
QTreeWidget* makeDesignerPackageList(QWidget* pParent, const char* szName, const QPoint& pos, const QSize& size,
                                     int nColumnWidth)
{
    QTreeWidget* pList = new QTreeWidget(pParent);
    pList->setObjectName(szName);
    pList->move(pos);
    pList->setMinimumSize(size);
    pList->setMaximumSize(size);
    pList->resize(size);
    pList->setFocusPolicy(Qt::TabFocus);
    pList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pList->setIndentation(20);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setAllColumnsShowFocus(false);
    pList->setProperty("itemMargin", 1);
    pList->setRootIsDecorated(false);
    pList->setColumnCount(1);
    pList->setHeaderLabels(QStringList(QStringLiteral("Package Manager")));
    pList->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    pList->header()->setStretchLastSection(false);
    pList->setColumnWidth(0, nColumnWidth);
    return pList;
}

QPlainTextEdit* makeDesignerTextBox(QWidget* pParent, const char* szName, const QRect& geometry)
{
    QPlainTextEdit* pEdit = new QPlainTextEdit(pParent);
    pEdit->setObjectName(szName);
    pEdit->setGeometry(geometry);
    setDesignerDefaults(pEdit, Qt::StrongFocus);
    pEdit->setBackgroundRole(QPalette::Base);
    pEdit->setPlainText("");
    pEdit->setReadOnly(true);
    pEdit->setOverwriteMode(false);
    return pEdit;
}

QPlainTextEdit* makeDesignerReadOnlyView(QWidget* pParent, const char* szName, const QRect& geometry)
{
    QPlainTextEdit* pView = new QPlainTextEdit(pParent);
    pView->setObjectName(szName);
    pView->setGeometry(geometry);
    setDesignerDefaults(pView, Qt::StrongFocus);
    pView->setReadOnly(true);
    pView->setOverwriteMode(false);
    return pView;
}

void takePageTitleAndImage(CWizardPage* pPage, LPCTSTR szSection)
{
    if (!pPage->m_pProduct)
        return;
    CStringEx strTitle;
    CStringEx strImage;
    pPage->m_pProduct->m_dataProduct.GetValue(strTitle, szSection, "PageTitle");
    // The emptiness test below applies to the expanded text, not to the raw value.
    strTitle = gStringTable.ExpandVariables(strTitle);
    pPage->m_pProduct->m_dataProduct.GetValue(strImage, szSection, "PageBmp");

    if (!strTitle.IsEmpty())
        pPage->m_strTitle = strTitle.qstring();
    // The emptiness test is made before the cut: a value that begins with
    // "," leaves an empty image name, which is still stored.
    if (!strImage.IsEmpty())
    {
        // Only the part before the first comma names the image; e.g. "side.bmp,8" gives
        // "side.bmp", and a value with no comma is kept whole.
        if (ContainsString(strImage, ",", TRUE))
            strImage = GetStringBefore(strImage, ",");
        pPage->m_strImage = strImage.qstring();
    }
}

int componentItemState(VSetupComponent* pComponent, int nState)
{
    // A required component wins over nState, so its item is eRequired even for an out-of-range
    // setup type.
    if (pComponent->IsRequired(FALSE, FALSE))
        return eRequired;
    // nState indexes m_anState, so the range check keeps the read inside the array; any other
    // value gives 0.
    const bool bValidState = nState >= eTypicalState && nState <= eDefCustomState;
    return bValidState ? pComponent->m_anState[nState] : 0;
}

namespace
{
// One read of at most nMax characters from bytes at nPos, as a stream's
// getline makes it: the newline ends the line and is consumed, not stored.
// False when the reading ends after this line: at the end of the bytes, or
// when the line is longer than nMax characters (what was read is kept). A
// "\r" before the newline is no part of the line.
bool takeLine(const QByteArray& bytes, qsizetype& nPos, qsizetype nMax, QByteArray& line)
{
    const qsizetype nEnd = bytes.size();
    const qsizetype nStart = nPos;
    // The scan stops at a newline, at the end of the bytes, or after nMax characters; e.g. nMax 3
    // on "abcdef\n" stops at "abc" with "d" next, so the read returns false and the loader stops.
    while (nPos < nEnd && bytes[nPos] != '\n' && nPos - nStart < nMax)
        ++nPos;
    line = bytes.mid(nStart, nPos - nStart);
    // The "\r" counts toward nMax before it is dropped: nMax 3 on "ab\r\n" reads "ab\r", keeps
    // "ab", then finds the newline and returns true.
    if (line.endsWith('\r'))
        line.chop(1);
    // Only a consumed newline lets reading go on; after a file's last newline, one more read
    // returns an empty line and false.
    if (nPos < nEnd && bytes[nPos] == '\n')
    {
        ++nPos;
        return true;
    }
    return false;
}
} // namespace

void loadTextFileLines(QPlainTextEdit* pView, const char* szFile, const char* szLoadingMessage, int nLineBufferSize)
{
    // Updates stay off while the text is built, so the view repaints once; both ways out of the
    // function turn them back on.
    pView->setUpdatesEnabled(false);
    pView->clear();
    gSetupLog.Write(szLoadingMessage);
    gSetupLog.Write(szFile);

    QByteArray bytes;
    // A null name is handled like an unreadable file; the view was cleared first, so it stays
    // empty.
    if (!szFile || !ReadMediumFile(QString::fromLatin1(szFile), bytes))
    {
        gSetupLog.Write("Error : could not open file : ");
        pView->setUpdatesEnabled(true);
        return;
    }

    QTextCursor cursor(pView->document());
    qsizetype nPos = 0;
    QByteArray line;
    for (bool bMore = true, bFirstLine = true; bMore; bFirstLine = false)
    {
        // The buffer size counts a terminating character, as a C getline buffer does, so each read
        // takes at most nLineBufferSize - 1 characters.
        bMore = takeLine(bytes, nPos, nLineBufferSize - 1, line);
        PumpMessages();
        // A block goes before every line but the first, so n reads give n lines; e.g. "a\nb\n"
        // reads "a", "b" and "" and shows three lines, the last one empty.
        if (!bFirstLine)
            cursor.insertBlock();
        cursor.insertText(QString::fromLatin1(line));
    }

    pView->setUpdatesEnabled(true);
    pView->viewport()->update();
    pView->setFocus();
}
