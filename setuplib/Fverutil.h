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

// Results of TryCopyFile.
enum ETryCopyResult
{
    eTryCopied = 0,
    eTryAccessDenied = 2,       // access denied, no reboot allowed
    eTryFailed = 3,             // any other failure
    eTryAccessDeniedReboot = 13 // access denied, a reboot is allowed
};

// The file's modification time (seconds since 1970); 0 when stat fails.
double GetFileModTime(CStringEx strPath);
// CopyFile with the failure sorted into an ETryCopyResult.
int TryCopyFile(CStringEx strSource, CStringEx strTarget, BOOL bFailIfExists, BOOL bAllowReboot);
// Puts the source in place of the target under a file rule. Results below
// 13 mean the target was copied, appended or kept by its rule: 0 copied
// (rules 0 and 5), 1 copied (2), 2 kept (2), 3 copied (1), 4 kept (1, 6),
// 5 copied (3), 6 kept (3), 7 appended (4). From 13 on the target was not
// put in place as asked: 13 rule 5 with an existing target, or a failed
// copy under rules 0 and 5; 15 the target's directory can neither be made
// nor entered; 18 access denied under rule 0; 19 failed under rule 1; 21
// and 23 (access denied) under rule 2; 24 and 26 (access denied) under
// rule 3; 27 the append failed.
int CopyFileByRuleEx(CStringEx strSource, CStringEx strTarget, int nRule, BOOL bAllowReboot);
// The simpler form: TRUE when the target ends up copied, appended or kept
// by its rule; bNeedReboot is set when a copy was denied access.
BOOL CopyFileByRule(CStringEx strSource, CStringEx strTarget, int nRule, BOOL& bNeedReboot);

// Compares up to four numeric fields separated by "."; 1 when the first
// version is newer, -1 when the second is, 0 when they are equal.
int CompareVersions(CStringEx strVersion1, CStringEx strVersion2);

#endif
