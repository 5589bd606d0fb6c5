// CNodeList: the doubly linked node chain under CStringList and CElementList.
// Positions are 1-based (0 means no position). The list remembers the node
// the last positional access reached, so walking it node by node costs one
// step per node. TNode carries the payload and the links m_pNext and
// m_pPrev; the derived list reads and writes the payload.
//
// The list makes its nodes in blocks of its own rather than one allocation
// per node: lists of many thousand lines are built and freed as a whole, and
// a node per allocation made the allocator the larger part of that work. A
// removed node's place is reused by the next new node; the blocks are freed
// when the list is emptied.
#ifndef NODELIST_H
#define NODELIST_H

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// Under AddressSanitizer a place that holds no node is marked unusable, so a
// removed node that is still used is reported as it was with one allocation
// per node.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define NODELIST_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define NODELIST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define NODELIST_POISON(p, n) ((void)(p), (void)(n))
#define NODELIST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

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
        FreeNode(pNode);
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
            pNode->~TNode();
            pNode = pNext;
        }
        m_pHead = m_pTail = nullptr;
        ResetCursor();
        m_apBlocks.clear();
        m_pFree = nullptr;
        m_nBlockFree = 0;
    }

protected:
    CNodeList() = default;
    ~CNodeList() { RemoveAll(); }

    // A new node at the head or the tail, for the caller to fill.
    TNode* NewHead()
    {
        TNode* pNode = MakeNode();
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
        TNode* pNode = MakeNode();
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

    // A new, empty node: a freed place if there is one, else the next place
    // of the newest block, else the first place of a new block, each block
    // twice as large as the one before, up to a limit.
    TNode* MakeNode()
    {
        void* pPlace;
        if (m_pFree)
        {
            pPlace = m_pFree;
            NODELIST_UNPOISON(pPlace, sizeof(CPlace));
            m_pFree = m_pFree->m_pNext;
        }
        else
        {
            if (m_nBlockFree == 0)
            {
                const int nSize = m_apBlocks.empty() ? kFirstBlock : std::min(2 * m_nLastBlock, kLargestBlock);
                m_apBlocks.emplace_back(new CPlace[static_cast<size_t>(nSize)]);
                NODELIST_POISON(m_apBlocks.back().get(), sizeof(CPlace) * static_cast<size_t>(nSize));
                m_nLastBlock = nSize;
                m_nBlockFree = nSize;
            }
            pPlace = &m_apBlocks.back()[static_cast<size_t>(m_nLastBlock - m_nBlockFree)];
            NODELIST_UNPOISON(pPlace, sizeof(CPlace));
            --m_nBlockFree;
        }
        return ::new (pPlace) TNode;
    }
    // Ends a node unlinked from the chain; its place is kept for reuse.
    void FreeNode(TNode* pNode)
    {
        pNode->~TNode();
        CPlace* pPlace = ::new (static_cast<void*>(pNode)) CPlace;
        pPlace->m_pNext = m_pFree;
        m_pFree = pPlace;
        // Only the link to the next free place stays readable.
        if (sizeof(CPlace) > sizeof(CPlace*))
            NODELIST_POISON(reinterpret_cast<unsigned char*>(pPlace) + sizeof(CPlace*), sizeof(CPlace) - sizeof(CPlace*));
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

    // Room for one node, or the link to the next free place.
    union CPlace
    {
        CPlace* m_pNext;
        alignas(TNode) unsigned char m_abNode[sizeof(TNode)];
    };
    static constexpr int kFirstBlock = 8;
    static constexpr int kLargestBlock = 512;

    std::vector<std::unique_ptr<CPlace[]>> m_apBlocks;
    CPlace* m_pFree = nullptr;
    int m_nLastBlock = 0;
    int m_nBlockFree = 0;

    int m_nCount = 0;
    TNode* m_pHead = nullptr;
    TNode* m_pTail = nullptr;
    TNode* m_pCursor = nullptr;
    int m_nCursor = 0;
};

#endif
