/*
 * Stores a page's settings, answers where Next and Previous lead, and links the string and
 * character forms of the image and title queries. Each string form sets m_bAskingCharForm and
 * calls the character form. If the base character form runs, no page override answered, so the
 * stored fields give the answer. Otherwise the override's answer is converted. Each base character
 * form called from outside goes through the string form and converts its result, so a page may
 * override either form without endless recursion.
 */
#include "wizardPage.h"

#include "SetupTypes.h"

#include <cstring>

namespace
{
// A null pointer gives an empty string, so a page with no image or title stores an empty one, and
// its query then answers false.
QString FromLatin1(const char* sz)
{
    return sz ? QString::fromLatin1(sz) : QString();
}
} // namespace

CWizardPage::CWizardPage(QWidget* parent, const char* name, Qt::WindowFlags f) : QWidget(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CWizardPage::CWizardPage(int nPage, bool bFinal, int nNext, int nPrev, const char* szImage, const char* szTitle,
                         bool bLeave, QWidget* parent, const char* name)
    : CWizardPage(parent, name)
{
    setPageInfo(nPage, bFinal, nNext, nPrev, szImage, szTitle, bLeave);
}

void CWizardPage::setPageInfo(int nPage, bool bFinal, int nNext, int nPrev, const char* szImage, const char* szTitle,
                              bool bLeave)
{
    m_nPage = nPage;
    m_bFinal = bFinal;
    m_nNextPage = nNext;
    m_nPrevPage = nPrev;
    m_strImage = FromLatin1(szImage);
    m_strTitle = FromLatin1(szTitle);
    m_bLeave = bLeave;
}

void CWizardPage::checkPage(int nPage)
{
    SETUP_ASSERT(m_nPage == nPage, "wizardPage");
}

bool CWizardPage::getNextPage(int& nPage)
{
    // A final page leads nowhere, even when m_nNextPage holds an index.
    if (m_bFinal || m_nNextPage < 0)
        return false;
    nPage = m_nNextPage;
    return true;
}

bool CWizardPage::getPrevPage(int& nPage)
{
    if (m_nPrevPage < 0)
        return false;
    nPage = m_nPrevPage;
    return true;
}

bool CWizardPage::getImage(QString& strImage)
{
    // Reached when a character-form override calls back into this string form; answering from the
    // fields keeps the two from recursing.
    if (m_bAskingCharForm)
    {
        strImage = m_strImage;
        return !m_strImage.isEmpty();
    }
    m_bAskingCharForm = true;
    m_bBaseCharFormRan = false;
    const char* pImage = nullptr;
    const bool bHasImage = getImage(pImage);
    m_bAskingCharForm = false;
    // Only the base character form sets this flag, so no override answered, and the stored fields
    // do.
    if (m_bBaseCharFormRan)
    {
        strImage = m_strImage;
        return !m_strImage.isEmpty();
    }
    strImage = pImage ? QString::fromLatin1(pImage) : QString();
    return bHasImage;
}

bool CWizardPage::getTitle(QString& strTitle)
{
    if (m_bAskingCharForm)
    {
        strTitle = m_strTitle;
        return !m_strTitle.isEmpty();
    }
    m_bAskingCharForm = true;
    m_bBaseCharFormRan = false;
    char szTitle[kTitleBufferSize] = "";
    const bool bHasTitle = getTitle(szTitle);
    m_bAskingCharForm = false;
    if (m_bBaseCharFormRan)
    {
        strTitle = m_strTitle;
        return !m_strTitle.isEmpty();
    }
    // Ends the text even if an override filled the whole buffer without a terminator.
    szTitle[kTitleBufferSize - 1] = '\0';
    strTitle = QString::fromLatin1(szTitle);
    return bHasTitle;
}

bool CWizardPage::getImage(const char*& pImage)
{
    if (m_bAskingCharForm)
    {
        m_bBaseCharFormRan = true;
        return false;
    }
    QString strImage;
    const bool bHasImage = getImage(strImage);
    // The text is kept in a member so the returned pointer outlives this call.
    m_imageLatin1 = strImage.toLatin1();
    pImage = m_imageLatin1.constData();
    return bHasImage;
}

bool CWizardPage::getTitle(char* pTitle)
{
    if (m_bAskingCharForm)
    {
        m_bBaseCharFormRan = true;
        return false;
    }
    QString strTitle;
    const bool bHasTitle = getTitle(strTitle);
    if (pTitle)
    {
        // At most 254 bytes are kept, which leaves room for the terminator at pTitle[254].
        const QByteArray title = strTitle.toLatin1().left(kTitleBufferSize - 1);
        std::memcpy(pTitle, title.constData(), static_cast<size_t>(title.size()));
        pTitle[title.size()] = '\0';
    }
    return bHasTitle;
}

bool CWizardPage::leave(bool /*bForward*/)
{
    return m_bLeave;
}

void CWizardPage::pressedButton(int /*nButton*/, int /*nPage*/) {}

void CWizardPage::paintEvent(QPaintEvent* pEvent)
{
    QWidget::paintEvent(pEvent);
}
