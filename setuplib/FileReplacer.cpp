#include "FileReplacer.h"

#include "FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The temporary file is private until it takes its final mode.
constexpr int kTempMode = 0600;

// The umask, read without ever loosening it for another thread.
mode_t CurrentUmask()
{
    const mode_t nMask = umask(077);
    umask(nMask);
    return nMask;
}

// Whether the caller may replace an existing regular file: it could write
// the file in place, or it owns the file and could make it writable.
bool MayReplace(const CStringEx& strTarget, const struct stat& st)
{
    int fd;
    do
        fd = ::open(strTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0)
    {
        ::close(fd);
        return true;
    }
    // A running program (ETXTBSY) cannot be written in place but can be
    // replaced; only a refused right counts.
    if (errno != EACCES && errno != EPERM)
        return true;
    if (st.st_uid == geteuid())
        return true;
    errno = EACCES;
    return false;
}

// Puts the temporary file at the target's name without replacing anything:
// renameat2 where the file system supports it, else a hard link (which
// fails just as exactly) and the removal of the temporary name.
bool RenameNoReplace(const CStringEx& strTemp, const CStringEx& strTarget)
{
    if (renameat2(AT_FDCWD, strTemp.c_str(), AT_FDCWD, strTarget.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(strTemp.c_str(), strTarget.c_str()) != 0)
        return false;
    unlink(strTemp.c_str());
    return true;
}
} // namespace

CFileReplacer::~CFileReplacer()
{
    Abandon();
}

BOOL CFileReplacer::Open(const CStringEx& strTarget)
{
    Abandon();
    m_strTarget = strTarget;
    struct stat st;
    if (lstat(strTarget.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
        {
            errno = EISDIR;
            return FALSE;
        }
        if (S_ISREG(st.st_mode) && !MayReplace(strTarget, st))
            return FALSE;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        {
            // A device or pipe is written as it is: replacing it by a plain
            // file would break it for everyone.
            do
                m_nFd = ::open(strTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            while (m_nFd < 0 && errno == EINTR);
            if (m_nFd >= 0 && (fstat(m_nFd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            {
                // Swapped for a plain file meanwhile: that is not written
                // in place.
                ::close(m_nFd);
                m_nFd = -1;
                errno = EAGAIN;
            }
            return m_nFd >= 0 ? TRUE : FALSE;
        }
    }
    else if (errno != ENOENT)
        return FALSE;

    m_nFd = CreateTempFileNextTo(strTarget, m_strTemp, kTempMode);
    return m_nFd >= 0 ? TRUE : FALSE;
}

BOOL CFileReplacer::Commit(BOOL bNoReplace, int nNewMode)
{
    if (m_nFd < 0)
    {
        errno = EBADF;
        return FALSE;
    }
    if (m_strTemp.IsEmpty())
    {
        const int fd = m_nFd;
        m_nFd = -1;
        return ::close(fd) == 0 ? TRUE : FALSE;
    }

    struct stat st;
    if (!bNoReplace && lstat(m_strTarget.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    {
        // The owner first: changing it clears the set-id bits that the mode
        // then puts back.
        if (fchown(m_nFd, st.st_uid, st.st_gid) != 0)
        {
            // Not allowed to give the file away: it stays the caller's.
        }
        fchmod(m_nFd, st.st_mode & 07777);
    }
    else
        fchmod(m_nFd, static_cast<mode_t>(nNewMode) & ~CurrentUmask() & 07777);

    const int fd = m_nFd;
    m_nFd = -1;
    const bool bPlaced = ::close(fd) == 0 && (bNoReplace ? RenameNoReplace(m_strTemp, m_strTarget)
                                                         : std::rename(m_strTemp.c_str(), m_strTarget.c_str()) == 0);
    if (!bPlaced)
    {
        const int nErrno = errno;
        unlink(m_strTemp.c_str());
        errno = nErrno;
    }
    m_strTemp = "";
    return bPlaced ? TRUE : FALSE;
}

void CFileReplacer::Abandon()
{
    const int nErrno = errno;
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    if (!m_strTemp.IsEmpty())
        unlink(m_strTemp.c_str());
    m_strTemp = "";
    errno = nErrno;
}
