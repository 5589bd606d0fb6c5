// lastpgData: the designer-style base of the install summary page. It only
// builds the child widgets by object name, at fixed places.
#ifndef LASTPGDATA_H
#define LASTPGDATA_H

#include "wizardPage.h"

#include <QLabel>
#include <QPlainTextEdit>

class lastpgData : public CWizardPage
{
    Q_OBJECT

public:
    explicit lastpgData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;         // the heading
    QPlainTextEdit* label_2 = nullptr; // the read-only summary
};

#endif
