// CSetupHeader: the checksummed header block at the top of the setup
// library's data files.
//
// The block is a pair of section lines around the file's module type, format
// version, time and user of the last save, and a three-part checksum (sum of
// characters, number of lines, number of blanks) of every line outside the
// block. Read takes the fields and verifies the checksum; Write rewrites the
// file with a fresh block.
#ifndef SETUPHEADER_H
#define SETUPHEADER_H

#include "StringEx.h"

#include <cstdint>

// Result bits of CSetupHeader::Read; 0 means that all went well.
enum
{
    eHeaderOpenFailed = 0x01,
    eHeaderLineTooLong = 0x02,
    eHeaderNotFound = 0x04,
    eHeaderCharSumMismatch = 0x08,
    eHeaderLineCountMismatch = 0x10,
    eHeaderBlankCountMismatch = 0x20,
    eHeaderDuplicate = 0x40,
};

class CSetupHeader
{
public:
    CSetupHeader() = default;
    CSetupHeader(const CSetupHeader& header);
    CSetupHeader& operator=(const CSetupHeader& header);
    ~CSetupHeader() = default;

    int Read(int bReadFields, int bVerify);
    int Verify();
    BOOL Write();

    // Each getter reads the file's block first when it has not been read.
    CStringEx GetModuleType();
    CStringEx GetTimeStamp();
    CStringEx GetLastUser();
    CStringEx GetVersion();
    void GetExtraLines(CStringArray& astrLines);
    void SetExtraLines(const CStringArray& astrLines);

    void SetTimeStamp();
    void SetLastUser();
    CStringEx GetChecksumText() const;

    BOOL SetFileNames(const CStringArray& astrNames);
    BOOL GetOtherFileNames(CStringArray& astrNames, int bReplace) const;

    // Whether a line of the file (its Latin-1 bytes) opens or closes a block.
    static bool IsBlockStart(QByteArrayView line);
    static bool IsBlockEnd(QByteArrayView line);

    // The owner sets the file name and the module type directly.
    int m_bRead = 0;
    CStringEx m_strDataFileName;
    CStringEx m_strModuleType;
    CStringEx m_strTimeStamp;
    CStringEx m_strLastUser;
    int32_t m_lCharSum = 0;
    int32_t m_lLineCount = 0;
    int32_t m_lBlankCount = 0;
    CStringEx m_strVersion;
    int m_bMultipleFiles = 0;
    CStringArray m_astrOtherFiles;
    CStringArray m_astrExtraLines;

private:
    friend class CSetupHeaderScan;

    void ReadIfNeeded();
    // Takes one line inside the block into the fields or the extra lines.
    void ReadField(const CStringEx& strLine);
};

#endif
