// Conversion between the short folder macros ("<D>") and their long,
// readable forms ("<Target Folder>"). Only tag names are rewritten; no tag is
// resolved to a folder.
#ifndef CONVERTS_H
#define CONVERTS_H

#include "StringEx.h"

CStringEx ExpandFolderMacros(CStringEx strText);
CStringEx CompressFolderMacros(CStringEx strText);
// As CompressFolderMacros, but the product destination and the custom
// destination keep their long forms, and the temporary folder becomes a Temp
// directory on the Windows drive.
CStringEx CompressFolderMacrosGeneric(CStringEx strText);

#endif
