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
    int nFlags = O_CLOEXEC;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        nFlags |= O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        nFlags |= O_WRONLY | O_CREAT;
    else
        nFlags |= O_RDONLY;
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
