// Small questions to the running system, each answered by a shell command
// run through a pipe: one word of the command's first output line (or, for
// the mount points, of every line) is the answer.
#ifndef SHELLPROBE_H
#define SHELLPROBE_H

#include "StringEx.h"

// The longest command text a probe runs; a longer one is refused, not cut.
constexpr int MAX_PROBE_COMMAND_LENGTH = 511;

// Wraps a value in single quotes so that the shell takes it as one literal
// word; a single quote inside becomes '\''.
CStringEx QuoteShellWord(CStringEx str);

// Runs strCommand, reads the first line of its output (at most 255
// characters) and puts its word number nWord (0 for the first) into strWord,
// "" when the line has no such word. Returns 1 when the command was started,
// 0 when it could not be (or is too long); strWord is then "".
int ReadCommandWord(CStringEx strCommand, int nWord, CStringEx& strWord);

CStringEx GetProcessName();
CStringEx GetCurrentUserName();
CStringEx GetKernelVersion();
CStringEx GetPackageManager();
CStringEx GetPackageVersion(CStringEx strManager, CStringEx strPackage);
long GetPackageSize(CStringEx strManager, CStringEx strFile);
int GetMountPoints(CStringArray& astrMountPoints);
CStringEx GetLibcVersion();
CStringEx GetBrowserName();

#endif
