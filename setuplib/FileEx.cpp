#include "FileEx.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

BOOL CFileEx::Open(const CStringEx& strName, QIODevice::OpenMode mode)
{
    if (isOpen())
        close();
    // The name goes to the system as its Latin-1 bytes: a file name made
    // from a QString would be encoded as UTF-8 and miss names with bytes
    // above 127.
    if (mode & QIODevice::Append)
        mode |= QIODevice::WriteOnly;
    int nFlags = O_CLOEXEC;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        nFlags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        nFlags |= O_WRONLY;
    else
        nFlags |= O_RDONLY;
    // The modes mean what they mean for QFile: a file opened for writing is
    // created unless ExistingOnly is given, must be new with NewOnly, and is
    // emptied when opened for writing only, unless it is appended to.
    if (mode & QIODevice::WriteOnly)
    {
        if (mode & QIODevice::NewOnly)
            nFlags |= O_CREAT | O_EXCL;
        else if (!(mode & QIODevice::ExistingOnly))
            nFlags |= O_CREAT;
        if (!(mode & (QIODevice::ReadOnly | QIODevice::Append | QIODevice::NewOnly)))
            nFlags |= O_TRUNC;
    }
    if (mode & QIODevice::Truncate)
        nFlags |= O_TRUNC;
    if (mode & QIODevice::Append)
        nFlags |= O_APPEND;
    int nFd;
    do
        nFd = ::open(strName.c_str(), nFlags, 0664);
    while (nFd < 0 && errno == EINTR);
    if (nFd < 0)
        return FALSE;
    if (!QFile::open(nFd, mode, QFileDevice::AutoCloseHandle))
    {
        ::close(nFd);
        return FALSE;
    }
    return TRUE;
}
