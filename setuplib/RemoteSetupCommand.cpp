/*
 * Builds queue records that copy their text and data payloads into owned, zero-padded buffers, and
 * splices records into or out of the doubly linked chain. InsertAfter and Unlink check a record's
 * next link against the end marker before following it, because the last record's next link is
 * that all-bits-set marker and not a real record.
 */
#include "RemoteSetupCommand.h"

#include <cstring>

namespace
{
const int knPayloadPadding = 4;
} // namespace

RemoteSetupCommand::RemoteSetupCommand() = default;

RemoteSetupCommand::RemoteSetupCommand(int nType, VSetupComponent* pComponent, int nParam, std::intptr_t nSecondParam,
                                       const char* pText, int nTextLength, const void* pData, int nDataLength)
    : m_nType(nType), m_pComponent(pComponent), m_nParam(nParam), m_nSecondParam(nSecondParam)
{
    m_pText = CopyPayload(pText, nTextLength, m_nTextSize);
    m_pData = CopyPayload(pData, nDataLength, m_nDataSize);
}

RemoteSetupCommand::~RemoteSetupCommand() = default;

// Binary data may hold zero bytes, so the copy takes exactly nLength bytes
// and never reads past them; the padding is zero-filled and ends the text.
std::unique_ptr<char[]> RemoteSetupCommand::CopyPayload(const void* pSource, int nLength, int& nSize)
{
    nSize = 0;
    if (!pSource || nLength <= 0)
        return nullptr;
    // For example, a 5-byte payload gets a 9-byte buffer whose bytes 5 to 8 are zero, so text with
    // no NUL of its own still ends.
    nSize = nLength + knPayloadPadding;
    std::unique_ptr<char[]> pCopy(new char[nSize]());
    std::memcpy(pCopy.get(), pSource, static_cast<size_t>(nLength));
    return pCopy;
}

int RemoteSetupCommand::InsertAfter(RemoteSetupCommand* pCommand)
{
    if (!pCommand)
        return 0;
    // At the last record the next link is the end marker, which must never be dereferenced; the
    // new record simply inherits the marker as its next link.
    if (m_pNext != GetEndMarker())
        m_pNext->m_pPrev = pCommand;
    pCommand->m_pNext = m_pNext;
    m_pNext = pCommand;
    pCommand->m_pPrev = this;
    return 1;
}

int RemoteSetupCommand::InsertBefore(RemoteSetupCommand* pCommand)
{
    if (!pCommand)
        return 0;
    if (!m_pPrev)
        pCommand->m_pPrev = nullptr;
    else
    {
        m_pPrev->m_pNext = pCommand;
        pCommand->m_pPrev = m_pPrev;
    }
    m_pPrev = pCommand;
    pCommand->m_pNext = this;
    return 1;
}

int RemoteSetupCommand::Unlink()
{
    // The record keeps its own links afterwards, so a caller can still read GetNext and GetPrev
    // from it until it is deleted.
    const bool bHasNext = m_pNext != GetEndMarker();
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    if (bHasNext)
        m_pNext->m_pPrev = m_pPrev;
    return 1;
}
