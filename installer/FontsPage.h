// FontsPage: the fonts page. Its tree holds one fixed root item, "Fonts,
// fonts and more fonts!", with nothing under it. Each activation takes the
// page title from the product data file, writes trace lines, looks up one
// component and lists the components of the components-page type without
// using them.
#ifndef FONTSPAGE_H
#define FONTSPAGE_H

#include "FontsPageData.h"

class CompTreeNode;
class QCheckListItemEx;
class QTreeWidgetItem;

class FontsPage : public FontsPageData
{
    Q_OBJECT

public:
    FontsPage(QWidget* parent = nullptr, const char* name = nullptr);
    ~FontsPage() override;

    void activate() override;

public slots:
    // Takes the current item's text; the description box stays empty.
    void setLabel(QTreeWidgetItem* pItem);
    // Refreshes the required-disk-space line.
    void setSize(QCheckListItemEx* pItem);

public:
    CompTreeNode* m_pRoot = nullptr;
    unsigned int m_nRequiredSize = 0;
};

#endif
