// FontsPageData: the designer-style base of the fonts page. It only builds
// the page's child widgets by name, with their fixed geometry, in the layout
// of the languages page: a heading line, the base-list box with its caption,
// the font tree, a description box and the line with the required disk
// space.
#ifndef FONTSPAGEDATA_H
#define FONTSPAGEDATA_H

#include "wizardPage.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

class FontsPageData : public CWizardPage
{
    Q_OBJECT

public:
    FontsPageData(QWidget* parent = nullptr, const char* name = nullptr);

    QLabel* Label_1 = nullptr;
    QComboBox* ComboBox_1 = nullptr;
    QTreeWidget* ListView_2 = nullptr;
    QPlainTextEdit* MultiLineEdit_1 = nullptr;
    QLabel* Label_3 = nullptr;
    QLabel* Label_4 = nullptr;
};

#endif
