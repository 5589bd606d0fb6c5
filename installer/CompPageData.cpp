/*
 * Builds the components page's child widgets at fixed positions within a 420 by 430 page, using
 * the shared designer helpers.
 */
#include "CompPageData.h"

#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

CompPageData::CompPageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 0, 370, 40), "");
    ListView_2 = makeDesignerPackageList(this, "ListView_2", QPoint(0, 40), QSize(375, 220), 372);
    MultiLineEdit_1 = makeDesignerTextBox(this, "MultiLineEdit_1", QRect(0, 265, 400, 50));
    // This text keeps the %1 placeholder until CompPage's constructor replaces it with the real
    // line.
    Label_3 = makeDesignerLabel(this, "Label_3", QRect(0, 320, 400, 30), "Required disk space:  %1 MB");

    resize(420, 430);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
