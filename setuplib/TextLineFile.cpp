#include "TextLineFile.h"

#include "FileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int kBufferSize = 65536;
constexpr int kReadError = -2;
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
    m_nFd = CreateTempFileNextTo(strPath, strTemp, 0600);
    return m_nFd >= 0 ? strTemp : CStringEx("");
}

int CTextLineFile::NextByte()
{
    if (m_nBufferPos >= m_nBufferLength)
    {
        if (m_buffer.size() != kBufferSize)
            m_buffer.resize(kBufferSize);
        ssize_t nRead;
        do
            nRead = ::read(m_nFd, m_buffer.data(), kBufferSize);
        while (nRead < 0 && errno == EINTR);
        if (nRead < 0)
            return kReadError;
        if (nRead == 0)
            return EOF;
        m_nBufferPos = 0;
        m_nBufferLength = static_cast<int>(nRead);
    }
    return static_cast<unsigned char>(m_buffer.at(m_nBufferPos++));
}

CTextLineFile::EReadResult CTextLineFile::ReadLine(CStringEx& strLine)
{
    strLine = "";
    if (m_nFd < 0 || m_bDone)
        return eEndOfFile;
    QByteArray line;
    for (;;)
    {
        const int c = NextByte();
        if (c == kReadError)
        {
            m_bDone = true;
            return eReadFailed;
        }
        if (c == EOF || c == '\n')
        {
            // The piece after the last newline is the file's last line.
            if (c == EOF)
                m_bDone = true;
            strLine = CStringEx::fromLatin1(line.constData(), static_cast<int>(line.size()));
            return eLineRead;
        }
        if (line.size() >= m_nMaxLineLength)
        {
            m_bDone = true;
            return eReadFailed;
        }
        line.append(static_cast<char>(c));
    }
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
        m_nFd = -1;
        m_replacer.Abandon();
    }
    Close();
}
