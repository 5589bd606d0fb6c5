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

// The same rules on a line's Latin-1 bytes, for readers that look at every
// line of a file before (or without) making strings of them.
QByteArrayView TrimLineBytes(QByteArrayView line);
BOOL IsKeyLineBytes(QByteArrayView line);
// Whether GetLineSection of the line is exactly strName.
BOOL IsLineSectionNamed(QByteArrayView line, QByteArrayView strName);

// The value of the first line with that key in the first section of that
// name; with an empty section name, the first such line anywhere. "" when
// there is none.
CStringEx GetProfileValue(CStringEx strFile, CStringEx strSection, CStringEx strKey);
// The names of the lines that start with "[", in file order.
BOOL GetProfileSections(CStringEx strFile, CStringArray& astrSections);
// The key lines (every line with bIncludeAll) of every section of that name.
BOOL GetProfileSection(CStringEx strFile, CStringEx strSection, CStringArray& astrLines, BOOL bIncludeAll);
// Writes the named sections of the source, section lines included, to the
// target; lines before the first section are dropped.
BOOL ExtractProfileSections(CStringEx strSource, CStringEx strTarget, CStringArray& astrSections);
BOOL ExtractProfileSection(CStringEx strSource, CStringEx strTarget, CStringEx strSection);
// Removes the named sections from the file; lines before the first section
// stay. The file is unchanged when FALSE is returned.
BOOL DeleteProfileSections(CStringEx strFile, CStringArray& astrSections);
BOOL DeleteProfileSection(CStringEx strFile, CStringEx strSection);
// Appends an empty line, "[section]" and the lines.
BOOL AppendProfileSection(CStringEx strFile, CStringEx strSection, CStringArray& astrLines);
// Reads every line (lines of up to 2046 characters), leaving out empty ones
// with bSkipEmpty.
BOOL ReadFileLines(CStringEx strFile, CStringArray& astrLines, BOOL bSkipEmpty);
// Writes every line, appending to the file with bAppend, else replacing it.
BOOL WriteFileLines(CStringEx strFile, CStringArray& astrLines, BOOL bAppend);

#endif
