// VSetupInfData: a small table of settings, pairs of a key and a value, with
// typed access to the value of an existing key and an iteration over the
// pairs as "key=value" texts.
#ifndef SETUPINFDATA_H
#define SETUPINFDATA_H

#include "StringEx.h"

class VSetupInfData
{
public:
    VSetupInfData() = default;
    VSetupInfData(const VSetupInfData&) = delete;
    VSetupInfData& operator=(const VSetupInfData&) = delete;
    virtual ~VSetupInfData() = default;

    // Appends an entry. An earlier entry with an equal key hides it.
    void Add(const CStringEx& strKey, const CStringEx& strValue);

    // Index of the first key equal to strKey (case-sensitive), -1 when none.
    int FindKey(const CStringEx& strKey) const;
    void GetKeys(CStringArray& astrKeys) const;

    // Getters of a missing key give "", 0 or 0.
    CStringEx GetString(const CStringEx& strKey) const;
    int GetBool(const CStringEx& strKey) const;
    int GetInt(const CStringEx& strKey) const;
    long GetLong(const CStringEx& strKey) const;

    // Setters change an existing key only: 1 when it exists, else 0.
    int SetString(const CStringEx& strKey, const CStringEx& strValue);
    int SetBool(const CStringEx& strKey, int bValue);
    int SetInt(const CStringEx& strKey, int nValue);
    int SetLong(const CStringEx& strKey, long lValue);

    // Iteration: GetFirst, then GetNext until nPosition is -1.
    CStringEx GetFirst(int& nPosition) const;
    CStringEx GetNext(int& nPosition) const;

private:
    int GetCount() const;
    CStringEx GetEntryText(int nIndex) const;

    CStringArray m_astrKeys;
    CStringArray m_astrValues;
};

#endif
