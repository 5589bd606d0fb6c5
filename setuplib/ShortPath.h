// Short 8.3 path names: components of at most 8 characters, or of at most
// 12 with a "." and at most 3 characters after it.
#ifndef SHORTPATH_H
#define SHORTPATH_H

#include "StringEx.h"

// 1 when every component after the first "/" has the short form.
int IsShortPathName(CStringEx strPath);

// The directory and name joined, with every component that is too long
// shortened and numbered ("Docume~1", "MyLon~1.htm"). Within one run a long
// directory component always gets the same short form and two different
// ones never share one; a shortened name takes the first number under which
// no file exists in the directory. "" when the name has to be shortened and
// the path holds a character that short names cannot hold, or when every
// number is taken. A directory or name holding a NUL character is refused:
// the two come back joined, unshortened.
CStringEx GetShortPath(CStringEx strDirectory, CStringEx strName);

#endif
