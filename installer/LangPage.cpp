/*
 * Builds the languages tree from the setup manager's components on the first activation in the
 * process. fillTree walks the top-level components of the languages-page type, and insertComponent
 * adds each shown one with its descendants, depth first, connecting every node's state changes to
 * setSize. Installed leaf components can instead be set unselected and left out of the tree.
 */
#include "LangPage.h"

#include "CompPage.h"
#include "CompTreeNode.h"
#include "PathUtil.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "SetupTypes.h"
#include "checklistex.h"
#include "pageSupport.h"

#include <QLabel>
#include <QTreeWidget>

// Global rather than per page: a LangPage built after the first fill finds it set and leaves its
// own tree empty.
bool gbLanguagesTreeFilled = false;

LangPage::LangPage(QWidget* parent, const char* name) : LangPageData(parent, name)
{
    m_nRequiredSize = 0;
    connect(ListView_2, &QTreeWidget::currentItemChanged, this, &LangPage::setLabel);
    CompPage::prepareTreeView(ListView_2);
    m_pRoot = nullptr;
    Label_3->setText(CompPage::requiredSizeText(m_nRequiredSize));
}

LangPage::~LangPage()
{
    // The tree goes before its view; the view's item changes while it goes
    // are no selections of the user.
    disconnect(ListView_2, nullptr, this, nullptr);
    delete m_pRoot;
    m_pRoot = nullptr;
}

void LangPage::activate()
{
    if (!m_pProduct || !m_pProduct->GetComponentManager() || gbLanguagesTreeFilled)
        return;
    // The flag is set only after fillTree returns and only when a manager exists, so an activation
    // without one lets a later one try again.
    fillTree(m_pProduct->GetInstallState(), true, m_pProduct->GetDeselectInstalled() != 0);
    gbLanguagesTreeFilled = true;
}

int LangPage::fillTree(int nState, bool bAdd, bool bDeselectInstalled)
{
    VSetupManager* pManager = m_pProduct ? m_pProduct->GetComponentManager() : nullptr;
    if (!pManager)
        return 0;
    CArrayEx<VSetupComponent*> aComponents;
    const int nCount = pManager->GetRootComponentsOfType(aComponents, eLanguagesPageType);
    // Bounded by both the returned count and the array's size, so a count larger than the array
    // reads no further.
    for (int i = 0; i < nCount && i < aComponents.count(); ++i)
    {
        PumpMessages();
        VSetupComponent* pComponent = *aComponents.at(i);
        if (pComponent)
            insertComponent(pComponent, m_pRoot, nState, bAdd, bDeselectInstalled);
    }
    return 0;
}

void LangPage::insertComponent(VSetupComponent* pComponent, CompTreeNode* pParent, int nState, bool bAdd,
                               bool bDeselectInstalled)
{
    SETUP_ASSERT_AT(pComponent, "LangPage", 83);
    if (!pComponent)
        return;
    // A component without the shown flag is skipped together with its whole subtree.
    if (!(pComponent->m_nFlags & eComponentShownFlag))
        return;

    const QString strText =
        pComponent->m_szDisplayName.IsEmpty() ? pComponent->m_szName.qstring() : pComponent->m_szDisplayName.qstring();
    // Only leaf components count as installed; a parent with children stays in the tree even when
    // it was installed before.
    const bool bInstalled = pComponent->m_nPrevInstalled != 0 && !pComponent->m_bHasChildren;
    if (bDeselectInstalled && bInstalled)
    {
        pComponent->SetState(eUnselected);
        return;
    }

    // A second root would leave the first one without an owner: the tree has
    // one root, and top-level components after the first go under it.
    if (!pParent)
        pParent = m_pRoot;
    CompTreeNode* pNode = nullptr;
    // Example: top-level components A, B and C give A as the root, with B and C under it, each
    // followed by its own subtree.
    if (!pParent)
    {
        pNode = new CompTreeNode(ListView_2, strText);
        m_pRoot = pNode;
        pNode->m_pItem->setExpanded(true);
    }
    else
    {
        pNode = new CompTreeNode(pParent, strText);
        // Child nodes keep the component's m_szName in m_strText while the item shows the display
        // name; the root node gets no m_strText.
        pNode->m_strText = pComponent->m_szName.qstring();
    }
    connect(&pNode->m_pItem->m_signalProcess, &mySignalProcess::StateChanged, this, &LangPage::setSize);
    pNode->m_pItem->setState(componentItemState(pComponent, nState));

    if (!pComponent->m_bHasChildren)
        return;
    CArrayEx<VSetupComponent*> aChildren;
    pComponent->GetChildren(aChildren);
    for (int i = 0; i < aChildren.count(); ++i)
    {
        PumpMessages();
        insertComponent(*aChildren.at(i), pNode, nState, bAdd, bDeselectInstalled);
    }
}

void LangPage::setLabel(QTreeWidgetItem* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "LangPage", 179);
    if (!pItem)
        return;
    const QString strText = pItem->text(0);
    Q_UNUSED(strText);
}

void LangPage::setSize(QCheckListItemEx* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "LangPage", 148);
    CompPage::showRequiredSize(this, Label_3, m_nRequiredSize, pItem != nullptr);
}
