// INI-style profile lines and files: section lines such as "[Product]", key
// lines such as "Name=value", and comments introduced by ";".
//
// Section names and keys are compared without regard to case. The file-level
// operations read lines of at most 1022 characters; a longer line ends the
// reading. Every written line is followed by a newline.
#ifndef PROFILEUTIL_H
#define PROFILEUTIL_H

#include "StringEx.h"

// The trimmed text before the first "="; empty when the line has no "=".
CStringEx GetLineKey(CStringEx strLine);
// The trimmed text after the first "="; empty when the line has no "=".
CStringEx GetLineValue(CStringEx strLine);
// The trimmed text between the first "[" and the next "]" (or the end) of
// the line cut before its first ";"; empty when there is none.
CStringEx GetLineSection(CStringEx strLine);
BOOL IsKeyLine(CStringEx strLine);
BOOL IsSectionLine(CStringEx strLine);

#endif
