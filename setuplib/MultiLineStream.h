// VSetupStream: the text-file stream every setup file goes through.
//
// It is a standard file stream with two additions: getline returns logical
// lines (each physical line trimmed, a trailing backslash continuing the line
// on the next physical line), and the string writer breaks long texts after
// a comma or a vertical bar with the same continuation mark, so that the
// reader joins them again.
//
// The reader works in shared static buffers: two streams must not read at
// the same time.
#ifndef MULTILINESTREAM_H
#define MULTILINESTREAM_H

#include "StringEx.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <type_traits>

// The continuation character at the end of a physical line.
inline constexpr char gcNextLineIndicator = '\\';
// The characters after which the writer may break a long line, as a
// NUL-terminated string.
inline constexpr char gacLineBreakChars[] = ",|";

class VSetupStream : public std::fstream
{
public:
    // A physical line holds at most this many characters (plus the NUL).
    static constexpr int LINE_BUFFER_SIZE = 2046;
    // Texts of this length or more are broken by the writer.
    static constexpr int LINE_BREAK_LENGTH = 1024;

    VSetupStream() = default;
    VSetupStream(LPCTSTR szName, std::ios_base::openmode nMode, int nPermission = 0664);
    ~VSetupStream() override;

    // Opens like the standard stream; a file the open creates gets the
    // permission bits nPermission (less the umask) instead of 0666. A mode
    // that writes never follows a symbolic link at the name: the open fails.
    void open(LPCTSTR szName, std::ios_base::openmode nMode = std::ios_base::in | std::ios_base::out,
              int nPermission = 0664);

    // Reads one logical line. Callers pass '\n' as the delimiter.
    VSetupStream& getline(CStringEx& strLine, char cDelimiter);
    // Read one logical line and copy at most nCount characters of it, with a
    // terminating NUL, into a buffer of nCount + 1 bytes.
    VSetupStream& getline(char* pszBuffer, int nCount, char cDelimiter);
    VSetupStream& getline(unsigned char* pszBuffer, int nCount, char cDelimiter);
    VSetupStream& getline(signed char* pszBuffer, int nCount, char cDelimiter);

    // The plain physical read of the standard stream: at most nCount - 1
    // characters up to the delimiter, which is consumed and not stored.
    VSetupStream& ReadPhysicalLine(char* pszBuffer, int nCount, char cDelimiter);

    // The standard stream's own reads and writes, giving back this stream so
    // that calls chain on it as on the line reader and the string writer.
    using std::fstream::get;
    VSetupStream& get(char& c)
    {
        std::istream::get(c);
        return *this;
    }
    VSetupStream& get(char* pszBuffer, std::streamsize nCount, char cDelimiter = '\n')
    {
        std::istream::get(pszBuffer, nCount, cDelimiter);
        return *this;
    }
    VSetupStream& get(std::streambuf& buffer, char cDelimiter = '\n')
    {
        std::istream::get(buffer, cDelimiter);
        return *this;
    }
    VSetupStream& read(char* pBuffer, std::streamsize nCount)
    {
        std::istream::read(pBuffer, nCount);
        return *this;
    }
    VSetupStream& write(const char* pBuffer, std::streamsize nCount)
    {
        std::ostream::write(pBuffer, nCount);
        return *this;
    }
    // Word and number extraction, and the input manipulators.
    template <class T>
    requires requires(std::istream& is, T& value) { is >> value; }
    VSetupStream& operator>>(T& value)
    {
        static_cast<std::istream&>(*this) >> value;
        return *this;
    }
    VSetupStream& operator>>(std::istream& (*pfnManipulator)(std::istream&))
    {
        pfnManipulator(*this);
        return *this;
    }
    VSetupStream& operator>>(std::ios& (*pfnManipulator)(std::ios&))
    {
        pfnManipulator(*this);
        return *this;
    }
    VSetupStream& operator>>(std::ios_base& (*pfnManipulator)(std::ios_base&))
    {
        pfnManipulator(*this);
        return *this;
    }

    // Write a text with long lines broken; no line end is added.
    VSetupStream& operator<<(LPCTSTR szText);
    VSetupStream& operator<<(const unsigned char* szText);
    VSetupStream& operator<<(const signed char* szText);
    VSetupStream& operator<<(const CStringEx& strText);

    // Everything else the standard stream can write (numbers, characters,
    // manipulators) is written unchanged and still gives back this stream.
    template <class T>
    requires(!std::is_convertible_v<const T&, LPCTSTR> && !std::is_convertible_v<const T&, const unsigned char*> &&
             !std::is_convertible_v<const T&, const signed char*>) &&
        requires(std::ostream& os, const T& value)
    {
        os << value;
    }
    VSetupStream& operator<<(const T& value)
    {
        static_cast<std::ostream&>(*this) << value;
        return *this;
    }
    VSetupStream& operator<<(std::ostream& (*pfnManipulator)(std::ostream&))
    {
        pfnManipulator(*this);
        return *this;
    }
    VSetupStream& operator<<(std::ios& (*pfnManipulator)(std::ios&))
    {
        pfnManipulator(*this);
        return *this;
    }
    VSetupStream& operator<<(std::ios_base& (*pfnManipulator)(std::ios_base&))
    {
        pfnManipulator(*this);
        return *this;
    }

    // Where the writer breaks a text: the length of the text when it is
    // shorter than LINE_BREAK_LENGTH, else the index after the first break
    // character at index LINE_BREAK_LENGTH - 1 or later, else the length.
    static int FindLineBreak(const CStringEx& strText);
    // The text with gstrLineBreak inserted at every break.
    static CStringEx InsertLineBreaks(const CStringEx& strText);

    // Shared by all streams (see the note at the top).
    static char gszLineBuffer[LINE_BUFFER_SIZE];
    static CStringEx gstrLine;
    static CStringEx gstrLineBreak;

private:
    // Reads one physical line into gszLineBuffer and gives its text, up to
    // a NUL, trimmed.
    std::istream* ReadTrimmedLine(char cDelimiter, QByteArrayView& piece);
    // Joins the trimmed physical lines of one logical line into line; piece
    // is the last of them.
    std::istream* ReadJoinedLine(QByteArray& line, char cDelimiter, QByteArrayView& piece);
    VSetupStream& CopyLine(char* pszBuffer, int nCount, char cDelimiter, int nLengthAssertLine, int nReturnAssertLine);
    VSetupStream& WriteText(const CStringEx& strText);
};

#endif
