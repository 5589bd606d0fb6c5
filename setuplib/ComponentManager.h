// VComponentManager: the registry of one setup's components and elements.
//
// The component map and the element map own the objects. Beside them the
// manager keeps ordered lists that point into the maps without owning:
// the components of each type in the order they were added, the top-level
// components of each type, and per component type and element kind the
// elements attached to components of that type. Components and elements
// are filtered through two bit masks while they are added, and components
// with a destination of their own get a custom destination tag of the
// string table.
#ifndef COMPONENTMANAGER_H
#define COMPONENTMANAGER_H

#include "Component.h"
#include "ComponentMap.h"
#include "ElemFunct.h"
#include "ElementMap.h"
#include "InstallHistory.h"
#include "StringEx.h"
#include "VSetupElement.h"

#include <QObject>

class VComponentManager : public QObject
{
public:
    VComponentManager();
    ~VComponentManager() override;
    VComponentManager(const VComponentManager&) = delete;
    VComponentManager& operator=(const VComponentManager&) = delete;

    void RemoveAll();

    // Install histories of earlier setups (one per product section of the
    // history file; the section of this product is the own history).
    void DeleteHistories();
    // Reads the history file, after deleting the histories held and the
    // previous-install values of the components when bReset is set.
    void ReadInstallHistory(CStringEx strPath, int bReset);
    // Writes the other products' histories as read and this product's
    // section from the install and omit lists; 1 when the target holds them.
    int WriteInstallHistory(CStringEx strTarget, CStringEx strTSWFile, CStringEx strBoxDest,
                            CStringEx strBoxSharedDest);
    // Drops the other products' histories without an installed component,
    // with their component files; returns the number of histories left.
    int RemoveUnusedHistories();
    void ResetPreviousInstalls();
    int IsPreviouslyInstalled(VSetupComponent* pComponent);
    VPrevInstComp* FindPrevInstComp(CStringEx strName);
    VPrevInstComp* FindPrevInstCompInSection(CStringEx strName, CStringEx strSectionName);
    // The other products' records of that name; the histories keep them.
    void GetPrevInstComps(CPtrArray<VPrevInstComp>& aRecords, CStringEx strName);
    CStringEx GetSharedDestination();
    void GetSharedDestinations(CStringArray& astrDestinations);
    int IsSharedDestinationFound() const { return m_bSharedDestFound; }

    // Components.
    VSetupComponent* AddComponent(CStringEx strLine, int nType, int bNoFilter, int bResolve);
    VSetupComponent* FindComponent(CStringEx strName);
    VSetupComponent* FindComponentOfType(CStringEx strName, int nType);
    // The array (of holders the caller owns) is refilled with the type's
    // components in ascending name order.
    int GetComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType);
    // Appends a holder for each top-level component of the type, in list
    // order, and returns how many it appended.
    virtual int GetRootComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType);
    int GetComponentCount(int nType);
    int AddElementToComponent(CStringEx strName, VSetupElement* pElement, int nType);
    void DeselectAll();
    void SetAllRootComponentsState(int nState);
    void SetRootComponentsState(int nState, int nType, int bSkipMarked);
    // Each deletes a component the component map holds, after taking every
    // pointer to it out of the lists and links; 1 when one was deleted.
    int DeleteComponentByName(CStringEx strName);
    int DeleteComponentOfType(CStringEx strName, int nType);
    int DeleteComponent(VSetupComponent* pComponent);

    // Elements. AddElement may rewrite strLine in place (custom tags).
    VSetupElement* AddElement(CStringEx& strLine, int nKind, int nType, int bNoFilter, int bResolve);
    // The same for a line the caller does not need back.
    VSetupElement* AddElement(const CStringEx& strLine, int nKind, int nType, int bNoFilter, int bResolve)
    {
        CStringEx strCopy = strLine;
        return AddElement(strCopy, nKind, nType, bNoFilter, bResolve);
    }
    VSetupElement* AddElementForComponent(CStringEx strText, int nKind, VSetupComponent* pComponent, int bNoFilter,
                                          int bResolve);
    VSetupElement* FindElement(CStringEx strKey, int nKind);
    VSetupElement* FindElementInAllTypes(CStringEx strKey);
    VSetupElement* FindElementByTypeName(CStringEx strKey, CStringEx strKindName);
    int DeleteElement(CStringEx strKey, int nKind);
    int SetElement(CStringEx strKey, int nKind, VSetupElement* pElement);
    int GetElementsOfType(CArrayEx<VSetupElement*>& aElements, int nKind);
    VSetupElement* FindNextElement(int nKind, CElementSearchPosition& position, CStringEx strText, int nSelector);
    void ResetElementCounters();
    int GetElementCount(int nKind);
    // Deletes the elements no component holds any more and takes them out of
    // the element lists; returns how many were deleted.
    int DeleteUnreferencedElements();
    // The total size of the File elements selected for one setup type
    // (mask 100 typical, 10 compact, any other custom).
    void SumElementSizes(double& dTotal, int bSkipResidual, int nMask);

    // Filter masks for components and elements added afterwards.
    void SetFilterMask4(int nMask) { m_nFilterMask4 = nMask; }
    int GetFilterMask4() const { return m_nFilterMask4; }
    void SetFilterMask32(int nMask) { m_nFilterMask32 = nMask; }
    int GetFilterMask32() const { return m_nFilterMask32; }

    // One line per component of types 1 to 6: the name in 80 columns, a
    // blank, a tab and the display name.
    int WriteComponentList(CStringEx strPath);

    CArrayEx<VInstallHistory> m_aHistories;
    VInstallHistory* m_pOwnHistory = nullptr;
    int m_nFilterMask4 = 15;
    int m_nFilterMask32 = -1;
    int m_bSharedDestFound = 0;
    VSetupElementMap m_ElementMap;
    VSetupComponentMap m_ComponentMap;
    CStringEx m_strProductKey;
    CStringEx m_strProductVersion;
    VSetupComponent* m_pLastOwner = nullptr;
    CStringEx m_strLastOwnerName;
    CPtrArray<VSetupComponent> m_aComponents[NUMBER_OF_COMPONENT_TYPE];
    CPtrArray<VSetupComponent> m_aRootComponents[NUMBER_OF_COMPONENT_TYPE];
    CPtrArray<VSetupElement> m_aElements[NUMBER_OF_COMPONENT_TYPE][NUMBER_OF_ELEMENT_TYPE];
    CPtrArray<VSetupComponent> m_aInstallList;
    CPtrArray<VSetupComponent> m_aOmitList;

protected:
    static bool IsValidComponentType(int nType) { return nType >= 0 && nType < NUMBER_OF_COMPONENT_TYPE; }
    static bool IsValidElementKind(int nKind) { return nKind >= 0 && nKind < NUMBER_OF_ELEMENT_TYPE; }

    // Gives the component a new custom tag whose value is the target folder
    // and points its destination at the tag's forms.
    static void GiveCustomTag(VSetupComponent* pComponent);
    // Takes every pointer to the component out of the manager's lists, the
    // owner cache and the other components' links, before it is deleted.
    void ForgetComponent(VSetupComponent* pComponent);
    // Whether the component map holds this very component.
    bool IsHeld(const VSetupComponent* pComponent);
    void ClearOwnerCache();

private:
    // Install histories.
    CStringEx GetOwnSectionName() const;
    VInstallHistory* FindHistory(const CStringEx& strSectionName);
    VInstallHistory* OpenHistorySection(const CStringEx& strLine, const CStringEx& strOwnSection);
    void ReadHistoryRecord(VInstallHistory* pHistory, const CStringEx& strLine, const CStringEx& strOwnSection);
    static CStringEx GetHistoryRecordLine(VSetupComponent* pComponent, int bInstalled);

    VSetupComponent* FindElementOwner(const CStringEx& strOwnerName, int nType);
};

#endif
