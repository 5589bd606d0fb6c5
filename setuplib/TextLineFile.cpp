/*
 * Reads and writes text files line by line over a raw file descriptor. ReadLine fills a 64 KiB
 * buffer, splits it at newlines, and joins a line that crosses a buffer boundary in m_line, up to
 * the maximum length given at construction. Writing opens in append mode in place, or for a new
 * file through m_replacer, whose file takes effect only when Close commits it. Any write failure
 * is remembered until the next open: every later write fails, and Close then returns FALSE and
 * abandons a replaced file. Each open closes whatever was open before.
 */
#include "TextLineFile.h"

#include "FileUtil.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int kBufferSize = 65536;
} // namespace

CTextLineFile::CTextLineFile(int nMaxLineLength) : m_nMaxLineLength(nMaxLineLength) {}

CTextLineFile::~CTextLineFile()
{
    Close();
}

BOOL CTextLineFile::OpenWith(const CStringEx& strPath, int nFlags)
{
    Close();
    m_bDone = false;
    m_bWriteFailed = false;
    m_nBufferPos = m_nBufferLength = 0;
    // An open interrupted by a signal is retried; O_CLOEXEC keeps the descriptor out of child
    // processes, and the mode 0664 only matters when O_CREAT creates the file.
    do
        m_nFd = ::open(strPath.c_str(), nFlags | O_CLOEXEC, 0664);
    while (m_nFd < 0 && errno == EINTR);
    return m_nFd >= 0 ? TRUE : FALSE;
}

BOOL CTextLineFile::OpenRead(const CStringEx& strPath)
{
    return OpenWith(strPath, O_RDONLY);
}

BOOL CTextLineFile::OpenReadNoFollow(const CStringEx& strPath)
{
    return OpenWith(strPath, O_RDONLY | O_NOFOLLOW);
}

BOOL CTextLineFile::OpenWrite(const CStringEx& strPath, BOOL bAppend)
{
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link.
    if (bAppend)
        return OpenWith(strPath, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW);
    Close();
    m_bDone = false;
    m_bWriteFailed = false;
    if (!m_replacer.Open(strPath))
        return FALSE;
    m_nFd = m_replacer.GetFd();
    return TRUE;
}

BOOL CTextLineFile::OpenExisting(const CStringEx& strPath)
{
    return OpenWith(strPath, O_WRONLY | O_TRUNC | O_NOFOLLOW);
}

CStringEx CTextLineFile::OpenTempNextTo(const CStringEx& strPath)
{
    Close();
    m_bDone = false;
    m_bWriteFailed = false;
    CStringEx strTemp;
    // Returns the path of the new temporary file with mode 0600, or "" when it could not be
    // created.
    m_nFd = CreateTempFileNextTo(strPath, strTemp, 0600);
    return m_nFd >= 0 ? strTemp : CStringEx("");
}

qsizetype CTextLineFile::FillBuffer()
{
    if (m_buffer.size() != kBufferSize)
        m_buffer.resize(kBufferSize);
    ssize_t nRead;
    do
        nRead = ::read(m_nFd, m_buffer.data(), kBufferSize);
    while (nRead < 0 && errno == EINTR);
    m_nBufferPos = 0;
    // After an error or end of file the buffer is empty, so the next ReadLine reads again; the
    // return value tells the cases apart.
    m_nBufferLength = nRead > 0 ? static_cast<int>(nRead) : 0;
    return nRead;
}

CTextLineFile::EReadResult CTextLineFile::ReadLine(QByteArrayView& line)
{
    line = QByteArrayView("", 0);
    if (m_nFd < 0 || m_bDone)
        return eEndOfFile;
    m_line.clear();
    for (;;)
    {
        if (m_nBufferPos >= m_nBufferLength)
        {
            const qsizetype nRead = FillBuffer();
            if (nRead < 0)
            {
                m_bDone = true;
                return eReadFailed;
            }
            if (nRead == 0)
            {
                // The piece after the last newline is the file's last line.
                m_bDone = true;
                // A file ending in a newline therefore gives one extra empty line: "a\n" reads as
                // "a", then "", then eEndOfFile.
                line = QByteArrayView(m_line.constData(), m_line.size());
                return eLineRead;
            }
        }
        const char* pStart = m_buffer.constData() + m_nBufferPos;
        const qsizetype nAvailable = m_nBufferLength - m_nBufferPos;
        const char* pNewline = static_cast<const char*>(std::memchr(pStart, '\n', static_cast<size_t>(nAvailable)));
        const qsizetype nPiece = pNewline ? pNewline - pStart : nAvailable;
        // The limit counts bytes without the newline; a longer line ends reading with eReadFailed,
        // and later calls return eEndOfFile.
        if (m_line.size() + nPiece > m_nMaxLineLength)
        {
            m_bDone = true;
            return eReadFailed;
        }
        if (!pNewline)
        {
            m_line.append(pStart, nPiece);
            m_nBufferPos = m_nBufferLength;
            continue;
        }
        m_nBufferPos += static_cast<int>(nPiece) + 1;
        // A line lying whole in the buffer is returned as a view into it without copying; either
        // kind of view stays valid only until the next ReadLine.
        if (m_line.isEmpty())
            line = QByteArrayView(pStart, nPiece);
        else
        {
            m_line.append(pStart, nPiece);
            line = QByteArrayView(m_line.constData(), m_line.size());
        }
        return eLineRead;
    }
}

CTextLineFile::EReadResult CTextLineFile::ReadLine(CStringEx& strLine)
{
    QByteArrayView line;
    const EReadResult eRead = ReadLine(line);
    // Each byte becomes one character by Latin-1 decoding; an empty or failed read leaves an empty
    // string.
    if (eRead == eLineRead && !line.isEmpty())
        strLine = CStringEx::fromLatin1(line.data(), static_cast<int>(line.size()));
    else
        strLine = "";
    return eRead;
}

BOOL CTextLineFile::WriteLine(const CStringEx& strLine)
{
    if (m_nFd < 0 || m_bWriteFailed)
        return FALSE;
    QByteArray bytes(strLine.c_str(), strLine.GetLength());
    bytes.append('\n');
    const char* p = bytes.constData();
    qsizetype nLeft = bytes.size();
    while (nLeft > 0)
    {
        const ssize_t nWritten = ::write(m_nFd, p, static_cast<size_t>(nLeft));
        if (nWritten < 0 && errno == EINTR)
            continue;
        // A write of zero bytes or an error other than EINTR fails the line, and every later
        // WriteLine fails until the file is opened again.
        if (nWritten <= 0)
        {
            m_bWriteFailed = true;
            return FALSE;
        }
        p += nWritten;
        nLeft -= nWritten;
    }
    return TRUE;
}

BOOL CTextLineFile::Close()
{
    if (m_nFd < 0)
        return TRUE;
    const int nFd = m_nFd;
    // The descriptor is cleared first, so a second Close returns TRUE at once; a replaced file is
    // finished by Commit or Abandon, not by close.
    m_nFd = -1;
    if (m_replacer.IsOpen())
    {
        if (m_bWriteFailed)
        {
            m_replacer.Abandon();
            return FALSE;
        }
        return m_replacer.Commit();
    }
    const bool bClosed = ::close(nFd) == 0;
    return bClosed && !m_bWriteFailed ? TRUE : FALSE;
}

void CTextLineFile::Abandon()
{
    if (m_replacer.IsOpen())
    {
        // Clearing the descriptor makes the following Close return at once without committing; for
        // a plain file Close just closes it.
        m_nFd = -1;
        m_replacer.Abandon();
    }
    Close();
}
