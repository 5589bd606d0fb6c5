/*
 * Builds and runs the components page. On activation the page takes the component manager from its
 * product and fills the tree once per process, guarded by the flag gbComponentsTreeFilled. The
 * fill starts from the manager's top-level components of the page's type and recurses through
 * their children, creating one CompTreeNode per shown component. Each node's check-box item
 * reports its state changes to setSize. When the tree's current item changes, setLabel looks up
 * that item's text among the manager's components and shows the matching description.
 */
#include "CompPage.h"

#include "CompTreeNode.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "SetupTypes.h"
#include "checklistex.h"
#include "pageSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>

#include <cstdio>

bool gbComponentsTreeFilled = false;

void CompPage::prepareTreeView(QTreeWidget* pView)
{
    // QStyleFactory::create returns null when the style is not available, and the view then keeps
    // the application style; parenting the style to the view lets the view delete it.
    if (QStyle* pStyle = QStyleFactory::create(QStringLiteral("Windows")))
    {
        pStyle->setParent(pView);
        pView->setStyle(pStyle);
    }
    pView->headerItem()->setText(0, QString());
}

QString CompPage::requiredSizeText(unsigned int nRequiredSize)
{
    // Integer division truncates, so 1999 KB shows as 1 MB and 999 KB as 0 MB.
    return QStringLiteral("Required disk space:  %1 MB").arg(nRequiredSize / 1000);
}

void CompPage::showRequiredSize(QWidget* pPage, QLabel* pLabel, unsigned int nRequiredSize, bool bHaveItem)
{
    QWidget* pFrame = pPage->parentWidget();
    // Whether the frame had a cursor of its own is noted, so that afterwards it gets back that
    // cursor, or else goes back to inheriting one, rather than keeping the wait cursor.
    const bool bHadCursor = pFrame && pFrame->testAttribute(Qt::WA_SetCursor);
    const QCursor oldCursor = pFrame ? pFrame->cursor() : QCursor();
    if (pFrame)
        pFrame->setCursor(Qt::WaitCursor);
    if (bHaveItem && pLabel)
        pLabel->setText(requiredSizeText(nRequiredSize));
    // With no frame there is no cursor to restore.
    if (!pFrame)
        return;
    if (bHadCursor)
        pFrame->setCursor(oldCursor);
    else
        pFrame->unsetCursor();
}

CompPage::CompPage(QWidget* parent, const char* name) : CompPageData(parent, name)
{
    m_nRequiredSize = 0;
    connect(ListView_2, &QTreeWidget::currentItemChanged, this, &CompPage::setLabel);
    prepareTreeView(ListView_2);
    m_pRoot = new CompTreeNode(ListView_2, QStringLiteral("Components"));
    m_pRoot->m_pItem->setExpanded(true);
    // The root's item, like each node's item connected in insertComponent, refreshes the
    // disk-space line when its state changes.
    connect(&m_pRoot->m_pItem->m_signalProcess, &mySignalProcess::StateChanged, this, &CompPage::setSize);
    // Until setSize runs, the line reads "Required disk space:  0 MB".
    Label_3->setText(requiredSizeText(m_nRequiredSize));
}

CompPage::~CompPage()
{
    // The tree goes before its view; the view's item changes while it goes
    // are no selections of the user.
    disconnect(ListView_2, nullptr, this, nullptr);
    delete m_pRoot;
    m_pRoot = nullptr;
}

void CompPage::activate()
{
    // Without a product, m_pManager keeps whatever it held before.
    if (!m_pProduct)
        return;
    m_pManager = m_pProduct->GetComponentManager();
    // The flag is process-wide, so a components page activated after the first fill keeps only its
    // root item.
    if (!m_pManager || gbComponentsTreeFilled)
        return;
    fillTree(m_pProduct->GetInstallState(), true, m_pProduct->GetDeselectInstalled() != 0);
    gbComponentsTreeFilled = true;
}

int CompPage::fillTree(int nState, bool bAdd, bool bDeselectInstalled)
{
    printf("Getting components to fill the tree\n");
    if (!m_pManager)
        return 0;
    CArrayEx<VSetupComponent*> aComponents;
    // Only top-level components are asked for here; their children come in through
    // insertComponent's recursion.
    m_pManager->GetRootComponentsOfType(aComponents, eComponentsPageType);
    printf("Number of type %i components : %i\n", eComponentsPageType, aComponents.count());
    for (int i = 0; i < aComponents.count(); ++i)
        insertComponent(*aComponents.at(i), m_pRoot, nState, bAdd, bDeselectInstalled);
    // The result is 0 whether or not a manager was there.
    return 0;
}

void CompPage::insertComponent(VSetupComponent* pComponent, CompTreeNode* pParent, int nState, bool bAdd,
                               bool bDeselectInstalled)
{
    SETUP_ASSERT_AT(pComponent, "CompPage", 51);
    // The assertion reports a null component, and this check then returns quietly in either case.
    if (!pComponent || !pParent)
        return;
    // Returning here also leaves out the hidden component's whole subtree.
    if (!(pComponent->m_nFlags & eComponentShownFlag))
        return;

    QString strText =
        pComponent->m_szDisplayName.IsEmpty() ? pComponent->m_szName.qstring() : pComponent->m_szDisplayName.qstring();
    bool bInstalled = false;
    // Only leaves get the suffix, with no space before it: "Editor" becomes "Editor(Installed)",
    // while a parent with children keeps its plain name.
    if (pComponent->m_nPrevInstalled != 0 && !pComponent->m_bHasChildren)
    {
        strText += QStringLiteral("(Installed)");
        bInstalled = true;
    }
    if (bDeselectInstalled && bInstalled)
    {
        // An installed leaf then gets no node at all; its state is only set to eUnselected.
        pComponent->SetState(eUnselected);
        return;
    }

    // The node links itself in front of its parent's children, so siblings list in reverse order
    // of insertion; it is freed with the whole tree when m_pRoot is deleted.
    CompTreeNode* pNode = new CompTreeNode(pParent, strText);
    connect(&pNode->m_pItem->m_signalProcess, &mySignalProcess::StateChanged, this, &CompPage::setSize);
    pNode->m_pItem->setState(componentItemState(pComponent, nState));

    if (!pComponent->m_bHasChildren)
        return;
    CArrayEx<VSetupComponent*> aChildren;
    pComponent->GetChildren(aChildren);
    for (int i = 0; i < aChildren.count(); ++i)
        insertComponent(*aChildren.at(i), pNode, nState, bAdd, bDeselectInstalled);
}

void CompPage::setLabel(QTreeWidgetItem* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "CompPage", 192);
    if (!pItem || !MultiLineEdit_1 || !m_pManager)
        return;
    // The first component of the page's type whose display name equals column 0's text wins; the
    // root "Components" goes through the same search.
    const QString strText = pItem->text(0);
    CArrayEx<VSetupComponent*> aComponents;
    m_pManager->GetComponentsOfType(aComponents, eComponentsPageType);
    for (int i = 0; i < aComponents.count(); ++i)
    {
        VSetupComponent* pComponent = *aComponents.at(i);
        if (pComponent && pComponent->m_szDisplayName.qstring() == strText)
        {
            MultiLineEdit_1->setPlainText(pComponent->m_szDescription.qstring());
            printf("Updating the component's descriptive text with : %s\n", pComponent->m_szDescription.c_str());
            return;
        }
    }
    printf("Couldn't find component : %s\n", strText.toLatin1().constData());
}

void CompPage::setSize(QCheckListItemEx* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "CompPage", 161);
    // With a null item the label is left as it was, but the wait cursor is still set and restored.
    showRequiredSize(this, Label_3, m_nRequiredSize, pItem != nullptr);
}
