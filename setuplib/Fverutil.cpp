#include "Fverutil.h"

#include "FileUtil.h"
#include "PathUtil.h"
#include "Strutil.h"

#include <QDateTime>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A version field as strtol reads it on the 32-bit systems these version
// texts come from: out-of-range numbers stop at the 32-bit limits.
long VersionField(const CStringEx& strVersion, int nField)
{
    const long lValue = std::strtol(GetToken(strVersion, ".", nField).c_str(), nullptr, 10);
    if (lValue > INT32_MAX)
        return INT32_MAX;
    if (lValue < INT32_MIN)
        return INT32_MIN;
    return lValue;
}

// While it lives, an existing target carries its owner's write bit so that
// it can be appended to; its own mode comes back afterwards. The target is
// never opened to group or others: the installer runs as root and puts
// files in place that other users run. The modes change through a
// descriptor opened without following a link, so a link at the name never
// lends its target's mode to be changed. (Copies need none of this: they
// replace the target by a rename and keep its mode.)
class COwnerWritable
{
public:
    explicit COwnerWritable(const CStringEx& strPath)
    {
        m_nFd = ::open(strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (m_nFd >= 0 && fstat(m_nFd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
        {
            m_nMode = static_cast<int>(st.st_mode & 07777);
            fchmod(m_nFd, static_cast<mode_t>(m_nMode) | S_IWUSR);
        }
    }
    ~COwnerWritable()
    {
        if (m_nMode >= 0)
            fchmod(m_nFd, static_cast<mode_t>(m_nMode));
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    COwnerWritable(const COwnerWritable&) = delete;
    COwnerWritable& operator=(const COwnerWritable&) = delete;

private:
    int m_nFd = -1;
    // The mode to put back; -1 when nothing was changed.
    int m_nMode = -1;
};

// Rule eCopyIfNewerTime keeps a target whose modification time is later,
// or the same with the same size.
bool KeepByTime(const CStringEx& strSource, const CStringEx& strTarget)
{
    const double dSource = GetFileModTime(strSource);
    const double dTarget = GetFileModTime(strTarget);
    if (dSource <= 0 || dTarget <= 0)
        return false;
    if (dTarget > dSource)
        return true;
    if (dTarget < dSource)
        return false;
    long lSourceSize = 0;
    long lTargetSize = 0;
    GetFileSize(strSource, lSourceSize);
    GetFileSize(strTarget, lTargetSize);
    return lSourceSize == lTargetSize;
}

// Rule eCopyIfNewerDate keeps a target whose date is later than the
// source's, or the same with the same size. A date that cannot be read
// counts as time 0.
bool KeepByDate(const CStringEx& strSource, const CStringEx& strTarget)
{
    QDateTime source;
    QDateTime target;
    const BOOL bSource = GetFileDateTime(strSource, source);
    const BOOL bTarget = GetFileDateTime(strTarget, target);
    if (!bSource && !bTarget)
        return false;
    if (source < target)
        return true;
    if (source != target)
        return false;
    long lSourceSize = 0;
    long lTargetSize = 0;
    GetFileSize(strSource, lSourceSize);
    GetFileSize(strTarget, lTargetSize);
    return lSourceSize == lTargetSize;
}
} // namespace

double GetFileModTime(CStringEx strPath)
{
    struct stat st;
    if (stat(strPath.c_str(), &st) != 0)
        return 0;
    return static_cast<double>(st.st_mtime);
}

int TryCopyFile(CStringEx strSource, CStringEx strTarget, BOOL bFailIfExists, BOOL bAllowReboot)
{
    if (CopyFile(strSource.c_str(), strTarget.c_str(), bFailIfExists))
        return eTryCopied;
    if (GetLastErrorCode() == EACCES)
        return bAllowReboot ? eTryAccessDeniedReboot : eTryAccessDenied;
    return eTryFailed;
}

int CopyFileByRuleEx(CStringEx strSource, CStringEx strTarget, int nRule, BOOL bAllowReboot)
{
    if (nRule == eNeverCopy)
        return 4;
    // An empty parent is the root or the current directory, which exist.
    const CStringEx strParent = GetParentDir(strTarget);
    if (!strParent.IsEmpty() && !CreateDirPath(strParent) && !CanEnterDir(strParent))
        return 15;

    switch (nRule)
    {
    case eCopyIfAbsent:
    {
        if (FileExists(strTarget))
            return 4;
        const int nRet = TryCopyFile(strSource, strTarget, FALSE, bAllowReboot);
        if (nRet == eTryAccessDenied)
            SETUP_ASSERT_AT(nRet != 2, "Fverutil", 403);
        return nRet == eTryCopied ? 3 : 19;
    }
    case eReplaceAllowReboot:
    {
        if (!bAllowReboot)
            SETUP_ASSERT_AT(bAllowReboot, "Fverutil", 416);
        if (FileExists(strTarget))
            return 13;
        const int nRet = TryCopyFile(strSource, strTarget, FALSE, bAllowReboot);
        if (nRet == eTryAccessDenied)
            SETUP_ASSERT_AT(nRet != 2, "Fverutil", 437);
        return nRet == eTryCopied ? 0 : 13;
    }
    case eAppendFile:
    {
        COwnerWritable writable(strTarget);
        return AppendFile(strSource.c_str(), strTarget.c_str()) ? 7 : 27;
    }
    case eCopyIfNewerTime:
    {
        if (KeepByTime(strSource, strTarget))
            return 2;
        const int nRet = TryCopyFile(strSource, strTarget, FALSE, bAllowReboot);
        return nRet == eTryCopied ? 1 : nRet == eTryAccessDenied ? 23 : 21;
    }
    case eCopyIfNewerDate:
    {
        if (KeepByDate(strSource, strTarget))
            return 6;
        const int nRet = TryCopyFile(strSource, strTarget, FALSE, bAllowReboot);
        return nRet == eTryCopied ? 5 : nRet == eTryAccessDenied ? 26 : 24;
    }
    default:
    {
        const int nRet = TryCopyFile(strSource, strTarget, FALSE, bAllowReboot);
        return nRet == eTryCopied ? 0 : nRet == eTryAccessDenied ? 18 : 13;
    }
    }
}

BOOL CopyFileByRule(CStringEx strSource, CStringEx strTarget, int nRule, BOOL& bNeedReboot)
{
    CreateDirPath(GetParentDir(strTarget));
    if (nRule == eCopyIfAbsent && FileExists(strTarget))
        return TRUE;
    if ((nRule == eCopyIfNewerTime && KeepByTime(strSource, strTarget)) ||
        (nRule == eCopyIfNewerDate && KeepByDate(strSource, strTarget)))
        return TRUE;
    if (nRule == eAppendFile)
    {
        COwnerWritable writable(strTarget);
        return AppendFile(strSource.c_str(), strTarget.c_str());
    }
    const BOOL bCopied = CopyFile(strSource.c_str(), strTarget.c_str(), FALSE);
    if (!bCopied && GetLastErrorCode() == EACCES)
        bNeedReboot = TRUE;
    return bCopied;
}

int CompareVersions(CStringEx strVersion1, CStringEx strVersion2)
{
    if (strVersion1.IsEmpty())
        return strVersion2.IsEmpty() ? 0 : -1;
    if (strVersion2.IsEmpty())
        return 1;
    for (int nField = 1; nField <= 4; ++nField)
    {
        const long l1 = VersionField(strVersion1, nField);
        const long l2 = VersionField(strVersion2, nField);
        if (l1 != l2)
            return l1 > l2 ? 1 : -1;
    }
    return 0;
}
