// The install history: what earlier setups of the suite's products left on
// the machine.
//
// The history file holds one section per installed product. A section line
// names the product key and its version ("[Suite::9.0.1]"), key lines give
// the product's component file, destinations and setup program
// ("TSWFile = ..."), and every other line is one component record:
// name, version, destination, type and installed flag, separated by ",".
//
// VInstallHistory holds one section, VPrevInstComp one record of it. The
// component manager reads the whole file into such objects; LoadFromFile
// reads one section on its own.
#ifndef INSTALLHISTORY_H
#define INSTALLHISTORY_H

#include "StringEx.h"

#include <QMap>
#include <QObject>
#include <QString>

// One component record of a history section.
class VPrevInstComp : public QObject
{
public:
    VPrevInstComp();
    ~VPrevInstComp() override;

    // Fields 1 to 4 of the record line, trimmed.
    CStringEx GetName() const;
    CStringEx GetVersion() const;
    CStringEx GetDestination() const;
    CStringEx GetTypeText() const;
    // The record line with field 5 rewritten from m_nInstalled.
    CStringEx GetLine() const;

    CStringEx m_strLine;
    CStringEx m_strSectionName;
    CStringEx m_strBoxKey;
    CStringEx m_strSetupPath;
    int m_nInstalled = 0;
    int m_nType = 0;
};

// One product section of the history file.
class VInstallHistory : public QObject
{
public:
    VInstallHistory();
    ~VInstallHistory() override;
    VInstallHistory(const VInstallHistory&) = delete;
    VInstallHistory& operator=(const VInstallHistory&) = delete;

    // Deletes the records and empties the section name, the component file
    // and the destination; the box key, shared destination and setup path
    // keep their values.
    void Clear();

    // The major version: the part of the section name after "::".
    CStringEx GetVersion() const;

    // A new record for the line, entered in the name lookup; null (and
    // nothing made) unless field 4 is a type of 1, 2, 3, 4 or 6. The caller
    // appends the record to m_aRecords, which owns it.
    VPrevInstComp* AddComponentRecord(CStringEx strLine);
    // The record held under exactly that name, or null.
    VPrevInstComp* FindComponent(CStringEx strName) const;

    // Reads one section of a history file into this history: the section
    // named strSection, or with an empty name the first section holding a
    // record named strComponent (or the last section of the file). Returns
    // the record named strComponent in that section; null when there is
    // none, when the named section is missing or the file cannot be read.
    VPrevInstComp* LoadFromFile(CStringEx strPath, CStringEx strSection, CStringEx strComponent);

    CStringEx GetSectionName() const { return m_strSectionName; }
    void SetSectionName(CStringEx str) { m_strSectionName = str; }
    CStringEx GetBoxKey() const { return m_strBoxKey; }
    void SetBoxKey(CStringEx str) { m_strBoxKey = str; }
    CStringEx GetTSWFile() const { return m_strTSWFile; }
    void SetTSWFile(CStringEx str) { m_strTSWFile = str; }
    CStringEx GetBoxDest() const { return m_strBoxDest; }
    void SetBoxDest(CStringEx str) { m_strBoxDest = str; }
    CStringEx GetBoxSharedDest() const { return m_strBoxSharedDest; }
    void SetBoxSharedDest(CStringEx str) { m_strBoxSharedDest = str; }
    CStringEx GetSetupPath() const { return m_strSetupPath; }
    void SetSetupPath(CStringEx str) { m_strSetupPath = str; }

    CArrayEx<VPrevInstComp> m_aRecords;
    CStringEx m_strSectionName;
    CStringEx m_strBoxKey;
    CStringEx m_strTSWFile;
    CStringEx m_strBoxDest;
    CStringEx m_strBoxSharedDest;
    CStringEx m_strSetupPath;
    QMap<QString, VPrevInstComp*> m_mapRecords;
};

// The rules of the history file's syntax that the manager's reader and
// LoadFromFile share.
namespace InstallHistoryFile
{
// The longest line the readers take; a longer one ends the reading.
constexpr int MAX_LINE_LENGTH = 1023;

enum EKey
{
    eNoKey = -1,
    eKeyTSWFile = 0,
    eKeyBoxDest,
    eKeyBoxKey,
    eKeyBoxSharedDest,
    eKeySetupPath
};

// The history name for a section line: "Suite::9" for "[Suite::9.0.1]",
// with the product key (the text before the first ":") in strBoxKey.
CStringEx NormalizeSectionName(const CStringEx& strSectionLine, CStringEx* pstrBoxKey = nullptr);
// The key a line sets (its value in strValue), or eNoKey for a line that is
// no key line. Only the text before the first "=" names the key.
EKey ParseKeyLine(const CStringEx& strLine, CStringEx& strValue);
// A decimal number as the file's numbers are read: leading blanks, a sign
// and the digits that follow; 0 without digits.
int ReadNumber(const CStringEx& strText);
// The major version of a full version text: the part before its first ".".
CStringEx MajorVersion(const CStringEx& strVersion);
} // namespace InstallHistoryFile

#endif
