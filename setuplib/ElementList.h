// CElementList: a doubly linked list of element pointers addressed by 1-based
// positions (0 means no position), built like CStringList. The list never
// owns or follows the elements: the element map hands back in it the
// addresses of elements it has already deleted, which callers only compare.
#ifndef ELEMENTLIST_H
#define ELEMENTLIST_H

class VSetupElement;

class CElementList
{
public:
    struct CNode
    {
        VSetupElement* m_pElement = nullptr;
        CNode* m_pNext = nullptr;
        CNode* m_pPrev = nullptr;
    };

    CElementList() = default;
    CElementList(const CElementList&) = delete;
    CElementList& operator=(const CElementList&) = delete;
    ~CElementList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    int GetHeadPosition() const { return m_nCount > 0 ? 1 : 0; }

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

    void AddHead(VSetupElement* pElement)
    {
        CNode* pNode = new CNode;
        pNode->m_pElement = pElement;
        pNode->m_pNext = m_pHead;
        if (m_pHead)
            m_pHead->m_pPrev = pNode;
        else
            m_pTail = pNode;
        m_pHead = pNode;
        ++m_nCount;
        ResetCursor();
    }
    void AddTail(VSetupElement* pElement)
    {
        CNode* pNode = new CNode;
        pNode->m_pElement = pElement;
        pNode->m_pPrev = m_pTail;
        if (m_pTail)
            m_pTail->m_pNext = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        ResetCursor();
    }

    void RemoveAt(int nPosition)
    {
        CNode* pNode = NodeAt(nPosition);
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
        CNode* pNode = m_pHead;
        while (pNode)
        {
            CNode* pNext = pNode->m_pNext;
            delete pNode;
            pNode = pNext;
        }
        m_nCount = 0;
        m_pHead = m_pTail = nullptr;
        ResetCursor();
    }

    // Position of the first node holding pElement, or 0.
    int Find(const VSetupElement* pElement) const
    {
        int nPosition = 1;
        for (const CNode* pNode = m_pHead; pNode; pNode = pNode->m_pNext, ++nPosition)
        {
            if (pNode->m_pElement == pElement)
                return nPosition;
        }
        return 0;
    }

private:
    void ResetCursor()
    {
        m_pCursor = nullptr;
        m_nCursor = 0;
    }

    // Walks from the cursor when it lies before nPosition, else from the
    // nearer end, and leaves the cursor on the node reached, so a walk from
    // the head costs one step per node.
    CNode* NodeAt(int nPosition)
    {
        if (nPosition < 1 || nPosition > m_nCount)
            return nullptr;
        if (m_nCursor < 1 || m_nCursor > nPosition)
        {
            const bool bFromTail = nPosition > m_nCount / 2 && m_nCursor < 1;
            m_pCursor = bFromTail ? m_pTail : m_pHead;
            m_nCursor = bFromTail ? m_nCount : 1;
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
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    CNode* m_pCursor = nullptr;
    int m_nCursor = 0;
};

#endif
