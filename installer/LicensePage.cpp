/*
 * Drives the licence page. activate loads Setup/license.txt under the product's source path into
 * label_2 and, until the agreement is accepted, renames the wizard's Next and Cancel buttons.
 * leave restores the buttons and records acceptance on a forward move.
 */
#include "LicensePage.h"

#include "PathUtil.h"
#include "QTextLabel.h"
#include "SetupProduct.h"
#include "pageSupport.h"
#include "wizard.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace
{
constexpr LPCTSTR kInstruction = "You must read the following license agreement to be able\nto continue. Read the "
                                 "following text and if you accept all\nterms of the agreement click 'Accept'.\n";
constexpr LPCTSTR kLicenseFile = "Setup/license.txt";
} // namespace

LicensePage::LicensePage(QWidget* parent, const char* name) : LicensePageData(parent, name)
{
    QTextLabel::setText(Label_1, kInstruction);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bAccepted = 0;
}

CTavikWizard* LicensePage::wizard()
{
    // qobject_cast yields null when the parent is not a CTavikWizard, and the callers then skip
    // the button changes.
    auto* pw = qobject_cast<CTavikWizard*>(parentWidget());
    SETUP_ASSERT(pw, "LicensePage");
    return pw;
}

bool LicensePage::leave(bool bForward)
{
    if (CTavikWizard* pw = wizard())
    {
        pw->setButtonText(CTavikWizard::eButtonNext, "&Next >");
        pw->setButtonText(CTavikWizard::eButtonCancel, "&Cancel");
    }
    // Leaving backwards restores the buttons too but accepts nothing, so a later activation offers
    // Accept and Decline again.
    if (bForward)
        m_bAccepted = 1;
    return true;
}

void LicensePage::activate()
{
    if (!m_pProduct)
        return;
    takePageTitleAndImage(this, "PageLicense");
    loadLicenseFile(JoinPath(m_pProduct->m_strSourcePath, kLicenseFile, 1));

    CTavikWizard* pw = wizard();
    // Once the agreement is accepted, revisits keep the normal texts that leave put back.
    if (!m_bAccepted && pw)
    {
        pw->setButtonText(CTavikWizard::eButtonNext, "&Accept");
        pw->setButtonText(CTavikWizard::eButtonCancel, "&Decline");
    }
}

void LicensePage::loadLicenseFile(const char* szFile)
{
    loadTextFileLines(label_2, szFile, "Loading License file : ", kLineBufferSize);
}
