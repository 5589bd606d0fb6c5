// File replacement rules and the comparison of dotted version numbers.
#ifndef FVERUTIL_H
#define FVERUTIL_H

#include "StringEx.h"

// The rule of a file element that decides whether an existing target may be
// replaced. Any value above eNeverCopy behaves as eAlwaysCopy.
enum EFileRule
{
    eAlwaysCopy = 0,
    eCopyIfAbsent = 1,
    eCopyIfNewerTime = 2,
    eCopyIfNewerDate = 3,
    eAppendFile = 4,
    eReplaceAllowReboot = 5,
    eNeverCopy = 6
};

// Compares up to four numeric fields separated by "."; 1 when the first
// version is newer, -1 when the second is, 0 when they are equal.
int CompareVersions(CStringEx strVersion1, CStringEx strVersion2);

#endif
