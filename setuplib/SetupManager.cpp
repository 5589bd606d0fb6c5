/*
 * Implements the reading side of the setup manager: string files are loaded into gStringTable, and
 * a component description file is read into components and elements, then linked and sorted into
 * root lists. ReadSetupFiles runs these steps in a fixed order: string file first, then the
 * component lines, then LinkComponents, then CollectRootComponents, because linking looks
 * components up by name and must see every line first. The file also turns a setup type into the
 * install and omit lists and the element counters, and answers selection queries over the per-type
 * component and element arrays.
 */
#include "SetupManager.h"

#include "FieldReader.h"
#include "FileEx.h"
#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "StringTable.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace
{

// ---------------------------------------------------------------------------
// Reading setup text files
// ---------------------------------------------------------------------------

// Reads the next logical line. False at the end of the file and after a
// failed read (a physical line over the stream's limit, a read error), which
// ends the reading for good; bFailed tells the two apart.
bool ReadNextLine(VSetupStream& stream, CStringEx& strLine, bool& bFailed)
{
    // The checks come before getline, so once a read has failed or reached the end every later
    // call returns false without touching strLine.
    if (stream.fail() || stream.eof())
        return false;
    stream.getline(strLine, '\n');
    // A read that meets the end of the file with nothing left also fails;
    // only a failure before the end is an error.
    if (stream.fail() && !stream.eof())
    {
        bFailed = true;
        return false;
    }
    return true;
}

bool OpenForReading(VSetupStream& stream, const CStringEx& strPath)
{
    if (strPath.IsEmpty())
        return false;
    // Both checks are needed: the stream can report open yet failed, and either way the caller
    // gets false.
    stream.open(strPath.c_str(), std::ios_base::in);
    return stream.is_open() && !stream.fail();
}

// A number read the way atoi reads it: leading blanks, a sign, the digits up
// to the first other character; no digits give 0. A number that does not fit
// an int comes out as a value outside every component type.
int ReadDecimal(QStringView text)
{
    // errno is cleared so that only this conversion's ERANGE counts; text such as "99999999999"
    // gives -1.
    errno = 0;
    const long lValue = CFieldReader::ToLong(text);
    if (errno == ERANGE || lValue > INT_MAX || lValue < INT_MIN)
        return -1;
    return static_cast<int>(lValue);
}

// ---------------------------------------------------------------------------
// String files
// ---------------------------------------------------------------------------

// One load of a string file with everything it includes. The files being
// read are remembered by device and inode, so a file that includes itself,
// directly or through others, is refused like a file that cannot be opened.
class CStringFileLoader
{
public:
    int Load(const CStringEx& strPath);

private:
    int ReadLines(VSetupStream& stream);
    static CStringEx IncludePath(const CStringEx& strLine);

    // Holds only the files on the current include chain, because each is erased once it has been
    // read: a file included twice in a row loads twice, and only a cycle is refused.
    std::set<std::pair<dev_t, ino_t>> m_setReading;
};

int CStringFileLoader::Load(const CStringEx& strPath)
{
    struct stat status;
    // A path that cannot be stat'ed gives 0 before any open is tried.
    if (strPath.IsEmpty() || ::stat(strPath.c_str(), &status) != 0)
        return 0;
    const std::pair<dev_t, ino_t> id(status.st_dev, status.st_ino);
    // The 0 from a file already on the chain goes back through ReadLines, so every file above it
    // in the chain also gives 0.
    if (m_setReading.count(id))
        return 0;

    VSetupStream stream;
    if (!OpenForReading(stream, strPath))
        return 0;
    // The id is added only after the open succeeds and removed as soon as the lines are read,
    // whatever the result.
    m_setReading.insert(id);
    const int nResult = ReadLines(stream);
    m_setReading.erase(id);
    stream.close();
    return nResult;
}

int CStringFileLoader::ReadLines(VSetupStream& stream)
{
    CStringEx strSection;
    CStringEx strLine;
    bool bFailed = false;
    while (ReadNextLine(stream, strLine, bFailed))
    {
        PumpMessages();
        // Lines are not trimmed here, so a line that starts with blanks before ';' or '[' is read
        // as an entry.
        if (strLine.IsEmpty() || strLine[0] == ';')
            continue;
        if (strLine[0] == '[')
        {
            strSection = GetLineSection(strLine);
            continue;
        }
        // Lines outside a section whose name contains "Strings" are ignored, including lines
        // before the first section header.
        if (!ContainsString(strSection, "Strings", 1))
            continue;
        const int nEqual = strLine.find('=');
        if (nEqual < 0)
        {
            // An include is read completely at its place, starting outside
            // any section; its failure ends this file too.
            if (!Load(IncludePath(strLine)))
                return 0;
            continue;
        }
        // The split is at the first '=', and both sides are trimmed: "Title = A = B" adds key
        // "Title" with value "A = B".
        gStringTable.AddString(TrimString(strLine.left(nEqual)), TrimString(strLine.mid(nEqual + 1)));
    }
    // Strings added before a failed read stay in gStringTable even though the load gives 0.
    return bFailed ? 0 : 1;
}

CStringEx CStringFileLoader::IncludePath(const CStringEx& strLine)
{
    // The whole untrimmed line is the include's name, relative to the program directory's Setup
    // folder: "more.str" is looked up as Setup/more.str there.
    return JoinPath(gSystemPaths.m_astrPath[ePathProgramDir], CStringEx("Setup/") + strLine, 1);
}

// ---------------------------------------------------------------------------
// Component description files
// ---------------------------------------------------------------------------

const char* const kComponentSection = "Identification";

// The component type of a line in a component section: the number after
// the first "." of the section name, else the line's field 13.
int ComponentTypeOfLine(const CStringEx& strSection, const CStringEx& strLine)
{
    // "Identification.3" gives 3; a name without a dot gives the line's fourteenth comma-separated
    // field, trimmed.
    const int nDot = strSection.find('.');
    if (nDot >= 0)
        return ReadDecimal(strSection.mid(nDot + 1).qstring());
    CFieldReader fields(strLine, ',');
    fields.Skip(13);
    return ReadDecimal(CFieldReader::Trimmed(fields.NextView()));
}

// The component type of an element section: the number that ends its name,
// read from the name written backwards ("File3" is 3, "File12" is 21).
int ComponentTypeOfSection(const CStringEx& strSection)
{
    // A name with no trailing digits reads as 0: "Files" reversed is "seliF", which has no leading
    // digits.
    return ReadDecimal(ReverseString(strSection).qstring());
}

CStringEx RemoveCarriageReturns(const CStringEx& strLine)
{
    // Lines from a file with CR-LF endings arrive with a trailing '\r'; the search avoids a
    // replace on lines that have none.
    if (!strLine.qstring().contains(QLatin1Char('\r')))
        return strLine;
    return ReplaceAll(strLine, "\r", "", 1);
}

// Size of the file in bytes, or -1 when it cannot be opened.
long SizeForProgress(const CStringEx& strPath)
{
    CFileEx file;
    if (strPath.IsEmpty() || !file.Open(strPath, QIODevice::ReadOnly))
        return -1;
    const long lSize = static_cast<long>(file.size());
    file.close();
    return lSize;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

VSetupManager::VSetupManager()
{
    m_nFilterMask4 = 15;
}

VSetupManager::~VSetupManager() = default;

namespace
{
int AppendCopies(CStringArray& astrTarget, const CStringArray& astrSource)
{
    // Each string is copied into a new object for the target, and the source list keeps its own
    // strings; the count returned is the source's, not the target's.
    for (int i = 0; i < astrSource.count(); ++i)
        astrTarget.Add(new CStringEx(*astrSource.at(i)));
    return astrSource.count();
}
} // namespace

int VSetupManager::GetTextList1(CStringArray& astrTexts) const
{
    astrTexts.DeleteAll();
    return AppendCopies(astrTexts, m_astrTextList1);
}

int VSetupManager::GetTextList2(CStringArray& astrTexts) const
{
    return AppendCopies(astrTexts, m_astrTextList2);
}

int VSetupManager::GetTextList3(CStringArray& astrTexts) const
{
    return AppendCopies(astrTexts, m_astrTextList3);
}

// ---------------------------------------------------------------------------
// String files
// ---------------------------------------------------------------------------

// The total and the progress flag only ever fed a progress mark that nothing
// showed; the result does not depend on them.
int VSetupManager::LoadStringFile(CStringEx strPath, int /*nTotal*/, int /*bProgress*/)
{
    // A new loader per call, so the include chain starts empty each time.
    CStringFileLoader loader;
    return loader.Load(strPath);
}

// ---------------------------------------------------------------------------
// Component-file reading
// ---------------------------------------------------------------------------

int VSetupManager::ReadSetupFiles(CStringEx strComponentFile, CStringEx strStringFile, int bResolve, int bProgress)
{
    // A component file that cannot be opened counts as 100000 bytes, and the sum is capped at
    // INT_MAX. Results: 2 when the string file fails; 3 when the component file cannot be opened,
    // read whole or linked; otherwise 1.
    const long lComponentSize = SizeForProgress(strComponentFile);
    long lTotal = lComponentSize >= 0 ? lComponentSize : 100000;
    const long lStringSize = SizeForProgress(strStringFile);
    if (lStringSize >= 0)
        lTotal += lStringSize;
    if (!LoadStringFile(strStringFile, static_cast<int>(qMin<long>(lTotal, INT_MAX)), bProgress))
        return 2;

    VSetupStream stream;
    if (!OpenForReading(stream, strComponentFile))
        return 3;

    CStringEx strSection;
    bool bComponentSection = false;
    int nKind = eUndefined;
    int nType = 0;
    ClearOwnerCache();
    CStringEx strLine;
    bool bFailed = false;
    while (ReadNextLine(stream, strLine, bFailed))
    {
        PumpMessages();
        strLine = RemoveCarriageReturns(strLine);
        if (strLine.IsEmpty() || strLine[0] == ';')
            continue;
        if (strLine[0] == '[')
        {
            strSection = GetLineSection(strLine);
            // For a component section, nKind keeps its previous value, but bComponentSection is
            // tested first, so that value is not used.
            bComponentSection = ContainsString(strSection, kComponentSection, 1);
            if (bComponentSection)
                continue;
            // A section that is neither a component section nor an element kind leaves nKind
            // undefined, so its lines are dropped. nType changes only when a kind is found.
            nKind = GetElementType(strSection);
            if (nKind != eUndefined)
                nType = ComponentTypeOfSection(strSection);
            continue;
        }
        if (bComponentSection)
        {
            VSetupComponent* pComponent = AddComponent(strLine, ComponentTypeOfLine(strSection, strLine), 0, bResolve);
            if (pComponent && (pComponent->m_nFlags & 4))
                pComponent->m_nFlags |= 2;
        }
        else if (nKind != eUndefined)
            AddElement(strLine, nKind, nType, 0, bResolve);
    }
    ClearOwnerCache();
    stream.close();

    // What was read before a failed read is linked all the same, so the
    // lists stay consistent, but the file counts as not read.
    PumpMessages();
    // An empty prefix means the child and dependency names are looked up exactly as written.
    if (!LinkComponents(CStringEx("")))
        return 3;
    PumpMessages();
    CollectRootComponents();
    return bFailed ? 3 : 1;
}

namespace
{
bool IsDependency(const VSetupComponent* pComponent, const VSetupComponent* pDependency)
{
    for (int i = 0; i < pComponent->m_aDependencies.count(); ++i)
    {
        if (pComponent->m_aDependencies.at(i) == pDependency)
            return true;
    }
    return false;
}
} // namespace

int VSetupManager::LinkComponent(VSetupComponent* pComponent, int nType, const CStringEx& strPrefix,
                                 CPtrArray<VSetupComponent>& aToRequire)
{
    CStringArray astrChildren;
    CStringArray astrDependencies;
    SplitString(pComponent->m_szChildren, &astrChildren, '|');
    SplitString(pComponent->m_szDependencies, &astrDependencies, '|');

    int nResult = 1;
    // m_bHasChildren becomes 1 as soon as the line names any child, even if no component of that
    // name is found.
    pComponent->m_bHasChildren = 0;
    // The first AddChild or AddDependency that does not give 1 stops the remaining links of this
    // component.
    for (int i = 0; i < astrChildren.count() && nResult == 1; ++i)
    {
        pComponent->m_bHasChildren = 1;
        // Children are looked up only among components of the parent's type, dependencies among
        // all of them; a name that is not found is skipped without an error.
        VSetupComponent* pChild = FindComponentOfType(strPrefix + *astrChildren.at(i), nType);
        if (pChild)
            nResult = pComponent->AddChild(pChild);
    }
    for (int i = 0; i < astrDependencies.count() && nResult == 1; ++i)
    {
        VSetupComponent* pDependency = FindComponent(strPrefix + *astrDependencies.at(i));
        if (!pDependency)
            continue;
        // A link made by an earlier read was counted then.
        const bool bNew = !IsDependency(pComponent, pDependency);
        nResult = pComponent->AddDependency(pDependency);
        // Only a new dependency of a component selected in the custom state is queued, so that its
        // required count goes up.
        if (bNew && pComponent->m_anState[eCustomState] == eSelected)
            aToRequire.Add(pDependency);
    }
    return nResult;
}

int VSetupManager::LinkComponents(CStringEx strPrefix)
{
    int nResult = 1;
    CPtrArray<VSetupComponent> aToRequire;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count() && nResult == 1; ++i)
        {
            PumpMessages();
            nResult = LinkComponent(m_aComponents[nType].at(i), nType, strPrefix, aToRequire);
        }
    }
    // The counts are raised only after every link is made. A dependency queued by two selected
    // components is raised twice, and links queued before a failure are still counted.
    for (int i = 0; i < aToRequire.count(); ++i)
        aToRequire.at(i)->IncrementRequired();
    return nResult;
}

void VSetupManager::CollectRootComponents()
{
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            // A component with no parent after linking is a root; the lists are appended to
            // without being emptied first.
            if (!pComponent->m_pParent)
                m_aRootComponents[nType].Add(pComponent);
        }
    }
}

int VSetupManager::GetDiskSpace(double adTotals[6])
{
    // The totals are zeroed here because the element map adds to them; the map's result is
    // returned unchanged.
    for (int i = 0; i < 6; ++i)
        adTotals[i] = 0;
    return m_ElementMap.GetDiskSpace(adTotals);
}

// ---------------------------------------------------------------------------
// Install lists
// ---------------------------------------------------------------------------

int VSetupManager::CountsAsInstalledBefore(VSetupComponent* pComponent)
{
    return IsPreviouslyInstalled(pComponent);
}

void VSetupManager::BuildInstallLists(int nInstallType, int bForce)
{
    int nMask;
    switch (nInstallType)
    {
    case eTypicalState:
        nMask = eTypicalMask;
        break;
    case eCompactState:
        nMask = eCompactMask;
        break;
    case eCustomState:
        nMask = eCustomMask;
        break;
    // Any other install type returns before the lists are cleared, so the old lists and counters
    // stay.
    default:
        return;
    }

    m_aInstallList.resize(0);
    m_aOmitList.resize(0);
    // Counters are reset so that UpdateElementCounters below starts from zero for this setup type.
    ResetElementCounters();

    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        // Base components and those of type 5 are never listed.
        const bool bListed = nType != eBaseComponentType && nType != 5;
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            PumpMessages();
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            pComponent->m_nInstallType = nInstallType;
            const int nState = pComponent->m_anState[nInstallType];
            // In custom mode a component that is merely required is also taken, even when its
            // state is not one of these values.
            const bool bTaken = nState == eSelected || nState == eRequired || nState == 5 ||
                                (nMask == eCustomMask && pComponent->IsRequired(0, 0));
            if (bTaken)
            {
                // A leaf installed before keeps its files unless forced.
                if (bForce || pComponent->m_bHasChildren || !CountsAsInstalledBefore(pComponent))
                    pComponent->UpdateElementCounters(1, nMask);
                if (bListed)
                    m_aInstallList.Add(pComponent);
            }
            else if (bListed)
            {
                // A component that was not taken still goes on the install list if it was
                // installed before or has a selected descendant; only the rest go to the omit
                // list.
                if (pComponent->m_nPrevInstalled != 0 || pComponent->HasSelectedDescendant(pComponent, 1))
                    m_aInstallList.Add(pComponent);
                else
                    m_aOmitList.Add(pComponent);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Selection queries
// ---------------------------------------------------------------------------

int VSetupManager::CollectSelectedElements(CArrayEx<VSetupElement*>& aElements, int nKind, int nMask, int bAdminOnly,
                                           int bSkipRecover, int bSumSizes)
{
    // An undefined kind returns before the caller's array is emptied, while an invalid kind
    // empties it and then returns 0.
    if (nKind == eUndefined)
        return 0;
    aElements.DeleteAll();
    if (!IsValidElementKind(nKind))
        return 0;
    int nSum = 0;
    // An element listed under several component types is taken only once.
    QSet<const VSetupElement*> setTaken;
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        const CPtrArray<VSetupElement>& aList = m_aElements[nType][nKind];
        for (int i = 0; i < aList.count(); ++i)
        {
            VSetupElement* pElement = aList.at(i);
            if (pElement->GetCounter(nMask) <= 0)
                continue;
            if (bAdminOnly && !pElement->m_bAdmin)
                continue;
            if (setTaken.contains(pElement))
                continue;
            if (pElement->m_bRecover && bSkipRecover)
                continue;
            setTaken.insert(pElement);
            aElements.Add(new VSetupElement*(pElement));
            // Sizes are cut to int one element at a time: sizes 1.9 and 2.5 sum to 3. Without
            // bSumSizes the result is the count of elements.
            nSum += bSumSizes ? static_cast<int>(pElement->m_dSize) : 1;
        }
    }
    return nSum;
}

void VSetupManager::GetDiskSpaceForMask(double& dTotal, int bSkipResidual, int nMask)
{
    SumElementSizes(dTotal, bSkipResidual, nMask);
}

int VSetupManager::HasComponentWithField4()
{
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            if (m_aComponents[nType].at(i)->m_nField4 != 0)
                return 1;
        }
    }
    return 0;
}

int VSetupManager::GetSelectedComponentNames(int nType, CStringArray& astrNames)
{
    // The assertion lets nType equal NUMBER_OF_COMPONENT_TYPE, and the unsigned cast makes a
    // negative type fail it; IsValidComponentType then filters the type.
    SetupAssert(static_cast<unsigned>(nType) <= static_cast<unsigned>(NUMBER_OF_COMPONENT_TYPE),
                "(nCompType >=0) && (nCompType<=NUMBER_OF_COMPONENT_TYPE)", "SetupManager", 1844);
    astrNames.DeleteAll();
    if (!IsValidComponentType(nType))
        return 0;
    const CPtrArray<VSetupComponent>& aComponents = m_aComponents[nType];
    for (int i = 0; i < aComponents.count(); ++i)
    {
        VSetupComponent* pComponent = aComponents.at(i);
        if (pComponent->IsSelected() || pComponent->IsRequired(1, 1))
            astrNames.Add(new CStringEx(pComponent->m_szName));
    }
    // Returns the number of components of the type, not the number of names added.
    return aComponents.count();
}

void VSetupManager::ApplyInstallType(int n)
{
    DeselectAll();
    // Any value other than 0 or 1 selects the default custom state; type 0 is skipped by the loop
    // below.
    const int nIndex = n == 0 ? eTypicalState : n == 1 ? eCompactState : eDefCustomState;
    for (int nType = 1; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
            m_aComponents[nType].at(i)->SelectInstallType(nIndex);
    }
}

// ---------------------------------------------------------------------------
// Custom destination tags
// ---------------------------------------------------------------------------

int VSetupManager::AssignCustomTags(CStringEx strValue)
{
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            // Every component with an own destination above 0 gets the tag that AddCustomTag
            // returns for the same value, called once per component. The result is always 0.
            if (pComponent->m_nOwnDestination > 0)
                pComponent->SetCustomTag(gStringTable.AddCustomTag(strValue), 0);
        }
    }
    return 0;
}

void VSetupManager::RestorePreviousDestinations()
{
    for (int nType = 0; nType < NUMBER_OF_COMPONENT_TYPE; ++nType)
    {
        for (int i = 0; i < m_aComponents[nType].count(); ++i)
        {
            VSetupComponent* pComponent = m_aComponents[nType].at(i);
            // Restores only when the own destination is 4, the previous version matches the
            // current one, and the previous path still exists.
            if (pComponent->m_nOwnDestination == 4 &&
                IsEqualString(pComponent->m_szPrevVersion, pComponent->m_szVersion, 0) &&
                PathExists(pComponent->m_szPrevDestination))
                gStringTable.SetCustomTag(pComponent->m_strCustomTag, pComponent->m_szPrevDestination);
        }
    }
}

// ---------------------------------------------------------------------------
// Counts and deletions forwarded to the maps
// ---------------------------------------------------------------------------

int VSetupManager::RemoveUnreferencedElements()
{
    return DeleteUnreferencedElements();
}
