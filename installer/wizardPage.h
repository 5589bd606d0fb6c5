// CWizardPage: the base of every page the wizard frame shows. It carries what
// the frame needs to know about a page (its index, whether it is the final
// page, where Next and Previous lead, the image and title shown with it,
// whether it may be left) and the hooks the frame calls on a change of page:
// leave on the page left, then activate, getImage, getTitle and isFinalPage
// on the page entered, then setPrevPage when the move went forwards.
#ifndef WIZARDPAGE_H
#define WIZARDPAGE_H

#include <QByteArray>
#include <QString>
#include <QWidget>

class VSetupProduct;

class CWizardPage : public QWidget
{
    Q_OBJECT

public:
    CWizardPage(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    // The same with the window flags as a number (page bases pass 0).
    CWizardPage(QWidget* parent, const char* name, int f) : CWizardPage(parent, name, Qt::WindowFlags::fromInt(f)) {}
    CWizardPage(int nPage, bool bFinal, int nNext, int nPrev, const char* szImage, const char* szTitle, bool bLeave,
                QWidget* parent = nullptr, const char* name = nullptr);

    void setPageInfo(int nPage, bool bFinal, int nNext, int nPrev, const char* szImage, const char* szTitle,
                     bool bLeave);
    void setProduct(VSetupProduct* pProduct) { m_pProduct = pProduct; }
    // Reports a failed assertion when the page does not carry nPage as its
    // index; goes on either way.
    void checkPage(int nPage);

    virtual bool isFinalPage() { return m_bFinal; }
    // False on a final page and when the page names no next page.
    virtual bool getNextPage(int& nPage);
    // False when the page names no previous page.
    virtual bool getPrevPage(int& nPage);
    virtual void setPrevPage(int nPage) { m_nPrevPage = nPage; }
    // The image (a picture file name or a text) and the title, as copies the
    // caller owns; true when not empty. These are what the frame asks; a page
    // that overrides only the character forms below is answered through them.
    virtual bool getImage(QString& strImage);
    virtual bool getTitle(QString& strTitle);
    // Character forms of the two queries above, answering what they answer.
    // pImage stays valid until the next call on this page. pTitle must hold
    // kTitleBufferSize bytes; a longer title is cut to fit.
    virtual bool getImage(const char*& pImage);
    virtual bool getTitle(char* pTitle);
    static constexpr int kTitleBufferSize = 255;
    virtual bool leave(bool bForward);
    virtual void activate() {}

    bool m_bFinal = false;
    int m_nNextPage = -1;
    int m_nPrevPage = -1;
    QString m_strImage;
    QString m_strTitle;
    bool m_bLeave = true;
    int m_nPage = 0;
    VSetupProduct* m_pProduct = nullptr;

public slots:
    // Hears every button the frame announces; pages may connect more logic.
    void pressedButton(int nButton, int nPage);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QByteArray m_imageLatin1;
    // Set while a string form asks the character form, to learn whether a
    // page overrides it; the base character form then only notes that it ran.
    bool m_bAskingCharForm = false;
    bool m_bBaseCharFormRan = false;
};

#endif
