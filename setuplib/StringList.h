// CStringList: a doubly linked list of text lines addressed by 1-based
// positions (0 means no position). The list remembers the node the last
// positional access reached, so walking it line by line costs one step per
// line.
#ifndef STRINGLIST_H
#define STRINGLIST_H

#include "StringEx.h"

class CStringList
{
public:
    struct CNode
    {
        CNode() = default;
        CStringEx m_strText;
        CNode* m_pNext = nullptr;
        CNode* m_pPrev = nullptr;
    };

    CStringList() = default;
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    int GetHeadPosition() const { return m_nCount > 0 ? 1 : 0; }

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

    void AddHead(const CStringEx& strText)
    {
        CNode* pNode = new CNode;
        pNode->m_strText = strText;
        pNode->m_pNext = m_pHead;
        if (m_pHead)
            m_pHead->m_pPrev = pNode;
        else
            m_pTail = pNode;
        m_pHead = pNode;
        ++m_nCount;
        m_nCursor = 0;
    }
    void AddTail(const CStringEx& strText)
    {
        CNode* pNode = new CNode;
        pNode->m_strText = strText;
        pNode->m_pPrev = m_pTail;
        if (m_pTail)
            m_pTail->m_pNext = pNode;
        else
            m_pHead = pNode;
        m_pTail = pNode;
        ++m_nCount;
        m_nCursor = 0;
    }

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
        CNode* pNode = new CNode;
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
        CNode* pNode = new CNode;
        pNode->m_strText = strText;
        pNode->m_pPrev = pAt;
        pNode->m_pNext = pAt->m_pNext;
        pAt->m_pNext->m_pPrev = pNode;
        pAt->m_pNext = pNode;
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

    void RemoveAll()
    {
        m_nCount = 0;
        CNode* pNode = m_pHead;
        while (pNode)
        {
            CNode* pNext = pNode->m_pNext;
            delete pNode;
            pNode = pNext;
        }
        m_pHead = m_pTail = nullptr;
        ResetCursor();
    }

    // Position of the first line equal to strText (case-sensitive), or 0.
    int Find(const CStringEx& strText) const
    {
        int nPosition = 1;
        for (const CNode* pNode = m_pHead; pNode; pNode = pNode->m_pNext, ++nPosition)
        {
            if (pNode->m_strText == strText)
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

    // Walks to the node at nPosition from the head, the tail or the cursor,
    // whichever is nearest by the rule below, leaving the cursor on it.
    CNode* NodeAt(int nPosition)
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

    // A caller error (position outside the list) reaches no node: it gets a
    // scratch text, and a walk ends.
    CStringEx& InvalidText(int& nPosition)
    {
        nPosition = 0;
        m_strInvalid = CStringEx();
        return m_strInvalid;
    }

    int m_nCount = 0;
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    CNode* m_pCursor = nullptr;
    int m_nCursor = 0;
    CStringEx m_strInvalid;
};

#endif
