#include "MultiLineStream.h"

#include "Strutil.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// gstrLine and gstrLineBreak live with the library's other global objects.
char VSetupStream::gszLineBuffer[VSetupStream::LINE_BUFFER_SIZE];

namespace
{

bool IsLineBreakChar(char c)
{
    return std::find(std::begin(gacLineBreakChars), std::end(gacLineBreakChars), c) != std::end(gacLineBreakChars);
}

// The standard stream creates a file for these modes: anything that writes,
// except reading and writing in place ("r+"), which needs an existing file.
bool OpenModeCreates(std::ios_base::openmode nMode)
{
    const bool bWrites = (nMode & (std::ios_base::out | std::ios_base::app)) != 0;
    const bool bInPlace = (nMode & std::ios_base::in) && !(nMode & (std::ios_base::trunc | std::ios_base::app));
    return bWrites && !bInPlace;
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
    // The standard stream would create a missing file with 0666; create it
    // here first with the caller's bits. An existing file is left alone.
    if (OpenModeCreates(nMode))
    {
        const int fd = ::open(szName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(nPermission));
        if (fd >= 0)
            ::close(fd);
    }
    std::fstream::open(szName, nMode);
}

std::istream* VSetupStream::ReadTrimmedLine(char cDelimiter)
{
    std::istream* pReturnValue = &ReadPhysicalLine(gszLineBuffer, LINE_BUFFER_SIZE, cDelimiter);
    gstrLine = CStringEx::fromLatin1(gszLineBuffer);
    gstrLine = TrimString(gstrLine);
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

VSetupStream& VSetupStream::getline(CStringEx& strLine, char cDelimiter)
{
    SETUP_ASSERT_AT(cDelimiter != gcNextLineIndicator, "MultiLineStream", 344);
    strLine = "";
    std::istream* pReturnValue = ReadTrimmedLine(cDelimiter);
    while (!gstrLine.IsEmpty() && gstrLine[gstrLine.GetLength() - 1] == gcNextLineIndicator)
    {
        gstrLine.truncate(gstrLine.GetLength() - 1);
        strLine += gstrLine;
        pReturnValue = ReadTrimmedLine(cDelimiter);
    }
    strLine += gstrLine;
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
