// CElementList: a doubly linked list of element pointers addressed by 1-based
// positions (0 means no position), on the same node chain as CStringList.
// The list never owns or follows the elements: the element map hands back in
// it the addresses of elements it has already deleted, which callers only
// compare.
#ifndef ELEMENTLIST_H
#define ELEMENTLIST_H

#include "NodeList.h"

class VSetupElement;

struct CElementListNode
{
    VSetupElement* m_pElement = nullptr;
    CElementListNode* m_pNext = nullptr;
    CElementListNode* m_pPrev = nullptr;
};

class CElementList : public CNodeList<CElementListNode>
{
public:
    using CNode = CElementListNode;

    CElementList() = default;

    // The pointer at nPosition; nPosition then names the next one, or 0.
    VSetupElement* GetNext(int& nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
        if (!pNode)
        {
            nPosition = 0;
            return nullptr;
        }
        nPosition = pNode->m_pNext ? nPosition + 1 : 0;
        return pNode->m_pElement;
    }
    // The pointer at nPosition, or null outside the list.
    VSetupElement* GetAt(int nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
        return pNode ? pNode->m_pElement : nullptr;
    }

    void AddHead(VSetupElement* pElement) { NewHead()->m_pElement = pElement; }
    void AddTail(VSetupElement* pElement) { NewTail()->m_pElement = pElement; }

    // Position of the first node holding pElement, or 0.
    int Find(const VSetupElement* pElement) const
    {
        return FindNode([pElement](const CNode& node) { return node.m_pElement == pElement; });
    }
};

#endif
