// VSetupComponent: one selectable unit of the product (a program part, a
// language library, ...).
//
// A component is built from its component line (seventeen comma-separated
// fields) and writes that line back in three forms. It holds the elements it
// installs, one list per element kind, its place in the component tree
// (parent and children), the components it depends on (dependencies) and
// those that depend on it (dependents), and one install state per install
// type. Selecting or deselecting a component moves the install-type counters
// of its elements and the required counts of its dependencies.
//
// The component map owns components and the element map owns elements; the
// lists here only point at them. Component files are meant to be acyclic,
// but every walk over children, dependencies or dependents ends on a cycle.
#ifndef COMPONENT_H
#define COMPONENT_H

#include "ElemFunct.h"
#include "ObjectEx.h"
#include "StringEx.h"

#include <QSet>

class CSetupHeader;
class VSetupElement;

// Component types.
enum
{
    eBaseComponentType = 0,
    eComponentsPageType = 1,
    eLanguagesPageType = 4,
    NUMBER_OF_COMPONENT_TYPE = 7
};

// Install types: the indexes of a component's four install states.
enum
{
    eTypicalState = 0,
    eCompactState = 1,
    eCustomState = 2,
    eDefCustomState = 3
};

// Install states. The value 5 has no name; 2, 4 and 5 count as selected.
enum
{
    eUnselected = 1,
    eSelected = 2,
    eFixed = 3,
    eRequired = 4
};

// Component flags (line field 15): this bit marks a component shown in the
// component tree. It is never read from or written to a file.
enum
{
    eComponentShownFlag = 2
};

class VSetupComponent : public CObjectEx
{
    Q_OBJECT

public:
    // Arrays the callers own: each item is a new cell holding one pointer.
    typedef CArrayEx<VSetupComponent*> ComponentArray;
    typedef CArrayEx<VSetupElement*> ElementArray;

    VSetupComponent();
    VSetupComponent(CStringEx strLine, int bResolve);
    ~VSetupComponent() override;

    // Lines written back for the component-file writers.
    virtual CStringEx GetCustomLine();
    virtual CStringEx GetSelectedChildrenLine();
    virtual CStringEx GetLine(int bUseFields);
    virtual CStringEx GetOriginalLine();
    virtual CStringEx GetFlags32();
    virtual void SetFlags32(CStringEx strFlags);

    void SetCustomTag(CStringEx strTag, int bCreate);
    void SetAdminComponent(int nValue);
    void SetSubtreeAttribute(CStringEx strText);
    void SetSplitHeader(CSetupHeader* pHeader);
    // Writes the component, its elements and the strings they refer to into
    // a split file of its own under a header of module type "TSW-SPLIT";
    // 1 when written.
    int WriteSplitFile(CStringEx strDirectory, int bUseFields);

    // Install states and selection.
    void InitStatesFromMask();
    int IsSelected();
    int GetInstallState(int nType);
    void SetState(int nState);
    void SetStateRecursive(int nState, int bSkipMarked);
    void SetDependenciesStateRecursive(int nState);
    void SelectInstallType(int nType);
    int SetInstallState(int nState, int nType, int bUpdateLine, int nDepth);
    int IncrementRequired();
    int DecrementRequired();
    int IsRequired(int bRecurse, int bCountSelected);
    int IsNeededByDependents(int nType, int nDepth);
    int HasSelectedDescendant(VSetupComponent* pParent, int bCountInstalled);
    int GetStateMask();
    int GetEffectiveInstallMask();

    // Elements.
    int AddElement(VSetupElement* pElement);
    int RemoveElement(VSetupElement* pElement);
    int RemoveElementsOfKind(int nKind);
    int RemoveAllElements();
    int GetElements(ElementArray& aElements);
    int GetElementsOfKind(ElementArray& aElements, int nKind);
    void UpdateElementCounters(int bIncrement, int nMask);
    // paLists points at NUMBER_OF_ELEMENT_TYPE string arrays, one per kind.
    int GetElementLines(CStringArray* paLists, int nMode, int bSkipResidual);
    int AppendElementLines(CStringArray* paLists, CStringEx strPrefix, int nMode, int bSkipResidual);
    // A null szPrefix lists the lines under this component's name.
    int GetDependencyElementLines(CStringArray* paLists, int nMode, int bSkipResidual, LPCTSTR szPrefix);

    // Children, dependencies and dependents.
    int AddChild(VSetupComponent* pComponent);
    int RemoveChild(VSetupComponent* pComponent);
    int RemoveAllChildren();
    int GetChildren(ComponentArray& aComponents);
    int AddDependency(VSetupComponent* pComponent);
    int RemoveDependency(VSetupComponent* pComponent);
    int RemoveAllDependencies();
    int GetDependencies(ComponentArray& aComponents);
    int AddDependent(VSetupComponent* pComponent);
    int RemoveDependent(VSetupComponent* pComponent);
    int ReleaseFromDependencies();
    int GetDependents(ComponentArray& aComponents);
    int HasDependents();
    int CountDependentsRecursive();
    int CollectChildrenWithDependents(ComponentArray& aComponents);

    // Plain getters and setters.
    CStringEx GetName() { return m_szName; }
    void SetName(CStringEx str) { m_szName = str; }
    int GetInstallMask() { return m_nInstallMask; }
    void SetInstallMask(int n) { m_nInstallMask = n; }
    CStringEx GetDestination() { return m_szDestination; }
    void SetDestination(CStringEx str) { m_szDestination = str; }
    CStringEx GetCustomTag() { return m_strCustomTag; }
    int GetOwnDestination() { return m_nOwnDestination; }
    void SetOwnDestination(int n) { m_nOwnDestination = n; }
    int GetField4() { return m_nField4; }
    void SetField4(int n) { m_nField4 = n; }
    CStringEx GetFlags4() { return m_szFlags4; }
    void SetFlags4(CStringEx str) { m_szFlags4 = str; }
    CStringEx GetDisplayName() { return m_szDisplayName; }
    void SetDisplayName(CStringEx str) { m_szDisplayName = str; }
    CStringEx GetDescription() { return m_szDescription; }
    void SetDescription(CStringEx str) { m_szDescription = str; }
    CStringEx GetField9() { return m_szField9; }
    void SetField9(CStringEx str) { m_szField9 = str; }
    CStringEx GetField10() { return m_szField10; }
    void SetField10(CStringEx str) { m_szField10 = str; }
    CStringEx GetChildrenText() { return m_szChildren; }
    void SetChildrenText(CStringEx str) { m_szChildren = str; }
    CStringEx GetDependenciesText() { return m_szDependencies; }
    void SetDependenciesText(CStringEx str) { m_szDependencies = str; }
    int GetType() { return m_nType; }
    void SetType(int n) { m_nType = n; }
    CStringEx GetVersion() { return m_szVersion; }
    void SetVersion(CStringEx str) { m_szVersion = str; }
    int GetFlags() { return m_nFlags; }
    void SetFlags(int n) { m_nFlags = n; }
    int GetAdminComponent() { return m_bAdminComponent; }
    int GetUserData1() { return m_nUserData1; }
    void SetUserData1(int n) { m_nUserData1 = n; }
    int GetUserData2() { return m_nUserData2; }
    void SetUserData2(int n) { m_nUserData2 = n; }
    CStringEx GetParentName() { return m_szParentName; }
    void SetParentName(CStringEx str) { m_szParentName = str; }
    int GetPrevInstalled() { return m_nPrevInstalled; }
    void SetPrevInstalled(int n) { m_nPrevInstalled = n; }
    CStringEx GetPrevDestination() { return m_szPrevDestination; }
    void SetPrevDestination(CStringEx str) { m_szPrevDestination = str; }
    CStringEx GetPrevVersion() { return m_szPrevVersion; }
    void SetPrevVersion(CStringEx str) { m_szPrevVersion = str; }
    int GetInstallType() { return m_nInstallType; }
    void SetInstallType(int n) { m_nInstallType = n; }
    double GetSecondSize() { return m_dSecondSize; }
    void SetSecondSize(double d) { m_dSecondSize = d; }
    int GetHasChildren() { return m_bHasChildren; }
    void SetHasChildren(int b) { m_bHasChildren = b; }
    int GetHasDependencies() { return m_bHasDependencies; }
    void SetHasDependencies(int b) { m_bHasDependencies = b; }
    int GetHasDependents() { return m_bHasDependents; }
    void SetHasDependents(int b) { m_bHasDependents = b; }
    int GetHasElements() { return m_bHasElements; }
    void SetHasElements(int b) { m_bHasElements = b; }
    int GetSplitFlag() { return m_nSplitFlag; }
    void SetSplitFlag(int n) { m_nSplitFlag = n; }
    CSetupHeader* GetSplitHeader() { return m_pSplitHeader; }
    int GetRequiredCount() { return m_nRequiredCount; }

    // Members in the order of the component's record. Other parts of the
    // library read and write several of them directly. The element, child,
    // dependency and dependent lists are changed only through the operations
    // above, which keep the lookup index of the element lists in step.
    CStringArray m_astrOtherInstalls;
    VSetupComponent* m_pParent = nullptr;
    int m_anState[4] = {eUnselected, eUnselected, eUnselected, eUnselected};
    CSetupHeader* m_pSplitHeader = nullptr;
    CStringEx m_strLine = "";
    int m_nInstallType = eCustomState;
    int m_nRequiredCount = 0;
    int m_bRequired = 0;
    double m_dSecondSize = 0;
    CStringEx m_szName = "";
    int m_nInstallMask = 0;
    CStringEx m_szDestination = "";
    CStringEx m_strCustomTag = "";
    int m_nOwnDestination = 0;
    int m_nField4 = 0;
    CStringEx m_szFlags4 = "";
    double m_dSize = 0;
    CStringEx m_szDisplayName = "";
    CStringEx m_szDescription = "";
    CStringEx m_szField9 = "";
    CStringEx m_szField10 = "";
    CStringEx m_szChildren = "";
    CStringEx m_szDependencies = "";
    int m_nType = 0;
    CStringEx m_szVersion = "";
    int m_nFlags = 0;
    int m_bAdminComponent = 0;
    int m_nUserData1 = 0;
    CStringEx m_szFlags32 = "";
    int m_nUserData2 = 0;
    CStringEx m_szParentName = "";
    int m_nPrevInstalled = 0;
    CStringEx m_szPrevDestination = "";
    CStringEx m_szPrevVersion = "";
    int m_bHasChildren = 0;
    int m_bHasDependencies = 0;
    int m_bHasDependents = 0;
    int m_bHasElements = 0;
    int m_nSplitFlag = 0;
    int m_nSpare = 0;
    CPtrArray<VSetupElement> m_aElementsByKind[NUMBER_OF_ELEMENT_TYPE];
    CPtrArray<VSetupComponent> m_aChildren;
    CPtrArray<VSetupComponent> m_aDependencies;
    CPtrArray<VSetupComponent> m_aDependents;

private:
    typedef QSet<const VSetupComponent*> ComponentSet;

    // The recursive walks behind the public operations. Each carries the
    // components already entered (on the current path where a component may
    // be reached more than once on purpose), so that a cycle ends the walk.
    void SetStateRecursiveWalk(int nState, int bSkipMarked, ComponentSet& path);
    void SetDependenciesStateRecursiveWalk(int nState, ComponentSet& path);
    int SetInstallStateWalk(int nState, int nType, int bUpdateLine, int nDepth, ComponentSet& path);
    void SetLeafInstallState(int nState, int nType, int bUpdateLine);
    int IncrementRequiredWalk(ComponentSet& path);
    int DecrementRequiredWalk(ComponentSet& path);
    int IsRequiredWalk(int bRecurse, int bCountSelected, ComponentSet& path);
    int IsNeededByDependentsWalk(int nType, int nDepth, ComponentSet& visited);
    int HasSelectedDescendantWalk(VSetupComponent* pParent, int bCountInstalled, ComponentSet& visited);
    int GetEffectiveInstallMaskWalk(ComponentSet& path);
    void SetAdminComponentWalk(int nValue, ComponentSet& visited);
    void SetSubtreeAttributeWalk(CStringEx strText, ComponentSet& visited);
    int CountDependentsRecursiveWalk(ComponentSet& path);
    void CollectChildrenWithDependentsWalk(ComponentArray& aComponents, ComponentSet& path);
    int GetDependencyElementLinesWalk(CStringArray* paLists, int nMode, int bSkipResidual, const CStringEx& strOwner,
                                      ComponentSet& path);

    void ReadFields(const CStringEx& strLine, int bResolve);
    void UpdateInstallMaskDigit(int nType, char cDigit);
    void RecomputeHasElements();
    int ContainsElement(int nKind, VSetupElement* pElement) const;

    // Which elements each kind list holds, so that attaching stays fast for
    // components with many thousands of elements.
    QSet<VSetupElement*> m_setElementsByKind[NUMBER_OF_ELEMENT_TYPE];
};

#endif
