/*
 * Fills the fonts page's tree with one fixed root node and keeps the required-disk-space line
 * current. The constructor connects the view's current-item changes to setLabel and the root's
 * state changes to setSize, and the destructor disconnects the view before deleting the root.
 */
#include "FontsPage.h"

#include "CompPage.h"
#include "CompTreeNode.h"
#include "QTextLabel.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "SetupTypes.h"
#include "checklistex.h"

#include <QLabel>
#include <QTreeWidget>

#include <cstdio>

FontsPage::FontsPage(QWidget* parent, const char* name) : FontsPageData(parent, name)
{
    m_nRequiredSize = 0;
    // currentItemChanged can pass a null current item, for instance when the view is cleared, so
    // setLabel returns on null after its assertion.
    connect(ListView_2, &QTreeWidget::currentItemChanged, this, &FontsPage::setLabel);
    CompPage::prepareTreeView(ListView_2);
    m_pRoot = new CompTreeNode(ListView_2, QStringLiteral("Fonts, fonts and more fonts!"));
    m_pRoot->m_pItem->setExpanded(true);
    // Only the root's check state is connected; it is the one node the page creates.
    connect(&m_pRoot->m_pItem->m_signalProcess, &mySignalProcess::StateChanged, this, &FontsPage::setSize);
    QTextLabel::setText(Label_1, "Detailed list:");
    QTextLabel::setText(Label_4, "Define base list:");
    Label_3->setText(CompPage::requiredSizeText(m_nRequiredSize));
}

FontsPage::~FontsPage()
{
    // The tree goes before its view; the view's item changes while it goes
    // are no selections of the user.
    disconnect(ListView_2, nullptr, this, nullptr);
    delete m_pRoot;
    m_pRoot = nullptr;
}

void FontsPage::activate()
{
    if (!m_pProduct)
        return;
    CStringEx strTitle;
    m_pProduct->m_dataProduct.GetValue(strTitle, "PageFonts", "PageTitle");
    // An empty or missing PageTitle value keeps the title the page already had.
    if (!strTitle.IsEmpty())
        m_strTitle = strTitle.qstring();

    printf("hi!\n");
    printf("the CArrayEx is now created, but not filled\n");
    VSetupManager* pManager = m_pProduct->GetComponentManager();
    if (!pManager)
        return;
    if (pManager->FindComponent("NV9"))
        printf("we found it!");
    CArrayEx<VSetupComponent*> aComponents;
    pManager->GetComponentsOfType(aComponents, eComponentsPageType);
}

void FontsPage::setLabel(QTreeWidgetItem* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "FontsPage", 250);
    if (!pItem)
        return;
    const QString strText = pItem->text(0);
    Q_UNUSED(strText);
}

void FontsPage::setSize(QCheckListItemEx* pItem)
{
    SetupAssert(pItem != nullptr, "CurrentItem", "FontsPage", 219);
    // m_nRequiredSize goes to CompPage::showRequiredSize together with whether the signal carried
    // an item.
    CompPage::showRequiredSize(this, Label_3, m_nRequiredSize, pItem != nullptr);
}
