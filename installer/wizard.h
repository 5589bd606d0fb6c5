// CTavikWizard: the installer's wizard window. A fixed-size, non-modal dialog
// that holds the pages in a list, with one button attribute per page, and
// shows one page at a time with an optional image and title, a separator
// line and a row of buttons (Previous, Next, Help, Cancel, Install, Release
// notes). Every step of the user interface is traced in the setup log. The
// wizard ends with its signal exit(int): 1 after Install, 0 after Cancel or
// closing the window.
#ifndef WIZARD_H
#define WIZARD_H

#include "SetupTypes.h"

#include <QBitmap>
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QShortcut;

// Button ids, also the bits of a page's button attribute. Pages name them
// too, plainly or as CTavikWizard::eButton...
enum EWizardButton
{
    eButtonPrev = 1,
    eButtonNext = 2,
    eButtonHelp = 4,
    eButtonCancel = 8,
    eButtonDone = 16,
    eButtonRelNotes = 32
};

class CTavikWizard : public QDialog
{
    Q_OBJECT

public:
    using enum EWizardButton;
    // Directions of a move to a page.
    enum
    {
        eDirectionNone = 0,
        eDirectionBack = 1,
        eDirectionForward = 2
    };

    explicit CTavikWizard(QWidget* parent = nullptr, const char* name = nullptr);
    CTavikWizard(const char* szPrev, const char* szNext, const char* szDone, const char* szHelp, const char* szCancel,
                 QWidget* parent = nullptr, const char* name = nullptr);
    ~CTavikWizard() override;

    // Buttons.
    void setButtonText(int nButton, const char* szText);
    void setButtonPixmap(int nButton, const char* szBitmap, const char* szMask);

    // Size and position.
    void setWizardSize(int nWidth, int nHeight);
    void setWizardPos(int x, int y);
    int getWizardWidth() const { return m_nWidth; }
    int getWizardHeight() const { return m_nHeight; }
    int getWizardX() const { return m_nPosX; }
    int getWizardY() const { return m_nPosY; }
    void setImageLeft(bool bImageLeft) { m_bImageLeft = bImageLeft; }
    bool isImageLeft() const { return m_bImageLeft; }
    void setReturnButton(int nButton) { m_nReturnButton = nButton; }
    int getReturnButton() const { return m_nReturnButton; }

    // Page list. The frame owns the pages it holds.
    int addPage(QWidget* pWidget, int nPageAttribute, bool bActivate);
    bool removePage(int nPage);
    bool removePage(QWidget* pWidget);
    int getCount();
    QWidget* getPage(int nPage);
    int getPageIndex(QWidget* pWidget);
    QWidget* getCurrentPage();
    int getCurrentPageIndex();
    int getPageAttribute(int nPage);

    // Moves. The direction is eDirectionNone, eDirectionBack or
    // eDirectionForward; false when the move did not take place.
    bool setActivePage(int nPage, int nDirection);
    bool setActivePage(int nPage);
    bool setActivePage(QWidget* pWidget);

    // Lays out and shows the current page, then shows the frame, centred at
    // its fixed size. The dialog's plain show() only shows the window again.
    void show();

    virtual bool confirmExit(int nMode);
    void showFinishMessage(bool bError);

    QPushButton* m_pPrev = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pHelp = nullptr;
    QPushButton* m_pLast = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pRelNote = nullptr;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pImage = nullptr;
    QLabel* m_pTitle = nullptr;
    // Alt+Left, Alt+Right, F1 and Escape, each an accelerator named "accel".
    // A shortcut holds one key: m_pAccel is the first of them.
    QShortcut* m_pAccel = nullptr;
    std::array<QShortcut*, 4> m_apAccel = {};
    QList<QWidget*> m_listPages;
    QList<int> m_listPageAttributes;
    QString m_strPrev;
    QString m_strNext;
    QString m_strHelp;
    QString m_strDone;
    QString m_strCancel;
    QString m_strRelNote;
    QPixmap m_pixHelp;
    QPixmap m_pixRelNote;
    QBitmap m_bmpHelpMask;
    QBitmap m_bmpRelNoteMask;
    int m_nCurrentPage = -1;
    int m_nCurrentPageAttribute = 0;
    bool m_bImageHidden = true;
    bool m_bTitleHidden = true;
    int m_nWidth = 480;
    int m_nHeight = 360;
    int m_nPosX = 50;
    int m_nPosY = 50;
    // Width of the image area when a page's image is a text; 0 or less
    // means a third of the frame's width.
    int m_nTextImageWidth = 0;
    bool m_bImageLeft = false;
    int m_nReturnButton = -1;

public slots:
    void pressButton(int nButton);
    void enableButton(int nButton, bool bEnable);
    void prevClicked();
    void nextClicked();
    void helpClicked();
    void RelNotesClicked();
    void lastClicked();
    void CancelClicked();
    void prevKeyClicked();
    void nextKeyClicked();
    void helpKeyClicked();
    void retKeyClicked();
    void escKeyClicked();
    void initWidget(LPCTSTR szPrev, LPCTSTR szNext, LPCTSTR szDone, LPCTSTR szHelp, LPCTSTR szCancel);

signals:
    void clickedButton(int nButton, int nPage);
    void exit(int nResult);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public:
    // Hides the frame and emits exit(r); no modal loop ends, nothing is
    // destroyed.
    void done(int r) override;

private:
    int buttonHeight() const;
    void hideControls();
    void layoutImage(const QString& strImage, int nButtonHeight, int& x, int& y);
    void layoutPage(int nButtonHeight, bool bHasImage, const QString& strImage, bool bHasTitle, const QString& strTitle,
                    QWidget* pPage, int nAttribute);
    void setImageShown(bool bShow);
    void setTitleShown(bool bShow);
    void enableButtonsAfterMove(int nPage, int nOldPage, int nDirection, bool bFinal);
    static void setButtonPicture(QPushButton* pButton, const QPixmap& pixmap, const QBitmap& mask);
};

#endif
