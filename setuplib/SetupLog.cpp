#include "SetupLog.h"

#include "FileUtil.h"
#include "PathUtil.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Creation modes of the log file: the first entry of a process, and every
// later one (also WriteIfLevel's first entry in append mode).
constexpr mode_t kFirstEntryMode = 0664;
constexpr mode_t kLaterEntryMode = 0644;
// The log's own directory is made closed to group and others so that it
// passes the ownership check below whatever the process's umask is.
constexpr mode_t kLogDirMode = 0755;

CStringEx LogDirectory(const CStringEx& strFileName)
{
    CStringEx strDir = GetParentDir(strFileName);
    while (strDir.GetLength() > 1 && strDir[strDir.GetLength() - 1] == '/')
        strDir.truncate(strDir.GetLength() - 1);
    if (strDir.IsEmpty())
        return CStringEx(strFileName[0] == '/' ? "/" : ".");
    return strDir;
}

bool IsOwnedByUs(const struct stat& info)
{
    return info.st_uid == geteuid();
}

// Why the open of a log path failed with nError, when the failure is a
// refusal of what stands at the path (a link, or something of the wrong
// kind) rather than a missing or unreadable one; else nullptr.
const char* RefusalOfOpen(const CStringEx& strPath, int nError)
{
    if (nError != ELOOP && nError != ENOTDIR)
        return nullptr;
    struct stat info = {};
    if (lstat(strPath.c_str(), &info) != 0)
        return nullptr;
    if (S_ISLNK(info.st_mode))
        return "is a symbolic link";
    return nError == ENOTDIR ? "is not a directory" : nullptr;
}

// The directory may hold the log only when no one but us can add, remove or
// replace entries in it. nullptr when it may, else why not.
const char* RefusalOfDirectory(int fdDir)
{
    struct stat info = {};
    if (fstat(fdDir, &info) != 0 || !S_ISDIR(info.st_mode))
        return "is not a directory";
    if (!IsOwnedByUs(info))
        return "is owned by another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "is writable by group or others";
    return nullptr;
}

const char* RefusalOfLogFile(int fd)
{
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return "is not a regular file";
    if (!IsOwnedByUs(info))
        return "is owned by another user";
    return nullptr;
}

} // namespace

VSetupLog::VSetupLog() : m_strFileName(JoinPath(JoinPath("/tmp", "tavik", 1), "Setup.log", 1))
{
    std::fprintf(stderr, "Log file name:%s\n", m_strFileName.c_str());
}

VSetupLog::VSetupLog(CStringEx strFileName) : m_strFileName(strFileName) {}

VSetupLog::VSetupLog(const VSetupLog& other)
    : m_strFileName(other.m_strFileName), m_nLevel(other.m_nLevel), m_nOpenCount(other.m_nOpenCount), m_bAppend(1)
{
}

// The append flag is this log's own and is kept.
VSetupLog& VSetupLog::operator=(const VSetupLog& other)
{
    m_strFileName = other.m_strFileName;
    m_nLevel = other.m_nLevel;
    m_nOpenCount = other.m_nOpenCount;
    return *this;
}

VSetupLog::~VSetupLog() = default;

int VSetupLog::Write(CStringEx strText)
{
    return WriteEntry(strText, kFirstEntryMode);
}

int VSetupLog::WriteIfLevel(CStringEx strText, int nLevel)
{
    if (nLevel < m_nLevel)
        return 0;
    if (WriteEntry(strText, kLaterEntryMode))
        return 1;
    std::fprintf(stderr, "Couldn't write to log : %s\n", strText.c_str());
    return 0;
}

void VSetupLog::SetFileName(CStringEx strFileName, int bAppend)
{
    if (!strFileName.IsEmpty())
        m_strFileName = strFileName;
    m_bAppend = bAppend;
}

int VSetupLog::OpenForAppend()
{
    return OpenEntry(kLaterEntryMode);
}

int VSetupLog::OpenEntry(mode_t nFirstAppendMode)
{
    if (m_nOpenCount != 0)
        return OpenLogFile(kLaterEntryMode, false);

    // The first entry of the process makes the directory chain; the outcome
    // shows in the open that follows.
    const CStringEx strDir = LogDirectory(m_strFileName);
    CreateDirPath(GetParentDir(strDir));
    mkdir(strDir.c_str(), kLogDirMode);
    const int fd = m_bAppend ? OpenLogFile(nFirstAppendMode, false) : OpenLogFile(kFirstEntryMode, true);
    ++m_nOpenCount;
    return fd;
}

int VSetupLog::WriteEntry(const CStringEx& strText, mode_t nFirstAppendMode)
{
    const int fd = OpenEntry(nFirstAppendMode);
    if (fd < 0)
        return 0;

    // One write per entry keeps lines of concurrent writers whole.
    QByteArray entry = strText.qstring().toLatin1();
    entry.append('\n');
    const bool bWritten = WriteAllBytes(fd, entry.constData(), entry.size());
    const bool bClosed = close(fd) == 0;
    return bWritten && bClosed ? 1 : 0;
}

// Opens the log for appending, never through a symbolic link, and only in a
// directory and as a file that belong to us. Returns the descriptor, or -1.
int VSetupLog::OpenLogFile(mode_t nMode, bool bTruncate)
{
    const CStringEx strDir = LogDirectory(m_strFileName);
    const int fdDir = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fdDir < 0)
        return Refuse(strDir, RefusalOfOpen(strDir, errno));
    if (const char* szRefusal = RefusalOfDirectory(fdDir))
    {
        close(fdDir);
        return Refuse(strDir, szRefusal);
    }
    const int fd = openat(fdDir, ::GetFileName(m_strFileName).c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, nMode);
    close(fdDir);
    if (fd < 0)
        return Refuse(m_strFileName, RefusalOfOpen(m_strFileName, errno));
    // Truncation waits until the file is known to be ours.
    if (const char* szRefusal = RefusalOfLogFile(fd))
    {
        close(fd);
        return Refuse(m_strFileName, szRefusal);
    }
    if (bTruncate && ftruncate(fd, 0) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// A refused log would otherwise leave no trace at all: the first refusal
// is told once on standard error. Returns -1, the failed open.
int VSetupLog::Refuse(const CStringEx& strPath, const char* szRefusal)
{
    if (szRefusal && !m_bRefusalReported)
    {
        m_bRefusalReported = true;
        std::fprintf(stderr, "Setup log refused: %s %s\n", strPath.c_str(), szRefusal);
    }
    return -1;
}
