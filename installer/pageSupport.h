// Small services the wizard pages share: the settings every child widget of a
// designer-style page base gets, and the page title and side image taken from
// the page's own section of the product data file.
#ifndef PAGESUPPORT_H
#define PAGESUPPORT_H

#include "SetupTypes.h"

#include <Qt>

class CWizardPage;
class QWidget;

// Minimum size 0 x 0, maximum size 32767 x 32767 and the given focus policy.
// Qt 6 widgets already paint their parent's background and take their
// parent's font and palette, which is what the designer settings ask.
void setDesignerDefaults(QWidget* pWidget, Qt::FocusPolicy focus = Qt::NoFocus);

// Reads "PageTitle" (string-table references expanded) and "PageBmp" (cut
// before its first ",") from the section of the page's product data file and
// stores each one that is not empty as the page's title and image. Empty
// values keep what the page had. Nothing happens without a product.
void takePageTitleAndImage(CWizardPage* pPage, LPCTSTR szSection);

#endif
