/*
 * Keeps, per component type, the components and root components the manager has added, and, per
 * type and element kind, the elements attached through it. It also keeps the install and omit
 * lists. Storage and lookup are handed to a component map and an element map. An element line is
 * attached to the component named in its first field, and a one-entry owner cache speeds up runs
 * of lines for the same owner. Deleting a component or element first strips every pointer to it
 * from the manager's lists and from linked components, and only then lets the owning map delete
 * it.
 */
#include "ComponentManager.h"

#include "FieldReader.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "Strutil.h"
#include "TextLineFile.h"

#include <QSet>

namespace
{

// Walks backwards so that removing a slot never skips the item after it; for example, removing A
// from [A, B, A] drops index 2, keeps B and then drops index 0, leaving [B].
template <class T> void RemoveAllOccurrences(CPtrArray<T>& aItems, const T* pItem)
{
    for (int i = aItems.count() - 1; i >= 0; --i)
    {
        if (aItems.at(i) == pItem)
            aItems.RemoveSlot(i);
    }
}

// Each pointer goes into a new heap cell, in keeping with the caller-owned ComponentArray
// convention; aHolders is appended to, never cleared.
template <class T> void AppendHolders(CArrayEx<T*>& aHolders, const CPtrArray<T>& aItems)
{
    for (int i = 0; i < aItems.count(); ++i)
        aHolders.Add(new T*(aItems.at(i)));
}

} // namespace

VComponentManager::VComponentManager() = default;

// The members go in reverse order: the lists first, then the component map
// (which detaches and deletes every component), then the element map.
VComponentManager::~VComponentManager()
{
    DeleteHistories();
}

// ---------------------------------------------------------------------------
// Components
// ---------------------------------------------------------------------------

void VComponentManager::GiveCustomTag(VSetupComponent* pComponent)
{
    // The new tag is created with empty text and set without bCreate; then the tags that refer to
    // the component's destination are redirected to the new tag.
    const CStringEx strTag = gStringTable.AddCustomTag(CStringEx(""));
    pComponent->SetCustomTag(strTag, 0);
    gStringTable.RedirectTargetTags(pComponent->m_szDestination, strTag);
}

VSetupComponent* VComponentManager::AddComponent(CStringEx strLine, int nType, int bNoFilter, int bResolve)
{
    // An out-of-range type is rejected before the map is asked, so nothing is created for it.
    if (!IsValidComponentType(nType))
        return nullptr;
    VSetupComponent* pComponent =
        m_ComponentMap.AddComponent(strLine, m_nFilterMask4, nType, m_nFilterMask32, bNoFilter, bResolve, TRUE);
    if (!pComponent)
        return nullptr;
    // Elements of this component later need this tag: AddElement asserts if it is missing and
    // creates one then.
    if (bResolve && pComponent->m_nOwnDestination != 0)
        GiveCustomTag(pComponent);
    // Only a component the map returned is listed, under the type it was added as.
    m_aComponents[nType].Add(pComponent);
    return pComponent;
}

VSetupComponent* VComponentManager::FindComponent(CStringEx strName)
{
    return m_ComponentMap.FindComponent(strName);
}

VSetupComponent* VComponentManager::FindComponentOfType(CStringEx strName, int nType)
{
    if (!IsValidComponentType(nType))
        return nullptr;
    return m_ComponentMap.FindComponentOfType(strName, nType);
}

int VComponentManager::GetComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType)
{
    return m_ComponentMap.GetComponentsOfType(aComponents, nType);
}

int VComponentManager::GetRootComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType)
{
    if (!IsValidComponentType(nType))
        return 0;
    // The returned count is the size of the root list, which differs from aComponents.count() when
    // the caller passes a non-empty array.
    AppendHolders(aComponents, m_aRootComponents[nType]);
    return m_aRootComponents[nType].count();
}

int VComponentManager::GetComponentCount(int nType)
{
    SetupAssert(IsValidComponentType(nType), "(nComponentType >= 0) && (nComponentType < NUMBER_OF_COMPONENT_TYPE)",
                "ComponentManager", 1326);
    return m_ComponentMap.GetComponentCount(nType);
}

int VComponentManager::AddElementToComponent(CStringEx strName, VSetupElement* pElement, int nType)
{
    return m_ComponentMap.AddElementToComponent(strName, pElement, nType);
}

void VComponentManager::DeselectAll()
{
    // Type 0 (eBaseComponentType) is left as it is; each listed component gets SetState on its
    // own, without a recursive walk.
    for (int nType = 1; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
            m_aComponents[nType].at(i)->SetState(eUnselected);
    }
}

void VComponentManager::SetAllRootComponentsState(int nState)
{
    // bSkipMarked is 0 here, so every root of types 1 to 6 is set together with its subtree, with
    // no guard checks.
    for (int nType = 1; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
        SetRootComponentsState(nState, nType, 0);
}

void VComponentManager::SetRootComponentsState(int nState, int nType, int bSkipMarked)
{
    if (nType == eBaseComponentType || !IsValidComponentType(nType))
        return;
    for (int i = 0; i < m_aRootComponents[nType].count(); ++i)
    {
        VSetupComponent* pComponent = m_aRootComponents[nType].at(i);
        if (!bSkipMarked)
        {
            pComponent->SetStateRecursive(nState, 0);
            continue;
        }
        // With bSkipMarked, a root whose custom state is eFixed keeps its state.
        if (pComponent->m_anState[eCustomState] == eFixed)
            continue;
        // A component is shielded from this change by a text in the field
        // that guards the state asked for.
        CStringEx strGuard;
        // Only eSelected and eUnselected have a guard field. For any other state strGuard stays
        // empty and the change applies. For example, selecting a root whose field 9 is " x " trims
        // to "x" and skips that root.
        if (nState == eSelected)
            strGuard = TrimString(pComponent->m_szField9);
        else if (nState == eUnselected)
            strGuard = TrimString(pComponent->m_szField10);
        if (strGuard.IsEmpty())
            pComponent->SetStateRecursive(nState, bSkipMarked);
    }
}

namespace
{
// The first field of an element line, trimmed: the name of the owning
// component. A null line gives a null name.
CStringEx OwnerName(const CStringEx& strLine)
{
    if (strLine.isNull())
        return CStringEx();
    CFieldReader fields(strLine, ',');
    // Fields are split on commas, and only the first one is read; " Core , a, b" gives "Core".
    const QStringView name = CFieldReader::Trimmed(fields.NextView());
    return name.isEmpty() ? CStringEx("") : CStringEx(name.toString());
}
} // namespace

// ---------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------

void VComponentManager::ClearOwnerCache()
{
    m_pLastOwner = nullptr;
    m_strLastOwnerName = "";
}

// Consecutive element lines of one owner reuse the component found for the
// first of them; the cache compares the name only.
VSetupComponent* VComponentManager::FindElementOwner(const CStringEx& strOwnerName, int nType)
{
    // On a hit, nType is not checked and the cached pointer is returned. On a miss, only the name
    // is stored; AddElement then either stores the found owner or clears both, which keeps the
    // name and pointer in step.
    if (strOwnerName == m_strLastOwnerName)
        return m_pLastOwner;
    m_strLastOwnerName = strOwnerName;
    return FindComponentOfType(strOwnerName, nType);
}

VSetupElement* VComponentManager::AddElement(CStringEx& strLine, int nKind, int nType, int bNoFilter, int bResolve)
{
    if (!IsValidComponentType(nType) || !IsValidElementKind(nKind))
        return nullptr;
    const CStringEx strOwnerName = OwnerName(strLine);
    VSetupComponent* pOwner = FindElementOwner(strOwnerName, nType);
    // A blank owner name is refused even if the lookup found a component. Clearing the cache makes
    // the next line do a fresh lookup.
    if (!pOwner || strOwnerName.IsEmpty())
    {
        ClearOwnerCache();
        return nullptr;
    }
    m_pLastOwner = pOwner;

    // The redirect changes strLine before the element map parses it, and because strLine is a
    // reference, the caller's line changes too.
    if (bResolve && pOwner->m_nOwnDestination != 0)
    {
        if (pOwner->m_strCustomTag.IsEmpty())
        {
            SETUP_ASSERT_AT(FALSE, "ComponentManager", 805);
            GiveCustomTag(pOwner);
        }
        gStringTable.RedirectTargetTags(strLine, pOwner->m_strCustomTag);
    }

    VSetupElement* pElement =
        m_ElementMap.AddElement(strLine, nKind, m_nFilterMask4, m_nFilterMask32, bNoFilter, bResolve);
    if (!pElement)
        return nullptr;
    // The cached owner may be of another type than the section's: the
    // element is listed under the section's type all the same.
    if (pOwner->AddElement(pElement) == 1)
        m_aElements[nType][nKind].Add(pElement);
    return pElement;
}

VSetupElement* VComponentManager::AddElementForComponent(CStringEx strText, int nKind, VSetupComponent* pComponent,
                                                         int bNoFilter, int bResolve)
{
    if (!IsValidElementKind(nKind))
        return nullptr;
    // The lookup is done before the map adds the element. This way, an element the map already
    // held is attached to the component but not listed again in the manager's lists.
    VSetupElement* pExisting = FindElement(strText, nKind);
    VSetupElement* pElement =
        m_ElementMap.AddElement(strText, nKind, m_nFilterMask4, m_nFilterMask32, bNoFilter, bResolve);
    if (pElement && pComponent)
    {
        // A component of an invalid type still gets the element attached, but no manager list
        // records it.
        const int nType = pComponent->m_nType;
        if (pComponent->AddElement(pElement) == 1 && !pExisting && IsValidComponentType(nType))
            m_aElements[nType][nKind].Add(pElement);
    }
    return pElement;
}

VSetupElement* VComponentManager::FindElement(CStringEx strKey, int nKind)
{
    return m_ElementMap.FindElement(strKey, nKind);
}

VSetupElement* VComponentManager::FindElementInAllTypes(CStringEx strKey)
{
    return m_ElementMap.FindElementInAllTypes(strKey);
}

VSetupElement* VComponentManager::FindElementByTypeName(CStringEx strKey, CStringEx strKindName)
{
    return m_ElementMap.FindElementByTypeName(strKey, strKindName);
}

// The element map deletes the element: no component and no list of the
// manager may point to it afterwards.
int VComponentManager::DeleteElement(CStringEx strKey, int nKind)
{
    VSetupElement* pElement = FindElement(strKey, nKind);
    // With no element found, there is nothing to detach, and the map's own result is returned.
    if (!pElement)
        return m_ElementMap.DeleteElement(strKey, nKind);
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            // RemoveElement is repeated until it returns 0, so every duplicate attachment is
            // dropped; type 0 is included here, unlike in DeselectAll.
            while (m_aComponents[nType].at(i)->RemoveElement(pElement))
                ;
        }
        for (int k = 0; k < NUMBER_OF_ELEMENT_TYPE; ++k)
            RemoveAllOccurrences(m_aElements[nType][k], pElement);
    }
    // The map deletes the element only after every component and manager list has let go of it.
    return m_ElementMap.DeleteElement(strKey, nKind);
}

int VComponentManager::SetElement(CStringEx strKey, int nKind, VSetupElement* pElement)
{
    return m_ElementMap.SetElement(strKey, nKind, pElement);
}

int VComponentManager::GetElementsOfType(CArrayEx<VSetupElement*>& aElements, int nKind)
{
    return m_ElementMap.GetElementsOfType(aElements, nKind);
}

VSetupElement* VComponentManager::FindNextElement(int nKind, CElementSearchPosition& position, CStringEx strText,
                                                  int nSelector)
{
    return m_ElementMap.FindNextElement(position, nKind, strText, nSelector);
}

void VComponentManager::ResetElementCounters()
{
    // Only elements in the manager's lists are reset; an element listed under several types or
    // kinds is reset once per listing.
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
        {
            const CPtrArray<VSetupElement>& aElements = m_aElements[nType][nKind];
            for (int i = 0; i < aElements.count(); ++i)
                aElements.at(i)->ResetCounters();
        }
    }
}

int VComponentManager::GetElementCount(int nKind)
{
    SetupAssert(IsValidElementKind(nKind), "(eType > eUndefined) && (eType < NUMBER_OF_ELEMENT_TYPE)", "SetupManager",
                1147);
    return m_ElementMap.GetElementCount(nKind);
}

int VComponentManager::DeleteUnreferencedElements()
{
    CElementList listDeleted;
    // The map reports which elements it deleted. Those addresses are then purged from every
    // manager list, walking backwards, with a set lookup for each slot.
    const int nDeleted = m_ElementMap.DeleteUnreferencedElements(listDeleted);
    if (listDeleted.IsEmpty())
        return nDeleted;
    // The deleted addresses are only compared, never followed.
    QSet<const VSetupElement*> setDeleted;
    int nPosition = listDeleted.GetHeadPosition();
    while (nPosition)
        setDeleted.insert(listDeleted.GetNext(nPosition));
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
        {
            CPtrArray<VSetupElement>& aList = m_aElements[nType][nKind];
            for (int i = aList.count() - 1; i >= 0; --i)
            {
                if (setDeleted.contains(aList.at(i)))
                    aList.RemoveSlot(i);
            }
        }
    }
    return nDeleted;
}

void VComponentManager::SumElementSizes(double& dTotal, int bSkipResidual, int nMask)
{
    // dTotal starts at zero, so the result holds only the map's sum and none of the caller's
    // earlier value.
    dTotal = 0;
    m_ElementMap.SumElementSizes(dTotal, bSkipResidual, nMask);
}

// ---------------------------------------------------------------------------
// Reset, removal and listing
// ---------------------------------------------------------------------------

void VComponentManager::RemoveAll()
{
    m_nFilterMask4 = 15;
    // All manager lists and the owner cache are emptied before the maps, so none of them points at
    // a deleted component or element; the string table is emptied last.
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        m_aComponents[nType].resize(0);
        m_aRootComponents[nType].resize(0);
        for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
            m_aElements[nType][nKind].resize(0);
    }
    m_aInstallList.resize(0);
    m_aOmitList.resize(0);
    ClearOwnerCache();
    m_ComponentMap.RemoveAll();
    m_ElementMap.RemoveAll();
    gStringTable.RemoveAllStrings();
}

bool VComponentManager::IsHeld(const VSetupComponent* pComponent)
{
    // A component counts as held only if a lookup by its name returns this very pointer for some
    // type; another component with the same name does not count.
    if (!pComponent)
        return false;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        if (m_ComponentMap.FindComponentOfType(pComponent->m_szName, nType) == pComponent)
            return true;
    }
    return false;
}

void VComponentManager::ForgetComponent(VSetupComponent* pComponent)
{
    if (!pComponent)
        return;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        RemoveAllOccurrences(m_aComponents[nType], pComponent);
        RemoveAllOccurrences(m_aRootComponents[nType], pComponent);
    }
    RemoveAllOccurrences(m_aInstallList, pComponent);
    RemoveAllOccurrences(m_aOmitList, pComponent);
    if (m_pLastOwner == pComponent)
        ClearOwnerCache();

    // The parent's child list drops this component, and then each of its own children is unlinked.
    if (pComponent->m_pParent)
        pComponent->m_pParent->RemoveChild(pComponent);
    CArrayEx<VSetupComponent*> aLinked;
    // The children are copied first because RemoveChild changes m_aChildren while the loop runs.
    pComponent->GetChildren(aLinked);
    for (int i = 0; i < aLinked.count(); ++i)
        pComponent->RemoveChild(*aLinked.at(i));
    pComponent->ReleaseFromDependencies();
    // Each dependent then drops this component from its dependencies, so no component keeps a link
    // to it.
    pComponent->GetDependents(aLinked);
    for (int i = 0; i < aLinked.count(); ++i)
        (*aLinked.at(i))->RemoveDependency(pComponent);
}

int VComponentManager::DeleteComponentByName(CStringEx strName)
{
    return DeleteComponent(FindComponent(strName));
}

int VComponentManager::DeleteComponentOfType(CStringEx strName, int nType)
{
    return DeleteComponent(FindComponentOfType(strName, nType));
}

// Only a component the map holds is deleted; every pointer to it goes first.
int VComponentManager::DeleteComponent(VSetupComponent* pComponent)
{
    // A null or unheld pointer returns 0 and nothing changes. For a held one, all links are cut
    // before the map deletes it.
    if (!IsHeld(pComponent))
        return 0;
    ForgetComponent(pComponent);
    return m_ComponentMap.DeleteComponent(pComponent);
}

int VComponentManager::WriteComponentList(CStringEx strPath)
{
    // The list goes to a new file beside the target that replaces it at the
    // end, so a link planted at the name is replaced, never followed.
    CTextLineFile file(0);
    if (!file.OpenWrite(strPath, FALSE))
        return 0;
    // Type 0 components are not written.
    for (int nType = 1; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            const VSetupComponent* pComponent = m_aComponents[nType].at(i);
            CStringEx strLine;
            // The name is left-justified to 80 columns, then a space and a tab come before the
            // display name; for example, "Core" is padded with 76 spaces.
            strLine.Format("%-80s \t%s", TrimString(pComponent->m_szName).c_str(),
                           TrimString(pComponent->m_szDisplayName).c_str());
            if (!file.WriteLine(strLine))
            {
                // On a write failure the partial file is abandoned, and 0 is returned.
                file.Abandon();
                return 0;
            }
        }
        // Messages are pumped once after each type's components are written.
        PumpMessages();
    }
    // The result is 1 only if closing the file succeeds.
    return file.Close() ? 1 : 0;
}
