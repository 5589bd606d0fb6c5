// VSetupComponentMap: the registry of one component manager's components,
// one map per component type from component name to component.
//
// The map owns every component it holds: removing one (except through
// RemoveComponent, which hands it back) makes it give up its elements first
// and then deletes it. Names compare exactly and every walk runs in
// ascending name order. The values are kept as QObject pointers and read
// back as components with a run-time type test.
#ifndef COMPONENTMAP_H
#define COMPONENTMAP_H

#include "Component.h"
#include "StringEx.h"

#include <QHash>
#include <QMap>
#include <QObject>

class VSetupElement;

class VSetupComponentMap : public QObject
{
public:
    VSetupComponentMap();
    ~VSetupComponentMap() override;
    VSetupComponentMap(const VSetupComponentMap&) = delete;
    VSetupComponentMap& operator=(const VSetupComponentMap&) = delete;

    void RemoveAll();

    VSetupComponent* AddComponent(const CStringEx& szLine, int nMask4, int nType, int nMask32, BOOL bNoFilter,
                                  BOOL bResolve, BOOL bFailIfExists);
    // Takes the type from the line's field 13, resolves, never fails on an
    // existing name.
    VSetupComponent* AddComponent(const CStringEx& szLine, int nMask4, int nMask32, BOOL bNoFilter);

    int DeleteComponentByName(const CStringEx& szComponentName);
    int DeleteComponentOfType(const CStringEx& szComponentName, int nType);
    int DeleteComponent(VSetupComponent* pComponent);

    void SetComponent(VSetupComponent* pComponent);
    void RemoveComponent(VSetupComponent* pComponent);

    int AddElementToComponent(const CStringEx& szComponentName, VSetupElement* pElement, int nType);

    VSetupComponent* FindComponent(const CStringEx& szComponentName) const;
    VSetupComponent* FindComponentOfType(const CStringEx& szComponentName, int nType) const;

    int GetComponentCount(int nType) const;
    int GetComponentsOfType(CArrayEx<VSetupComponent*>& aComponents, int nType) const;

private:
    typedef QMap<CStringEx, QObject*> CComponentMap;

    static bool IsValidType(int nType) { return nType >= 0 && nType < NUMBER_OF_COMPONENT_TYPE; }
    static VSetupComponent* ComponentOf(QObject* pObject);

    void Enter(int nType, const CStringEx& szName, VSetupComponent* pComponent);
    void RemoveEntry(int nType, const CStringEx& szName);
    void DetachAndDelete(int nType, const CStringEx& szName, VSetupComponent* pComponent);
    int FirstTypeHolding(const CStringEx& szComponentName) const;

    CComponentMap m_aMaps[NUMBER_OF_COMPONENT_TYPE];
    // How many entries point to each held component, so a component filed
    // twice is deleted once and never left behind in a map after deletion.
    QHash<QObject*, int> m_hEntryCounts;
};

#endif
