// CompTreeNode: one node of a wizard page's component tree. It pairs a
// check-box item of the page's tree widget with its parent and children.
// A node owns its item and its children; the children form a singly linked
// list, the child added last first. Nodes are never unlinked one by one: a
// page deletes its whole tree, from the root node, before its tree widget.
#ifndef COMPTREENODE_H
#define COMPTREENODE_H

#include <QString>

class QCheckListItemEx;
class QTreeWidget;

class CompTreeNode
{
public:
    // A root node: its item is a top-level check box of the view.
    CompTreeNode(QTreeWidget* pView, const QString& strName);
    // A child node, linked in front of the parent's children; its item is a
    // check box under the parent's item.
    CompTreeNode(CompTreeNode* pParent, const QString& strName);
    // Deletes the child nodes in list order (each its own subtree first),
    // then the item.
    ~CompTreeNode();

    CompTreeNode(const CompTreeNode&) = delete;
    CompTreeNode& operator=(const CompTreeNode&) = delete;

    QString m_strName;
    QString m_strText;
    QCheckListItemEx* m_pItem = nullptr;
    CompTreeNode* m_pParent = nullptr;
    CompTreeNode* m_pNext = nullptr;
    CompTreeNode* m_pFirstChild = nullptr;
    int m_nChildCount = 0;
};

#endif
