// A text file read and written line by line, the way the library's profile
// and file helpers see text: the pieces between newline characters are the
// lines (the piece after the last newline is a line too, also when it is
// empty), every byte is one Latin-1 character, and a line longer than the
// reader's limit ends the reading as a failure. Every written line gets a
// newline and goes to the file at once.
#ifndef TEXTLINEFILE_H
#define TEXTLINEFILE_H

#include "FileReplacer.h"
#include "StringEx.h"

class CTextLineFile
{
public:
    explicit CTextLineFile(int nMaxLineLength);
    ~CTextLineFile();
    CTextLineFile(const CTextLineFile&) = delete;
    CTextLineFile& operator=(const CTextLineFile&) = delete;

    // Opens for reading only; a missing file is never created.
    BOOL OpenRead(const CStringEx& strPath);
    // The same, failing on a symbolic link at the name.
    BOOL OpenReadNoFollow(const CStringEx& strPath);
    // Opens for writing. With bAppend the lines go to the end of the file,
    // which is created when missing (permission bits 0664 less the umask); a
    // link at the name is refused. Without it the lines go to a new file
    // beside strPath that Close renames over it (see CFileReplacer): the
    // file then holds exactly the lines written, and a link at the name is
    // replaced, never followed.
    BOOL OpenWrite(const CStringEx& strPath, BOOL bAppend);
    // Opens a file that must already exist for writing and empties it; a
    // symbolic link at the name is not followed.
    BOOL OpenExisting(const CStringEx& strPath);
    // Creates a temporary file exclusively beside strPath and keeps it open
    // for writing. Returns its name, or "" (leaving nothing behind) on
    // failure.
    CStringEx OpenTempNextTo(const CStringEx& strPath);

    enum EReadResult
    {
        eReadFailed = -1,
        eEndOfFile = 0,
        eLineRead = 1
    };
    // The next line without its newline, or the end of the file, or a
    // failure (a line over the limit or a read error). Nothing is read after
    // the end or a failure.
    EReadResult ReadLine(CStringEx& strLine);
    // The same, giving the line's bytes where they lie in the reader; they
    // stay valid until the next read or the close.
    EReadResult ReadLine(QByteArrayView& line);

    // Writes the line and a newline; FALSE when the write failed.
    BOOL WriteLine(const CStringEx& strLine);

    // FALSE when a write or the close itself failed, or when a file opened
    // by OpenWrite without bAppend could not be put in place (it is then
    // left as it was).
    BOOL Close();
    // Closes; a file opened by OpenWrite without bAppend is left as it was.
    void Abandon();
    BOOL IsOpen() const { return m_nFd >= 0; }

private:
    BOOL OpenWith(const CStringEx& strPath, int nFlags);
    // Refills the buffer: the number of bytes read, 0 at the end of the
    // file, -1 on a read error.
    qsizetype FillBuffer();

    int m_nFd = -1;
    // Holds m_nFd while a file is written beside its target.
    CFileReplacer m_replacer;
    int m_nMaxLineLength;
    bool m_bDone = false;
    bool m_bWriteFailed = false;
    QByteArray m_buffer;
    int m_nBufferPos = 0;
    int m_nBufferLength = 0;
    // A line that runs over the end of the buffer is put together here.
    QByteArray m_line;
};

#endif
