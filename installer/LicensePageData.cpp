#include "LicensePageData.h"

#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

LicensePageData::LicensePageData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 0, 330, 60), QStringLiteral("Welcome"));

    // A new view holds one empty line.
    label_2 = makeDesignerReadOnlyView(this, "label_2", QRect(0, 60, 385, 236));

    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
