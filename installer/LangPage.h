// LangPage: the languages page. It shows the language libraries, the
// components of the languages-page type that the setup manager holds, as a
// tree of check boxes, with a box for the default language above it. The
// first listed top-level language component becomes the tree's one root
// item; later top-level language components go under it. The tree is filled
// on the page's first activation in the process.
#ifndef LANGPAGE_H
#define LANGPAGE_H

#include "LangPageData.h"

class CompTreeNode;
class QCheckListItemEx;
class QTreeWidgetItem;
class VSetupComponent;

// Set once the languages tree has been filled; shared by every languages
// page of the process.
extern bool gbLanguagesTreeFilled;

class LangPage : public LangPageData
{
    Q_OBJECT

public:
    LangPage(QWidget* parent = nullptr, const char* name = nullptr);
    ~LangPage() override;

    void activate() override;
    // Puts the product's manager's top-level language components into the
    // tree, their items showing the install states of nState (0 to 3).
    int fillTree(int nState, bool bAdd, bool bDeselectInstalled);
    // Puts one component and its listed descendants under pParent; without
    // a parent the component's node becomes the tree's root.
    void insertComponent(VSetupComponent* pComponent, CompTreeNode* pParent, int nState, bool bAdd,
                         bool bDeselectInstalled);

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
