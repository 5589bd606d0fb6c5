// CNodeList: the doubly linked node chain under CStringList and CElementList.
// Positions are 1-based (0 means no position). The list remembers the node
// the last positional access reached, so walking it node by node costs one
// step per node. TNode carries the payload and the links m_pNext and
// m_pPrev; the derived list reads and writes the payload.
#ifndef NODELIST_H
#define NODELIST_H

template <class TNode> class CNodeList
{
public:
    CNodeList(const CNodeList&) = delete;
    CNodeList& operator=(const CNodeList&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    int GetHeadPosition() const { return m_nCount > 0 ? 1 : 0; }

    void RemoveAt(int nPosition)
    {
        TNode* pNode = NodeAt(nPosition);
        if (!pNode)
            return;
        --m_nCount;
        if (pNode->m_pNext)
            pNode->m_pNext->m_pPrev = pNode->m_pPrev;
        else
            m_pTail = pNode->m_pPrev;
        if (pNode->m_pPrev)
            pNode->m_pPrev->m_pNext = pNode->m_pNext;
        else
            m_pHead = pNode->m_pNext;
        delete pNode;
        ResetCursor();
    }

    // Frees the nodes; count, first, last, cursor and cursor index become 0.
    void RemoveAll()
    {
        m_nCount = 0;
        TNode* pNode = m_pHead;
        while (pNode)
        {
            TNode* pNext = pNode->m_pNext;
            delete pNode;
            pNode = pNext;
        }
        m_pHead = m_pTail = nullptr;
        ResetCursor();
    }

protected:
    CNodeList() = default;
    ~CNodeList() { RemoveAll(); }

    // A new node at the head or the tail, for the caller to fill.
    TNode* NewHead()
    {
        TNode* pNode = new TNode;
        pNode->m_pNext = m_pHead;
        if (m_pHead)
            m_pHead->m_pPrev = pNode;
        else
            m_pTail = pNode;
        m_pHead = pNode;
        ++m_nCount;
        // The cursor node stays, but its position is no longer known.
        m_nCursor = 0;
        return pNode;
    }
    TNode* NewTail()
    {
        TNode* pNode = new TNode;
        pNode->m_pPrev = m_pTail;
        if (m_pTail)
            m_pTail->m_pNext = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        m_nCursor = 0;
        return pNode;
    }

    // Position of the first node that bMatches, or 0.
    template <class TMatch> int FindNode(TMatch bMatches) const
    {
        int nPosition = 1;
        for (const TNode* pNode = m_pHead; pNode; pNode = pNode->m_pNext, ++nPosition)
        {
            if (bMatches(*pNode))
                return nPosition;
        }
        return 0;
    }

    void ResetCursor()
    {
        m_pCursor = nullptr;
        m_nCursor = 0;
    }

    // Walks to the node at nPosition from the head, the tail or the cursor,
    // whichever is nearest by the rule below, leaving the cursor on it.
    TNode* NodeAt(int nPosition)
    {
        const int n = m_nCount;
        const int c = m_nCursor;
        if (n == 0 || nPosition < 1 || nPosition > n)
        {
            m_nCursor = 0;
            return nullptr;
        }
        if (nPosition == c)
            return m_pCursor;
        if (nPosition > (n + c) / 2)
        {
            m_pCursor = m_pTail;
            m_nCursor = n;
        }
        else if (c == 0 || nPosition < c / 2)
        {
            m_pCursor = m_pHead;
            m_nCursor = 1;
        }
        while (m_nCursor < nPosition)
        {
            m_pCursor = m_pCursor->m_pNext;
            ++m_nCursor;
        }
        while (m_nCursor > nPosition)
        {
            m_pCursor = m_pCursor->m_pPrev;
            --m_nCursor;
        }
        return m_pCursor;
    }

    int m_nCount = 0;
    TNode* m_pHead = nullptr;
    TNode* m_pTail = nullptr;
    TNode* m_pCursor = nullptr;
    int m_nCursor = 0;
};

#endif
