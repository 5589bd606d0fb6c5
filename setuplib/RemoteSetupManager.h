// RemoteSetupManager: a first-in, first-out queue of remote setup commands.
//
// Each command asks to change one property of a component of the setup
// manager (destination, name, texts, flags, version, children or dependency
// names, custom destination tag) or the string table's other box key. Commands
// are posted to the queue and carried out one at a time by
// ProcessNextCommand, in the order they were posted.
//
// The queue stays disabled, refusing and ignoring commands, until Attach
// gives it its manager. It owns the commands it holds: each one is deleted
// when it has been carried out, and the ones still queued are deleted with
// the queue.
#ifndef REMOTESETUPMANAGER_H
#define REMOTESETUPMANAGER_H

#include "RemoteSetupCommand.h"
#include "StringEx.h"

class VSetupComponent;
class VSetupElement;
class VSetupManager;
class VSetupProduct;

class RemoteSetupManager
{
public:
    RemoteSetupManager();
    virtual ~RemoteSetupManager();
    RemoteSetupManager(const RemoteSetupManager&) = delete;
    RemoteSetupManager& operator=(const RemoteSetupManager&) = delete;

    // Stores both and enables the queue.
    void Attach(VSetupProduct* pProduct, VSetupManager* pManager);

    // Takes the command into the queue: 0 (the caller keeps it) while the
    // queue is disabled, else 1. A null command is accepted and ignored.
    int AppendCommand(RemoteSetupCommand* pCommand);
    // Makes a command of these values and appends it; 0 when the queue
    // refused it (the command is then deleted again).
    int PostCommand(int nType, VSetupComponent* pComponent, int nValue, VSetupComponent* pSecondComponent,
                    const char* szText, int nTextLength, const char* pData, int nDataLength);
    // Carries out and deletes the command under the cursor (the head when
    // the cursor is null) and moves the cursor on; at the end of the queue
    // the cursor becomes RemoteSetupCommand::GetEndMarker().
    void ProcessNextCommand(RemoteSetupCommand*& pCursor);

    RemoteSetupCommand* m_pHead = nullptr;
    // The last command while the queue holds two or more, else null.
    RemoteSetupCommand* m_pTail = nullptr;
    int m_nCount = 0;
    int m_bEnabled = 0;
    VSetupProduct* m_pProduct = nullptr;
    VSetupManager* m_pManager = nullptr;

private:
    void Execute(RemoteSetupCommand* pCommand);
    // Gives the component a new custom tag, set to strValue unless it is
    // empty, and returns the tag's name.
    static CStringEx MakeCustomTag(VSetupComponent* pComponent, const CStringEx& strValue);
    // Points every element of the component at the component's custom tag.
    void MoveElementsToTag(VSetupComponent* pComponent);
    void MoveElementToTag(VSetupComponent* pComponent, VSetupElement* pElement, const CStringEx& strTag);
    // Drops the command from the queue's ends before it is deleted.
    void Forget(RemoteSetupCommand* pCommand);
};

#endif
