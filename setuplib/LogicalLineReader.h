// CLogicalLineReader: reads a setup file's logical lines by the setup
// stream's rules (see VSetupStream::getline) from large blocks of the file,
// cutting the lines where they lie in the block, for a reader that goes
// through a whole file at once.
//
// Physical lines are those of the stream: at most 2045 characters up to the
// newline; a longer one fails the reading. A physical line's text ends at a
// NUL byte. Each one is trimmed, and a trailing backslash joins the next.
// End of file and failure are reported as the stream reports them, so a
// loop that reads until the end gets the same lines as with the stream.
//
// The block buffer is shared by all readers: two must not read at the same
// time, as with the stream.
#ifndef LOGICALLINEREADER_H
#define LOGICALLINEREADER_H

#include "StringEx.h"

#include <functional>

class CLogicalLineReader
{
public:
    CLogicalLineReader() = default;
    ~CLogicalLineReader();
    CLogicalLineReader(const CLogicalLineReader&) = delete;
    CLogicalLineReader& operator=(const CLogicalLineReader&) = delete;

    // Opens for reading only, as the stream does; FALSE when that fails.
    BOOL Open(const CStringEx& strPath);
    BOOL IsOpen() const { return m_nFd >= 0; }

    // The next logical line's bytes, valid until the next read. A set
    // onPhysicalLine is shown every physical line read, untrimmed and whole
    // (NUL bytes included), except one that is too long.
    QByteArrayView ReadLine(const std::function<void(QByteArrayView)>& onPhysicalLine = nullptr);

    // The stream's states after a read: the end of the file was reached;
    // a read failed (a line too long, a read error, or a read at the end).
    bool AtEnd() const { return m_bEof; }
    bool Failed() const { return m_bFail; }

private:
    // The next physical line, untrimmed; FALSE (and an empty line) when
    // nothing could be read.
    bool ReadPhysicalLine(QByteArrayView& line);
    // Moves the unread bytes to the start of the block and reads more.
    // FALSE on a read error.
    bool FillBlock();

    int m_nFd = -1;
    bool m_bEof = false;
    bool m_bFail = false;
    bool m_bFileEnded = false;
    qsizetype m_nStart = 0;
    qsizetype m_nEnd = 0;
    // Only lines in a block that holds a NUL byte need to be searched for
    // one.
    bool m_bBlockHasNul = false;
    // A line joined from several physical lines.
    QByteArray m_joined;
};

#endif
