// LangPageData: the designer-style base of the languages page. It only
// builds the page's child widgets by name, with their fixed geometry: the
// instruction line, the default-language box with its caption, the language
// tree, a description box and the line with the required disk space.
#ifndef LANGPAGEDATA_H
#define LANGPAGEDATA_H

#include "wizardPage.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

class LangPageData : public CWizardPage
{
    Q_OBJECT

public:
    LangPageData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;
    QComboBox* ComboBox_1 = nullptr;
    QTreeWidget* ListView_2 = nullptr;
    QPlainTextEdit* MultiLineEdit_1 = nullptr;
    QLabel* Label_3 = nullptr;
    QLabel* Label_4 = nullptr;
};

#endif
