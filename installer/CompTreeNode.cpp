/*
 * Builds and frees component tree nodes. Each node creates its own check-box item, either at the
 * top of the view or under its parent's item. Deleting a node frees its subtree and then its item.
 */
#include "CompTreeNode.h"

#include "checklistex.h"

CompTreeNode::CompTreeNode(QTreeWidget* pView, const QString& strName) : m_strName(strName)
{
    m_pItem = new QCheckListItemEx(pView, strName.toLatin1().constData(), QCheckListItemEx::CheckBox);
}

CompTreeNode::CompTreeNode(CompTreeNode* pParent, const QString& strName) : m_strName(strName), m_pParent(pParent)
{
    // Head insertion: after children A and then B are added, the list reads B, A, and
    // m_nChildCount is 2.
    m_pNext = pParent->m_pFirstChild;
    pParent->m_pFirstChild = this;
    ++pParent->m_nChildCount;
    m_pItem = new QCheckListItemEx(pParent->m_pItem, strName.toLatin1().constData(), QCheckListItemEx::CheckBox);
}

CompTreeNode::~CompTreeNode()
{
    CompTreeNode* pChild = m_pFirstChild;
    while (pChild)
    {
        CompTreeNode* pNext = pChild->m_pNext;
        delete pChild;
        pChild = pNext;
    }
    // The children are deleted first, so their items go before this item.
    delete m_pItem;
}
