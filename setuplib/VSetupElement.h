// VSetupElement: the base of all elements of a component (directories,
// files, custom text files). It holds the fields every element line begins
// with, counts the components holding it, and counts per install type the
// selected holders. Elements are created and owned by the element map.
#ifndef VSETUPELEMENT_H
#define VSETUPELEMENT_H

#include "ElemFunct.h"
#include "FieldReader.h"
#include "StringEx.h"

#include <QObject>

#include <initializer_list>

class VSetupElement : public QObject
{
public:
    // The defaults: source "<S>", destination "<D>", flags "1111".
    VSetupElement();
    // Every text empty, then the base element line is read (never an
    // override's parse).
    VSetupElement(CStringEx strLine, BOOL bResolve);
    ~VSetupElement() override;

    VSetupElement(const VSetupElement&) = delete;
    VSetupElement& operator=(const VSetupElement&) = delete;

    // Reads the base line "key,srcFolder,srcName,destFolder,destName,size,
    // flags4,removable,flags32,trailing"; bResolve is not used here.
    virtual void ParseLine(CStringEx strLine, BOOL bResolve);
    virtual CStringEx GetKey() const;
    virtual void SetKey(CStringEx strKey);
    virtual int IsValid();
    virtual int Remove();
    virtual int Verify();
    virtual CStringEx GetRecord() const;
    // The base line again, every field followed by ",", the size as "%f".
    virtual CStringEx GetLine() const;
    virtual CStringEx GetShortLine() const;
    virtual CStringEx GetSourceFolder() const;
    virtual void SetSourceFolder(CStringEx strFolder);
    virtual CStringEx GetSourceName() const;
    virtual void SetSourceName(CStringEx strName);
    virtual CStringEx GetDestFolder() const;
    virtual void SetDestFolder(CStringEx strFolder);
    virtual CStringEx GetDestName() const;
    virtual void SetDestName(CStringEx strName);
    virtual CStringEx GetFlags4() const;
    virtual void SetFlags4(CStringEx strFlags);
    virtual CStringEx GetFlags32() const;
    virtual void SetFlags32(CStringEx strFlags);
    virtual void SetSize(double dSize);
    virtual CStringEx GetExtraText() const;
    virtual void SetExtraText(CStringEx strText);

    // Install-type counters chosen by mask (eTypicalMask, eCompactMask,
    // eCustomMask and their sums). Get and Set take the first selected
    // counter in the order typical, compact, custom; Increment and Decrement
    // change every selected one.
    int GetCounter(int nMask) const;
    void SetCounter(int nMask, int nValue);
    void IncrementCounters(int nMask);
    void DecrementCounters(int nMask);
    void ResetCounters();

    int AddHolder();
    int ReleaseHolder();
    int GetHolderCount() const { return m_nHolderCount; }

    double GetSize() const { return m_dSize; }
    int GetResult() const { return m_nResult; }
    int GetData() const { return m_nData; }
    void SetData(int nData) { m_nData = nData; }
    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetAdmin() const { return m_bAdmin; }
    void SetAdmin(int bAdmin) { m_bAdmin = bAdmin; }
    int GetTrailingFlag() const { return m_bTrailingFlag; }
    void SetTrailingFlag(int bFlag) { m_bTrailingFlag = bFlag; }
    int GetRecover() const { return m_bRecover; }
    void SetRecover(int bRecover) { m_bRecover = bRecover; }
    int IsRemovable() const { return m_bRemovable; }
    void SetRemovable(int bRemovable) { m_bRemovable = bRemovable; }

    // Components, the maps and the element classes read and write these
    // directly.
    int m_nHolderCount = 0;
    int m_nTypicalCounter = 0;
    int m_nCompactCounter = 0;
    int m_nCustomCounter = 0;
    int m_nData = 0;
    // Result code of the last action of an element class; -1 until one ran.
    int m_nResult = -1;
    CStringEx m_strKey = "";
    CStringEx m_strSourceFolder = "<S>";
    CStringEx m_strSourceName = "";
    CStringEx m_strDestFolder = "<D>";
    CStringEx m_strDestName = "";
    CStringEx m_strFlags4 = "1111";
    CStringEx m_strFlags32 = "";
    double m_dSize = 0;
    int m_bRemovable = 1;
    int m_bRecover = 0;
    int m_bTrailingFlag = 0;
    int m_bAdmin = 0;
    int m_nKind = eUndefined;
    CStringEx m_strExtraText = "";

    // The names the directory, file and custom-file operations also use for
    // the result code and the trailing flag: the same members, not copies.
    int& m_nStatus = m_nResult;
    int& m_bExtraFlag = m_bTrailingFlag;

protected:
    // Reads the flag rule of the line: "" and "1" give 1, "0" gives 0 (case
    // ignored); any other text leaves bFlag as it was.
    static void ReadFlagField(QStringView field, int& bFlag);
    static void ReadFlagField(QStringView field, bool& bFlag);
    static CStringEx FlagText(int bFlag) { return bFlag ? "1" : "0"; }
    // The fields in a line, each followed by ",".
    static CStringEx JoinFields(std::initializer_list<CStringEx> fields);

    // The next fields of the line: the 32-character flags and the trailing
    // flag, which every element line has in this order.
    void ReadFlags32AndTrailing(CFieldReader& fields);
    // The next fields of the line: the 4-character flags, the removable
    // flag, then the 32-character flags and the trailing flag.
    void ReadFlagFields(CFieldReader& fields);
    // Brings both flag strings to their full length.
    void NormalizeFlagStrings();
    // Expands the destination folder, keeps it, and builds the path.
    CStringEx ExpandDestinationPath();
};

#endif
