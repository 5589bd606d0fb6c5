// Modal message boxes. ShowMessage shows a box with the caller's caption,
// text, icon and up to three buttons and returns the position of the button
// pressed; MessageBox picks buttons and icon from flags and always uses the
// installer's caption.
#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

#include "StringEx.h"

#include <QMessageBox>

#include <functional>

class QAbstractButton;
class QPushButton;

// Flags of MessageBox: one button set and at most one icon.
enum
{
    eMsgOk = 1,
    eMsgOkCancel = 2,
    eMsgYesNo = 4,
    eMsgYesNoCancel = 8,
    eMsgIconCritical = 0x100,
    eMsgIconWarning = 0x200
};

// A message box that keeps the size it has after its first layout.
//
// Buttons are named by codes: code k + 1 for the button at position k
// (0 to 2), 0 for an absent one; a code may carry eDefaultButton or
// eEscapeButton. exec() returns the code of the button pressed, or 0 when
// the box was closed without one. Without an escape button, closing the box
// or pressing Escape presses no button.
class QMessageBox1 : public QMessageBox
{
    Q_OBJECT

public:
    enum
    {
        eDefaultButton = 0x100,
        eEscapeButton = 0x200,
        eButtonCodeMask = 0xff
    };

    QMessageBox1(LPCTSTR szCaption, LPCTSTR szText, Icon icon, int nButton0, int nButton1, int nButton2,
                 QWidget* pParent = nullptr, const char* szName = nullptr, bool bModal = true,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    // The same with the icon (0 to 3) and the widget flags as numbers.
    QMessageBox1(LPCTSTR szCaption, LPCTSTR szText, int nIcon, int nButton0, int nButton1, int nButton2,
                 QWidget* pParent = nullptr, const char* szName = nullptr, bool bModal = true, int nFlags = 0)
        : QMessageBox1(szCaption, szText, static_cast<Icon>(nIcon), nButton0, nButton1, nButton2, pParent, szName,
                       bModal, Qt::WindowFlags::fromInt(nFlags))
    {
    }
    explicit QMessageBox1(QWidget* pParent = nullptr, const char* szName = nullptr);

    // Sets the text of the button with the given code (1 to 3).
    void setButtonText(int nCode, const QString& strText);
    QPushButton* GetButton(int nCode) const;

    int exec() override;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    static constexpr int kMaxButtons = 3;
    QPushButton* m_apButtons[kMaxButtons] = {};
    QPushButton* m_pEscapeButton = nullptr;
};

// What a box would show; handed to the test hook instead of showing it.
struct SMessageBoxRequest
{
    int nIcon = 0;
    CStringEx strCaption;
    CStringEx strText;        // as prepared for display
    CStringEx astrButtons[3]; // "" for an absent button
    int nButtonCount = 0;     // buttons present
    int nDefault = -1;        // position of the default button, or -1
    int nEscape = -1;         // position of the escape button, or -1
    QWidget* pParent = nullptr;
};

// When set, every box goes to the hook instead of the screen, and the hook's
// result (a button position, or -1) is what ShowMessage returns. Unset in
// the program; tests set it to see and answer boxes. Returns the previous
// hook.
using MessageBoxHook = std::function<int(const SMessageBoxRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

int ShowMessage(QWidget* pParent, int nIcon, LPCTSTR szCaption, LPCTSTR szText, LPCTSTR szButton0, LPCTSTR szButton1,
                LPCTSTR szButton2, int nDefault, int nEscape);
int MessageBox(LPCTSTR szText, int nFlags, QWidget* pParent = nullptr);

#endif
