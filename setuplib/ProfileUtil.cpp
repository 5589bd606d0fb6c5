#include "ProfileUtil.h"

#include "Strutil.h"

namespace
{
// The line functions answer "" rather than a null string, so callers may
// compare their results with "" either way.
CStringEx NonNull(const CStringEx& str)
{
    return str.isNull() ? CStringEx("") : str;
}
} // namespace

CStringEx GetLineKey(CStringEx strLine)
{
    if (strLine.find('=') < 0)
        return CStringEx("");
    return NonNull(TrimString(GetStringBefore(strLine, "=")));
}

CStringEx GetLineValue(CStringEx strLine)
{
    if (strLine.find('=') < 0)
        return CStringEx("");
    return NonNull(TrimString(GetStringAfter(strLine, "=")));
}

CStringEx GetLineSection(CStringEx strLine)
{
    if (strLine.find(';') >= 0)
        strLine = GetStringBefore(strLine, ";");
    if (strLine.find('[') < 0)
        return CStringEx("");
    return NonNull(TrimString(GetStringBetween(strLine, "[", "]")));
}

BOOL IsKeyLine(CStringEx strLine)
{
    return GetLineKey(strLine).IsEmpty() ? FALSE : TRUE;
}

BOOL IsSectionLine(CStringEx strLine)
{
    return GetLineSection(strLine).IsEmpty() ? FALSE : TRUE;
}
