/*
 * Queues component edits as commands and carries them out one by one. PostCommand builds a
 * command, and AppendCommand links it behind the tail, or behind the head while only one is
 * queued. ProcessNextCommand moves a caller-held cursor from the head: it runs Execute on each
 * command, then unlinks it, removes it from the queue's ends through Forget and deletes it.
 * Execute writes the command's text into one component field. For the two destination commands it
 * gives the component a custom tag and redirects every element's line to it, giving the component
 * its own element in place of a shared one.
 */
#include "RemoteSetupManager.h"

#include "Component.h"
#include "SetupManager.h"
#include "StringTable.h"
#include "VSetupElement.h"

namespace
{

// The install-type counters an element carries, by their masks.
const int anCounterMasks[] = {100, 10, 1};

} // namespace

RemoteSetupManager::RemoteSetupManager() = default;

RemoteSetupManager::~RemoteSetupManager()
{
    // Commands already carried out were deleted and the head moved past them, so this walk meets
    // only commands still queued and stops at the end marker after the last one.
    RemoteSetupCommand* pCommand = m_pHead;
    while (pCommand && pCommand != RemoteSetupCommand::GetEndMarker())
    {
        RemoteSetupCommand* pNext = pCommand->GetNext();
        delete pCommand;
        pCommand = pNext;
    }
}

void RemoteSetupManager::Attach(VSetupProduct* pProduct, VSetupManager* pManager)
{
    m_pProduct = pProduct;
    m_pManager = pManager;
    m_bEnabled = 1;
}

int RemoteSetupManager::AppendCommand(RemoteSetupCommand* pCommand)
{
    if (!m_bEnabled)
        return 0;
    if (!pCommand)
        return 1;
    ++m_nCount;
    // The tail stays null while one command is queued; posting A, B and C gives head A, then tail
    // B behind A, then tail C behind B.
    if (!m_pHead)
        m_pHead = pCommand;
    else if (!m_pTail)
    {
        m_pHead->InsertAfter(pCommand);
        m_pTail = pCommand;
    }
    else
    {
        m_pTail->InsertAfter(pCommand);
        m_pTail = pCommand;
    }
    return 1;
}

int RemoteSetupManager::PostCommand(int nType, VSetupComponent* pComponent, int nValue,
                                    VSetupComponent* pSecondComponent, const char* szText, int nTextLength,
                                    const char* pData, int nDataLength)
{
    RemoteSetupCommand* pCommand =
        new RemoteSetupCommand(nType, pComponent, nValue, reinterpret_cast<std::intptr_t>(pSecondComponent), szText,
                               nTextLength, pData, nDataLength);
    if (!AppendCommand(pCommand))
    {
        delete pCommand;
        return 0;
    }
    return 1;
}

void RemoteSetupManager::ProcessNextCommand(RemoteSetupCommand*& pCursor)
{
    if (!m_bEnabled)
        return;
    // A null cursor starts a pass at the head; with an empty queue it becomes the end marker at
    // once, so a caller looping until the marker stops.
    if (!pCursor)
        pCursor = m_pHead;
    if (!pCursor)
    {
        pCursor = RemoteSetupCommand::GetEndMarker();
        m_pHead = nullptr;
        m_pTail = nullptr;
        return;
    }
    // The end marker is the finished state: further calls do nothing until the caller resets the
    // cursor to null.
    if (pCursor == RemoteSetupCommand::GetEndMarker())
        return;

    --m_nCount;
    RemoteSetupCommand* pCommand = pCursor;
    Execute(pCommand);
    // The next link is read before the command is unlinked and deleted; Forget relies on Unlink
    // leaving the command's own links in place.
    pCursor = pCommand->GetNext();
    pCommand->Unlink();
    Forget(pCommand);
    delete pCommand;
    // With the last command gone both ends are cleared, so the next append becomes the new head.
    if (pCursor == RemoteSetupCommand::GetEndMarker())
    {
        m_pHead = nullptr;
        m_pTail = nullptr;
    }
}

// The head follows the commands as they are carried out, so that it never
// names a deleted command and a new pass may start from a null cursor at
// any time.
void RemoteSetupManager::Forget(RemoteSetupCommand* pCommand)
{
    RemoteSetupCommand* pNext = pCommand->GetNext();
    if (pCommand == m_pHead)
        m_pHead = pNext == RemoteSetupCommand::GetEndMarker() ? nullptr : pNext;
    if (pCommand == m_pTail)
        m_pTail = pCommand->GetPrev();
    // When A and B are queued and A is done, the head moves to B, which is also the tail, so the
    // tail is cleared to keep it set only for two or more commands.
    if (m_pTail == m_pHead)
        m_pTail = nullptr;
}

void RemoteSetupManager::Execute(RemoteSetupCommand* pCommand)
{
    VSetupComponent* pComponent = pCommand->GetComponent();
    // Commands without a component are dropped, eSetOtherBoxKey included, even though it changes
    // only the string table.
    if (!pComponent)
        return;
    // A command without a text sets the empty text.
    const CStringEx strText(pCommand->GetText() ? pCommand->GetText() : "");
    switch (pCommand->GetType())
    {
    case eSetDestination:
        pComponent->m_szDestination = strText;
        break;
    case eSetName:
        pComponent->m_szName = strText;
        break;
    case eSetParentName:
        pComponent->m_szParentName = strText;
        break;
    case eSetFlags32:
        pComponent->SetFlags32(strText);
        break;
    case eSetDisplayName:
        pComponent->m_szDisplayName = strText;
        break;
    case eSetDescription:
        pComponent->m_szDescription = strText;
        break;
    case eSetField9:
        pComponent->m_szField9 = strText;
        break;
    case eSetField9Subtree:
        pComponent->SetSubtreeAttribute(strText);
        break;
    case eSetField10:
        pComponent->m_szField10 = strText;
        break;
    case eSetFlags4:
    case eSetFlags4Text:
        pComponent->m_szFlags4 = strText;
        break;
    case eSetVersion:
        pComponent->m_szVersion = strText;
        break;
    case eSetChildren:
        pComponent->m_szChildren = strText;
        break;
    case eSetDependencies:
        pComponent->m_szDependencies = strText;
        break;
    case eSetPrevVersion:
        pComponent->m_szPrevVersion = strText;
        break;
    case eMoveToCustomDestination:
        MakeCustomTag(pComponent, strText);
        MoveElementsToTag(pComponent);
        break;
    case eShareDestination:
    {
        VSetupComponent* pOther = reinterpret_cast<VSetupComponent*>(pCommand->GetSecondParam());
        // A missing second component, or one without a tag, leads to a fresh tag with no value set
        // in the string table.
        if (pOther && !pOther->GetCustomTag().IsEmpty())
            pComponent->SetCustomTag(pOther->GetCustomTag(), 0);
        else
            MakeCustomTag(pComponent, CStringEx());
        MoveElementsToTag(pComponent);
        break;
    }
    case eSetOtherBoxKey:
        gStringTable.m_strOtherBoxKey = strText;
        break;
    default:
        break;
    }
}

CStringEx RemoteSetupManager::MakeCustomTag(VSetupComponent* pComponent, const CStringEx& strValue)
{
    pComponent->SetCustomTag(CStringEx(""), 1);
    // The tag's name is read back from the component after SetCustomTag, not taken from the
    // argument.
    const CStringEx strTag = pComponent->GetCustomTag();
    if (!strValue.IsEmpty())
        gStringTable.SetCustomTag(strTag, strValue);
    return strTag;
}

void RemoteSetupManager::MoveElementsToTag(VSetupComponent* pComponent)
{
    const CStringEx strTag = pComponent->GetCustomTag();
    // The elements are copied out first because MoveElementToTag may remove an element from the
    // component during the loop.
    VSetupComponent::ElementArray aElements;
    pComponent->GetElements(aElements);
    for (int i = 0; i < aElements.count(); ++i)
        MoveElementToTag(pComponent, *aElements.at(i), strTag);
}

void RemoteSetupManager::MoveElementToTag(VSetupComponent* pComponent, VSetupElement* pElement, const CStringEx& strTag)
{
    CStringEx strLine = pElement->GetLine();
    gStringTable.RedirectTargetTags(strLine, strTag);
    gStringTable.UseOtherBoxKey(strLine);
    // An element held by at most one component is rewritten in place from the redirected line.
    if (pElement->GetHolderCount() <= 1)
    {
        pElement->ParseLine(strLine, 1);
        return;
    }

    // The element is shared with other components, which keep it as it is:
    // this component gets an element of its own for the redirected line.
    // Should the manager refuse that element, the old one stays attached, so
    // the component never silently loses what it installs.
    if (!m_pManager)
        return;
    // The new element's line is the redirected line prefixed with the component's name; a result
    // equal to the old element counts as refused.
    CStringEx strOwnedLine = pComponent->GetName() + strLine;
    VSetupElement* pNew = m_pManager->AddElement(strOwnedLine, pElement->GetKind(), pComponent->GetType(), 0, 1);
    if (!pNew || pNew == pElement)
        return;
    // Each of the three counters, masks 100, 10 and 1, is copied from the old element before the
    // component lets go of it.
    for (int nMask : anCounterMasks)
        pNew->SetCounter(nMask, pElement->GetCounter(nMask));
    pComponent->RemoveElement(pElement);
}
