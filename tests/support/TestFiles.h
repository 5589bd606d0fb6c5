// Small file helpers for tests: whole files as byte strings, and modes.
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

#endif
