/*
 * Builds the summary page's heading label and read-only text view at fixed places, then gives the
 * page its starting size with no size limits.
 */
#include "lastpgData.h"

#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>

lastpgData::lastpgData(QWidget* parent, const char* name) : CWizardPage(parent, name)
{
    Label_1 = makeDesignerLabel(this, "Label_1", QRect(0, 0, 330, 90), QStringLiteral("Configuration"));

    // A new view holds one empty line.
    label_2 = makeDesignerReadOnlyView(this, "label_2", QRect(5, 90, 390, 200));

    resize(330, 240);
    setMinimumSize(0, 0);
    setMaximumSize(32767, 32767);
}
