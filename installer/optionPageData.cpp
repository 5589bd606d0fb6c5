/*
 * Builds the setup-type page's base widgets at fixed coordinates: an instruction label, a framed
 * group box, and four rows, each a radio button with a description label below it. The buttons are
 * added to the group only after all rows exist, so their automatic identifiers follow the row
 * order 0 to 3.
 */
#include "optionPageData.h"

#include "QButtonGroupBox.h"
#include "pageSupport.h"

#include <QLabel>
#include <QRadioButton>

namespace
{
QLabel* NewLabel(QWidget* pParent, const char* szName, int x, int y, int w, int h, const QString& strText)
{
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QString::fromLatin1(szName));
    pLabel->setGeometry(x, y, w, h);
    setDesignerDefaults(pLabel);
    pLabel->setText(strText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pLabel;
}

// Every radio button sits at x 50 and is 290 wide and 20 high with empty text; only y differs
// between rows.
QRadioButton* NewRadioButton(QWidget* pParent, const char* szName, int y)
{
    auto* pButton = new QRadioButton(pParent);
    pButton->setObjectName(QString::fromLatin1(szName));
    pButton->setGeometry(50, y, 290, 20);
    setDesignerDefaults(pButton, Qt::TabFocus);
    pButton->setText(QString());
    pButton->setAutoRepeat(false);
    return pButton;
}
} // namespace

optionPageData::optionPageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = NewLabel(this, "Label_1", 0, 0, 330, 40, QStringLiteral("Welcome"));

    ButtonGroup_1 = new QButtonGroupBox(this, "ButtonGroup_1");
    ButtonGroup_1->setGeometry(50, 50, 300, 310);
    setDesignerDefaults(ButtonGroup_1);
    ButtonGroup_1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ButtonGroup_1->setTitle(QString());
    ButtonGroup_1->setAlignment(Qt::AlignLeft);

    // Rows are 65 pixels apart: button at y 50, its label 20 lower at 70 and 45 high, so each
    // label ends at 115, where the next button starts.
    RadioButton_1 = NewRadioButton(this, "RadioButton_1", 50);
    Label_2 = NewLabel(this, "Label_2", 60, 70, 350, 45, QString());
    RadioButton_2 = NewRadioButton(this, "RadioButton_2", 115);
    Label_3 = NewLabel(this, "Label_3", 60, 135, 350, 45, QString());
    RadioButton_3 = NewRadioButton(this, "RadioButton_3", 180);
    Label_4 = NewLabel(this, "Label_4", 60, 200, 350, 45, QString());
    RadioButton_4 = NewRadioButton(this, "RadioButton_4", 245);
    Label_5 = NewLabel(this, "Label_5", 60, 265, 350, 45, QString());

    // Automatic identifiers in insertion order: 0 to 3, the setup types.
    ButtonGroup_1->addButton(RadioButton_1);
    ButtonGroup_1->addButton(RadioButton_2);
    ButtonGroup_1->addButton(RadioButton_3);
    ButtonGroup_1->addButton(RadioButton_4);

    // The rows reach y 310, below this 240 height; the wizard's layout gives the page its real
    // geometry when the page is shown.
    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
