// Path and directory helpers over CStringEx paths. The separator is "/";
// a few helpers also understand a drive part ("D:"), a network share
// ("//server/share") and paths written with pairs of backslashes.
#ifndef PATHUTIL_H
#define PATHUTIL_H

#include "StringEx.h"

// Results of GetPathAccess: the first test that fails.
enum
{
    ePathAccessOk = 1,        // exists, readable and writable
    ePathNotFound = 2,        // does not exist
    ePathNotReadable = 0x100, // exists but cannot be read
    ePathReadOnly = 0x400     // readable but not writable
};

// Tests.
int FileExists(CStringEx strPath);
int PathExists(CStringEx strPath);
int GetPathAccess(CStringEx strPath);
int IsPathWritable(CStringEx strPath);
int CanWriteToPath(CStringEx strPath);
int IsUncPath(CStringEx strPath);
int IsDriveRootPath(CStringEx strPath);
int HasLongFileNames();

// Parts of a path.
CStringEx GetParentDir(CStringEx strPath);
CStringEx GetFileName(CStringEx strPath);
CStringEx CleanPath(CStringEx strPath);
CStringEx GetPathDrive(CStringEx strPath, int bWithColon = 1);
CStringEx GetNetworkPath(CStringEx strPath);

// Building paths.
CStringEx JoinPath(CStringEx strDirectory, CStringEx strName, int bNormalize = 1);
void NormalizePath(CStringEx& strPath, int bTrimComponents = 0);
int ResolveRelativePath(CStringEx strBase, CStringEx& strPath);
int GetRelativePath(CStringEx strFrom, CStringEx& strTo);

// Unique names: at least five digits, drawn from the system's random
// source (the process's rand() is left alone). The file is created (empty,
// exclusively, never through a symbolic link) before its name is returned,
// so the name cannot be taken by anyone else between the choice and the
// caller's open. "" when no name could be created.
CStringEx MakeUniqueFileName(CStringEx strDirectory);
CStringEx MakeTempFileName();
// As MakeUniqueFileName, with the new file's permission bits nMode (less
// the umask), and the file kept open: the descriptor (read and write) is
// returned and the name put into strPath. -1 (errno set, strPath "") when
// no file could be created.
int CreateUniqueFile(CStringEx strDirectory, CStringEx& strPath, int nMode);

// The file system and the process.
CStringEx GetCurrentDir();
int ChangeDir(LPCTSTR szPath);
// Whether the process can change into the directory. The working directory
// is put back at once: the installer opens its medium files relative to it.
bool CanEnterDir(const CStringEx& strPath);
// Missing directories are created with 0755 less the umask: never writable
// for group or others.
int CreateDirPath(CStringEx strPath);
int RemoveEmptyDirs(CStringEx strPath);
// 1 when "rm -rf" ran and ended successfully.
int DeleteTree(CStringEx strPath);
double GetFreeDiskSpace(CStringEx strPath);
CStringEx GetFreeDriveLetter();

// Cuts the next field off a delimited record line.
void ExtractToken(CStringEx& strLine, CStringEx& strToken, char cDelimiter);
// Called by long line-by-line loops; there is no event loop to serve here.
void PumpMessages();

#endif
