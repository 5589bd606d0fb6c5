// CStringList: a doubly linked list of text lines addressed by 1-based
// positions (0 means no position). The list remembers the node the last
// positional access reached, so walking it line by line costs one step per
// line.
#ifndef STRINGLIST_H
#define STRINGLIST_H

#include "NodeList.h"
#include "StringEx.h"

#include <utility>

struct CStringListNode
{
    CStringListNode() = default;
    CStringEx m_strText;
    CStringListNode* m_pNext = nullptr;
    CStringListNode* m_pPrev = nullptr;
};

class CStringList : public CNodeList<CStringListNode>
{
public:
    using CNode = CStringListNode;

    CStringList() = default;

    // The text at nPosition; nPosition then names the next line, or 0.
    CStringEx& GetNext(int& nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
        if (!pNode)
            return InvalidText(nPosition);
        nPosition = pNode->m_pNext ? nPosition + 1 : 0;
        return pNode->m_strText;
    }
    // The text at nPosition; nPosition then names the previous line, or 0.
    CStringEx& GetPrev(int& nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
        if (!pNode)
            return InvalidText(nPosition);
        nPosition = nPosition - 1;
        return pNode->m_strText;
    }
    CStringEx& GetAt(int nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
        if (!pNode)
            return InvalidText(nPosition);
        return pNode->m_strText;
    }
    void SetAt(int nPosition, const CStringEx& strText)
    {
        if (CNode* pNode = NodeAt(nPosition))
            pNode->m_strText = strText;
    }

    void AddHead(const CStringEx& strText) { NewHead()->m_strText = strText; }
    void AddTail(const CStringEx& strText) { NewTail()->m_strText = strText; }
    void AddTail(CStringEx&& strText) { NewTail()->m_strText = std::move(strText); }

    // The new text takes nPosition; the lines from there on move up by one.
    void InsertBefore(int nPosition, const CStringEx& strText)
    {
        if (IsEmpty() || nPosition == 1)
        {
            AddHead(strText);
            return;
        }
        CNode* pAt = NodeAt(nPosition);
        if (!pAt)
            return;
        CNode* pNode = MakeNode();
        pNode->m_strText = strText;
        pNode->m_pPrev = pAt->m_pPrev;
        pNode->m_pNext = pAt;
        pAt->m_pPrev->m_pNext = pNode;
        pAt->m_pPrev = pNode;
        ++m_nCount;
        ResetCursor();
    }
    // The new text takes nPosition + 1.
    void InsertAfter(int nPosition, const CStringEx& strText)
    {
        if (IsEmpty())
        {
            AddHead(strText);
            return;
        }
        if (nPosition == m_nCount)
        {
            AddTail(strText);
            return;
        }
        CNode* pAt = NodeAt(nPosition);
        if (!pAt)
            return;
        CNode* pNode = MakeNode();
        pNode->m_strText = strText;
        pNode->m_pPrev = pAt;
        pNode->m_pNext = pAt->m_pNext;
        pAt->m_pNext->m_pPrev = pNode;
        pAt->m_pNext = pNode;
        ++m_nCount;
        ResetCursor();
    }

    // Position of the first line equal to strText (case-sensitive), or 0.
    int Find(const CStringEx& strText) const
    {
        return FindNode([&strText](const CNode& node) { return node.m_strText == strText; });
    }

private:
    // A caller error (position outside the list) reaches no node: it gets a
    // scratch text, and a walk ends.
    CStringEx& InvalidText(int& nPosition)
    {
        nPosition = 0;
        m_strInvalid = CStringEx();
        return m_strInvalid;
    }

    CStringEx m_strInvalid;
};

#endif
