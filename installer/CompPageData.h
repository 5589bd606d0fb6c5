// CompPageData: the designer-style base of the components page. It only
// builds the page's child widgets by name, with their fixed geometry: a
// heading line, the component tree, the description box and the line with
// the required disk space.
#ifndef COMPPAGEDATA_H
#define COMPPAGEDATA_H

#include "wizardPage.h"

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

class CompPageData : public CWizardPage
{
    Q_OBJECT

public:
    CompPageData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;
    QTreeWidget* ListView_2 = nullptr;
    QPlainTextEdit* MultiLineEdit_1 = nullptr;
    QLabel* Label_3 = nullptr;
};

#endif
