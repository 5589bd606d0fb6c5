#include "PathUtil.h"

#include "Strutil.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The longest current directory GetCurrentDir hands back.
constexpr int kMaxCurrentDir = 259;
// Names are drawn at random from 2^31 numbers, so a taken name is a rare
// accident; the many tries only ride out a crowded folder.
constexpr int kUniqueNameTries = 10000;
// Directories this library makes are never writable for group or others,
// whatever the umask.
constexpr mode_t kDirectoryMode = 0755;

// The part of a path that ".." cannot climb above: "//server/share" for a
// network path, "D:" for a drive path, "/" for an absolute path and "" for
// a relative one.
CStringEx GetPathRoot(const CStringEx& strPath)
{
    const CStringEx strTrimmed = TrimString(strPath);
    if (IsUncPath(strTrimmed))
        return "//" + GetToken(strTrimmed, "/", 3) + "/" + GetToken(strTrimmed, "/", 4);
    if (ContainsString(strTrimmed, ":", 1))
        return GetStringBefore(strTrimmed, ":") + ":";
    if (strTrimmed[0] == '/')
        return CStringEx("/");
    return CStringEx("");
}

// The path below its root, without a leading or trailing "/".
CStringEx GetPathBelowRoot(const CStringEx& strPath)
{
    const CStringEx strTrimmed = TrimString(strPath);
    CStringEx strRest = strTrimmed.mid(GetPathRoot(strTrimmed).GetLength());
    strRest = CleanPath(RemoveLeading(strRest, "/"));
    return strRest.isNull() ? CStringEx("") : strRest;
}

// A number of 0 to 2^31 - 1 from the system's random source, the range the
// names have always been drawn from; false when the source fails.
bool RandomNameNumber(int& nNumber)
{
    uint32_t nRandom = 0;
    ssize_t nRead;
    do
        nRead = getrandom(&nRandom, sizeof(nRandom), 0);
    while (nRead < 0 && errno == EINTR);
    if (nRead != static_cast<ssize_t>(sizeof(nRandom)))
        return false;
    nNumber = static_cast<int>(nRandom & 0x7FFFFFFFU);
    return true;
}

CStringEx CombineRoot(const CStringEx& strRoot, const CStringEx& strRest)
{
    if (strRest.IsEmpty())
        return strRoot.IsEmpty() ? CStringEx("") : strRoot;
    if (strRoot.IsEmpty() || strRoot == "/")
        return strRoot + strRest;
    return strRoot + "/" + strRest;
}
} // namespace

int FileExists(CStringEx strPath)
{
    if (strPath.IsEmpty())
        return 0;
    // Non-blocking so that a FIFO is only looked at, never waited on.
    const int fd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

int PathExists(CStringEx strPath)
{
    if (strPath.IsEmpty() || CleanPath(strPath).IsEmpty())
        return 0;
    return access(RemoveTrailing(strPath, "/").c_str(), F_OK) == 0 ? 1 : 0;
}

int GetPathAccess(CStringEx strPath)
{
    if (!PathExists(strPath))
        return ePathNotFound;
    if (access(strPath.c_str(), R_OK) != 0)
        return ePathNotReadable;
    if (access(strPath.c_str(), W_OK) != 0)
        return ePathReadOnly;
    return ePathAccessOk;
}

int IsPathWritable(CStringEx strPath)
{
    return access(strPath.c_str(), W_OK) == 0 ? 1 : 0;
}

int CanWriteToPath(CStringEx strPath)
{
    return IsPathWritable(strPath);
}

int IsUncPath(CStringEx strPath)
{
    return strPath.GetLength() > 2 && strPath[0] == '/' && strPath[1] == '/' ? 1 : 0;
}

int IsDriveRootPath(CStringEx strPath)
{
    if (strPath.IsEmpty())
        return 1;
    if (!ContainsString(strPath, ":", 1))
        return 0;
    const CStringEx strBare = TrimString(ReplaceString(strPath, "/", "", 1));
    return GetStringAfter(strBare, ":").IsEmpty() ? 1 : 0;
}

int HasLongFileNames()
{
    return 1;
}

// The last "/" is the first one of the reversed text.
CStringEx GetParentDir(CStringEx strPath)
{
    return ReverseString(GetStringAfter(ReverseString(strPath), "/"));
}

CStringEx GetFileName(CStringEx strPath)
{
    return ReverseString(GetStringBefore(ReverseString(strPath), "/"));
}

CStringEx CleanPath(CStringEx strPath)
{
    return RemoveTrailing(TrimString(strPath), "/");
}

CStringEx GetPathDrive(CStringEx strPath, int /*bWithColon*/)
{
    return TrimString(strPath);
}

CStringEx GetNetworkPath(CStringEx strPath)
{
    strPath = TrimString(strPath);
    CStringEx strRest("");
    if (ContainsString(strPath, ":", 1))
    {
        const CStringEx strPrefix = GetStringBefore(strPath, ":") + ":";
        strRest = ReplaceFirst(strPath, strPrefix, "", 0);
    }
    else if (IsUncPath(strPath))
    {
        const CStringEx strPrefix = "//" + GetToken(strPath, "/", 3) + "/" + GetToken(strPath, "/", 4);
        strRest = ReplaceFirst(strPath, strPrefix, "", 0);
    }
    return RemoveLeading(strRest, "/");
}

CStringEx JoinPath(CStringEx strDirectory, CStringEx strName, int bNormalize)
{
    CStringEx strResult;
    if (strDirectory.IsEmpty())
        strResult = TrimString(strName);
    else
        strResult = TrimString(strDirectory) + "/" + TrimString(strName);
    if (bNormalize)
        NormalizePath(strResult, 0);
    return strResult;
}

void NormalizePath(CStringEx& strPath, int bTrimComponents)
{
    if (bTrimComponents)
    {
        CStringArray astrPieces;
        SplitString(strPath, &astrPieces, '/');
        CStringEx strRebuilt("");
        for (int i = 0; i < astrPieces.count(); ++i)
            strRebuilt += TrimString(*astrPieces[i]) + "/";
        strPath = strRebuilt;
    }

    const CStringEx strTrimmed = TrimString(strPath);
    const bool bLeadingSlash = strTrimmed.IsEmpty() || strTrimmed.left(2) == "\\\\";
    strPath = ReplaceAll(strPath, "\\\\", "/", 1);
    if (bLeadingSlash)
        strPath = "/" + strPath;
    strPath = TrimString(RemoveTrailing(strPath, "/"));

    if (ContainsString(strPath, ":", 1) && !ContainsString(strPath, ":\\", 1) && !ContainsString(strPath, ">", 1))
        strPath = ReplaceAll(strPath, ":", ":\\", 1);
}

int ResolveRelativePath(CStringEx strBase, CStringEx& strPath)
{
    const CStringEx strRoot = GetPathRoot(strBase);
    CStringEx strRest = GetPathBelowRoot(strBase);

    CStringArray astrPieces;
    SplitString(strPath, &astrPieces, '/');
    bool bFailed = false;
    for (int i = 0; i < astrPieces.count() && !bFailed; ++i)
    {
        const CStringEx& strPiece = *astrPieces[i];
        if (IsEqualString(strPiece, ".", 0))
            continue;
        if (strPiece == "..")
        {
            if (strRest.IsEmpty())
                bFailed = true;
            else
                strRest = GetParentDir(strRest);
        }
        else
            strRest = JoinPath(strRest, strPiece, 1);
    }

    if (bFailed)
    {
        strPath = "";
        return 0;
    }
    strPath = CombineRoot(strRoot, strRest);
    return 1;
}

int GetRelativePath(CStringEx strFrom, CStringEx& strTo)
{
    if (!IsEqualString(GetPathRoot(strFrom), GetPathRoot(strTo), 0))
        return 0;

    CStringArray astrFrom;
    CStringArray astrTo;
    SplitString(GetPathBelowRoot(strFrom), &astrFrom, '/');
    SplitString(GetPathBelowRoot(strTo), &astrTo, '/');
    if (astrFrom.count() == 0 || astrTo.count() == 0)
    {
        strTo = "";
        return 1;
    }

    int nCommon = 0;
    while (nCommon < astrFrom.count() && nCommon < astrTo.count() &&
           IsEqualString(*astrFrom[nCommon], *astrTo[nCommon], 0))
        ++nCommon;

    CStringEx strResult("");
    for (int i = nCommon; i < astrFrom.count(); ++i)
        strResult += "..\\";
    for (int i = nCommon; i < astrTo.count(); ++i)
        strResult += *astrTo[i] + "/";
    strTo = strResult;
    return 1;
}

int CreateUniqueFile(CStringEx strDirectory, CStringEx& strPath, int nMode)
{
    strPath = "";
    for (int i = 0; i < kUniqueNameTries; ++i)
    {
        int nNumber = 0;
        if (!RandomNameNumber(nNumber))
            return -1;
        CStringEx strNumber;
        strNumber.Format("%05d", nNumber);
        const CStringEx strCandidate = JoinPath(strDirectory, strNumber, 1);
        // Created exclusively and never through a link, so that no one can
        // plant a file or link under the name before the caller uses it.
        int fd;
        do
            fd = open(strCandidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      static_cast<mode_t>(nMode));
        while (fd < 0 && errno == EINTR);
        if (fd >= 0)
        {
            strPath = strCandidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

CStringEx MakeUniqueFileName(CStringEx strDirectory)
{
    CStringEx strPath;
    const int fd = CreateUniqueFile(strDirectory, strPath, 0664);
    if (fd < 0)
        return CStringEx("");
    close(fd);
    return strPath;
}

CStringEx MakeTempFileName()
{
    return MakeUniqueFileName("");
}

CStringEx GetCurrentDir()
{
    char szBuffer[kMaxCurrentDir + 1] = {};
    if (!getcwd(szBuffer, sizeof(szBuffer)))
        return CStringEx("");
    return CStringEx(szBuffer);
}

int ChangeDir(LPCTSTR szPath)
{
    if (!szPath)
        return 0;
    return chdir(szPath) == 0 ? 1 : 0;
}

bool CanEnterDir(const CStringEx& strPath)
{
    // The way back is held open, so that it works even where the working
    // directory's name no longer leads to it.
    const int nFdCwd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const CStringEx strCwd = nFdCwd < 0 ? GetCurrentDir() : CStringEx();
    const bool bEntered = ChangeDir(strPath.c_str()) != 0;
    if (nFdCwd >= 0)
    {
        if (bEntered && fchdir(nFdCwd) != 0)
            ChangeDir(strCwd.c_str());
        ::close(nFdCwd);
    }
    else if (bEntered)
        ChangeDir(strCwd.c_str());
    return bEntered;
}

// Creates the missing directories from the outermost one inwards.
int CreateDirPath(CStringEx strPath)
{
    const CStringEx strParent = GetParentDir(strPath);
    if (!strParent.IsEmpty())
        CreateDirPath(strParent);
    if (PathExists(strPath))
        return 1;
    return mkdir(strPath.c_str(), kDirectoryMode) == 0 ? 1 : 0;
}

// Removes the directory and then each parent that became empty, stopping
// at parents of three characters or fewer.
int RemoveEmptyDirs(CStringEx strPath)
{
    if (rmdir(strPath.c_str()) != 0)
        return 0;
    const CStringEx strParent = GetParentDir(strPath);
    if (strParent.GetLength() > 3)
        RemoveEmptyDirs(strParent);
    return 1;
}

int DeleteTree(CStringEx strPath)
{
    const CStringEx strCommand = "rm -rf " + QuoteShellOperand(strPath, FALSE);
    const int nStatus = std::system(strCommand.c_str());
    // Something rm could not remove is a failure, not a success.
    return nStatus != -1 && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? 1 : 0;
}

double GetFreeDiskSpace(CStringEx strPath)
{
    struct statfs info = {};
    if (statfs(strPath.c_str(), &info) != 0)
        return 0.0;
    return static_cast<double>(info.f_bfree) * static_cast<double>(info.f_bsize);
}

CStringEx GetFreeDriveLetter()
{
    for (char c = 'F'; c <= 'Z'; ++c)
    {
        if (!PathExists(CStringEx(c)))
            return CStringEx(c);
    }
    return CStringEx("");
}

void ExtractToken(CStringEx& strLine, CStringEx& strToken, char cDelimiter)
{
    strToken = "";
    const int nIndex = strLine.find(cDelimiter, 0);
    if (nIndex < 0)
    {
        strToken = strLine.isNull() ? CStringEx("") : strLine;
        strLine = "";
        return;
    }
    strToken = strLine.left(nIndex);
    strLine = strLine.mid(nIndex + 1);
    if (strLine.isNull())
        strLine = "";
}

void PumpMessages() {}
