// Texts of the library's string containers as standard strings, so that
// tests can compare them as a whole.
#ifndef TESTTEXTS_H
#define TESTTEXTS_H

#include "StringEx.h"

#include <string>
#include <vector>

class CStringList;

// The texts of the array, in order.
std::vector<std::string> TextsOf(const CStringArray& astr);
// The lines of the list, walked from the head.
std::vector<std::string> LinesOf(CStringList& list);
// An errno's name and the C locale's text for it, whatever the language:
// "ENOMEM (Cannot allocate memory)".
std::string ErrnoText(int nError);

#endif
