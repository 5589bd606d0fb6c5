/*
 * Lets the user pick one of four setup types, each shown as a row of radio button, description and
 * picture. activate() reads each type's texts, packages, distros and show flag from the product's
 * "PageInstallType" section, lays the shown rows out and checks the selected type; clicks on the
 * button group change the selection. leave() hands the selection, with its comma-separated
 * packages and distros, to the product and lets the disk space check decide. getNextPage() takes a
 * per-type page when one is set. The hidden flags, texts and selection are members shared by these
 * steps, so the reading steps run before layoutRows().
 */
#include "optionPage.h"

#include "DiskSpace.h"
#include "MediumFile.h"
#include "QButtonGroupBox.h"
#include "QTextLabel.h"
#include "SetupLog.h"
#include "SetupProduct.h"
#include "StringTable.h"
#include "Strutil.h"
#include "pageSupport.h"

#include <QBitmap>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include <cstdlib>

namespace
{
constexpr LPCTSTR kInstruction = "Select one of the following setup types:";
constexpr LPCTSTR kSection = "PageInstallType";

// The product data keys and pictures of one setup type.
struct TypeInfo
{
    LPCTSTR szCheckText;
    LPCTSTR szText;
    LPCTSTR szPackages;
    LPCTSTR szDistros;
    LPCTSTR szShow;
    LPCTSTR szPixmap;
    LPCTSTR szMask;
    LPCTSTR szPictureName;
};
// Row order fixes the type numbers: index 0 to 3 is the value stored as the product's setup type
// and matches the order of buttons and labels in typeButton() and typeLabel().
constexpr TypeInfo kTypes[optionPage::NUMBER_OF_SETUP_TYPE] = {
    {"TypicalCheckText", "TypicalText", "TypicalPackages", "TypicalDistros", "ShowTypical", "Setup/wizard/onestep.bmp",
     "Setup/wizard/onestep_mask.bmp", "imagelabel[0]"},
    {"CompleteCheckText", "CompleteText", "CompletePackages", "CompleteDistros", "ShowComplete",
     "Setup/wizard/complete.bmp", "Setup/wizard/complete_mask.bmp", "imagelabel[1]"},
    {"CompactCheckText", "CompactText", "CompactPackages", "CompactDistros", "ShowCompact", "Setup/wizard/minimal.bmp",
     "Setup/wizard/minimal_mask.bmp", "imagelabel[2]"},
    {"CustomCheckText", "CustomText", "CustomPackages", "CustomDistros", "ShowCustom", "Setup/wizard/custom.bmp",
     "Setup/wizard/custom_mask.bmp", "imagelabel[3]"},
};

bool IsSetupType(int nType)
{
    return nType >= 0 && nType < optionPage::NUMBER_OF_SETUP_TYPE;
}
} // namespace

optionPage::optionPage(QWidget* parent, const char* name) : optionPageData(parent, name)
{
    QTextLabel::setText(Label_1, kInstruction);
    Label_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ButtonGroup_1->hide();
    connect(ButtonGroup_1, &QButtonGroupBox::clicked, this, &optionPage::clickedButton);
}

// Callers pass 0 to 3; the array holds the four buttons.
QRadioButton* optionPage::typeButton(int nType) const
{
    QRadioButton* const apButtons[] = {RadioButton_1, RadioButton_2, RadioButton_3, RadioButton_4};
    return apButtons[nType];
}

QLabel* optionPage::typeLabel(int nType) const
{
    QLabel* const apLabels[] = {Label_2, Label_3, Label_4, Label_5};
    return apLabels[nType];
}

// The label is built on the first call and found by object name afterwards, so each activation
// reuses it instead of adding another.
QLabel* optionPage::typePicture(int nType)
{
    const TypeInfo& type = kTypes[nType];
    const QString strName = QString::fromLatin1(type.szPictureName);
    if (auto* pLabel = findChild<QLabel*>(strName, Qt::FindDirectChildrenOnly))
        return pLabel;

    // Loaded relative to the working directory, the medium's folder; a
    // missing picture leaves the label empty.
    auto* pLabel = new QLabel(this);
    pLabel->setObjectName(strName);
    pLabel->setPixmap(LoadMediumPixmap(QString::fromLatin1(type.szPixmap)));
    const QBitmap mask = LoadMediumBitmap(QString::fromLatin1(type.szMask));
    if (!mask.isNull())
        pLabel->setMask(mask);
    return pLabel;
}

// A type outside 0 to 3 is ignored.
void optionPage::setNextPage(int nType, int nPage)
{
    if (IsSetupType(nType))
        m_anTypeNextPage[nType] = nPage;
}

bool optionPage::getNextPage(int& nPage)
{
    // With no valid selection or a negative entry for it, the base class picks the next page.
    if (IsSetupType(m_nSelectedType) && m_anTypeNextPage[m_nSelectedType] >= 0)
    {
        nPage = m_anTypeNextPage[m_nSelectedType];
        return true;
    }
    gSetupLog.Write("Calling CWizardPage::getNextPage");
    return CWizardPage::getNextPage(nPage);
}

void optionPage::clickedButton(int nType)
{
    // The group's reported id becomes the selection even when it is outside 0 to 3, in which case
    // checkType() checks nothing.
    m_nSelectedType = nType;
    checkType(nType);
}

void optionPage::checkType(int nType)
{
    if (IsSetupType(nType))
        typeButton(nType)->setChecked(true);
}

void optionPage::activate()
{
    CStringEx strInstruction = kInstruction;
    int nShown = 0;
    if (m_pProduct)
    {
        m_nSelectedType = m_pProduct->m_nSetupType;
        strInstruction = ReplaceAll(strInstruction, "%1", m_pProduct->m_strProductDisplayName, TRUE);
        readTypeTexts();
        nShown = readShownTypes();
        takePageTitleAndImage(this, kSection);
    }

    QTextLabel::setText(Label_1, strInstruction);
    // Without a product the labels keep the texts stored by an earlier activation.
    for (int nType = 0; nType < NUMBER_OF_SETUP_TYPE; ++nType)
        typeLabel(nType)->setText(m_astrTypeText[nType].qstring());
    layoutRows(nShown);
    // The check comes after layoutRows(), which may have moved the selection past hidden types.
    checkType(m_nSelectedType);
}

void optionPage::readTypeTexts()
{
    VSetupProductData& data = m_pProduct->m_dataProduct;
    for (int nType = 0; nType < NUMBER_OF_SETUP_TYPE; ++nType)
    {
        const TypeInfo& type = kTypes[nType];
        CStringEx strValue;
        data.GetValue(strValue, kSection, type.szCheckText);
        m_astrTypeCheckText[nType] = gStringTable.ExpandVariables(strValue);
        typeButton(nType)->setText(m_astrTypeCheckText[nType].qstring());

        // The data file writes a line break as a backslash and "n" (or "N").
        data.GetValue(strValue, kSection, type.szText);
        m_astrTypeText[nType] = ReplaceAll(gStringTable.ExpandVariables(strValue), "\\n", "\n", FALSE);

        data.GetValue(m_astrTypePackages[nType], kSection, type.szPackages);
        data.GetValue(m_astrTypeDistros[nType], kSection, type.szDistros);
    }
}

int optionPage::readShownTypes()
{
    int nShown = 0;
    for (int nType = 0; nType < NUMBER_OF_SETUP_TYPE; ++nType)
    {
        CStringEx strValue;
        // strtol reads a leading number, so "1" or "01" shows a row, while an empty or other value
        // leaves its flag untouched.
        m_pProduct->m_dataProduct.GetValue(strValue, kSection, kTypes[nType].szShow);
        // A row once shown stays shown on later activations, but only the
        // rows the data file shows now share the height.
        if (std::strtol(strValue.c_str(), nullptr, 10) == 1)
        {
            m_abTypeHidden[nType] = 0;
            ++nShown;
        }
    }
    return nShown;
}

void optionPage::layoutRows(int nShown)
{
    // Shown rows share 260 pixels. With three shown the step is 86, putting the rows at y 50, 136
    // and 222. With none shown the full height is used, which avoids a division by zero.
    const int nStep = nShown > 0 ? 260 / nShown : 260;
    int y = 50;
    for (int nType = 0; nType < NUMBER_OF_SETUP_TYPE; ++nType)
    {
        QRadioButton* pButton = typeButton(nType);
        QLabel* pLabel = typeLabel(nType);
        QLabel* pPicture = typePicture(nType);
        if (!m_abTypeHidden[nType])
        {
            // The description sits just under its button, and the 32-pixel picture sits to the
            // left, 5 pixels below the row's top.
            pButton->setGeometry(50, y, 260, 20);
            pLabel->setGeometry(65, y + 20, 320, 45);
            pPicture->setGeometry(0, y + 5, 32, 32);
            pButton->setEnabled(true);
            pButton->show();
            pLabel->show();
            pPicture->show();
            y += nStep;
            continue;
        }
        // The button is disabled as well as hidden so it cannot be chosen. With Typical and
        // Complete hidden and Typical selected, the selection moves to 1, then to 2.
        pButton->setEnabled(false);
        pButton->hide();
        pLabel->hide();
        pPicture->hide();
        // The selection only moves forwards over hidden types: a hidden
        // Custom selection ends as no selection at all.
        if (nType == m_nSelectedType)
            m_nSelectedType = nType + 1;
    }
}

bool optionPage::leave(bool)
{
    CStringEx strPackages = "";
    CStringEx strDistros = "";
    if (IsSetupType(m_nSelectedType))
    {
        strPackages = m_astrTypePackages[m_nSelectedType];
        strDistros = m_astrTypeDistros[m_nSelectedType];
    }
    // Both lists are logged even without a selection, in which case they are empty.
    gSetupLog.Write("Packages selected:" + strPackages);
    gSetupLog.Write("Package distros:" + strDistros);
    if (!m_pProduct)
        return true;

    // The selection is handed over whatever the answer below: after No the
    // page stays current and the product already holds the new type.
    m_pProduct->m_nSetupType = m_nSelectedType;
    // The lists are split at commas into the product's package and distro arrays.
    SplitString(strPackages, &m_pProduct->m_astrPackages, ',');
    SplitString(strDistros, &m_pProduct->m_astrDistros, ',');
    // The disk space check sees the new type, and its answer decides whether the page may be left.
    return CDiskSpace::ConfirmSpace(m_pProduct->m_dataProduct, m_nSelectedType, this) != FALSE;
}
