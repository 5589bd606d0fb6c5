// CSetupHeaderScan: takes a data file's header fields from the file's lines
// as their owner reads them, so that a reader that goes through the whole
// file anyway does not read it a second time for the header.
//
// Given the file's lines in order, cut as the header's own reading cuts
// them, it leaves the header as CSetupHeader::Read with the read-fields
// flag and without verification does.
#ifndef SETUPHEADERSCAN_H
#define SETUPHEADERSCAN_H

#include "SetupHeader.h"

class CSetupHeaderScan
{
public:
    explicit CSetupHeaderScan(CSetupHeader& header) : m_header(header) {}

    // The next line of the file, its Latin-1 bytes without the newline.
    void TakeLine(QByteArrayView line);
    // TRUE once the rest of the file can no longer change the fields.
    bool IsDone() const { return m_eState == eDone; }
    // The end of the file: the header counts as read.
    void Finish() { m_header.m_bRead = 1; }

private:
    enum EState
    {
        eBeforeBlock,
        eInBlock,
        eDone
    };

    CSetupHeader& m_header;
    EState m_eState = eBeforeBlock;
};

#endif
