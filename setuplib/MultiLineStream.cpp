#include "MultiLineStream.h"

#include "ProfileUtil.h"
#include "Strutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// gstrLine and gstrLineBreak live with the library's other global objects.
char VSetupStream::gszLineBuffer[VSetupStream::LINE_BUFFER_SIZE];

namespace
{

bool IsLineBreakChar(char c)
{
    return c != '\0' && std::strchr(gacLineBreakChars, c) != nullptr;
}

// The standard stream creates a file for these modes: anything that writes,
// except reading and writing in place ("r+"), which needs an existing file.
bool OpenModeCreates(std::ios_base::openmode nMode)
{
    const bool bWrites = (nMode & (std::ios_base::out | std::ios_base::app)) != 0;
    const bool bInPlace = (nMode & std::ios_base::in) && !(nMode & (std::ios_base::trunc | std::ios_base::app));
    return bWrites && !bInPlace;
}

bool OpenModeWrites(std::ios_base::openmode nMode)
{
    return (nMode & (std::ios_base::out | std::ios_base::app)) != 0;
}

// Opens (and, for a mode that creates, creates with the given bits) the file
// at the name without following a link there; -1 (errno set) when that
// fails. Non-blocking, so a pipe planted at the name is not waited on.
int OpenNoFollow(LPCTSTR szName, std::ios_base::openmode nMode, int nPermission)
{
    const int nFlags = OpenModeCreates(nMode) ? O_WRONLY | O_CREAT : O_RDONLY;
    int fd;
    do
        fd = ::open(szName, nFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(nPermission));
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

VSetupStream::VSetupStream(LPCTSTR szName, std::ios_base::openmode nMode, int nPermission)
{
    open(szName, nMode, nPermission);
}

VSetupStream::~VSetupStream()
{
    if (is_open())
        close();
}

void VSetupStream::open(LPCTSTR szName, std::ios_base::openmode nMode, int nPermission)
{
    if (!szName)
    {
        setstate(std::ios_base::failbit);
        return;
    }
    if (!OpenModeWrites(nMode))
    {
        std::fstream::open(szName, nMode);
        return;
    }
    // A stream that writes never goes through a link at its name, and a file
    // it creates gets the caller's bits. The file is opened here, and the
    // stream then opens that very file through the descriptor's entry in
    // /proc, which names the open file, not the path: nothing planted at the
    // name in between can take its place.
    const int fd = OpenNoFollow(szName, nMode, nPermission);
    if (fd < 0)
    {
        setstate(std::ios_base::failbit);
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        ::close(fd);
        setstate(std::ios_base::failbit);
        return;
    }
    char szOpenFile[64];
    std::snprintf(szOpenFile, sizeof(szOpenFile), "/proc/self/fd/%d", fd);
    std::fstream::open(szOpenFile, nMode);
    ::close(fd);
}

std::istream* VSetupStream::ReadTrimmedLine(char cDelimiter, QByteArrayView& piece)
{
    std::istream* pReturnValue = &ReadPhysicalLine(gszLineBuffer, LINE_BUFFER_SIZE, cDelimiter);
    piece = TrimLineBytes(QByteArrayView(gszLineBuffer, static_cast<qsizetype>(std::strlen(gszLineBuffer))));
    return pReturnValue;
}

VSetupStream& VSetupStream::ReadPhysicalLine(char* pszBuffer, int nCount, char cDelimiter)
{
    // A read on a stream that has already failed stores nothing; the caller
    // then gets an empty text.
    if (nCount > 0)
        pszBuffer[0] = '\0';
    std::istream::getline(pszBuffer, nCount, cDelimiter);
    return *this;
}

std::istream* VSetupStream::ReadJoinedLine(QByteArray& line, char cDelimiter, QByteArrayView& piece)
{
    SETUP_ASSERT_AT(cDelimiter != gcNextLineIndicator, "MultiLineStream", 344);
    // Emptied, not freed: the line's room is used again for the next one.
    line.resize(0);
    std::istream* pReturnValue = ReadTrimmedLine(cDelimiter, piece);
    while (!piece.isEmpty() && piece.back() == gcNextLineIndicator)
    {
        line.append(piece.chopped(1));
        pReturnValue = ReadTrimmedLine(cDelimiter, piece);
    }
    line.append(piece);
    return pReturnValue;
}

VSetupStream& VSetupStream::getline(CStringEx& strLine, char cDelimiter)
{
    static QByteArray line;
    QByteArrayView piece;
    std::istream* pReturnValue = ReadJoinedLine(line, cDelimiter, piece);
    strLine = line.isEmpty() ? CStringEx("") : CStringEx::fromLatin1(line.constData(), static_cast<int>(line.size()));
    // Most often the last physical line is the whole logical line.
    if (line.size() == piece.size())
        gstrLine = strLine;
    else
        gstrLine =
            piece.isEmpty() ? CStringEx("") : CStringEx::fromLatin1(piece.data(), static_cast<int>(piece.size()));
    SETUP_ASSERT_AT(pReturnValue != NULL, "MultiLineStream", 377);
    return *this;
}

VSetupStream& VSetupStream::CopyLine(char* pszBuffer, int nCount, char cDelimiter, int nLengthAssertLine,
                                     int nReturnAssertLine)
{
    CStringEx szLine;
    const std::istream* pReturnValue = &getline(szLine, cDelimiter);
    if (nCount < 0)
        nCount = 0;
    SetupAssert(szLine.GetLength() <= nCount, "szLine.GetLength() <= nCount", "MultiLineStream", nLengthAssertLine);
    const int nCopy = std::min(szLine.GetLength(), nCount);
    std::memcpy(pszBuffer, szLine.c_str(), static_cast<size_t>(nCopy));
    pszBuffer[nCopy] = '\0';
    SetupAssert(pReturnValue != NULL, "pReturnValue != NULL", "MultiLineStream", nReturnAssertLine);
    return *this;
}

VSetupStream& VSetupStream::getline(char* pszBuffer, int nCount, char cDelimiter)
{
    return CopyLine(pszBuffer, nCount, cDelimiter, 284, 289);
}

VSetupStream& VSetupStream::getline(unsigned char* pszBuffer, int nCount, char cDelimiter)
{
    return CopyLine(reinterpret_cast<char*>(pszBuffer), nCount, cDelimiter, 304, 313);
}

VSetupStream& VSetupStream::getline(signed char* pszBuffer, int nCount, char cDelimiter)
{
    return CopyLine(reinterpret_cast<char*>(pszBuffer), nCount, cDelimiter, 328, 333);
}

VSetupStream& VSetupStream::WriteText(const CStringEx& strText)
{
    const CStringEx strOut = InsertLineBreaks(strText);
    write(strOut.c_str(), strOut.GetLength());
    return *this;
}

VSetupStream& VSetupStream::operator<<(LPCTSTR szText)
{
    return WriteText(CStringEx(szText));
}

VSetupStream& VSetupStream::operator<<(const unsigned char* szText)
{
    return WriteText(CStringEx(reinterpret_cast<LPCTSTR>(szText)));
}

VSetupStream& VSetupStream::operator<<(const signed char* szText)
{
    return WriteText(CStringEx(reinterpret_cast<LPCTSTR>(szText)));
}

VSetupStream& VSetupStream::operator<<(const CStringEx& strText)
{
    return WriteText(strText);
}

int VSetupStream::FindLineBreak(const CStringEx& strText)
{
    const int nLength = strText.GetLength();
    if (nLength < LINE_BREAK_LENGTH)
        return nLength;
    for (int i = LINE_BREAK_LENGTH - 1; i < nLength; ++i)
    {
        if (IsLineBreakChar(strText[i]))
            return i + 1;
    }
    return nLength;
}

CStringEx VSetupStream::InsertLineBreaks(const CStringEx& strText)
{
    if (strText.GetLength() < LINE_BREAK_LENGTH)
        return strText;
    CStringEx strResult;
    CStringEx strRest = strText;
    while (strRest.GetLength() >= LINE_BREAK_LENGTH)
    {
        const int nBreak = FindLineBreak(strRest);
        strResult += strRest.left(nBreak);
        if (nBreak < strRest.GetLength())
            strResult += gstrLineBreak;
        strRest = strRest.mid(nBreak);
    }
    strResult += strRest;
    return strResult;
}
