/*
 * Feeds a header's fields line by line through three states: lines before the first block opening
 * are skipped, lines inside it go to ReadField, and everything after its closing line is ignored.
 */
#include "SetupHeaderScan.h"

void CSetupHeaderScan::TakeLine(QByteArrayView line)
{
    switch (m_eState)
    {
    case eBeforeBlock:
        if (CSetupHeader::IsBlockStart(line))
        {
            m_header.m_astrExtraLines.DeleteAll();
            m_eState = eInBlock;
        }
        break;
    case eInBlock:
        // Only the first block counts; after its closing line the reading
        // stops.
        if (CSetupHeader::IsBlockEnd(line))
            m_eState = eDone;
        else
            m_header.ReadField(line.isEmpty() ? CStringEx("")
                                              : CStringEx::fromLatin1(line.data(), static_cast<int>(line.size())));
        break;
    case eDone:
        break;
    }
}
