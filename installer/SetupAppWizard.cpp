// The wizard stage of the run: the wizard frame with its buttons, the pages
// the product description enables in their fixed order, the setup type's
// next-page table, and the event loop.
#include "CompPage.h"
#include "FontsPage.h"
#include "LangPage.h"
#include "LicensePage.h"
#include "SetupApp.h"
#include "SetupProduct.h"
#include "lastpg.h"
#include "optionPage.h"
#include "welcomePage.h"
#include "wizard.h"

#include <QPointer>

namespace
{
// Previous, next, cancel and release notes; the summary page has Install
// in place of next.
constexpr int kPageButtons = eButtonPrev | eButtonNext | eButtonCancel | eButtonRelNotes;
constexpr int kSummaryButtons = eButtonPrev | eButtonCancel | eButtonDone | eButtonRelNotes;

constexpr int kWizardWidth = 420;
constexpr int kWizardHeight = 470;

// The setup types that lead straight to the summary, and the one that leads
// to the components page.
constexpr int kaDirectTypes[] = {0, 1, 2};
constexpr int kCustomType = 3;

// The frame is the application's one main window for the rest of the
// process; nothing deletes it.
QPointer<QWidget> gpMainWidget;

// Adds an ordinary page as number nPage: previous nPage - 1, next nPage + 1.
void AddPage(CTavikWizard* pWizard, CWizardPage* pPage, int nPage, const char* szTitle, VSetupProduct* pProduct)
{
    pPage->setPageInfo(nPage, false, nPage + 1, nPage - 1, "", szTitle, true);
    pPage->setProduct(pProduct);
    pWizard->addPage(pPage, kPageButtons, false);
}
} // namespace

void CSetupApp::setMainWidget(QWidget* pWidget)
{
    gpMainWidget = pWidget;
}

QWidget* CSetupApp::mainWidget()
{
    return gpMainWidget;
}

CTavikWizard* CSetupApp::CreateWizard()
{
    auto* pWizard = new CTavikWizard(nullptr, nullptr);
    connect(pWizard, &CTavikWizard::exit, this, &CSetupApp::WizardExit);
    pWizard->setButtonText(eButtonPrev, "< &Previous");
    pWizard->setButtonText(eButtonNext, "&Next >");
    pWizard->setButtonText(eButtonDone, "&Install");
    pWizard->setButtonPixmap(eButtonHelp, "Setup/wizard/help.bmp", "Setup/wizard/help_mask.bmp");
    pWizard->setButtonText(eButtonCancel, "&Cancel");
    pWizard->setButtonPixmap(eButtonRelNotes, "Setup/wizard/relnote.bmp", "Setup/wizard/relnote_mask.bmp");

    VSetupProduct* pProduct = m_pProduct;
    int n = 0;
    optionPage* pTypePage = nullptr;
    if (pProduct->m_bPageWelcome)
        AddPage(pWizard, new welcomePage(pWizard), n++, "Welcome to Penvora for Linux", pProduct);
    if (pProduct->m_bPageLicense)
        AddPage(pWizard, new LicensePage(pWizard), n++, "License Agreement", pProduct);
    if (pProduct->m_bPageInstallType)
    {
        pTypePage = new optionPage(pWizard);
        AddPage(pWizard, pTypePage, n++, "Setup Options", pProduct);
    }
    if (pProduct->m_bPageComponents)
    {
        const int nComponentsPage = n++;
        AddPage(pWizard, new CompPage(pWizard), nComponentsPage, "Setup Options", pProduct);
        if (pTypePage)
            pTypePage->setNextPage(kCustomType, nComponentsPage);
    }
    if (pProduct->m_bPageDictionary)
        AddPage(pWizard, new LangPage(pWizard), n++, "Setup Options", pProduct);
    if (pProduct->m_bPageFonts)
        AddPage(pWizard, new FontsPage(pWizard), n++, "Setup Options", pProduct);

    auto* pSummary = new lastpg(pWizard);
    pSummary->setPageInfo(n, true, -1, n - 1, "", "Install Summary", true);
    pSummary->setProduct(pProduct);
    pWizard->addPage(pSummary, kSummaryButtons, false);
    if (pTypePage)
    {
        for (int nType : kaDirectTypes)
            pTypePage->setNextPage(nType, n);
    }

    setMainWidget(pWizard);
    pWizard->setWizardSize(kWizardWidth, kWizardHeight);
    pWizard->setReturnButton(eButtonNext);
    pWizard->setWindowTitle(QString::fromUtf8("Tavik\u00ae Application Installer"));
    return pWizard;
}

int CSetupApp::RunWizard()
{
    CTavikWizard* pWizard = CreateWizard();
    pWizard->show();
    return exec();
}
