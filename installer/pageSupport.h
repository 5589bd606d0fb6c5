// Small services the wizard pages share: the settings every child widget of a
// designer-style page base gets, and the page title and side image taken from
// the page's own section of the product data file.
#ifndef PAGESUPPORT_H
#define PAGESUPPORT_H

#include "SetupTypes.h"

#include <Qt>

class CWizardPage;
class VSetupComponent;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPoint;
class QRect;
class QSize;
class QString;
class QTreeWidget;
class QWidget;

// Minimum size 0 x 0, maximum size 32767 x 32767 and the given focus policy.
// Qt 6 widgets already paint their parent's background and take their
// parent's font and palette, which is what the designer settings ask.
void setDesignerDefaults(QWidget* pWidget, Qt::FocusPolicy focus = Qt::NoFocus);

// Child widgets the tree pages' designer-style bases build alike. Each one is
// created on pParent with the given object name and placed as given.

// A label with the designer defaults, the text, aligned left and centred
// vertically.
QLabel* makeDesignerLabel(QWidget* pParent, const char* szName, const QRect& geometry, const QString& strText);
// A read-only drop-down list showing at most 10 entries, taking strong focus.
QComboBox* makeDesignerComboBox(QWidget* pParent, const char* szName, const QRect& geometry);
// A one-column list of fixed size headed "Package Manager", without root
// decoration, single selection, taking tab focus; the column nColumnWidth wide.
QTreeWidget* makeDesignerPackageList(QWidget* pParent, const char* szName, const QPoint& pos, const QSize& size,
                                     int nColumnWidth);
// An empty read-only text box on the base background, taking strong focus.
QPlainTextEdit* makeDesignerTextBox(QWidget* pParent, const char* szName, const QRect& geometry);
// A read-only text view with the designer defaults, taking strong focus; the
// licence and last pages show their texts in it.
QPlainTextEdit* makeDesignerReadOnlyView(QWidget* pParent, const char* szName, const QRect& geometry);

// Reads "PageTitle" (string-table references expanded) and "PageBmp" (cut
// before its first ",") from the section of the page's product data file and
// stores each one that is not empty as the page's title and image. Empty
// values keep what the page had. Nothing happens without a product.
void takePageTitleAndImage(CWizardPage* pPage, LPCTSTR szSection);

// The state a component's item in a tree page starts with: required for a
// required component, else the component's state for the setup type nState,
// and 0 for a setup type out of range.
int componentItemState(VSetupComponent* pComponent, int nState);

// Replaces the text of pView with the lines of the text file szFile, logging
// szLoadingMessage and the file name first. Each read becomes a line of its
// own, the empty read after a last newline included. The reading ends at the
// end of the file, and also when a line too long for a buffer of
// nLineBufferSize characters fails the read, keeping what was read of it. A
// line's trailing "\r" (a file with CRLF line ends) is dropped. A file that
// cannot be opened, or is no regular file, leaves the view empty.
void loadTextFileLines(QPlainTextEdit* pView, const char* szFile, const char* szLoadingMessage, int nLineBufferSize);

#endif
