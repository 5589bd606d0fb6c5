// File helpers: size, date, checksum and permission queries, size and path
// texts for display, and whole-file operations (copy, append, remove,
// search, replace text in every line). Failure shows as FALSE or an empty
// result; nothing is shown or logged.
#ifndef FILEUTIL_H
#define FILEUTIL_H

#include "StringEx.h"

#include <sys/types.h>

class QDateTime;

// The text after the last "." of the file name, when that dot is neither its
// first nor its last character; else "".
CStringEx GetFileExtension(CStringEx strPath);
// Sets lSize to 0, then to the file's size; TRUE when the file was opened.
BOOL GetFileSize(CStringEx strPath, long& lSize);
// Sets the date to time 0, then to the file's last modification (local
// time, whole seconds); TRUE when the file was opened.
BOOL GetFileDateTime(CStringEx strPath, QDateTime& dateTime);
// The file's little-endian 32-bit words summed modulo 2^32, a last partial
// word padded with zero bytes; TRUE when the file was opened and read.
BOOL GetFileChecksum(CStringEx strPath, unsigned long& ulChecksum);

// "12 MB", "1.5 MB" or "500 KB".
CStringEx FormatSizeMB(double dBytes);
// As FormatSizeMB, with GB and TB for larger sizes.
CStringEx FormatSize(double dBytes);
// A path of nMaxLength characters or more, cut for display: its head up to
// nMaxLength characters, less two backslash-separated levels, then
// "\...\" and the file name.
CStringEx ShortenPath(CStringEx strPath, int nMaxLength);

// The current errno, also kept as the process's last error code. Call it
// right after the failing call.
int GetLastErrorCode();
// The file's mode word from stat (type and permission bits); 0 when stat
// fails.
int GetFileMode(LPCTSTR szPath);
// Sets the permission bits like chmod, but never through a symbolic link
// (a link at the name fails with ELOOP): 0 on success, -1 on failure.
int SetFileMode(LPCTSTR szPath, int nMode);
// Adds the owner's write bit to what is at the path, never through a
// symbolic link: returns the permission bits it had before (for SetFileMode
// to put back), or -1 when it cannot be examined or changed.
int AddOwnerWriteBit(LPCTSTR szPath);

// Copies the source over the target, creating the target's directory chain.
// The copy is written beside the target and renamed over it: a link at the
// target's name is replaced, never followed; a replaced file keeps its mode
// (and owner), a new one gets 0664 less the umask. With bFailIfExists
// nothing at the name, a link included, is ever replaced. A file is never
// copied onto itself. TRUE when every byte was read and written; on failure
// errno tells why.
BOOL CopyFile(LPCTSTR szSource, LPCTSTR szTarget, BOOL bFailIfExists);
// FALSE for an empty path; else TRUE when unlink removed the file.
BOOL RemoveFile(LPCTSTR szPath);
// Appends the source's bytes to the target, which is created when missing
// (also when the source cannot be opened). A link at the target's name is
// refused, not followed. A file is never appended to itself.
BOOL AppendFile(LPCTSTR szSource, LPCTSTR szTarget);
// TRUE when some line of the file contains the text.
BOOL FileContainsString(CStringEx strPath, CStringEx strText, int bCaseSensitive);
// Replaces the text in every line of the file: the result is written beside
// it and renamed over it with the file's mode and owner. A symbolic link at
// the name is refused. TRUE when the file holds the result.
BOOL ReplaceInFile(CStringEx strPath, CStringEx strSearch, CStringEx strReplacement, int bCaseSensitive);

// A new, exclusively created, empty temporary file in the directory of
// strPath (the current directory for a bare name); "" when none could be
// made.
CStringEx MakeTempFileNextTo(CStringEx strPath);
// The same file with the permission bits nMode (less the umask), kept open:
// returns its descriptor (read and write) and puts its name into strTemp;
// -1 (errno set, strTemp "") when none could be made.
int CreateTempFileNextTo(CStringEx strPath, CStringEx& strTemp, int nMode);

// Writes all nLength bytes to the descriptor, going on after short writes and
// interruptions; false (errno set) when the system will not take them all.
bool WriteAllBytes(int nFd, const char* p, ssize_t nLength);

#endif
