/*
 * Keeps settings as two parallel arrays of keys and values matched by index, found by a linear
 * search for the first equal key. The typed getters and setters all go through FindKey and the
 * stored string, writing numbers as decimal text and booleans as "1" or "0". GetFirst and GetNext
 * walk the pairs by a position the caller holds.
 */
#include "SetupInfData.h"

#include "Strutil.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{

// The value read as a decimal number: leading white space, an optional sign
// and the digits up to the first other character; 0 without digits.
long DecimalValue(const CStringEx& strValue)
{
    return std::strtol(strValue.c_str(), nullptr, 10);
}

} // namespace

void VSetupInfData::Add(const CStringEx& strKey, const CStringEx& strValue)
{
    m_astrKeys.Add(new CStringEx(strKey));
    m_astrValues.Add(new CStringEx(strValue));
}

// Only indexes present in both arrays count as entries, so every index below the count is valid
// for both.
int VSetupInfData::GetCount() const
{
    return std::min(m_astrKeys.count(), m_astrValues.count());
}

int VSetupInfData::FindKey(const CStringEx& strKey) const
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (m_astrKeys.at(i)->qstring() == strKey.qstring())
            return i;
    }
    return -1;
}

void VSetupInfData::GetKeys(CStringArray& astrKeys) const
{
    astrKeys.DeleteAll();
    for (int i = 0; i < m_astrKeys.count(); ++i)
        astrKeys.Add(new CStringEx(*m_astrKeys.at(i)));
}

CStringEx VSetupInfData::GetString(const CStringEx& strKey) const
{
    const int nIndex = FindKey(strKey);
    return nIndex < 0 ? CStringEx("") : *m_astrValues.at(nIndex);
}

int VSetupInfData::GetBool(const CStringEx& strKey) const
{
    const int nIndex = FindKey(strKey);
    // Only the exact value "1" is true; "yes" or "2" give 0.
    return nIndex >= 0 && *m_astrValues.at(nIndex) == "1" ? 1 : 0;
}

int VSetupInfData::GetInt(const CStringEx& strKey) const
{
    const long lValue = GetLong(strKey);
    // An int holds what a 32-bit long could: out-of-range values saturate.
    if (lValue > INT_MAX)
        return INT_MAX;
    if (lValue < INT_MIN)
        return INT_MIN;
    return static_cast<int>(lValue);
}

long VSetupInfData::GetLong(const CStringEx& strKey) const
{
    const int nIndex = FindKey(strKey);
    return nIndex < 0 ? 0 : DecimalValue(*m_astrValues.at(nIndex));
}

int VSetupInfData::SetString(const CStringEx& strKey, const CStringEx& strValue)
{
    const int nIndex = FindKey(strKey);
    if (nIndex < 0)
        return 0;
    *m_astrValues[nIndex] = strValue;
    return 1;
}

int VSetupInfData::SetBool(const CStringEx& strKey, int bValue)
{
    return SetString(strKey, CStringEx(bValue ? "1" : "0"));
}

int VSetupInfData::SetInt(const CStringEx& strKey, int nValue)
{
    return SetString(strKey, IntToString(nValue, 10));
}

int VSetupInfData::SetLong(const CStringEx& strKey, long lValue)
{
    return SetString(strKey, IntToString(lValue, 10));
}

CStringEx VSetupInfData::GetEntryText(int nIndex) const
{
    return *m_astrKeys.at(nIndex) + "=" + *m_astrValues.at(nIndex);
}

CStringEx VSetupInfData::GetFirst(int& nPosition) const
{
    nPosition = 0;
    if (GetCount() == 0)
    {
        nPosition = -1;
        return CStringEx("");
    }
    // Position 1 makes the next GetNext return the second entry. With two entries, GetFirst gives
    // entry 0, GetNext gives entry 1 and leaves position 2, and the following GetNext finds 2 out
    // of range and sets -1.
    nPosition = 1;
    return GetEntryText(0);
}

CStringEx VSetupInfData::GetNext(int& nPosition) const
{
    if (nPosition < 0 || nPosition >= GetCount())
    {
        nPosition = -1;
        return CStringEx("");
    }
    return GetEntryText(nPosition++);
}
