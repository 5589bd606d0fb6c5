// Basic names shared by the whole setup library and the installer.
#ifndef SETUPTYPES_H
#define SETUPTYPES_H

#include <cstdint>

typedef const char* LPCTSTR;
typedef char* LPTSTR;
typedef long LONG;
typedef int BOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Prints "ASSERT: "<expr>" in <source> (<line>)" through Qt's warning
// channel when bCondition is false; execution always continues. The source
// name and line are the ones the caller names, so the message stays the same
// whatever file the check lives in.
void SetupAssert(bool bCondition, LPCTSTR szExpression, LPCTSTR szSource, int nLine);

#define SETUP_ASSERT_AT(cond, source, line) SetupAssert(static_cast<bool>(cond), #cond, source, line)
#define SETUP_ASSERT(cond, source) SetupAssert(static_cast<bool>(cond), #cond, source, __LINE__)

#endif
