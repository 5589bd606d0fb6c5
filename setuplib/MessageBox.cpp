/*
 * Shows modal message boxes through QMessageBox1, a QMessageBox whose buttons are named by
 * position codes instead of standard buttons. ShowMessage prepares the text and turns each present
 * button string into a code carrying the default and escape marks. It then either hands a filled
 * request to the hook set by SetMessageBoxHook, or builds a QMessageBox1, names its buttons and
 * runs it. MessageBox only maps its flags to button strings and an icon, then calls ShowMessage
 * with button 0 as the default and no escape button.
 */
#include "MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <cstring>
#include <memory>
#include <utility>

namespace
{
// The installer's caption; the registered sign is Latin-1 0xAE.
constexpr LPCTSTR kInstallerCaption = "Tavik\xae Application Installer";
constexpr int kTextBufferSize = 512;

// A function-local static, so the hook exists from its first use; it stays empty until
// SetMessageBoxHook sets one.
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

QString FromLatin1(LPCTSTR sz)
{
    return sz ? QString::fromLatin1(sz) : QString();
}

// Null and empty strings both count as an absent button.
bool IsPresent(LPCTSTR sz)
{
    return sz && *sz;
}

// The text as shown: at most 511 characters, and each backslash followed
// by "n" (how string files write a line break) turned into a space and a
// newline.
QByteArray PrepareText(LPCTSTR szText)
{
    // Zero-filled, so the text stays terminated even when strncpy stops at 511 characters without
    // writing a NUL.
    char szBuffer[kTextBufferSize] = {};
    if (szText)
        std::strncpy(szBuffer, szText, kTextBufferSize - 1);
    for (int i = 0; szBuffer[i] != '\0'; ++i)
    {
        // Reading szBuffer[i + 1] stays inside the buffer, since at worst it is the terminating
        // NUL. The two characters become two others, so the length is unchanged, and ++i steps
        // past the new newline.
        if (szBuffer[i] == '\\' && szBuffer[i + 1] == 'n')
        {
            szBuffer[i] = ' ';
            szBuffer[i + 1] = '\n';
            ++i;
        }
    }
    return QByteArray(szBuffer);
}
} // namespace

QMessageBox1::QMessageBox1(LPCTSTR szCaption, LPCTSTR szText, Icon icon, int nButton0, int nButton1, int nButton2,
                           QWidget* pParent, const char* szName, bool bModal, Qt::WindowFlags flags)
    : QMessageBox(icon, FromLatin1(szCaption), FromLatin1(szText), NoButton, pParent, flags)
{
    setObjectName(QString::fromLatin1(szName ? szName : ""));
    setModal(bModal);
    // Plain text: the system's texts are never markup, and one that happens
    // to start like a tag must still show its line breaks.
    setTextFormat(Qt::PlainText);

    // A box without buttons gets one "OK", pressed as button 0.
    if ((nButton0 | nButton1 | nButton2) == 0)
        nButton0 = 1 | eDefaultButton;

    // The buttons share one role, so the button box keeps them in the order
    // given.
    for (const int nCode : {nButton0, nButton1, nButton2})
    {
        // The mark bits are masked off first, so codes 1 to 3 give indexes 0 to 2; for example, 2
        // | eEscapeButton gives index 1.
        const int nIndex = (nCode & eButtonCodeMask) - 1;
        // Absent buttons (code 0, index -1), out-of-range codes and a repeated code add nothing,
        // so the first use of a code keeps its marks.
        if (nIndex < 0 || nIndex >= kMaxButtons || m_apButtons[nIndex])
            continue;
        // Only button 1 gets a text here; the others start empty until setButtonText names them,
        // as ShowMessage does.
        QPushButton* pButton = addButton(nIndex == 0 ? QStringLiteral("OK") : QString(), AcceptRole);
        m_apButtons[nIndex] = pButton;
        if (nCode & eDefaultButton)
            setDefaultButton(pButton);
        if (nCode & eEscapeButton)
        {
            setEscapeButton(pButton);
            // Kept so that closeEvent and keyPressEvent can tell whether an escape button was
            // given.
            m_pEscapeButton = pButton;
        }
    }
}

QMessageBox1::QMessageBox1(QWidget* pParent, const char* szName) : QMessageBox(pParent)
{
    setObjectName(QString::fromLatin1(szName ? szName : ""));
}

void QMessageBox1::setButtonText(int nCode, const QString& strText)
{
    if (QPushButton* pButton = GetButton(nCode))
        pButton->setText(strText);
}

QPushButton* QMessageBox1::GetButton(int nCode) const
{
    const int nIndex = (nCode & eButtonCodeMask) - 1;
    return nIndex >= 0 && nIndex < kMaxButtons ? m_apButtons[nIndex] : nullptr;
}

int QMessageBox1::exec()
{
    // The base class's result is not the button code, so the code is found by matching the clicked
    // button against the stored ones; a box closed with none pressed leaves clickedButton null and
    // gives 0.
    QMessageBox::exec();
    const QAbstractButton* pClicked = clickedButton();
    for (int i = 0; i < kMaxButtons; ++i)
    {
        if (pClicked && pClicked == m_apButtons[i])
            return i + 1;
    }
    return 0;
}

void QMessageBox1::resizeEvent(QResizeEvent* pEvent)
{
    QMessageBox::resizeEvent(pEvent);
    // Pinning the minimum and maximum to the current size keeps the user from resizing the box;
    // each later resize pins the new size again.
    setMinimumSize(width(), height());
    setMaximumSize(width(), height());
}

// QMessageBox would press a button it picks itself (the only one, or a
// cancelling one); without an escape button given, closing presses none.
void QMessageBox1::closeEvent(QCloseEvent* pEvent)
{
    if (m_pEscapeButton)
        QMessageBox::closeEvent(pEvent);
    else
        QDialog::closeEvent(pEvent);
}

void QMessageBox1::keyPressEvent(QKeyEvent* pEvent)
{
    // Escape then goes to QDialog, which rejects the box with no button clicked, so exec returns
    // 0.
    if (!m_pEscapeButton && pEvent->matches(QKeySequence::Cancel))
        QDialog::keyPressEvent(pEvent);
    else
        QMessageBox::keyPressEvent(pEvent);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    // Swaps in the new hook and returns the old one, so a test can put it back.
    return std::exchange(Hook(), std::move(hook));
}

int ShowMessage(QWidget* pParent, int nIcon, LPCTSTR szCaption, LPCTSTR szText, LPCTSTR szButton0, LPCTSTR szButton1,
                LPCTSTR szButton2, int nDefault, int nEscape)
{
    const QByteArray text = PrepareText(szText);
    const LPCTSTR aszButtons[3] = {szButton0, szButton1, szButton2};

    // Each present button gets code k + 1, so positions survive gaps: with only buttons 0 and 2
    // present, the codes are 1, 0 and 3.
    int anCodes[3] = {};
    for (int k = 0; k < 3; ++k)
    {
        if (!IsPresent(aszButtons[k]))
            continue;
        anCodes[k] = k + 1;
        // An nDefault or nEscape outside 0 to 2, or one naming an absent button, marks nothing.
        if (k == nDefault)
            anCodes[k] |= QMessageBox1::eDefaultButton;
        if (k == nEscape)
            anCodes[k] |= QMessageBox1::eEscapeButton;
    }

    if (const MessageBoxHook& hook = Hook())
    {
        SMessageBoxRequest request;
        request.nIcon = nIcon;
        request.strCaption = CStringEx(FromLatin1(szCaption));
        request.strText = CStringEx(text.constData());
        request.pParent = pParent;
        const bool bNoButtons = (anCodes[0] | anCodes[1] | anCodes[2]) == 0;
        for (int k = 0; k < 3; ++k)
        {
            // The hook sees the same lone default "OK" that QMessageBox1 adds to a box with no
            // buttons.
            request.astrButtons[k] = bNoButtons && k == 0 ? "OK" : anCodes[k] ? aszButtons[k] : "";
            if (!request.astrButtons[k].IsEmpty())
                ++request.nButtonCount;
            if (anCodes[k] & QMessageBox1::eDefaultButton || (bNoButtons && k == 0))
                request.nDefault = k;
            if (anCodes[k] & QMessageBox1::eEscapeButton)
                request.nEscape = k;
        }
        // The hook's answer is returned as it is, without the - 1 applied to a shown box.
        return hook(request);
    }

    auto pBox =
        std::make_unique<QMessageBox1>(szCaption, text.constData(), static_cast<QMessageBox::Icon>(nIcon), anCodes[0],
                                       anCodes[1], anCodes[2], pParent, "display", true, Qt::WindowFlags());
    // Texts are set after construction because QMessageBox1 names only button 1 itself; this also
    // replaces its "OK" with the caller's text.
    for (int k = 0; k < 3; ++k)
    {
        if (anCodes[k])
            pBox->setButtonText(k + 1, QString::fromLatin1(aszButtons[k]));
    }
    const int nResult = pBox->exec();
    // Codes 1 to 3 map back to positions 0 to 2, and a box closed without a button gives -1.
    return nResult - 1;
}

int MessageBox(LPCTSTR szText, int nFlags, QWidget* pParent)
{
    LPCTSTR aszButtons[3] = {"", "", ""};
    int nIcon = QMessageBox::NoIcon;
    // The checks run in order, so where two flags set the same position the later check's text is
    // kept, and the warning icon wins over the critical one.
    if (nFlags & eMsgOk)
        aszButtons[0] = "OK";
    if (nFlags & eMsgOkCancel)
    {
        aszButtons[0] = "OK";
        aszButtons[1] = "Cancel";
    }
    if (nFlags & eMsgYesNo)
    {
        aszButtons[0] = "&Yes";
        aszButtons[1] = "&No";
    }
    if (nFlags & eMsgYesNoCancel)
    {
        aszButtons[0] = "&Yes";
        aszButtons[1] = "&No";
        aszButtons[2] = "Cancel";
    }
    if (nFlags & eMsgIconCritical)
        nIcon = QMessageBox::Critical;
    if (nFlags & eMsgIconWarning)
        nIcon = QMessageBox::Warning;
    // Button 0 is the default and there is no escape button, so pressing Escape or closing the box
    // returns -1.
    return ShowMessage(pParent, nIcon, kInstallerCaption, szText, aszButtons[0], aszButtons[1], aszButtons[2], 0, -1);
}
