/*
 * Parses one comma-separated component line into a VSetupComponent, keeps its selection state for
 * each install type, and writes it back as a plain, custom or selected-children line. Selection
 * changes flow onto the held elements through their counters and onto dependencies through their
 * required counts. Children, dependencies and dependents form graphs that may contain cycles. Each
 * recursive operation therefore has a public wrapper that creates a fresh ComponentSet, and a Walk
 * method that uses the set either as a visited set or as the current path maintained by
 * CPathEntry. Elements are held per kind, in a list together with a set used as an index.
 */
#include "Component.h"

#include "FieldReader.h"
#include "PathUtil.h"
#include "SetupHeader.h"
#include "StringTable.h"
#include "Strutil.h"
#include "VSetupElement.h"
#include "VSetupFile.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

// The separator JoinNames puts between names.
const CStringEx gszNameSeparator(" | ");

// A decimal integer as strtol reads it on a 32-bit machine: leading blanks and
// a sign allowed, reading stops at the first other character, no digits give
// 0, and values beyond the 32-bit range stop at its ends.
int ReadDecimal(QStringView text)
{
    const long lValue = CFieldReader::ToLong(text);
    // long can be wider than int, so out-of-range values are clamped here instead of being
    // truncated.
    if (lValue > INT_MAX)
        return INT_MAX;
    if (lValue < INT_MIN)
        return INT_MIN;
    return static_cast<int>(lValue);
}

bool IsDigit(char c)
{
    // An ASCII test that does not depend on the locale, unlike isdigit.
    return c >= '0' && c <= '9';
}

// The C locale. Qt takes the user's locale at start-up, in which a size such
// as "2048.5" would be read as 2048 and written with a decimal comma inside
// a comma-separated line; sizes are always read and written with ".".
locale_t CNumericLocale()
{
    // Created on the first call and reused afterwards. strtod_l uses it directly, so the
    // process-wide locale is never switched.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return cLocale;
}

// A decimal number: leading blanks, a sign, digits, an optional fraction and
// exponent; reading stops at the first other character and no digits give 0.
// Hexadecimal forms, "inf", "nan" and values beyond the range of a double are
// not decimal numbers and give 0; a value too small to hold comes out as 0 or
// the nearest value a double holds.
double ReadDecimalNumber(QStringView text)
{
    // The text as Latin-1 bytes with a NUL at the end, as the library's
    // strings hand it to C calls.
    std::string strLatin1(static_cast<size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        strLatin1[static_cast<size_t>(i)] = text[i].unicode() > 0xFF ? '?' : static_cast<char>(text[i].unicode());
    const char* szStart = strLatin1.c_str();
    while (std::isspace(static_cast<unsigned char>(*szStart)))
        ++szStart;
    // The scan finds the longest decimal prefix, so strtod_l sees only that prefix. For example,
    // "0x1A" yields "0" and gives 0, and "inf" has no digits and gives 0.
    const char* p = szStart;
    if (*p == '+' || *p == '-')
        ++p;
    const char* pDigits = p;
    while (IsDigit(*p))
        ++p;
    bool bDigits = p > pDigits;
    // "5." and ".5" both count as numbers, but "." alone has no digits and gives 0.
    if (*p == '.')
    {
        const char* pFraction = ++p;
        while (IsDigit(*p))
            ++p;
        bDigits = bDigits || p > pFraction;
    }
    if (!bDigits)
        return 0;
    // The exponent is taken only when at least one digit follows it. So "1.5e3x" reads as 1500,
    // while "2e" and "2e+" read as 2.
    if (*p == 'e' || *p == 'E')
    {
        const char* pExponent = p + 1;
        if (*pExponent == '+' || *pExponent == '-')
            ++pExponent;
        if (IsDigit(*pExponent))
        {
            while (IsDigit(*pExponent))
                ++pExponent;
            p = pExponent;
        }
    }
    const std::string strNumber(szStart, p);
    const double dValue = strtod_l(strNumber.c_str(), nullptr, CNumericLocale());
    // An overflow such as "1e400" makes strtod_l return infinity, which is turned into 0 here.
    return std::isinf(dValue) ? 0 : dValue;
}

// The size as "%f" writes it in the C locale, cut before its first ".".
CStringEx WholeSizeText(double dSize)
{
    // Fixed notation with 6 decimals needs at most about 317 characters for any finite double, so
    // 512 is enough. The -1 keeps room for the NUL. For example, 2048.5 becomes "2048.500000" and
    // then "2048".
    char szBuffer[512];
    const std::to_chars_result result =
        std::to_chars(szBuffer, szBuffer + sizeof(szBuffer) - 1, dSize, std::chars_format::fixed, 6);
    *result.ptr = '\0';
    return GetStringBefore(CStringEx(szBuffer), ".");
}

// Field 15: an empty field gives 21; otherwise the value without the shown
// bit, 4 when nothing is left, and 21 when the value has bit 1 set.
int ReadFlagsField(QStringView text)
{
    // The bit-1 test uses the raw value, so it overrides the other cases: "3" gives 21, while "0"
    // or non-numeric text gives 4.
    if (text.isEmpty())
        return 21;
    const int nValue = ReadDecimal(text);
    int nFlags = nValue & ~eComponentShownFlag;
    if (nFlags == 0)
        nFlags = 4;
    if (nValue & 1)
        nFlags = 21;
    return nFlags;
}

CStringEx Decimal(long lValue)
{
    return IntToString(lValue, 10);
}

// Names joined with " | " between two names.
CStringEx JoinNames(const CPtrArray<VSetupComponent>& aComponents, bool (*pKeep)(VSetupComponent*) = nullptr)
{
    // An empty list, or one in which pKeep rejects every entry, gives "". For A, B and C the
    // result is "A | B | C".
    CStringEx strNames("");
    for (int i = 0; i < aComponents.count(); ++i)
    {
        VSetupComponent* pComponent = aComponents.at(i);
        if (pKeep && !pKeep(pComponent))
            continue;
        if (!strNames.IsEmpty())
            strNames += gszNameSeparator;
        strNames += pComponent->m_szName;
    }
    return strNames;
}

bool IsValidInstallType(int nType)
{
    // Guards every index into m_anState.
    return nType >= eTypicalState && nType <= eDefCustomState;
}

bool IsValidKind(int nKind)
{
    // Guards every index into the per-kind element lists.
    return nKind >= 0 && nKind < NUMBER_OF_ELEMENT_TYPE;
}

// A file element whose destination is a residual folder.
bool IsResidualFile(const VSetupElement* pElement)
{
    // dynamic_cast yields null for an element that is not a file.
    const VSetupFile* pFile = dynamic_cast<const VSetupFile*>(pElement);
    return pFile && pFile->IsResidual();
}

bool CountsAsSelected(int nState)
{
    // Selected, required and the state value 5 all count as selected.
    return nState == eSelected || nState == eRequired || nState == 5;
}

// Appends a new cell holding p to a caller-owned pointer array.
template <class T> void AddCell(CArrayEx<T*>& aCells, T* p)
{
    // Each cell is a newly allocated pointer holding p, so the array owns the cell but not the
    // object p points to.
    aCells.Add(new T*(p));
}

// Appends a new cell for every pointer of a to a caller-owned pointer array.
template <class T> void AddCells(CArrayEx<T*>& aCells, const CPtrArray<T>& a)
{
    for (int i = 0; i < a.count(); ++i)
        AddCell(aCells, a.at(i));
}

template <class T> int IndexOf(const CPtrArray<T>& a, const T* p)
{
    // Compares pointer identity; -1 when p is absent.
    for (int i = 0; i < a.count(); ++i)
    {
        if (a.at(i) == p)
            return i;
    }
    return -1;
}

// Enters pComponent into a walk's set for the length of one scope.
class CPathEntry
{
public:
    // The destructor removes the entry on every exit from the scope, including early returns. The
    // set therefore holds only the components on the current recursion path, and a component
    // reached by two separate routes is walked on both. Copying is deleted so the removal happens
    // exactly once.
    CPathEntry(QSet<const VSetupComponent*>& path, const VSetupComponent* pComponent)
        : m_path(path), m_pComponent(pComponent)
    {
        m_path.insert(m_pComponent);
    }
    ~CPathEntry() { m_path.remove(m_pComponent); }
    CPathEntry(const CPathEntry&) = delete;
    CPathEntry& operator=(const CPathEntry&) = delete;

private:
    QSet<const VSetupComponent*>& m_path;
    const VSetupComponent* m_pComponent;
};

} // namespace

// ---------------------------------------------------------------------------
// Construction and lines

VSetupComponent::VSetupComponent()
{
    InitStatesFromMask();
}

// The line is stored again at the end, so the kept line is the given text even if a call in
// between changed the member.
VSetupComponent::VSetupComponent(CStringEx strLine, int bResolve)
{
    m_strLine = strLine;
    ReadFields(strLine, bResolve);
    NormalizeFlagString32(m_szFlags32);
    NormalizeFlagString4(m_szFlags4);
    InitStatesFromMask();
    m_astrOtherInstalls.DeleteAll();
    m_strLine = strLine;
}

VSetupComponent::~VSetupComponent()
{
    // The split header is owned, since SetSplitHeader hands it over.
    delete m_pSplitHeader;
}

void VSetupComponent::ReadFields(const CStringEx& strLine, int bResolve)
{
    // Fields are read in fixed order 0 to 16. Fields 7 to 10 get variables expanded only when
    // bResolve is nonzero.
    CFieldReader fields(strLine, ',');
    auto next = [&]() -> CStringEx { return fields.Next(); };
    auto number = [&]() -> QStringView { return fields.NextView(); };
    auto resolved = [&]() -> CStringEx
    {
        CStringEx strText = next();
        return bResolve ? gStringTable.ExpandVariables(strText) : strText;
    };

    m_szName = next();
    m_nInstallMask = ReadDecimal(number());
    m_szDestination = next();
    m_nOwnDestination = ReadDecimal(number());
    m_nField4 = ReadDecimal(number());
    m_szFlags4 = next();
    m_dSize = ReadDecimalNumber(number());
    m_szDisplayName = resolved();
    m_szDescription = resolved();
    m_szField9 = resolved();
    m_szField10 = resolved();
    m_szChildren = next();
    // These flags come from the text and are set before any children or dependencies are linked.
    m_bHasChildren = !m_szChildren.IsEmpty();
    m_szDependencies = next();
    m_bHasDependencies = !m_szDependencies.IsEmpty();
    m_nType = ReadDecimal(number());
    m_szVersion = next();
    m_nFlags = ReadFlagsField(number());
    m_szFlags32 = next();
}

// A nonzero bUseFields writes children and dependencies as they were read; zero writes the names
// of the linked components. The mask is always "000" and the size always "0". Field 4 becomes 0 or
// 1, the shown bit is cleared, and the line ends with a comma.
CStringEx VSetupComponent::GetLine(int bUseFields)
{
    CStringEx strChildren = m_szChildren;
    CStringEx strDependencies = m_szDependencies;
    if (!bUseFields)
    {
        strChildren = JoinNames(m_aChildren);
        strDependencies = JoinNames(m_aDependencies);
    }
    const CStringEx c(",");
    return m_szName + c + "000" + c + m_szDestination + c + Decimal(m_nOwnDestination) + c + (m_nField4 ? "1" : "0") +
           c + m_szFlags4 + c + "0" + c + m_szDisplayName + c + m_szDescription + c + m_szField9 + c + m_szField10 + c +
           strChildren + c + strDependencies + c + Decimal(m_nType) + c + m_szVersion + c +
           Decimal(m_nFlags & ~eComponentShownFlag) + c + m_szFlags32 + c;
}

CStringEx VSetupComponent::GetCustomLine()
{
    // Only the dependencies of types 1 to 4 and 6 are named: base components
    // and those of type 5 are not written to custom files, and a type outside
    // 0..6 is none of the written ones.
    auto bWrittenType = [](VSetupComponent* p) -> bool
    { return p->m_nType >= 1 && p->m_nType < NUMBER_OF_COMPONENT_TYPE && p->m_nType != 5; };
    const CStringEx c(",");
    // The mask is "001" and the size a whole number, as in 2048.5 giving "2048". Fields 8 to 10
    // are left empty, and no 32-flag field follows the flags.
    return m_szName + c + "001" + c + m_szDestination + c + Decimal(m_nOwnDestination) + c + (m_nField4 ? "1" : "0") +
           c + m_szFlags4 + c + WholeSizeText(m_dSize) + c + m_szDisplayName + c + c + c + c + JoinNames(m_aChildren) +
           c + JoinNames(m_aDependencies, bWrittenType) + c + Decimal(m_nType) + c + m_szVersion + c +
           Decimal(m_nFlags & ~eComponentShownFlag) + c;
}

CStringEx VSetupComponent::GetSelectedChildrenLine()
{
    // A child is kept when it is selected, required or previously installed, or has a selected or
    // installed descendant. The result replaces the children field of the stored line, and
    // m_strLine itself is not changed.
    auto bKept = [](VSetupComponent* pChild) -> bool
    {
        return pChild->IsSelected() || pChild->IsRequired(0, 0) || pChild->m_nPrevInstalled != 0 ||
               pChild->HasSelectedDescendant(pChild, 1);
    };
    // Token 12 counts from 1, so it is field 11, the children field.
    return SetToken(m_strLine, JoinNames(m_aChildren, bKept), ",", 12);
}

CStringEx VSetupComponent::GetOriginalLine()
{
    return m_strLine;
}

CStringEx VSetupComponent::GetFlags32()
{
    return m_szFlags32;
}

void VSetupComponent::SetFlags32(CStringEx strFlags)
{
    m_szFlags32 = strFlags;
}

void VSetupComponent::SetCustomTag(CStringEx strTag, int bCreate)
{
    // A new tag starts with an empty value, which stands for the current
    // target folder.
    m_strCustomTag = bCreate ? gStringTable.AddCustomTag("") : strTag;
}

void VSetupComponent::SetAdminComponent(int nValue)
{
    // A visited set, not a path, so each reachable component is set once.
    ComponentSet visited;
    SetAdminComponentWalk(nValue, visited);
}

void VSetupComponent::SetAdminComponentWalk(int nValue, ComponentSet& visited)
{
    visited.insert(this);
    m_bAdminComponent = nValue;
    // The test uses m_bHasChildren, which ReadFields sets from the text. A component whose field
    // names children that are not linked therefore passes the value to no element, and a component
    // with children leaves its own elements untouched.
    if (!m_bHasChildren)
    {
        for (auto& aElements : m_aElementsByKind)
        {
            for (int i = 0; i < aElements.count(); ++i)
                aElements.at(i)->SetAdmin(nValue);
        }
        return;
    }
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        if (!visited.contains(pChild))
            pChild->SetAdminComponentWalk(nValue, visited);
    }
}

void VSetupComponent::SetSubtreeAttribute(CStringEx strText)
{
    ComponentSet visited;
    SetSubtreeAttributeWalk(strText, visited);
}

// Each reachable component's field 9 is set once. SetStateRecursive with bSkipMarked stops at
// components whose field 9 is not empty.
void VSetupComponent::SetSubtreeAttributeWalk(CStringEx strText, ComponentSet& visited)
{
    visited.insert(this);
    m_szField9 = strText;
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        if (!visited.contains(pChild))
            pChild->SetSubtreeAttributeWalk(strText, visited);
    }
}

void VSetupComponent::SetSplitHeader(CSetupHeader* pHeader)
{
    // The same pointer is ignored so that setting it again does not delete the header being set.
    if (!pHeader || pHeader == m_pSplitHeader)
        return;
    delete m_pSplitHeader;
    m_pSplitHeader = pHeader;
}

// ---------------------------------------------------------------------------
// Install states and selection

void VSetupComponent::InitStatesFromMask()
{
    // The custom bit selects both the custom and the default custom state.
    for (int& nState : m_anState)
        nState = eUnselected;
    if (m_nInstallMask & eCustomMask)
    {
        m_anState[eCustomState] = eSelected;
        m_anState[eDefCustomState] = eSelected;
    }
    if (m_nInstallMask & eTypicalMask)
        m_anState[eTypicalState] = eSelected;
    if (m_nInstallMask & eCompactMask)
        m_anState[eCompactState] = eSelected;
}

int VSetupComponent::IsSelected()
{
    // The answer depends on m_nInstallType, which HasSelectedDescendantWalk and SelectInstallType
    // overwrite.
    if (!IsValidInstallType(m_nInstallType))
        return 0;
    return CountsAsSelected(m_anState[m_nInstallType]) ? 1 : 0;
}

int VSetupComponent::GetInstallState(int nType)
{
    return IsValidInstallType(nType) ? m_anState[nType] : 0;
}

void VSetupComponent::SetState(int nState)
{
    // Only the custom state changes. Only the unselected-to-selected and selected-to-unselected
    // transitions move the element counters and the dependencies' required counts. Fixed sets
    // every state, and once fixed the state stays fixed because no other transition matches. Any
    // other request does nothing.
    const int nCurrent = m_anState[eCustomState];
    if (nCurrent == nState)
        return;
    if (nCurrent == eSelected && nState == eUnselected)
    {
        m_anState[eCustomState] = eUnselected;
        UpdateElementCounters(0, eCustomMask);
        for (int i = 0; i < m_aDependencies.count(); ++i)
            m_aDependencies.at(i)->DecrementRequired();
    }
    else if (nCurrent == eUnselected && nState == eSelected)
    {
        m_anState[eCustomState] = eSelected;
        UpdateElementCounters(1, eCustomMask);
        for (int i = 0; i < m_aDependencies.count(); ++i)
            m_aDependencies.at(i)->IncrementRequired();
    }
    else if (nState == eFixed)
    {
        for (int& n : m_anState)
            n = eFixed;
    }
}

void VSetupComponent::SetStateRecursive(int nState, int bSkipMarked)
{
    ComponentSet path;
    SetStateRecursiveWalk(nState, bSkipMarked, path);
}

void VSetupComponent::SetStateRecursiveWalk(int nState, int bSkipMarked, ComponentSet& path)
{
    const int nCurrent = m_anState[eCustomState];
    // A component already in the target state stops the walk, so its children are not visited even
    // if their states differ.
    if (nCurrent == nState)
        return;
    if (bSkipMarked && !m_szField9.IsEmpty())
        return;

    const bool bDeselect = nCurrent == eSelected && nState == eUnselected;
    const bool bSelect = nCurrent == eUnselected && nState == eSelected;
    // An unsupported transition returns before the children, so the walk goes no deeper there.
    if (bDeselect || bSelect)
    {
        m_anState[eCustomState] = nState;
        UpdateElementCounters(bSelect ? 1 : 0, eCustomMask);
    }
    else if (nState == eFixed)
    {
        for (int& n : m_anState)
            n = eFixed;
    }
    else
        return;

    {
        CPathEntry entry(path, this);
        for (int i = 0; i < m_aChildren.count(); ++i)
        {
            VSetupComponent* pChild = m_aChildren.at(i);
            if (!path.contains(pChild))
                pChild->SetStateRecursiveWalk(nState, bSkipMarked, path);
        }
    }

    // The dependencies' required counts are adjusted after the children, outside this component's
    // path entry.
    for (int i = 0; i < m_aDependencies.count(); ++i)
    {
        if (bSelect)
            m_aDependencies.at(i)->IncrementRequired();
        else if (bDeselect)
            m_aDependencies.at(i)->DecrementRequired();
    }
}

void VSetupComponent::SetDependenciesStateRecursive(int nState)
{
    ComponentSet path;
    SetDependenciesStateRecursiveWalk(nState, path);
}

void VSetupComponent::SetDependenciesStateRecursiveWalk(int nState, ComponentSet& path)
{
    CPathEntry entry(path, this);
    // Only the dependencies are changed, not this component. Each SetStateRecursive call starts
    // its own path, with bSkipMarked off.
    for (int i = 0; i < m_aDependencies.count(); ++i)
        m_aDependencies.at(i)->SetStateRecursive(nState, 0);
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        if (!path.contains(pChild))
            pChild->SetDependenciesStateRecursiveWalk(nState, path);
    }
}

void VSetupComponent::SelectInstallType(int nType)
{
    SetupAssert(IsValidInstallType(nType), "(nInstallState >= eTypicalState) && (nInstallState <= eDefCustomState)",
                "Component", 2420);
    // The current type always becomes custom. The chosen type's state is then copied into the
    // custom state through SetState, so counters and required counts follow. A required or state-5
    // value copies nothing.
    if (!IsValidInstallType(nType))
        return;
    m_nInstallType = eCustomState;
    SetState(m_anState[nType]);
}

int VSetupComponent::SetInstallState(int nState, int nType, int bUpdateLine, int nDepth)
{
    ComponentSet path;
    return SetInstallStateWalk(nState, nType, bUpdateLine, nDepth, path);
}

int VSetupComponent::SetInstallStateWalk(int nState, int nType, int bUpdateLine, int nDepth, ComponentSet& path)
{
    // Only selected and unselected are accepted. A fixed state for the type is refused with 0.
    if (nState != eUnselected && nState != eSelected)
        return 0;
    if (!IsValidInstallType(nType) || m_anState[nType] == eFixed)
        return 0;

    if (nType == eCustomState)
    {
        // This branch tests m_bHasChildren, while the typical and compact branch below tests the
        // linked array.
        if (m_bHasChildren)
            SetStateRecursive(nState, 0);
        else
            SetState(nState);
        return nState;
    }
    if (nType == eDefCustomState)
    {
        // The default custom state is set without touching counters or dependencies.
        m_anState[eDefCustomState] = nState;
        return nState;
    }

    CPathEntry entry(path, this);
    int nResult = nState;
    if (!m_aChildren.isEmpty())
    {
        for (int i = 0; i < m_aChildren.count(); ++i)
        {
            VSetupComponent* pChild = m_aChildren.at(i);
            if (!path.contains(pChild))
                nResult = pChild->SetInstallStateWalk(nState, nType, bUpdateLine, nDepth + 1, path);
        }
        return nResult;
    }

    // A leaf returns nState even when SetLeafInstallState refuses the deselection.
    if (m_anState[nType] == nState)
        return nState;
    SetLeafInstallState(nState, nType, bUpdateLine);
    for (int i = 0; i < m_aDependencies.count(); ++i)
    {
        VSetupComponent* pDependency = m_aDependencies.at(i);
        if (!path.contains(pDependency))
            nResult = pDependency->SetInstallStateWalk(nState, nType, bUpdateLine, nDepth + 1, path);
    }
    return nResult;
}

// Selects or deselects a leaf in the typical or compact install type, with
// its elements' counters and the install-mask digit of its line. A
// deselection is refused while a dependent still needs the component.
void VSetupComponent::SetLeafInstallState(int nState, int nType, int bUpdateLine)
{
    // Only typical or compact reach here, because the caller handles custom and default custom
    // first.
    const int nMask = nType == eTypicalState ? eTypicalMask : eCompactMask;
    if (nState == eUnselected && IsNeededByDependents(nType, 0))
        return;
    m_anState[nType] = nState;
    UpdateElementCounters(nState == eSelected ? 1 : 0, nMask);
    if (bUpdateLine)
        UpdateInstallMaskDigit(nType, nState == eSelected ? '1' : '0');
}

// Field 1 of the stored line is the three-digit install mask; only a field of
// exactly three characters is changed.
void VSetupComponent::UpdateInstallMaskDigit(int nType, char cDigit)
{
    CStringEx strMask = GetToken(m_strLine, ",", 2);
    if (strMask.GetLength() != 3)
        return;
    // The character at position nType is replaced, so the install-type value doubles as the index
    // of its digit.
    strMask.replace(nType, 1, CStringEx(cDigit));
    m_strLine = SetToken(m_strLine, strMask, ",", 2);
}

int VSetupComponent::IncrementRequired()
{
    ComponentSet path;
    return IncrementRequiredWalk(path);
}

int VSetupComponent::IncrementRequiredWalk(ComponentSet& path)
{
    // Counters and the count rise once per call. A dependency reached by two routes is therefore
    // incremented twice. The returned value is the new count.
    CPathEntry entry(path, this);
    m_bRequired = 1;
    UpdateElementCounters(1, eCustomMask);
    for (int i = 0; i < m_aDependencies.count(); ++i)
    {
        VSetupComponent* pDependency = m_aDependencies.at(i);
        if (!path.contains(pDependency))
            pDependency->IncrementRequiredWalk(path);
    }
    return ++m_nRequiredCount;
}

int VSetupComponent::DecrementRequired()
{
    ComponentSet path;
    return DecrementRequiredWalk(path);
}

int VSetupComponent::DecrementRequiredWalk(ComponentSet& path)
{
    CPathEntry entry(path, this);
    // The count never goes below 0, and dropping to 0 clears the required flag. The element
    // counters are decremented in every case.
    if (m_nRequiredCount <= 1)
    {
        m_nRequiredCount = 0;
        m_bRequired = 0;
    }
    else
        --m_nRequiredCount;
    UpdateElementCounters(0, eCustomMask);
    for (int i = 0; i < m_aDependencies.count(); ++i)
    {
        VSetupComponent* pDependency = m_aDependencies.at(i);
        if (!path.contains(pDependency))
            pDependency->DecrementRequiredWalk(path);
    }
    return m_nRequiredCount;
}

int VSetupComponent::IsRequired(int bRecurse, int bCountSelected)
{
    ComponentSet path;
    return IsRequiredWalk(bRecurse, bCountSelected, path);
}

// A child that leads back into the walk's own path does not count as
// required, so a cycle of components that are not required stays so.
int VSetupComponent::IsRequiredWalk(int bRecurse, int bCountSelected, ComponentSet& path)
{
    // The component's own flag decides unless bRecurse is set and children are flagged. Then every
    // child must be required or, with bCountSelected, selected. A flagged component with no linked
    // children gives 1.
    if (m_bRequired || !bRecurse || !m_bHasChildren)
        return m_bRequired;
    CPathEntry entry(path, this);
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        const bool bRequired = !path.contains(pChild) && pChild->IsRequiredWalk(bRecurse, bCountSelected, path);
        if (!bRequired && !(bCountSelected && pChild->IsSelected()))
            return 0;
    }
    return 1;
}

int VSetupComponent::IsNeededByDependents(int nType, int nDepth)
{
    ComponentSet visited;
    return IsNeededByDependentsWalk(nType, nDepth, visited);
}

int VSetupComponent::IsNeededByDependentsWalk(int nType, int nDepth, ComponentSet& visited)
{
    // Custom is answered by the component's own required flag. The other valid types walk the
    // dependents transitively, and any direct or indirect dependent that is selected or required
    // in that type answers 1.
    if (nType == eCustomState)
        return m_bRequired;
    if (!IsValidInstallType(nType))
        return 0;
    visited.insert(this);
    for (int i = 0; i < m_aDependents.count(); ++i)
    {
        VSetupComponent* pDependent = m_aDependents.at(i);
        const int nState = pDependent->m_anState[nType];
        if (nState == eSelected || nState == eRequired)
            return 1;
        if (!visited.contains(pDependent) && pDependent->IsNeededByDependentsWalk(nType, nDepth + 1, visited))
            return 1;
    }
    return 0;
}

int VSetupComponent::HasSelectedDescendant(VSetupComponent* pParent, int bCountInstalled)
{
    ComponentSet visited;
    return HasSelectedDescendantWalk(pParent, bCountInstalled, visited);
}

int VSetupComponent::HasSelectedDescendantWalk(VSetupComponent* pParent, int bCountInstalled, ComponentSet& visited)
{
    if (!pParent)
        return 0;
    visited.insert(pParent);
    for (int i = 0; i < pParent->m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = pParent->m_aChildren.at(i);
        if (visited.contains(pChild))
            continue;
        // Each descendant's install type is overwritten with this component's before its selection
        // is tested, and the change remains after return.
        pChild->m_nInstallType = m_nInstallType;
        if (pChild->IsSelected() || pChild->IsRequired(0, 0) || (bCountInstalled && pChild->m_nPrevInstalled != 0))
            return 1;
        if (HasSelectedDescendantWalk(pChild, bCountInstalled, visited))
            return 1;
    }
    return 0;
}

int VSetupComponent::GetStateMask()
{
    // Only eSelected counts. Required, fixed and the default custom state add nothing.
    int nMask = 0;
    if (m_anState[eTypicalState] == eSelected)
        nMask += eTypicalMask;
    if (m_anState[eCompactState] == eSelected)
        nMask += eCompactMask;
    if (m_anState[eCustomState] == eSelected)
        nMask += eCustomMask;
    return nMask;
}

int VSetupComponent::GetEffectiveInstallMask()
{
    ComponentSet path;
    return GetEffectiveInstallMaskWalk(path);
}

// A child that leads back into the walk's own path is left out of the AND.
int VSetupComponent::GetEffectiveInstallMaskWalk(ComponentSet& path)
{
    // A leaf returns its own mask. A parent returns the AND of its children's effective masks, so
    // a type bit survives only if every child has it. A parent with no walkable child gives 0.
    if (!m_bHasChildren)
        return m_nInstallMask;
    CPathEntry entry(path, this);
    bool bFirst = true;
    int nMask = 0;
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        if (path.contains(pChild))
            continue;
        const int nChildMask = pChild->GetEffectiveInstallMaskWalk(path);
        nMask = bFirst ? nChildMask : (nMask & nChildMask);
        bFirst = false;
    }
    return nMask;
}

// ---------------------------------------------------------------------------
// Elements

// The index answers "not held" at once and a hit is confirmed in the list. A
// list changed directly rather than through the operations no longer matches
// its index in length, and the index is rebuilt from it first.
int VSetupComponent::ContainsElement(int nKind, VSetupElement* pElement)
{
    // nKind must already be in range; the callers here check it or loop over the valid kinds.
    const CPtrArray<VSetupElement>& aElements = m_aElementsByKind[nKind];
    QSet<VSetupElement*>& index = m_setElementsByKind[nKind];
    if (index.size() != aElements.count())
    {
        index.clear();
        for (int i = 0; i < aElements.count(); ++i)
            index.insert(aElements.at(i));
    }
    if (!index.contains(pElement))
        return 0;
    return IndexOf(aElements, pElement) >= 0 ? 1 : 0;
}

void VSetupComponent::RecomputeHasElements()
{
    m_bHasElements = 0;
    for (const auto& aElements : m_aElementsByKind)
    {
        if (!aElements.isEmpty())
            m_bHasElements = 1;
    }
}

int VSetupComponent::AddElement(VSetupElement* pElement)
{
    if (!pElement)
        return 0;
    const int nKind = pElement->GetKind();
    // An element without a valid kind has no list to go into.
    if (!IsValidKind(nKind) || ContainsElement(nKind, pElement))
        return 0;
    m_aElementsByKind[nKind].Add(pElement);
    m_setElementsByKind[nKind].insert(pElement);
    m_bHasElements = 1;
    // The typical and compact bits of the install mask are counted at once. The custom bit is
    // counted only while the custom state is selected, matching what SetState adds and removes
    // later. A duplicate returns 0 before any counting.
    pElement->AddHolder();
    pElement->IncrementCounters(m_nInstallMask & (eTypicalMask + eCompactMask));
    if (m_anState[eCustomState] == eSelected)
        pElement->IncrementCounters(eCustomMask);
    return 1;
}

int VSetupComponent::RemoveElement(VSetupElement* pElement)
{
    int bFound = 0;
    // An element found under several kinds is removed from each. The result is 1 if it was found
    // anywhere.
    for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
    {
        if (!ContainsElement(nKind, pElement))
            continue;
        CPtrArray<VSetupElement>& aElements = m_aElementsByKind[nKind];
        aElements.RemoveSlot(IndexOf(aElements, pElement));
        m_setElementsByKind[nKind].remove(pElement);
        pElement->ReleaseHolder();
        bFound = 1;
    }
    RecomputeHasElements();
    return bFound;
}

// An invalid kind only recomputes the flag; the result is always 1.
int VSetupComponent::RemoveElementsOfKind(int nKind)
{
    if (IsValidKind(nKind))
    {
        m_aElementsByKind[nKind].resize(0);
        m_setElementsByKind[nKind].clear();
    }
    RecomputeHasElements();
    return 1;
}

int VSetupComponent::RemoveAllElements()
{
    for (int nKind = 0; nKind < NUMBER_OF_ELEMENT_TYPE; ++nKind)
    {
        CPtrArray<VSetupElement>& aElements = m_aElementsByKind[nKind];
        for (int i = 0; i < aElements.count(); ++i)
            aElements.at(i)->ReleaseHolder();
        aElements.resize(0);
        m_setElementsByKind[nKind].clear();
    }
    return 1;
}

int VSetupComponent::GetElements(ElementArray& aElements)
{
    // The output is cleared first, then filled kind by kind in kind order.
    aElements.DeleteAll();
    for (const auto& aList : m_aElementsByKind)
        AddCells(aElements, aList);
    return aElements.count();
}

int VSetupComponent::GetElementsOfKind(ElementArray& aElements, int nKind)
{
    aElements.DeleteAll();
    if (!IsValidKind(nKind))
        return 0;
    AddCells(aElements, m_aElementsByKind[nKind]);
    return aElements.count();
}

void VSetupComponent::UpdateElementCounters(int bIncrement, int nMask)
{
    for (const auto& aList : m_aElementsByKind)
    {
        for (int i = 0; i < aList.count(); ++i)
        {
            if (bIncrement)
                aList.at(i)->IncrementCounters(nMask);
            else
                aList.at(i)->DecrementCounters(nMask);
        }
    }
}

int VSetupComponent::GetElementLines(CStringArray* paLists, int nMode, int bSkipResidual)
{
    return AppendElementLines(paLists, m_szName, nMode, bSkipResidual);
}

// Mode 0 writes records and mode 1 lines. Mode 2 writes short lines, skipping residual files when
// asked and any empty short line. Other modes add nothing. paLists is indexed by kind, so it needs
// one list per element kind.
int VSetupComponent::AppendElementLines(CStringArray* paLists, CStringEx strPrefix, int nMode, int bSkipResidual)
{
    int nResult = 1;
    for (const auto& aList : m_aElementsByKind)
    {
        for (int i = 0; i < aList.count(); ++i)
        {
            PumpMessages();
            VSetupElement* pElement = aList.at(i);
            const int nKind = pElement->GetKind();
            // An invalid kind ends only the current kind's list and makes the result 0; the
            // remaining kinds are still written.
            if (!IsValidKind(nKind))
            {
                nResult = 0;
                break;
            }
            CStringEx strLine;
            if (nMode == 0)
                strLine = pElement->GetRecord();
            else if (nMode == 1)
                strLine = pElement->GetLine();
            else if (nMode == 2)
            {
                if (bSkipResidual && IsResidualFile(pElement))
                    continue;
                strLine = pElement->GetShortLine();
                if (strLine.IsEmpty())
                    continue;
            }
            else
                continue;
            // The prefix is joined to the line with no separator.
            paLists[nKind].Add(new CStringEx(strPrefix + strLine));
        }
    }
    return nResult;
}

int VSetupComponent::GetDependencyElementLines(CStringArray* paLists, int nMode, int bSkipResidual, LPCTSTR szPrefix)
{
    ComponentSet path;
    const CStringEx strOwner = szPrefix ? CStringEx(szPrefix) : m_szName;
    return GetDependencyElementLinesWalk(paLists, nMode, bSkipResidual, strOwner, path);
}

int VSetupComponent::GetDependencyElementLinesWalk(CStringArray* paLists, int nMode, int bSkipResidual,
                                                   const CStringEx& strOwner, ComponentSet& path)
{
    // Depth first: a dependency's own dependencies are written before its lines, and every line
    // carries the starting owner's name. The first failed append stops the loop and decides the
    // result.
    CPathEntry entry(path, this);
    int nResult = 1;
    for (int i = 0; i < m_aDependencies.count(); ++i)
    {
        VSetupComponent* pDependency = m_aDependencies.at(i);
        if (path.contains(pDependency))
            continue;
        if (pDependency->m_bHasDependencies)
            pDependency->GetDependencyElementLinesWalk(paLists, nMode, bSkipResidual, strOwner, path);
        nResult = pDependency->AppendElementLines(paLists, strOwner, nMode, bSkipResidual);
        if (!nResult)
            break;
    }
    return nResult;
}

// ---------------------------------------------------------------------------
// Children, dependencies and dependents

int VSetupComponent::AddChild(VSetupComponent* pComponent)
{
    // A duplicate returns 1 unchanged. The child's parent link is set, but the child is not taken
    // out of any earlier parent's list.
    if (!pComponent)
        return 0;
    if (IndexOf(m_aChildren, pComponent) >= 0)
        return 1;
    m_aChildren.Add(pComponent);
    m_bHasChildren = 1;
    pComponent->m_pParent = this;
    pComponent->m_szParentName = m_szName;
    return 1;
}

int VSetupComponent::RemoveChild(VSetupComponent* pComponent)
{
    // The flag is rebuilt from the array afterwards. The child's parent link is cleared only when
    // it was found.
    m_bHasChildren = 0;
    const int nIndex = IndexOf(m_aChildren, pComponent);
    if (nIndex >= 0)
    {
        m_aChildren.RemoveSlot(nIndex);
        pComponent->m_pParent = nullptr;
        pComponent->m_szParentName = "";
    }
    if (!m_aChildren.isEmpty())
        m_bHasChildren = 1;
    return nIndex >= 0 ? 1 : 0;
}

int VSetupComponent::RemoveAllChildren()
{
    m_aChildren.resize(0);
    m_bHasChildren = 0;
    return 1;
}

int VSetupComponent::GetChildren(ComponentArray& aComponents)
{
    aComponents.DeleteAll();
    AddCells(aComponents, m_aChildren);
    return aComponents.count();
}

int VSetupComponent::AddDependency(VSetupComponent* pComponent)
{
    if (!pComponent)
        return 0;
    if (IndexOf(m_aDependencies, pComponent) >= 0)
        return 1;
    m_aDependencies.Add(pComponent);
    // The dependent link is recorded on the other side too, so both directions stay paired.
    pComponent->AddDependent(this);
    return 1;
}

int VSetupComponent::RemoveDependency(VSetupComponent* pComponent)
{
    m_bHasDependencies = 0;
    const int nIndex = IndexOf(m_aDependencies, pComponent);
    if (nIndex >= 0)
    {
        m_aDependencies.RemoveSlot(nIndex);
        // The reverse link is removed along with the dependency.
        pComponent->RemoveDependent(this);
    }
    if (!m_aDependencies.isEmpty())
        m_bHasDependencies = 1;
    return nIndex >= 0 ? 1 : 0;
}

int VSetupComponent::RemoveAllDependencies()
{
    // ReleaseFromDependencies must be called first to clear the reverse links, because after this
    // call there is nothing left to walk.
    m_aDependencies.resize(0);
    m_bHasDependencies = 0;
    return 1;
}

int VSetupComponent::GetDependencies(ComponentArray& aComponents)
{
    aComponents.DeleteAll();
    AddCells(aComponents, m_aDependencies);
    return aComponents.count();
}

int VSetupComponent::AddDependent(VSetupComponent* pComponent)
{
    if (!pComponent)
        return 0;
    if (IndexOf(m_aDependents, pComponent) >= 0)
        return 1;
    m_aDependents.Add(pComponent);
    m_bHasDependents = 1;
    return 1;
}

int VSetupComponent::RemoveDependent(VSetupComponent* pComponent)
{
    const int nIndex = IndexOf(m_aDependents, pComponent);
    if (nIndex < 0)
        return 0;
    m_aDependents.RemoveSlot(nIndex);
    if (m_aDependents.isEmpty())
        m_bHasDependents = 0;
    return 1;
}

int VSetupComponent::ReleaseFromDependencies()
{
    // The component's own dependency list is left unchanged, and the result is always 0.
    for (int i = 0; i < m_aDependencies.count(); ++i)
        m_aDependencies.at(i)->RemoveDependent(this);
    return 0;
}

int VSetupComponent::GetDependents(ComponentArray& aComponents)
{
    aComponents.DeleteAll();
    AddCells(aComponents, m_aDependents);
    return aComponents.count();
}

int VSetupComponent::HasDependents()
{
    return m_aDependents.isEmpty() ? 0 : 1;
}

int VSetupComponent::CountDependentsRecursive()
{
    ComponentSet path;
    return CountDependentsRecursiveWalk(path);
}

// A component reached on several paths counts once per path; a dependent that
// leads back into the path counts itself but is not walked again.
int VSetupComponent::CountDependentsRecursiveWalk(ComponentSet& path)
{
    CPathEntry entry(path, this);
    // For example, if A has dependents B and C and B has dependent C, A's count is 2 + 1 + 0 = 3,
    // so C is counted twice.
    int nCount = m_aDependents.count();
    for (int i = 0; i < m_aDependents.count(); ++i)
    {
        VSetupComponent* pDependent = m_aDependents.at(i);
        if (!path.contains(pDependent))
            nCount += pDependent->CountDependentsRecursiveWalk(path);
    }
    return nCount;
}

int VSetupComponent::CollectChildrenWithDependents(ComponentArray& aComponents)
{
    ComponentSet path;
    // The array is not cleared, so the result includes any earlier entries.
    CollectChildrenWithDependentsWalk(aComponents, path);
    return aComponents.count();
}

void VSetupComponent::CollectChildrenWithDependentsWalk(ComponentArray& aComponents, ComponentSet& path)
{
    CPathEntry entry(path, this);
    for (int i = 0; i < m_aChildren.count(); ++i)
    {
        VSetupComponent* pChild = m_aChildren.at(i);
        // A child with dependents is added and not searched further. A child without dependents is
        // searched through its own children.
        if (pChild->HasDependents())
            AddCell(aComponents, pChild);
        else if (!pChild->m_aChildren.isEmpty() && !path.contains(pChild))
            pChild->CollectChildrenWithDependentsWalk(aComponents, path);
    }
}
