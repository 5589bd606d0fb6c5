// optionPageData: the designer-style base of the setup-type page. It only
// builds the child widgets by object name, at fixed places: one row of a
// radio button and a description label for each setup type (Typical,
// Complete, Compact, Custom), the radio buttons grouped under the
// identifiers 0 to 3, equal to the setup types.
#ifndef OPTIONPAGEDATA_H
#define OPTIONPAGEDATA_H

#include "QButtonGroupBox.h"
#include "wizardPage.h"

#include <QLabel>
#include <QRadioButton>

class optionPageData : public CWizardPage
{
    Q_OBJECT

public:
    explicit optionPageData(QWidget* parent = nullptr, const char* name = nullptr);

    // Keeps the radio buttons exclusive and numbers them; the radio buttons
    // are children of the page, not of the box.
    QButtonGroupBox* ButtonGroup_1 = nullptr;
    QLabel* Label_1 = nullptr; // the instruction line
    QRadioButton* RadioButton_1 = nullptr;
    QLabel* Label_2 = nullptr;
    QRadioButton* RadioButton_2 = nullptr;
    QLabel* Label_3 = nullptr;
    QRadioButton* RadioButton_3 = nullptr;
    QLabel* Label_4 = nullptr;
    QRadioButton* RadioButton_4 = nullptr;
    QLabel* Label_5 = nullptr;
};

#endif
