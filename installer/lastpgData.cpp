#include "lastpgData.h"

#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

lastpgData::lastpgData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 0, 330, 90), QStringLiteral("Configuration"));

    // A new view holds one empty line.
    label_2 = new QPlainTextEdit(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(5, 90, 390, 200);
    setDesignerDefaults(label_2, Qt::StrongFocus);
    label_2->setReadOnly(true);
    label_2->setOverwriteMode(false);

    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
