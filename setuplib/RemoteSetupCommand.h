// RemoteSetupCommand: one queued edit of a component property, a node of a
// doubly linked first-in, first-out list that carries its own links and
// owns copies of its two byte payloads.
//
// The two ends are marked differently: the first record has a null previous
// link, the last one has the end marker (GetEndMarker(), the pointer with all
// bits set) as its next link. Null is never used as a next link.
#ifndef REMOTESETUPCOMMAND_H
#define REMOTESETUPCOMMAND_H

#include "SetupTypes.h"

#include <cstdint>
#include <memory>
#include <type_traits>

class VSetupComponent;

// Command types; 0 and 14 name no command.
enum ERemoteSetupCommandType
{
    eSetDestination = 1,
    eSetName = 2,
    eSetParentName = 3,
    eSetFlags32 = 4,
    eSetDisplayName = 5,
    eSetDescription = 6,
    eSetField9 = 7,
    eSetField9Subtree = 8,
    eSetField10 = 9,
    eSetFlags4 = 10,
    eSetVersion = 11,
    eSetChildren = 12,
    eSetDependencies = 13,
    eSetPrevVersion = 15,
    eMoveToCustomDestination = 16,
    eShareDestination = 17,
    eSetFlags4Text = 18,
    eSetOtherBoxKey = 19
};

class RemoteSetupCommand
{
public:
    // The next link of the last record.
    static RemoteSetupCommand* GetEndMarker() { return reinterpret_cast<RemoteSetupCommand*>(~std::uintptr_t(0)); }

    RemoteSetupCommand();
    // Copies each payload whose pointer and length are both non-zero into a
    // buffer of length + 4 bytes: exactly the given bytes, then zero bytes.
    // The second parameter is pointer-sized, as it carries a component
    // pointer for eShareDestination.
    RemoteSetupCommand(int nType, VSetupComponent* pComponent, int nParam, std::intptr_t nSecondParam,
                       const char* pText, int nTextLength, const void* pData, int nDataLength);
    // The same with the second component given as a pointer.
    template <class TComponent>
    requires std::is_convertible_v<TComponent*, const VSetupComponent*> RemoteSetupCommand(
        int nType, VSetupComponent* pComponent, int nParam, TComponent* pSecondComponent, const char* pText,
        int nTextLength, const void* pData, int nDataLength)
        : RemoteSetupCommand(nType, pComponent, nParam, reinterpret_cast<std::intptr_t>(pSecondComponent), pText,
                             nTextLength, pData, nDataLength)
    {
    }
    virtual ~RemoteSetupCommand();

    RemoteSetupCommand(const RemoteSetupCommand&) = delete;
    RemoteSetupCommand& operator=(const RemoteSetupCommand&) = delete;

    // Link pCommand directly behind or before this record; 0 for null.
    int InsertAfter(RemoteSetupCommand* pCommand);
    int InsertBefore(RemoteSetupCommand* pCommand);
    // Joins the neighbours to each other; this record's own links stay.
    int Unlink();

    RemoteSetupCommand* GetPrev() const { return m_pPrev; }
    RemoteSetupCommand* GetNext() const { return m_pNext; }
    int GetType() const { return m_nType; }
    VSetupComponent* GetComponent() const { return m_pComponent; }
    int GetParam() const { return m_nParam; }
    std::intptr_t GetSecondParam() const { return m_nSecondParam; }
    char* GetText() const { return m_pText.get(); }
    char* GetData() const { return m_pData.get(); }
    int GetTextSize() const { return m_nTextSize; }
    int GetDataSize() const { return m_nDataSize; }

private:
    static std::unique_ptr<char[]> CopyPayload(const void* pSource, int nLength, int& nSize);

    RemoteSetupCommand* m_pPrev = nullptr;
    RemoteSetupCommand* m_pNext = GetEndMarker();
    int m_nType = 0;
    VSetupComponent* m_pComponent = nullptr;
    int m_nParam = 0;
    std::intptr_t m_nSecondParam = 0;
    std::unique_ptr<char[]> m_pText;
    std::unique_ptr<char[]> m_pData;
    int m_nTextSize = 0;
    int m_nDataSize = 0;
};

#endif
