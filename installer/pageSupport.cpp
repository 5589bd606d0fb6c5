#include "pageSupport.h"

#include "SetupProduct.h"
#include "StringTable.h"
#include "Strutil.h"
#include "wizardPage.h"

#include <QWidget>

void setDesignerDefaults(QWidget* pWidget, Qt::FocusPolicy focus)
{
    pWidget->setMinimumSize(0, 0);
    pWidget->setMaximumSize(32767, 32767);
    pWidget->setFocusPolicy(focus);
}

void takePageTitleAndImage(CWizardPage* pPage, LPCTSTR szSection)
{
    if (!pPage->m_pProduct)
        return;
    CStringEx strTitle;
    CStringEx strImage;
    pPage->m_pProduct->m_dataProduct.GetValue(strTitle, szSection, "PageTitle");
    strTitle = gStringTable.ExpandVariables(strTitle);
    pPage->m_pProduct->m_dataProduct.GetValue(strImage, szSection, "PageBmp");

    if (!strTitle.IsEmpty())
        pPage->m_strTitle = strTitle.qstring();
    // The emptiness test is made before the cut: a value that begins with
    // "," leaves an empty image name, which is still stored.
    if (!strImage.IsEmpty())
    {
        if (ContainsString(strImage, ",", TRUE))
            strImage = GetStringBefore(strImage, ",");
        pPage->m_strImage = strImage.qstring();
    }
}
