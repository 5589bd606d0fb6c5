/*
 * Files components by name in one map per component type, storing them as QObject pointers and
 * handing them back through qobject_cast. Beside the maps, m_hEntryCounts counts how many name
 * entries point at each object, so Enter and RemoveEntry can tell when an object has left every
 * map while it stays alive. Deleting a filed component goes through DetachAndDelete or RemoveAll,
 * which first make the component give up its elements and then take it out of every map that files
 * it. Lookups by name alone answer with the lowest type index that has the name.
 */
#include "ComponentMap.h"

#include "Component.h"
#include "ElemFunct.h"
#include "Strutil.h"

#include <QSet>

#include <cstdlib>
#include <iterator>

VSetupComponentMap::VSetupComponentMap() = default;

VSetupComponentMap::~VSetupComponentMap()
{
    RemoveAll();
}

// Null for a null pointer or an object that is not a VSetupComponent, so callers see such entries
// as missing.
VSetupComponent* VSetupComponentMap::ComponentOf(QObject* pObject)
{
    return qobject_cast<VSetupComponent*>(pObject);
}

// Re-entering the same object under the same name changes nothing. Replacing a different object
// drops its count, taking it out of the table at zero, but does not delete it; the new object's
// count goes up by one, e.g. one object filed under two names has count 2.
void VSetupComponentMap::Enter(int nType, const CStringEx& szName, VSetupComponent* pComponent)
{
    CComponentMap& map = m_aMaps[nType];
    auto it = map.find(szName);
    if (it != map.end())
    {
        if (it.value() == pComponent)
            return;
        // The component held so far leaves the map without being deleted.
        if (--m_hEntryCounts[it.value()] <= 0)
            m_hEntryCounts.remove(it.value());
        it.value() = pComponent;
    }
    else
        map.insert(szName, pComponent);
    ++m_hEntryCounts[pComponent];
}

// A name not in the type's map is ignored; the object is never deleted here.
void VSetupComponentMap::RemoveEntry(int nType, const CStringEx& szName)
{
    CComponentMap& map = m_aMaps[nType];
    auto it = map.find(szName);
    if (it == map.end())
        return;
    QObject* pObject = it.value();
    map.erase(it);
    if (--m_hEntryCounts[pObject] <= 0)
        m_hEntryCounts.remove(pObject);
}

// The component gives up its elements and is deleted, and its entry under
// the name in the type goes. Should the same object also be filed elsewhere,
// those entries go too, so no map keeps a pointer to a deleted component.
void VSetupComponentMap::DetachAndDelete(int nType, const CStringEx& szName, VSetupComponent* pComponent)
{
    RemoveEntry(nType, szName);
    // A positive count means the object is still filed under another name or type, so every map is
    // swept for it.
    if (m_hEntryCounts.value(pComponent) > 0)
    {
        for (CComponentMap& map : m_aMaps)
        {
            for (auto it = map.begin(); it != map.end();)
                it = it.value() == pComponent ? map.erase(it) : std::next(it);
        }
        m_hEntryCounts.remove(pComponent);
    }
    pComponent->RemoveAllElements();
    delete pComponent;
}

// -1 when no type has the name; DeleteComponentOfType then finds nothing and returns 0.
int VSetupComponentMap::FirstTypeHolding(const CStringEx& szComponentName) const
{
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        if (m_aMaps[nType].contains(szComponentName))
            return nType;
    }
    return -1;
}

void VSetupComponentMap::RemoveAll()
{
    // An object filed under several names or types is deleted once; setDeleted remembers those
    // already gone.
    QSet<QObject*> setDeleted;
    for (CComponentMap& map : m_aMaps)
    {
        for (auto it = map.cbegin(); it != map.cend(); ++it)
        {
            QObject* pObject = it.value();
            if (!pObject || setDeleted.contains(pObject))
                continue;
            setDeleted.insert(pObject);
            // An object that is not a VSetupComponent is deleted without the element release.
            if (VSetupComponent* pComponent = ComponentOf(pObject))
                pComponent->RemoveAllElements();
            delete pObject;
        }
        map.clear();
    }
    m_hEntryCounts.clear();
}

VSetupComponent* VSetupComponentMap::AddComponent(const CStringEx& szLine, int nMask4, int nType, int nMask32,
                                                  BOOL bNoFilter, BOOL bResolve, BOOL bFailIfExists)
{
    // The name is token 1 of the comma-separated line; an empty name asserts and adds nothing.
    const CStringEx szComponentName = GetToken(szLine, ",", 1);
    if (szComponentName.IsEmpty())
    {
        SETUP_ASSERT_AT(!szComponentName.IsEmpty(), "ComponentMap", 226);
        return nullptr;
    }
    // The name is looked up in all types before the type is checked, so a duplicate yields the
    // existing component, or null with bFailIfExists, even for an invalid nType.
    if (VSetupComponent* pExisting = FindComponent(szComponentName))
        return bFailIfExists ? nullptr : pExisting;
    if (!IsValidType(nType))
        return nullptr;

    VSetupComponent* pComponent = new VSetupComponent(szLine, bResolve);
    // Each mask must share a bit with the component's flags: flags mapping to bit 16 fail against
    // mask4 15, and a component with no 32-bit flags fails even against mask32 -1; a rejected
    // component is deleted and null returned.
    if (!bNoFilter)
    {
        unsigned int nBits4 = 0;
        unsigned int nBits32 = 0;
        FlagStringToMask4(pComponent->GetFlags4(), nBits4);
        FlagStringToMask32(pComponent->GetFlags32(), nBits32);
        if ((nBits4 & static_cast<unsigned int>(nMask4)) == 0 || (nBits32 & static_cast<unsigned int>(nMask32)) == 0)
        {
            delete pComponent;
            return nullptr;
        }
    }
    Enter(nType, szComponentName, pComponent);
    return pComponent;
}

VSetupComponent* VSetupComponentMap::AddComponent(const CStringEx& szLine, int nMask4, int nMask32, BOOL bNoFilter)
{
    // The type is read from token 14, and text that is not a number gives type 0; the component is
    // resolved and an existing one of that name is returned.
    const CStringEx szType = GetToken(szLine, ",", 14);
    const int nType = static_cast<int>(std::strtol(szType.c_str(), nullptr, 10));
    return AddComponent(szLine, nMask4, nType, nMask32, bNoFilter, TRUE, FALSE);
}

int VSetupComponentMap::DeleteComponentByName(const CStringEx& szComponentName)
{
    return DeleteComponentOfType(szComponentName, FirstTypeHolding(szComponentName));
}

int VSetupComponentMap::DeleteComponentOfType(const CStringEx& szComponentName, int nType)
{
    VSetupComponent* pComponent = FindComponentOfType(szComponentName, nType);
    if (!pComponent)
        return 0;
    DetachAndDelete(nType, szComponentName, pComponent);
    return 1;
}

// Only the very object the map holds under the component's own name and type
// is deleted; a different component of that name stays where it is.
int VSetupComponentMap::DeleteComponent(VSetupComponent* pComponent)
{
    if (!pComponent)
        return 0;
    const CStringEx szName = pComponent->GetName();
    const int nType = pComponent->GetType();
    if (FindComponentOfType(szName, nType) != pComponent)
        return 0;
    DetachAndDelete(nType, szName, pComponent);
    return 1;
}

void VSetupComponentMap::SetComponent(VSetupComponent* pComponent)
{
    // Files the component under its own name and type, replacing without deleting whatever object
    // held that entry.
    if (!pComponent || !IsValidType(pComponent->GetType()))
        return;
    Enter(pComponent->GetType(), pComponent->GetName(), pComponent);
}

void VSetupComponentMap::RemoveComponent(VSetupComponent* pComponent)
{
    // Removes the entry under the component's name and type whichever object it holds; nothing is
    // deleted.
    if (!pComponent || !IsValidType(pComponent->GetType()))
        return;
    RemoveEntry(pComponent->GetType(), pComponent->GetName());
}

int VSetupComponentMap::AddElementToComponent(const CStringEx& szComponentName, VSetupElement* pElement, int nType)
{
    // Returns what the component's AddElement returns; 0 with an assert when the type has no
    // component of that name.
    VSetupComponent* pComponent = FindComponentOfType(szComponentName, nType);
    if (!pComponent)
    {
        SETUP_ASSERT_AT(pComponent, "ComponentMap", 445);
        return 0;
    }
    return pComponent->AddElement(pElement);
}

VSetupComponent* VSetupComponentMap::FindComponent(const CStringEx& szComponentName) const
{
    // Types are searched in index order, so the lowest type holding the name answers.
    for (const CComponentMap& map : m_aMaps)
    {
        auto it = map.constFind(szComponentName);
        if (it != map.cend())
            return ComponentOf(it.value());
    }
    return nullptr;
}

VSetupComponent* VSetupComponentMap::FindComponentOfType(const CStringEx& szComponentName, int nType) const
{
    if (!IsValidType(nType))
        return nullptr;
    // An invalid type or an unknown name gives null.
    return ComponentOf(m_aMaps[nType].value(szComponentName, nullptr));
}

int VSetupComponentMap::GetComponentCount(int nType) const
{
    if (!IsValidType(nType))
    {
        SetupAssert(false, "(nType <= NUMBER_OF_COMPONENT_TYPE) && (nType >= 0)", "ComponentMap", 537);
        return 0;
    }
    // Counts name entries, so one object filed under two names counts twice.
    return static_cast<int>(m_aMaps[nType].size());
}

int VSetupComponentMap::GetComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType) const
{
    // The array is cleared even for an invalid type; each component is added as a newly allocated
    // holder, entries that are not components are skipped, and 1 is returned for any valid type,
    // even an empty one.
    aComponents.DeleteAll();
    if (!IsValidType(nType))
        return 0;
    for (QObject* pObject : m_aMaps[nType])
    {
        if (VSetupComponent* pComponent = ComponentOf(pObject))
            aComponents.Add(new VSetupComponent*(pComponent));
    }
    return 1;
}
