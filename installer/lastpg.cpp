/*
 * Fills the wizard's last page. The constructor shows the heading with its "%1" placeholder still
 * in it. activate() puts the product's display name in that place and rewrites the read-only
 * summary. summaryText() builds that summary from the chosen setup type's entries in the
 * "PageInstallType" section. The page asks nothing of its user, so leave() always agrees.
 */
#include "lastpg.h"

#include "QTextLabel.h"
#include "SetupProduct.h"
#include "StringTable.h"
#include "Strutil.h"
#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <iterator>

namespace
{
constexpr LPCTSTR kHeading = "The Tavik Setup Wizard is ready to install\n%1.\nClick 'Install' to continue.\n\nThe "
                             "following settings have been selected:";

// The keys naming each setup type and its packages; Custom names no
// packages.
struct TypeKeys
{
    LPCTSTR szCheckText;
    LPCTSTR szPackageNames;
};
constexpr TypeKeys kTypeKeys[] = {
    {"TypicalCheckText", "TypicalPackageNames"},
    {"CompleteCheckText", "CompletePackageNames"},
    {"CompactCheckText", "CompactPackageNames"},
    {"CustomCheckText", nullptr},
};
} // namespace

lastpg::lastpg(QWidget* parent, const char* name) : lastpgData(parent, name)
{
    QTextLabel::setText(Label_1, kHeading);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool lastpg::leave(bool)
{
    return true;
}

void lastpg::activate()
{
    CStringEx strHeading = kHeading;
    // Without a product the heading keeps its literal "%1" and the summary view keeps whatever it
    // held before.
    if (m_pProduct)
    {
        strHeading = ReplaceAll(strHeading, "%1", m_pProduct->m_strProductDisplayName, TRUE);
        // Updates are held off while the text is swapped, so the view repaints once, after the new
        // text is in.
        label_2->setUpdatesEnabled(false);
        label_2->clear();
        label_2->setPlainText(summaryText().qstring());
        label_2->setUpdatesEnabled(true);
        label_2->viewport()->update();
    }
    QTextLabel::setText(Label_1, strHeading);
    takePageTitleAndImage(this, "PageReady");
}

CStringEx lastpg::summaryText() const
{
    CStringEx strType = "\n";
    CStringEx strPackages = "\n";
    const int nType = m_pProduct->m_nSetupType;
    // m_nSetupType indexes kTypeKeys; a value outside 0 to 3, such as -1, skips both lookups and
    // leaves each part at its starting line break.
    if (nType >= 0 && nType < static_cast<int>(std::size(kTypeKeys)))
    {
        VSetupProductData& data = m_pProduct->m_dataProduct;
        data.GetValue(strType, "PageInstallType", kTypeKeys[nType].szCheckText);
        if (kTypeKeys[nType].szPackageNames)
            data.GetValue(strPackages, "PageInstallType", kTypeKeys[nType].szPackageNames);
    }
    strType = gStringTable.ExpandVariables(strType);

    CStringEx strSummary = strType + "\n";
    if (!strPackages.IsEmpty())
        strSummary += strPackages + "\nwill be installed.\n\n";
    strSummary += "Files will be installed in:\n/usr/lib/tavik\n\n";
    strSummary += "Please see the readme file for more information.";
    // The type names carry accelerator marks as button labels.
    return ReplaceAll(strSummary, "&", "", TRUE);
}
