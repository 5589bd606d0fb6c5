/*
 * Places the languages page's widgets from top to bottom: the caption and default-language box at
 * y 20, the instruction from 55, the tree from 100, the description box from 265 and the size line
 * from 320.
 */
#include "LangPageData.h"

#include "pageSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

LangPageData::LangPageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 55, 400, 40),
                                "Place a check beside each language library that you wish to install.");
    // The instruction is about as wide as the label: wrapping keeps its end
    // readable whatever the font.
    Label_1->setWordWrap(true);
    Label_4 = makeDesignerLabel(this, "Label_4", QRect(10, 20, 130, 25), "Default language:");
    ComboBox_1 = makeDesignerComboBox(this, "ComboBox_1", QRect(151, 20, 220, 25));
    ListView_2 = makeDesignerPackageList(this, "ListView_2", QPoint(0, 100), QSize(378, 160), 400);
    MultiLineEdit_1 = makeDesignerTextBox(this, "MultiLineEdit_1", QRect(0, 265, 400, 50));
    // LangPage's constructor replaces this text with CompPage::requiredSizeText.
    Label_3 = makeDesignerLabel(this, "Label_3", QRect(0, 320, 400, 30), "Required disk space:  %1 MB");

    // The 430-pixel height leaves room below the size line, which ends at y 350.
    resize(420, 430);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
