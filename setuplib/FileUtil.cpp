#include "FileUtil.h"

#include "FileEx.h"
#include "FileReplacer.h"
#include "PathUtil.h"
#include "Strutil.h"
#include "TextLineFile.h"

#include <QDateTime>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
int gnLastErrorCode = 0;

constexpr int kCopyBlockSize = 65536;
constexpr int kChecksumBlockSize = 1024;
constexpr int kMaxTextLineLength = 1022;

// Owns a file descriptor; closing it on the way out keeps errno, so the
// caller still sees why the operation failed.
class CFdGuard
{
public:
    explicit CFdGuard(int nFd = -1) : m_nFd(nFd) {}
    ~CFdGuard()
    {
        if (m_nFd >= 0)
        {
            const int nErrno = errno;
            ::close(m_nFd);
            errno = nErrno;
        }
    }
    CFdGuard(const CFdGuard&) = delete;
    CFdGuard& operator=(const CFdGuard&) = delete;

    int Get() const { return m_nFd; }
    // Closes now and tells whether the close succeeded.
    bool Close()
    {
        const int nFd = m_nFd;
        m_nFd = -1;
        return nFd < 0 || ::close(nFd) == 0;
    }

private:
    int m_nFd;
};

LPCTSTR NonNullPath(LPCTSTR sz)
{
    return sz ? sz : "";
}

int OpenFd(LPCTSTR szPath, int nFlags)
{
    int nFd;
    do
        nFd = ::open(NonNullPath(szPath), nFlags | O_CLOEXEC, 0664);
    while (nFd < 0 && errno == EINTR);
    return nFd;
}

// Moves the source's bytes to the target until the source ends; false at the
// first failed read or write.
bool CopyBlocks(int nFdSource, int nFdTarget)
{
    std::vector<char> buffer(kCopyBlockSize);
    for (;;)
    {
        PumpMessages();
        ssize_t nRead;
        do
            nRead = ::read(nFdSource, buffer.data(), buffer.size());
        while (nRead < 0 && errno == EINTR);
        if (nRead < 0)
            return false;
        if (nRead == 0)
            return true;
        if (!WriteAllBytes(nFdTarget, buffer.data(), nRead))
            return false;
    }
}

// Copying or appending a file onto itself would empty it or make it grow
// without end, whatever spelling of the path names it.
bool IsSameFile(int nFd1, int nFd2)
{
    struct stat st1;
    struct stat st2;
    return fstat(nFd1, &st1) == 0 && fstat(nFd2, &st2) == 0 && st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino;
}

// The same, for a file that is only named: its name is looked up (links
// followed) but nothing is opened.
bool IsSameFile(int nFd, LPCTSTR szPath)
{
    struct stat st1;
    struct stat st2;
    return fstat(nFd, &st1) == 0 && stat(szPath, &st2) == 0 && st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino;
}

CStringEx NonNull(const CStringEx& str)
{
    return str.isNull() ? CStringEx("") : str;
}

// Cuts the text before its last backslash; a text without one stays.
CStringEx CutBeforeLastBackslash(const CStringEx& str)
{
    const int nIndex = str.findRev('\\');
    return nIndex < 0 ? str : str.left(nIndex);
}
} // namespace

CStringEx GetFileExtension(CStringEx strPath)
{
    const CStringEx strName = GetFileName(strPath);
    const int nDot = strName.findRev('.');
    if (nDot <= 0 || nDot >= strName.GetLength() - 1)
        return CStringEx("");
    return strName.mid(nDot + 1);
}

BOOL GetFileSize(CStringEx strPath, long& lSize)
{
    lSize = 0;
    CFileEx file;
    if (!file.Open(strPath, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FALSE;
    struct stat st;
    if (fstat(file.handle(), &st) == 0)
        lSize = static_cast<long>(st.st_size);
    file.close();
    return TRUE;
}

BOOL GetFileDateTime(CStringEx strPath, QDateTime& dateTime)
{
    dateTime = QDateTime::fromSecsSinceEpoch(0);
    CFileEx file;
    if (!file.Open(strPath, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FALSE;
    struct stat st;
    if (fstat(file.handle(), &st) == 0)
        dateTime = QDateTime::fromSecsSinceEpoch(st.st_mtime);
    file.close();
    return TRUE;
}

BOOL GetFileChecksum(CStringEx strPath, unsigned long& ulChecksum)
{
    ulChecksum = 0;
    CFileEx file;
    if (!file.Open(strPath, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FALSE;
    uint32_t nSum = 0;
    unsigned char buffer[kChecksumBlockSize];
    for (;;)
    {
        const qint64 nRead = file.read(reinterpret_cast<char*>(buffer), kChecksumBlockSize);
        if (nRead < 0)
            return FALSE;
        for (qint64 i = 0; i < nRead; i += 4)
        {
            // A last group of 1 to 3 bytes counts with zero high-order bytes.
            uint32_t nWord = 0;
            for (qint64 j = 0; j < 4 && i + j < nRead; ++j)
                nWord |= static_cast<uint32_t>(buffer[i + j]) << (8 * j);
            nSum += nWord;
        }
        if (nRead < kChecksumBlockSize)
            break;
    }
    file.close();
    ulChecksum = nSum;
    return TRUE;
}

CStringEx FormatSizeMB(double dBytes)
{
    const double dKB = dBytes / 1024;
    const double dMB = dKB / 1024;
    CStringEx str;
    if (dMB >= 10)
        str.Format("%0.0f MB", dMB);
    else if (dMB >= 1)
        str.Format("%0.1f MB", dMB);
    else
        str.Format("%0.0f KB", dKB);
    return str;
}

CStringEx FormatSize(double dBytes)
{
    const double dKB = dBytes / 1024;
    const double dMB = dKB / 1024;
    const double dGB = dMB / 1024;
    const double dTB = dGB / 1024;
    CStringEx str;
    if (dTB >= 10)
        str.Format("%0.0f TB", dTB);
    else if (dTB >= 1)
        str.Format("%0.1f TB", dTB);
    else if (dGB >= 10)
        str.Format("%0.0f GB", dGB);
    else if (dGB >= 1)
        str.Format("%0.1f GB", dGB);
    else if (dMB >= 10)
        str.Format("%0.0f MB", dMB);
    else if (dMB >= 1)
        str.Format("%0.1f MB", dMB);
    else
        str.Format("%0.0f KB", dKB);
    return str;
}

CStringEx ShortenPath(CStringEx strPath, int nMaxLength)
{
    if (strPath.GetLength() < nMaxLength)
        return strPath;
    const CStringEx strHead = CutBeforeLastBackslash(CutBeforeLastBackslash(strPath.left(nMaxLength)));
    return strHead + "\\...\\" + GetFileName(strPath);
}

int GetLastErrorCode()
{
    gnLastErrorCode = errno;
    return gnLastErrorCode;
}

int GetFileMode(LPCTSTR szPath)
{
    struct stat st;
    if (stat(NonNullPath(szPath), &st) != 0)
        return 0;
    return static_cast<int>(st.st_mode);
}

int SetFileMode(LPCTSTR szPath, int nMode)
{
    // Never through a link: the mode of whatever a link at the name points
    // to is not this caller's to change.
    if (fchmodat(AT_FDCWD, NonNullPath(szPath), static_cast<mode_t>(nMode), AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    if (errno == EOPNOTSUPP)
        errno = ELOOP;
    return -1;
}

int AddOwnerWriteBit(LPCTSTR szPath)
{
    struct stat st;
    if (lstat(NonNullPath(szPath), &st) != 0)
        return -1;
    const int nMode = static_cast<int>(st.st_mode & 07777);
    return SetFileMode(szPath, nMode | S_IWUSR) == 0 ? nMode : -1;
}

BOOL CopyFile(LPCTSTR szSource, LPCTSTR szTarget, BOOL bFailIfExists)
{
    struct stat st;
    if (bFailIfExists && lstat(NonNullPath(szTarget), &st) == 0)
    {
        errno = EEXIST;
        return FALSE;
    }
    CFdGuard source(OpenFd(szSource, O_RDONLY));
    if (source.Get() < 0)
        return FALSE;
    CreateDirPath(GetParentDir(NonNullPath(szTarget)));
    if (IsSameFile(source.Get(), NonNullPath(szTarget)))
    {
        errno = EINVAL;
        return FALSE;
    }
    CFileReplacer target;
    if (!target.Open(NonNullPath(szTarget)))
        return FALSE;
    if (!CopyBlocks(source.Get(), target.GetFd()))
    {
        target.Abandon();
        return FALSE;
    }
    source.Close();
    return target.Commit(bFailIfExists);
}

BOOL RemoveFile(LPCTSTR szPath)
{
    if (!szPath || !*szPath)
        return FALSE;
    return unlink(szPath) == 0 ? TRUE : FALSE;
}

BOOL AppendFile(LPCTSTR szSource, LPCTSTR szTarget)
{
    CFdGuard source(OpenFd(szSource, O_RDONLY));
    const int nSourceErrno = errno;
    CreateDirPath(GetParentDir(NonNullPath(szTarget)));
    // Appending extends a file in place, so a link at the name is refused.
    CFdGuard target(OpenFd(szTarget, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW));
    if (source.Get() < 0)
    {
        errno = nSourceErrno;
        return FALSE;
    }
    if (target.Get() < 0)
        return FALSE;
    if (IsSameFile(source.Get(), target.Get()))
    {
        errno = EINVAL;
        return FALSE;
    }
    if (!CopyBlocks(source.Get(), target.Get()))
        return FALSE;
    source.Close();
    return target.Close() ? TRUE : FALSE;
}

BOOL FileContainsString(CStringEx strPath, CStringEx strText, int bCaseSensitive)
{
    CTextLineFile file(kMaxTextLineLength);
    if (!file.OpenRead(strPath))
        return FALSE;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        if (file.ReadLine(strLine) != CTextLineFile::eLineRead)
            return FALSE;
        if (ContainsString(strLine, strText, bCaseSensitive))
            return TRUE;
    }
}

BOOL ReplaceInFile(CStringEx strPath, CStringEx strSearch, CStringEx strReplacement, int bCaseSensitive)
{
    // The file is edited where it is named: a link there is refused, so that
    // no other file's text is read, or put into a file of other rights.
    CTextLineFile file(kMaxTextLineLength);
    if (!file.OpenReadNoFollow(strPath))
        return FALSE;
    // The result is written beside the file and renamed over it, with the
    // file's own mode and owner: a read-only file needs no mode change.
    CTextLineFile result(kMaxTextLineLength);
    if (!result.OpenWrite(strPath, FALSE))
        return FALSE;
    CStringEx strLine;
    for (;;)
    {
        PumpMessages();
        const CTextLineFile::EReadResult eRead = file.ReadLine(strLine);
        if (eRead == CTextLineFile::eEndOfFile)
            break;
        if (eRead == CTextLineFile::eReadFailed ||
            !result.WriteLine(ReplaceAll(strLine, strSearch, strReplacement, bCaseSensitive)))
        {
            result.Abandon();
            return FALSE;
        }
    }
    file.Close();
    return result.Close();
}

CStringEx MakeTempFileNextTo(CStringEx strPath)
{
    CStringEx strTemp;
    const int fd = CreateTempFileNextTo(strPath, strTemp, 0664);
    if (fd < 0)
        return CStringEx("");
    ::close(fd);
    return strTemp;
}

int CreateTempFileNextTo(CStringEx strPath, CStringEx& strTemp, int nMode)
{
    CStringEx strDirectory = GetParentDir(strPath);
    // GetParentDir gives "" for a file right under the root as well as for a
    // bare name; the former belongs in "/", not in the current directory.
    if (strDirectory.IsEmpty() && TrimString(strPath).GetAt(0) == '/')
        strDirectory = "/";
    const int fd = CreateUniqueFile(strDirectory, strTemp, nMode);
    strTemp = NonNull(strTemp);
    return fd;
}

bool WriteAllBytes(int nFd, const char* p, ssize_t nLength)
{
    while (nLength > 0)
    {
        const ssize_t nWritten = ::write(nFd, p, static_cast<size_t>(nLength));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
        {
            if (nWritten == 0)
                errno = EIO;
            return false;
        }
        p += nWritten;
        nLength -= nWritten;
    }
    return true;
}
