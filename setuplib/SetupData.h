// VSetupData: one INI-like setup data file held in memory.
//
// Every line of the file from its first section line on is kept in file
// order, together with the positions of the lines that are neither section
// nor key lines and the file's checksummed header. Queries and changes walk
// the lines from the head; section and key names compare case-sensitively,
// and several sections may bear the same name. SaveAs writes the lines back
// and lets the header put a fresh block at the top.
#ifndef SETUPDATA_H
#define SETUPDATA_H

#include "SetupHeader.h"
#include "StringEx.h"
#include "StringList.h"

#include <functional>

class CLogicalLineReader;

class VSetupData
{
public:
    VSetupData();
    VSetupData(const VSetupData&) = delete;
    VSetupData& operator=(const VSetupData&) = delete;
    virtual ~VSetupData();

    // 1 when the file was read to its end; 0 when it cannot be opened or
    // holds a line longer than the stream can read (the lines before it
    // stay). Without bAppend the object starts afresh, header included.
    int Load(CStringEx strFileName, int bAppend);
    int Save();
    // 1 when the lines and the fresh header were written.
    int SaveAs(CStringEx strFileName);

    int GetValue(CStringEx& strValue, CStringEx strSection, CStringEx strKey);
    void SetValue(CStringEx strSection, CStringEx strKey, CStringEx strValue, int bCreate);
    int GetSection(CStringEx strSection, CStringArray& astrLines, int bAll);
    int SetSection(CStringEx strSection, const CStringArray& astrLines);
    int GetLines(CStringArray& astrLines);
    void RebuildIndex();
    int IsKnownSection(CStringEx strSection);
    CSetupHeader* GetHeader();

protected:
    CStringList m_lstLines;
    CArrayEx<int> m_aKeylessLines;
    CStringEx m_strVersion;
    CSetupHeader m_header;
    // The section names this kind of file defines, ended by a null pointer.
    const char* const* m_paszSections = nullptr;

private:
    void ResetHeader();
    // Reads every line of the open file into the data: 1 at the end of the
    // file, 0 at a line too long for the stream.
    int ReadLines(CLogicalLineReader& file, const std::function<void(QByteArrayView)>& onPhysicalLine);
};

#endif
