/*
 * Keeps one ordered map per element kind, from element key to element, and owns the elements those
 * maps point to. AddElement derives the key from an element line and returns the element already
 * filed under it, or builds, filters and files a new one. SetElement files an existing element
 * under a further key. m_hEntryCounts counts the entries per element and is kept by Enter, Erase
 * and AddElement, so DeleteElement, DeleteUnreferencedElements and RemoveAll delete an element
 * filed under several keys once. FindNextElement walks one kind's map from a position the caller
 * keeps between calls, and the size functions total file elements per setup type and per
 * destination directory.
 */
#include "ElementMap.h"

#include "ElemFunct.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "Strutil.h"
#include "VSetupCustFile.h"
#include "VSetupDir.h"
#include "VSetupElement.h"
#include "VSetupFile.h"

#include <QSet>

#include <cmath>
#include <iterator>

namespace
{
// The key of an element line: the line with its first field, the owning
// component's name, emptied.
CStringEx ElementKey(const CStringEx& szLine)
{
    // Example: "CompA,x,y" gives ",x,y". A line with no comma gives ",", so every such line maps
    // to one shared key.
    const qsizetype nComma = szLine.qstring().indexOf(QLatin1Char(','));
    return nComma < 0 ? CStringEx(",") : CStringEx(szLine.qstring().sliced(nComma));
}

VSetupElement* BuildElement(int eType, const CStringEx& szKey, BOOL bResolve)
{
    // Only these three kinds are built; any other kind gives null, which AddElement returns.
    switch (eType)
    {
    case eDir:
        return new VSetupDir(szKey, bResolve);
    case eCustFile:
        return new VSetupCustFile(szKey, bResolve);
    case eFile:
        return new VSetupFile(szKey, bResolve);
    default:
        return nullptr;
    }
}

bool PassesFilter(VSetupElement* pElement, int nMask4, int nMask32)
{
    unsigned int nBits4 = 0;
    unsigned int nBits32 = 0;
    FlagStringToMask4(pElement->GetFlags4(), nBits4);
    FlagStringToMask32(pElement->GetFlags32(), nBits32);
    // Both masks must share at least one bit with the element's flag bits, so a zero mask rejects
    // every element.
    return (nBits4 & static_cast<unsigned int>(nMask4)) != 0 && (nBits32 & static_cast<unsigned int>(nMask32)) != 0;
}

// A counter above 0 means that selected components install the file in that
// setup type; a negative counter is an error state (GetCounter reports it).
bool IsCounted(VSetupElement* pElement, int nInstallMask)
{
    return pElement->GetCounter(nInstallMask) > 0;
}
} // namespace

VSetupElementMap::VSetupElementMap() = default;

VSetupElementMap::~VSetupElementMap()
{
    // The map owns its elements, so destroying it deletes them.
    RemoveAll();
}

VSetupElement* VSetupElementMap::ElementOf(QObject* pObject)
{
    // Null for a null pointer or for an object that is not a VSetupElement; callers treat both as
    // "no element".
    return dynamic_cast<VSetupElement*>(pObject);
}

void VSetupElementMap::Enter(int eType, const CStringEx& szKey, VSetupElement* pElement)
{
    m_aMaps[eType].insert(szKey, pElement);
    // Every entry added through Enter raises the count that Erase and DropOtherEntries later
    // lower.
    ++m_hEntryCounts[pElement];
}

VSetupElementMap::CElementMap::iterator VSetupElementMap::Erase(int eType, CElementMap::iterator it)
{
    QObject* pObject = it.value();
    // The count is removed at zero, so the hash only holds elements that still have entries; the
    // erased entry's successor is returned for loops that erase while walking.
    if (--m_hEntryCounts[pObject] <= 0)
        m_hEntryCounts.remove(pObject);
    return m_aMaps[eType].erase(it);
}

// Before an element is deleted, every other entry that still points to it
// (one filed under a second key with SetElement) is removed as well.
void VSetupElementMap::DropOtherEntries(QObject* pObject)
{
    // A count of zero means no entry is left, and the full scan of every map is skipped.
    if (m_hEntryCounts.value(pObject) <= 0)
        return;
    // A second key may have been filed under any kind, so all maps are searched.
    for (int eType = 0; eType < NUMBER_OF_ELEMENT_TYPE; ++eType)
    {
        CElementMap& map = m_aMaps[eType];
        for (auto it = map.begin(); it != map.end();)
            it = it.value() == pObject ? map.erase(it) : std::next(it);
    }
    m_hEntryCounts.remove(pObject);
}

void VSetupElementMap::RemoveAll()
{
    QSet<QObject*> setDeleted;
    for (CElementMap& map : m_aMaps)
    {
        for (QObject* pObject : std::as_const(map))
        {
            // setDeleted keeps an element filed under several keys from being deleted twice; null
            // values are passed over.
            if (pObject && !setDeleted.contains(pObject))
            {
                setDeleted.insert(pObject);
                delete pObject;
            }
        }
        map.clear();
    }
    m_hEntryCounts.clear();
}

VSetupElement* VSetupElementMap::AddElement(const CStringEx& szLine, int eType, int nMask4, int nMask32, BOOL bNoFilter,
                                            BOOL bResolve)
{
    if (!IsValidKind(eType))
        return nullptr;
    const CStringEx szKey = ElementKey(szLine);
    // One search serves both the look-up and the insertion of a new key.
    CElementMap& map = m_aMaps[eType];
    // lowerBound gives the first key not less than szKey, so the key is present exactly when that
    // key is also not greater.
    const auto itPlace = map.lowerBound(szKey);
    const bool bFound = itPlace != map.end() && !(szKey < itPlace.key());
    if (bFound)
    {
        // An existing element is returned as is, and no element is built or filtered.
        if (VSetupElement* pExisting = ElementOf(itPlace.value()))
            return pExisting;
    }
    VSetupElement* pElement = BuildElement(eType, szKey, bResolve);
    if (!pElement)
        return nullptr;
    // With bNoFilter set every built element is kept; otherwise one that fails the masks is
    // deleted and null is returned.
    if (!bNoFilter && !PassesFilter(pElement, nMask4, nMask32))
    {
        delete pElement;
        return nullptr;
    }
    // itPlace is still valid here because nothing has changed the map since lowerBound.
    map.insert(itPlace, szKey, pElement);
    ++m_hEntryCounts[pElement];
    return pElement;
}

VSetupElement* VSetupElementMap::AddElement(const CStringEx& szLine, const CStringEx& szTypeName, int nMask4,
                                            int nMask32, BOOL bNoFilter)
{
    return AddElement(szLine, GetElementType(szTypeName), nMask4, nMask32, bNoFilter, TRUE);
}

VSetupElement* VSetupElementMap::FindElementInAllTypes(const CStringEx& szKey) const
{
    for (const CElementMap& map : m_aMaps)
    {
        // Kinds are tried in index order and the first map holding the key wins.
        auto it = map.constFind(szKey);
        if (it != map.cend())
            return ElementOf(it.value());
    }
    return nullptr;
}

VSetupElement* VSetupElementMap::FindElementByTypeName(const CStringEx& szKey, const CStringEx& szTypeName) const
{
    return FindElement(szKey, GetElementType(szTypeName));
}

VSetupElement* VSetupElementMap::FindElement(const CStringEx& szKey, int eType) const
{
    if (!IsValidKind(eType))
        return nullptr;
    // value gives null for a missing key, and ElementOf passes that null through.
    return ElementOf(m_aMaps[eType].value(szKey, nullptr));
}

int VSetupElementMap::DeleteUnreferencedElements(CElementList& listDeleted)
{
    listDeleted.RemoveAll();
    QSet<QObject*> setDeleted;
    int nRemoved = 0;
    for (int eType = 0; eType < NUMBER_OF_ELEMENT_TYPE; ++eType)
    {
        CElementMap& map = m_aMaps[eType];
        for (auto it = map.begin(); it != map.end();)
        {
            QObject* pObject = it.value();
            // Entries with an empty key are never removed by this pass.
            if (it.key().IsEmpty())
            {
                ++it;
                continue;
            }
            // A further entry of an element already deleted in this pass is erased and counted
            // too, so the return counts entries: one element under two keys gives 2.
            if (setDeleted.contains(pObject))
            {
                it = Erase(eType, it);
                ++nRemoved;
                continue;
            }
            VSetupElement* pElement = ElementOf(pObject);
            // Values that are not elements are kept, as are elements still held by at least one
            // component.
            if (!pElement || pElement->GetHolderCount() >= 1)
            {
                ++it;
                continue;
            }
            it = Erase(eType, it);
            ++nRemoved;
            setDeleted.insert(pObject);
            listDeleted.AddTail(pElement);
        }
    }
    // Deleted only now, so that no address in the list can be reused by a
    // new allocation while the pass still compares against it.
    for (QObject* pObject : std::as_const(setDeleted))
        delete pObject;
    return nRemoved;
}

int VSetupElementMap::DeleteElement(const CStringEx& szKey, int eType)
{
    if (!IsValidKind(eType))
        return 0;
    CElementMap& map = m_aMaps[eType];
    auto it = map.find(szKey);
    if (it == map.end())
        return 0;
    QObject* pObject = it.value();
    // The found entry goes first, then DropOtherEntries uses the remaining count to find any
    // second key before the single delete.
    Erase(eType, it);
    DropOtherEntries(pObject);
    delete pObject;
    return 1;
}

int VSetupElementMap::SetElement(const CStringEx& szKey, int eType, VSetupElement* pElement)
{
    SETUP_ASSERT_AT(pElement, "ElementMap", 612);
    SETUP_ASSERT_AT(!szKey.IsEmpty(), "ElementMap", 613);
    if (!pElement || szKey.IsEmpty() || !IsValidKind(eType))
        return 0;
    // An existing key is never overwritten; 0 then, and the element is not filed.
    if (m_aMaps[eType].contains(szKey))
        return 0;
    // The element is shared, not copied: the entry count keeps its later deletion to one.
    Enter(eType, szKey, pElement);
    return 1;
}

int VSetupElementMap::GetElementCount(int eType) const
{
    if (!IsValidKind(eType))
    {
        SetupAssert(false, "(eType > eUndefined) && (eType < NUMBER_OF_ELEMENT_TYPE)", "ElementMap", 647);
        return 0;
    }
    // The count is of entries, so an element under two keys counts twice and empty keys are
    // included.
    return static_cast<int>(m_aMaps[eType].size());
}

int VSetupElementMap::GetElementsOfType(CArrayEx<VSetupElement*>& aElements, int eType) const
{
    // The array is emptied even for an invalid kind.
    aElements.DeleteAll();
    if (!IsValidKind(eType))
        return 0;
    for (QObject* pObject : m_aMaps[eType])
    {
        if (VSetupElement* pElement = ElementOf(pObject))
            aElements.Add(new VSetupElement*(pElement));
    }
    return 1;
}

int VSetupElementMap::GetElementKeysOfType(CStringArray& astrKeys, int eType) const
{
    astrKeys.DeleteAll();
    if (!IsValidKind(eType))
        return 0;
    for (auto it = m_aMaps[eType].cbegin(); it != m_aMaps[eType].cend(); ++it)
    {
        // Empty keys are left out of the list.
        if (!it.key().IsEmpty())
            astrKeys.Add(new CStringEx(it.key()));
    }
    return 1;
}

VSetupElement* VSetupElementMap::FindNextElement(CElementSearchPosition& position, int eType, const CStringEx& szText,
                                                 int nField)
{
    if (!IsValidKind(eType))
        return nullptr;
    const CElementMap& map = m_aMaps[eType];
    // An empty position starts at the first entry and records the kind; resuming with another kind
    // gives null.
    if (position.IsEmpty())
    {
        position.m_bValid = !map.isEmpty();
        position.m_it = map.cbegin();
        m_nSearchKind = eType;
    }
    if (eType != m_nSearchKind)
        return nullptr;

    while (!position.IsEmpty())
    {
        const CStringEx szKey = position.m_it.key();
        VSetupElement* pElement = ElementOf(position.m_it.value());
        // The position moves before the entry is tested, so the next call resumes after the
        // element returned, and it is cleared once the last entry is taken.
        ++position.m_it;
        if (position.m_it == map.cend())
            position.Clear();

        CStringEx szTested;
        switch (nField)
        {
        case -1:
            szTested = szKey;
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            // Fields 1 to 4 need an element, so an entry without one is skipped.
            if (!pElement)
                continue;
            szTested = nField == 1   ? pElement->GetSourceFolder()
                       : nField == 2 ? pElement->GetSourceName()
                       : nField == 3 ? pElement->GetDestFolder()
                                     : pElement->GetDestName();
            break;
        default:
            // An unknown field selector ends the search.
            position.Clear();
            return nullptr;
        }
        if (ContainsString(szTested, szText, 1))
            return pElement;
    }
    return nullptr;
}

int VSetupElementMap::GetDiskSpace(double adDiskSpace[6])
{
    for (int i = 0; i < 6; ++i)
        adDiskSpace[i] = 0;
    AddDiskSpaceOfType(adDiskSpace, eFile);
    AddDiskSpaceOfType(adDiskSpace, eTTFFile);
    return 1;
}

void VSetupElementMap::AddDiskSpaceOfType(double adDiskSpace[6], int eType)
{
    // Only the eFile map is summed; any other kind, eTTFFile included, adds nothing.
    if (eType != eFile)
        return;
    const int anMasks[3] = {eTypicalMask, eCompactMask, eCustomMask};
    for (QObject* pObject : std::as_const(m_aMaps[eType]))
    {
        VSetupFile* pFile = dynamic_cast<VSetupFile*>(pObject);
        if (!pFile)
            continue;
        const double dSize = pFile->GetSize();
        for (int i = 0; i < 3; ++i)
        {
            // Slot i takes the file when it is counted in setup type i, and slot i + 3 the same
            // without residual files. Example: a residual 500-byte file counted in typical and
            // custom adds 500 to slots 0 and 2 and nothing to slots 3 and 5.
            if (!IsCounted(pFile, anMasks[i]))
                continue;
            adDiskSpace[i] += dSize;
            if (!pFile->IsResidual())
                adDiskSpace[i + 3] += dSize;
        }
    }
}

void VSetupElementMap::SumElementSizes(double& dTotal, BOOL bSkipResidual, int nInstallMask)
{
    // Any mask other than compact or typical is summed as custom.
    if (nInstallMask != eCompactMask && nInstallMask != eTypicalMask)
        nInstallMask = eCustomMask;
    // dTotal is reset here, while SumElementSizesOfType only adds to it.
    dTotal = 0;
    SumElementSizesOfType(dTotal, eFile, bSkipResidual, nInstallMask);
    SumElementSizesOfType(dTotal, eTTFFile, bSkipResidual, nInstallMask);
}

void VSetupElementMap::SumElementSizesOfType(double& dTotal, int eType, BOOL bSkipResidual, int nInstallMask)
{
    if (eType != eFile)
        return;
    for (QObject* pObject : std::as_const(m_aMaps[eType]))
    {
        VSetupFile* pFile = dynamic_cast<VSetupFile*>(pObject);
        if (!pFile || !IsCounted(pFile, nInstallMask))
            continue;
        if (bSkipResidual && pFile->IsResidual())
            continue;
        dTotal += pFile->GetSize();
    }
}

void VSetupElementMap::SumSizesPerDestDir(int nInstallMask, CArrayEx<CDestDirSize>* pSizes, BOOL bSkipResidual,
                                          BOOL bRootOnly)
{
    SumPerDestDir(nInstallMask, pSizes, bSkipResidual, bRootOnly, FALSE);
}

void VSetupElementMap::SumSizesPerDestDirSkippingFlagged(int nInstallMask, CArrayEx<CDestDirSize>* pSizes,
                                                         BOOL bSkipResidual, BOOL bRootOnly)
{
    SumPerDestDir(nInstallMask, pSizes, bSkipResidual, bRootOnly, TRUE);
}

// Each row keeps a whole-number total: a new directory starts at its file's
// size cut toward zero, and every further file adds its size to the row and
// cuts the sum again. Directories are matched exactly, commas included.
void VSetupElementMap::SumPerDestDir(int nInstallMask, CArrayEx<CDestDirSize>* pSizes, BOOL bSkipResidual,
                                     BOOL bRootOnly, BOOL bSkipFlagged)
{
    struct CRow
    {
        CStringEx m_strDir;
        long long m_llTotal;
    };
    QList<CRow> rows;
    QHash<QString, qsizetype> hRowOfDir;

    for (QObject* pObject : std::as_const(m_aMaps[eFile]))
    {
        VSetupFile* pFile = dynamic_cast<VSetupFile*>(pObject);
        if (!pFile || !IsCounted(pFile, nInstallMask))
            continue;
        CStringEx strDir;
        // With bRootOnly every counted file goes to one "<D>" row, and residual files are not
        // skipped even when bSkipResidual is set.
        if (bRootOnly)
            strDir = "<D>";
        else
        {
            if (bSkipResidual && pFile->IsResidual())
                continue;
            strDir = pFile->GetDestFolder();
        }
        // A file marked for recovery still opens its directory's row, at total 0.
        const double dSize = bSkipFlagged && pFile->GetRecover() ? 0.0 : pFile->GetSize();
        auto itRow = hRowOfDir.constFind(strDir.qstring());
        if (itRow == hRowOfDir.cend())
        {
            // The hash gives each directory's row index, so the rows keep the order in which
            // directories are first met.
            hRowOfDir.insert(strDir.qstring(), rows.size());
            rows.append({strDir, static_cast<long long>(std::trunc(dSize))});
        }
        else
        {
            CRow& row = rows[*itRow];
            // Example: files of 1.7 and 2.6 in one directory give 1, then trunc(1 + 2.6) = 3, not
            // 4.3.
            row.m_llTotal = static_cast<long long>(std::trunc(static_cast<double>(row.m_llTotal) + dSize));
        }
    }

    // With a null pSizes the totals are computed and dropped.
    if (!pSizes)
        return;
    pSizes->DeleteAll();
    for (const CRow& row : std::as_const(rows))
    {
        CDestDirSize* pSize = new CDestDirSize;
        // Tags are expanded only here, so two folder texts that expand to the same path remain
        // separate rows.
        pSize->m_strDir = CleanPath(gStringTable.ExpandTags(row.m_strDir));
        pSize->m_dTotal = static_cast<double>(row.m_llTotal);
        pSizes->Add(pSize);
    }
}
