/*
 * Implements the base element: reading and writing the base comma-separated line, and the
 * flag-field rules and line joining that the directory, file and custom-file classes reuse. It
 * also holds the accessors and the per-install-type counters chosen by bit masks. A line is read
 * field by field through CFieldReader in a fixed order, and GetLine joins the same fields in the
 * same order, with flags written as "1" or "0". Counters move by one per call, and decrements
 * assert that none goes below zero.
 */
#include "VSetupElement.h"

#include "FieldReader.h"
#include "PathUtil.h"
#include "StringTable.h"
#include "Strutil.h"

#include <cstdlib>

namespace
{
// Masks test bit patterns, not digits: 100 is 0x64, 10 is 0x0a, 1 is bit 0.
bool SelectsTypical(int nMask)
{
    // For example, mask 101 (0x65) selects typical and custom, 11 (0x0b) selects compact and
    // custom, and 0 selects none.
    return (nMask & 0x64) != 0;
}
bool SelectsCompact(int nMask)
{
    return (nMask & 0x0a) != 0;
}
bool SelectsCustom(int nMask)
{
    return (nMask & 0x01) != 0;
}

// A decimal integer as strtoll reads it: leading blanks and a sign allowed,
// reading stops at the first non-digit, no digits give 0, and a value beyond
// 64 bits stops at the range's end.
double ReadSize(QStringView field)
{
    // The base line's size field goes through this, so "1024.000000", as GetLine writes it, reads
    // back as 1024.
    return static_cast<double>(CFieldReader::ToLongLong(field));
}
// The defaults of a new element, shared by all elements: a copy of a shared
// text costs no allocation, and an element read from a line replaces them
// at once.
const CStringEx& DefaultSourceFolder()
{
    static const CStringEx str("<S>");
    return str;
}
const CStringEx& DefaultDestFolder()
{
    static const CStringEx str("<D>");
    return str;
}
const CStringEx& DefaultFlags4()
{
    static const CStringEx str("1111");
    return str;
}
} // namespace

VSetupElement::VSetupElement()
    : QObject(nullptr), m_strSourceFolder(DefaultSourceFolder()), m_strDestFolder(DefaultDestFolder()),
      m_strFlags4(DefaultFlags4())
{
}

// The texts are emptied before parsing instead of taking the "<S>", "<D>" and "1111" defaults.
VSetupElement::VSetupElement(CStringEx strLine, BOOL bResolve)
    : QObject(nullptr), m_strSourceFolder(""), m_strDestFolder(""), m_strFlags4("")
{
    // An override could not run inside the base constructor anyway; the qualified call makes plain
    // that the base line format is read.
    VSetupElement::ParseLine(strLine, bResolve);
}

VSetupElement::~VSetupElement() = default;

// No character but "1" and "0" themselves is "1" or "0" in any case, so the
// texts are compared as they are.
void VSetupElement::ReadFlagField(QStringView field, int& bFlag)
{
    // Example: "" and "1" set 1, "0" sets 0, and "yes" or "2" leave bFlag as it was.
    if (field.isEmpty() || CFieldReader::IsText(field, "1"))
        bFlag = 1;
    else if (CFieldReader::IsText(field, "0"))
        bFlag = 0;
}

void VSetupElement::ReadFlagField(QStringView field, bool& bFlag)
{
    // Going through the int overload keeps one rule for both flag types; the current value goes
    // in, so an unknown text leaves it unchanged.
    int nFlag = bFlag ? 1 : 0;
    ReadFlagField(field, nFlag);
    bFlag = nFlag != 0;
}

CStringEx VSetupElement::JoinFields(std::initializer_list<CStringEx> fields)
{
    // Every field, the last one included, gets a comma: {"a","b"} gives "a,b,", and an empty list
    // gives "".
    CStringEx strLine("");
    for (const CStringEx& strField : fields)
    {
        strLine += strField;
        strLine += ',';
    }
    return strLine;
}

void VSetupElement::ReadFlags32AndTrailing(CFieldReader& fields)
{
    fields.Next(m_strFlags32);
    ReadFlagField(fields.NextView(), m_bTrailingFlag);
}

void VSetupElement::ReadFlagFields(CFieldReader& fields)
{
    fields.Next(m_strFlags4);
    ReadFlagField(fields.NextView(), m_bRemovable);
    ReadFlags32AndTrailing(fields);
}

void VSetupElement::NormalizeFlagStrings()
{
    NormalizeFlagString32(m_strFlags32);
    NormalizeFlagString4(m_strFlags4);
}

CStringEx VSetupElement::ExpandDestinationPath()
{
    // The expanded folder replaces the stored one, so a later GetLine writes the expanded text and
    // later calls expand it again.
    m_strDestFolder = gStringTable.ExpandVariables(m_strDestFolder);
    return GetDestinationPath(m_strDestFolder, m_strDestName);
}

void VSetupElement::ParseLine(CStringEx strLine, BOOL /*bResolve*/)
{
    CFieldReader fields(strLine, ',');
    fields.Next(m_strKey);
    fields.Next(m_strSourceFolder);
    fields.Next(m_strSourceName);
    fields.Next(m_strDestFolder);
    fields.Next(m_strDestName);
    // Read as a whole decimal number, so any fraction after the digits is dropped.
    m_dSize = ReadSize(fields.NextView());
    ReadFlagFields(fields);
}

CStringEx VSetupElement::GetKey() const
{
    return m_strKey;
}

void VSetupElement::SetKey(CStringEx strKey)
{
    m_strKey = strKey;
}

int VSetupElement::IsValid()
{
    return 1;
}

int VSetupElement::Remove()
{
    return 1;
}

int VSetupElement::Verify()
{
    return 1;
}

CStringEx VSetupElement::GetRecord() const
{
    return GetLine();
}

CStringEx VSetupElement::GetLine() const
{
    CStringEx strSize;
    strSize.Format("%f", m_dSize);
    return JoinFields({m_strKey, m_strSourceFolder, m_strSourceName, m_strDestFolder, m_strDestName, strSize,
                       m_strFlags4, FlagText(m_bRemovable), m_strFlags32, FlagText(m_bTrailingFlag)});
}

CStringEx VSetupElement::GetShortLine() const
{
    return CStringEx("");
}

CStringEx VSetupElement::GetSourceFolder() const
{
    return m_strSourceFolder;
}

void VSetupElement::SetSourceFolder(CStringEx strFolder)
{
    m_strSourceFolder = strFolder;
}

CStringEx VSetupElement::GetSourceName() const
{
    return m_strSourceName;
}

void VSetupElement::SetSourceName(CStringEx strName)
{
    m_strSourceName = strName;
}

CStringEx VSetupElement::GetDestFolder() const
{
    return m_strDestFolder;
}

void VSetupElement::SetDestFolder(CStringEx strFolder)
{
    m_strDestFolder = strFolder;
}

CStringEx VSetupElement::GetDestName() const
{
    return m_strDestName;
}

void VSetupElement::SetDestName(CStringEx strName)
{
    m_strDestName = strName;
}

CStringEx VSetupElement::GetFlags4() const
{
    return m_strFlags4;
}

void VSetupElement::SetFlags4(CStringEx strFlags)
{
    m_strFlags4 = strFlags;
}

CStringEx VSetupElement::GetFlags32() const
{
    return m_strFlags32;
}

void VSetupElement::SetFlags32(CStringEx strFlags)
{
    m_strFlags32 = strFlags;
}

void VSetupElement::SetSize(double dSize)
{
    m_dSize = dSize;
}

CStringEx VSetupElement::GetExtraText() const
{
    return m_strExtraText;
}

void VSetupElement::SetExtraText(CStringEx strText)
{
    m_strExtraText = strText;
}

int VSetupElement::GetCounter(int nMask) const
{
    // Only the first selected counter is read: mask 101 returns the typical counter even though it
    // also selects custom, and a mask that selects none returns 0.
    int nReturnValue = 0;
    if (SelectsTypical(nMask))
        nReturnValue = m_nTypicalCounter;
    else if (SelectsCompact(nMask))
        nReturnValue = m_nCompactCounter;
    else if (SelectsCustom(nMask))
        nReturnValue = m_nCustomCounter;
    SETUP_ASSERT_AT(nReturnValue >= 0, "VSetupElement", 226);
    return nReturnValue;
}

void VSetupElement::SetCounter(int nMask, int nValue)
{
    // As in GetCounter, only the first selected counter changes: mask 11 sets the compact counter,
    // not the custom one.
    if (SelectsTypical(nMask))
        m_nTypicalCounter = nValue;
    else if (SelectsCompact(nMask))
        m_nCompactCounter = nValue;
    else if (SelectsCustom(nMask))
        m_nCustomCounter = nValue;
}

void VSetupElement::IncrementCounters(int nMask)
{
    // Unlike Get and Set, every selected counter moves: mask 11 increments both compact and
    // custom.
    if (SelectsTypical(nMask))
        ++m_nTypicalCounter;
    if (SelectsCompact(nMask))
        ++m_nCompactCounter;
    if (SelectsCustom(nMask))
        ++m_nCustomCounter;
}

void VSetupElement::DecrementCounters(int nMask)
{
    if (SelectsTypical(nMask))
    {
        // The assertion comes after the decrement, so it fires when a counter drops from 0 to -1.
        --m_nTypicalCounter;
        SETUP_ASSERT_AT(m_nTypicalCounter >= 0, "VSetupElement", 315);
    }
    if (SelectsCompact(nMask))
    {
        --m_nCompactCounter;
        SETUP_ASSERT_AT(m_nCompactCounter >= 0, "VSetupElement", 320);
    }
    if (SelectsCustom(nMask))
    {
        --m_nCustomCounter;
        SETUP_ASSERT_AT(m_nCustomCounter >= 0, "VSetupElement", 325);
    }
}

void VSetupElement::ResetCounters()
{
    m_nTypicalCounter = 0;
    m_nCompactCounter = 0;
    m_nCustomCounter = 0;
}

int VSetupElement::AddHolder()
{
    // Returns the count after the change, so the first holder gets 1, and a release that returns 0
    // shows that no holder is left.
    return ++m_nHolderCount;
}

int VSetupElement::ReleaseHolder()
{
    return --m_nHolderCount;
}
