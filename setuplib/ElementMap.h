// VSetupElementMap: the registry of one component manager's elements, one map
// per element kind from element key to element.
//
// An element's key is its element line with the first field (the owning
// component's name) emptied, so equal lines of several components share one
// element. The map builds the element objects, filters them by their flag
// strings, owns them, and totals the sizes of its file elements per setup
// type and per destination. Keys compare exactly and every walk runs in
// ascending key order. The values are kept as QObject pointers and read back
// as elements with a run-time type test.
#ifndef ELEMENTMAP_H
#define ELEMENTMAP_H

#include "ElemFunct.h"
#include "ElementList.h"
#include "StringEx.h"

#include <QHash>
#include <QMap>
#include <QObject>

#include <cstddef>

class VSetupElement;

// The position of a resumable search (VSetupElementMap::FindNextElement): a
// handle on a map entry, valid while the map is not changed. A default (or
// null) position is empty: it starts a search, and a search that has taken
// the last entry leaves it empty again.
class CElementSearchPosition
{
public:
    CElementSearchPosition() = default;
    CElementSearchPosition(std::nullptr_t) {}

    bool IsEmpty() const { return !m_bValid; }
    void Clear() { m_bValid = false; }
    bool operator==(std::nullptr_t) const { return IsEmpty(); }

private:
    friend class VSetupElementMap;
    QMap<CStringEx, QObject*>::const_iterator m_it;
    bool m_bValid = false;
};

// One row of the per-destination size table: the destination directory, its
// tags expanded and the path cleaned, and the whole-number total of the sizes
// of the files placed in it.
struct CDestDirSize
{
    CStringEx m_strDir;
    double m_dTotal = 0;
};

class VSetupElementMap : public QObject
{
public:
    VSetupElementMap();
    ~VSetupElementMap() override;
    VSetupElementMap(const VSetupElementMap&) = delete;
    VSetupElementMap& operator=(const VSetupElementMap&) = delete;

    void RemoveAll();

    VSetupElement* AddElement(const CStringEx& szLine, int eType, int nMask4, int nMask32, BOOL bNoFilter,
                              BOOL bResolve);
    // The kind is the one GetElementType gives for the name; resolves.
    VSetupElement* AddElement(const CStringEx& szLine, const CStringEx& szTypeName, int nMask4, int nMask32,
                              BOOL bNoFilter);

    VSetupElement* FindElementInAllTypes(const CStringEx& szKey) const;
    VSetupElement* FindElementByTypeName(const CStringEx& szKey, const CStringEx& szTypeName) const;
    VSetupElement* FindElement(const CStringEx& szKey, int eType) const;

    // Deletes the elements no component holds any more; the list receives
    // their (no longer valid) addresses. Returns the number of entries removed.
    int DeleteUnreferencedElements(CElementList& listDeleted);
    int DeleteElement(const CStringEx& szKey, int eType);
    int SetElement(const CStringEx& szKey, int eType, VSetupElement* pElement);

    int GetElementCount(int eType) const;
    int GetElementsOfType(CArrayEx<VSetupElement*>& aElements, int eType) const;
    int GetElementKeysOfType(CStringArray& astrKeys, int eType) const;

    // Field selectors: -1 the key, 1 source folder, 2 source name,
    // 3 destination folder, 4 destination name.
    VSetupElement* FindNextElement(CElementSearchPosition& position, int eType, const CStringEx& szText, int nField);
    // The same with the kind first, the order the manager's forwarder uses.
    VSetupElement* FindNextElement(int eType, CElementSearchPosition& position, const CStringEx& szText, int nField)
    {
        return FindNextElement(position, eType, szText, nField);
    }

    // Disk-space totals of the file elements. The six totals are typical,
    // compact, custom, then the same three without residual files.
    int GetDiskSpace(double adDiskSpace[6]);
    void AddDiskSpaceOfType(double adDiskSpace[6], int eType);
    // nInstallMask: 100 typical, 10 compact, anything else custom.
    void SumElementSizes(double& dTotal, BOOL bSkipResidual, int nInstallMask);
    void SumElementSizesOfType(double& dTotal, int eType, BOOL bSkipResidual, int nInstallMask);
    // The table of totals per destination directory, in the order the
    // directories are first met; pSizes (emptied first) receives it when not
    // null.
    void SumSizesPerDestDir(int nInstallMask, CArrayEx<CDestDirSize>* pSizes, BOOL bSkipResidual, BOOL bRootOnly);
    // The same, with files marked for recovery counted as size 0.
    void SumSizesPerDestDirSkippingFlagged(int nInstallMask, CArrayEx<CDestDirSize>* pSizes, BOOL bSkipResidual,
                                           BOOL bRootOnly);

    // The kind of the resumable search under way; -1 before the first.
    int m_nSearchKind = eUndefined;

private:
    typedef QMap<CStringEx, QObject*> CElementMap;

    static bool IsValidKind(int eType) { return eType >= 0 && eType < NUMBER_OF_ELEMENT_TYPE; }
    static VSetupElement* ElementOf(QObject* pObject);

    void Enter(int eType, const CStringEx& szKey, VSetupElement* pElement);
    CElementMap::iterator Erase(int eType, CElementMap::iterator it);
    void DropOtherEntries(QObject* pObject);
    void SumPerDestDir(int nInstallMask, CArrayEx<CDestDirSize>* pSizes, BOOL bSkipResidual, BOOL bRootOnly,
                       BOOL bSkipFlagged);

    CElementMap m_aMaps[NUMBER_OF_ELEMENT_TYPE];
    // How many entries point to each held element, so an element filed under
    // several keys is deleted once and never left behind in a map.
    QHash<QObject*, int> m_hEntryCounts;
};

#endif
