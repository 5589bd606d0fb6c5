// Small file helpers for tests: whole files as byte strings, modes, and
// the finding on which a test that needs a file of the machine skips.
#ifndef TESTFILES_H
#define TESTFILES_H

#include <string>

// Writes the bytes as the whole file (created or truncated); a test fails
// when the file cannot be written.
void WriteBytes(const std::string& strPath, const std::string& strBytes);

// The whole file; "<missing>" when it cannot be opened.
std::string ReadBytes(const std::string& strPath);

// The permission bits (07777) of the path, or -1 when it cannot be examined.
int ModeOf(const std::string& strPath);

// Reads the whole file into strBytes; 0, or the errno of the open or read
// that failed.
int ReadWholeFile(const std::string& strPath, std::string& strBytes);

// What a failed call on a file that a test needs tells. The machine lacks the
// file only where the call failed with ENOENT; any other errno is a fault:
// bMissing is false, and strText says what happened.
struct SFileFinding
{
    bool bMissing = false;
    std::string strText;
};
SFileFinding FileFinding(const std::string& strPath, const char* szCall, int nError);

#endif
