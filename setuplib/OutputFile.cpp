/*
 * Opens the output file once without following a symbolic link and holds the descriptor, so a
 * stream can reopen exactly that file through its /proc/self/fd name.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

COutputFileHandle::COutputFileHandle(const CStringEx& strPath)
{
    if (strPath.IsEmpty())
        return;
    // Non-blocking, so that a FIFO at the name cannot stall the open.
    m_nFd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0664);
    if (m_nFd < 0)
        return;
    struct stat st;
    // A FIFO, device or other non-regular file is closed again and the handle marked unopened, so
    // IsOpen reports false.
    if (fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(m_nFd);
        m_nFd = -1;
    }
}

COutputFileHandle::~COutputFileHandle()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}

CStringEx COutputFileHandle::GetReopenPath() const
{
    CStringEx strPath;
    strPath.Format("/proc/self/fd/%d", m_nFd);
    return strPath;
}
