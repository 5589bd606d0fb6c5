/*
 * Copies the library's containers into vectors of standard strings through their own accessors,
 * and words errno values with glibc's strerrorname_np and strerrordesc_np.
 */
#include "TestTexts.h"

#include "StringList.h"

#include <cstring>

std::vector<std::string> TextsOf(const CStringArray& astr)
{
    std::vector<std::string> texts;
    for (int i = 0; i < astr.count(); ++i)
        texts.push_back(astr.at(i)->c_str());
    return texts;
}

std::vector<std::string> LinesOf(CStringList& list)
{
    std::vector<std::string> lines;
    for (int nPosition = list.GetHeadPosition(); nPosition;)
        lines.push_back(list.GetNext(nPosition).c_str());
    return lines;
}

std::string ErrnoText(int nError)
{
    const char* szName = strerrorname_np(nError);
    const char* szText = strerrordesc_np(nError);
    // When both lookups give null, 9999 reads "9999 (unknown error)".
    return (szName ? std::string(szName) : std::to_string(nError)) + " (" + (szText ? szText : "unknown error") + ")";
}
