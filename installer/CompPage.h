// CompPage: the components page. It shows the top-level components of the
// components-page type that the setup manager holds, with their children, as
// a tree of check boxes under a root item "Components"; the component whose
// item becomes current has its description shown below the tree, and a line
// under it shows the required disk space. The tree is filled on the page's
// first activation in the process.
#ifndef COMPPAGE_H
#define COMPPAGE_H

#include "CompPageData.h"

class CompTreeNode;
class QCheckListItemEx;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class VSetupComponent;
class VSetupManager;

// Set once the components tree has been filled; shared by every components
// page of the process.
extern bool gbComponentsTreeFilled;

class CompPage : public CompPageData
{
    Q_OBJECT

public:
    CompPage(QWidget* parent = nullptr, const char* name = nullptr);
    ~CompPage() override;

    void activate() override;
    // Puts the manager's top-level components of the page's type under the
    // root item, their items showing the install states of nState (0 to 3).
    int fillTree(int nState, bool bAdd, bool bDeselectInstalled);
    // Puts one component and its listed descendants under pParent.
    void insertComponent(VSetupComponent* pComponent, CompTreeNode* pParent, int nState, bool bAdd,
                         bool bDeselectInstalled);

    // Shared with the languages and fonts pages: gives the tree its own
    // "Windows" style and an empty column header.
    static void prepareTreeView(QTreeWidget* pView);
    // The disk-space line for a required size in kilobytes.
    static QString requiredSizeText(unsigned int nRequiredSize);
    // What setSize does once the null check is made: the page's parent shows
    // the wait cursor while the line is refreshed.
    static void showRequiredSize(QWidget* pPage, QLabel* pLabel, unsigned int nRequiredSize, bool bHaveItem);

public slots:
    // Shows the description of the component whose item became current.
    void setLabel(QTreeWidgetItem* pItem);
    // Refreshes the required-disk-space line.
    void setSize(QCheckListItemEx* pItem);

public:
    CompTreeNode* m_pRoot = nullptr;
    VSetupManager* m_pManager = nullptr;
    unsigned int m_nRequiredSize = 0;
};

#endif
