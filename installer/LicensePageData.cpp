#include "LicensePageData.h"

#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

LicensePageData::LicensePageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    // The instruction's lines are wider than 330 pixels in the usual fonts:
    // the label takes the width of the view under it, and wraps what still
    // does not fit.
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 0, 385, 60), QStringLiteral("Welcome"));
    Label_1->setWordWrap(true);

    // A new view holds one empty line.
    label_2 = makeDesignerReadOnlyView(this, "label_2", QRect(0, 60, 385, 236));

    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
