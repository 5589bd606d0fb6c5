// LicensePageData: the designer-style base of the licence page. It only
// builds the child widgets by object name, at fixed places.
#ifndef LICENSEPAGEDATA_H
#define LICENSEPAGEDATA_H

#include "wizardPage.h"

#include <QLabel>
#include <QPlainTextEdit>

class LicensePageData : public CWizardPage
{
    Q_OBJECT

public:
    explicit LicensePageData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;         // the instruction
    QPlainTextEdit* label_2 = nullptr; // the read-only licence text
};

#endif
