// Opening the files the library writes, the safe way for a program that runs
// as root: a missing file is created with the permission bits 0664 (less the
// umask), an existing one is emptied, and neither happens through a symbolic
// link at the name or to anything but a regular file.
#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include "StringEx.h"

#include <ios>

// Holds the file open, without following a link at its name, while a stream
// opens the same file again through the descriptor's /proc name.
class COutputFileHandle
{
public:
    explicit COutputFileHandle(const CStringEx& strPath);
    ~COutputFileHandle();
    COutputFileHandle(const COutputFileHandle&) = delete;
    COutputFileHandle& operator=(const COutputFileHandle&) = delete;

    bool IsOpen() const { return m_nFd >= 0; }
    // A name that opens exactly the file held, whatever happens to the path.
    CStringEx GetReopenPath() const;

private:
    int m_nFd = -1;
};

// Opens the stream on the file for writing, emptied; false when the file
// cannot be created or opened, or is no regular file.
template <class Stream> bool OpenOutputFile(Stream& stream, const CStringEx& strPath)
{
    COutputFileHandle handle(strPath);
    if (!handle.IsOpen())
        return false;
    stream.open(handle.GetReopenPath().c_str(), std::ios_base::out | std::ios_base::trunc);
    return stream.is_open();
}

#endif
