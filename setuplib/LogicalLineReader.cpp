/*
 * Reads logical lines from a file descriptor into one shared 64 KiB block and hands out views into
 * that block instead of copying each line. ReadPhysicalLine cuts lines at the newlines in the
 * block. When no newline is left it calls FillBlock, which moves the unfinished tail to the front
 * and reads more. ReadLine trims each physical line, cuts it at a NUL and joins
 * backslash-continued lines into m_joined. A returned view stays valid only until the next read,
 * because FillBlock shifts the block's bytes.
 */
#include "LogicalLineReader.h"

#include "MultiLineStream.h"
#include "ProfileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr qsizetype kBlockSize = 65536;
// The longest physical line the stream takes.
constexpr qsizetype kMaxPhysicalLength = VSetupStream::LINE_BUFFER_SIZE - 1;

char gacBlock[kBlockSize];
} // namespace

CLogicalLineReader::~CLogicalLineReader()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}

BOOL CLogicalLineReader::Open(const CStringEx& strPath)
{
    // The open is retried while a signal interrupts it.
    do
        m_nFd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    while (m_nFd < 0 && errno == EINTR);
    m_nStart = m_nEnd = 0;
    return m_nFd >= 0 ? TRUE : FALSE;
}

bool CLogicalLineReader::FillBlock()
{
    const qsizetype nPending = m_nEnd - m_nStart;
    // The pending tail is at most kMaxPhysicalLength bytes, since a longer one fails
    // ReadPhysicalLine before it gets here, so the read below always has most of the block to
    // fill.
    std::memmove(gacBlock, gacBlock + m_nStart, static_cast<size_t>(nPending));
    m_nStart = 0;
    m_nEnd = nPending;
    ssize_t nRead;
    do
        nRead = ::read(m_nFd, gacBlock + m_nEnd, static_cast<size_t>(kBlockSize - m_nEnd));
    while (nRead < 0 && errno == EINTR);
    if (nRead < 0)
        return false;
    if (nRead == 0)
        m_bFileEnded = true;
    m_nEnd += nRead;
    // The whole block is searched, old tail included, so the flag holds for every line the block
    // can still hand out.
    m_bBlockHasNul = std::memchr(gacBlock, '\0', static_cast<size_t>(m_nEnd)) != nullptr;
    return true;
}

bool CLogicalLineReader::ReadPhysicalLine(QByteArrayView& line)
{
    line = QByteArrayView();
    // As with the stream, a read after the end or a failure fails.
    if (m_nFd < 0 || m_bEof || m_bFail)
    {
        m_bFail = true;
        return false;
    }
    for (;;)
    {
        const char* pStart = gacBlock + m_nStart;
        const qsizetype nPending = m_nEnd - m_nStart;
        const char* pNewline = static_cast<const char*>(std::memchr(pStart, '\n', static_cast<size_t>(nPending)));
        const qsizetype nLength = pNewline ? pNewline - pStart : nPending;
        if (nLength > kMaxPhysicalLength)
        {
            m_bFail = true;
            return false;
        }
        if (pNewline)
        {
            line = QByteArrayView(pStart, nLength);
            // The + 1 steps past the newline, which the view leaves out.
            m_nStart += nLength + 1;
            return true;
        }
        if (m_bFileEnded)
        {
            // The last line ends at the end of the file; a read that finds
            // nothing there fails as well.
            m_bEof = true;
            // For a file "ab\n" the second read finds 0 bytes pending and fails with an empty
            // line; for a file "ab" the first read returns "ab" and does not fail.
            m_bFail = nLength == 0;
            line = QByteArrayView(pStart, nLength);
            m_nStart = m_nEnd;
            return true;
        }
        if (!FillBlock())
        {
            m_bFail = true;
            return false;
        }
    }
}

QByteArrayView CLogicalLineReader::ReadLine(const std::function<void(QByteArrayView)>& onPhysicalLine)
{
    const auto ReadTrimmed = [&]
    {
        QByteArrayView line;
        if (ReadPhysicalLine(line) && onPhysicalLine)
            onPhysicalLine(line);
        // The stream keeps a physical line's text up to a NUL byte.
        const void* pNul = m_bBlockHasNul && !line.isEmpty()
                               ? std::memchr(line.data(), '\0', static_cast<size_t>(line.size()))
                               : nullptr;
        if (pNul)
            line = line.first(static_cast<const char*>(pNul) - line.data());
        return TrimLineBytes(line);
    };
    QByteArrayView piece = ReadTrimmed();
    // A line without a continuation is returned as a view into the block, with no copy.
    if (piece.isEmpty() || piece.back() != gcNextLineIndicator)
        return piece;
    m_joined.resize(0);
    do
    {
        // The piece is copied before the next read, because FillBlock may move the bytes it points
        // to.
        m_joined.append(piece.chopped(1));
        piece = ReadTrimmed();
    } while (!piece.isEmpty() && piece.back() == gcNextLineIndicator);
    m_joined.append(piece);
    return QByteArrayView(m_joined.constData(), m_joined.size());
}
