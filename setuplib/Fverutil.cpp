#include "Fverutil.h"

#include "Strutil.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace
{
// A version field as strtol reads it on the 32-bit systems these version
// texts come from: out-of-range numbers stop at the 32-bit limits.
long VersionField(const CStringEx& strVersion, int nField)
{
    const long lValue = std::strtol(GetToken(strVersion, ".", nField).c_str(), nullptr, 10);
    if (lValue > INT32_MAX)
        return INT32_MAX;
    if (lValue < INT32_MIN)
        return INT32_MIN;
    return lValue;
}
} // namespace

int CompareVersions(CStringEx strVersion1, CStringEx strVersion2)
{
    if (strVersion1.IsEmpty())
        return strVersion2.IsEmpty() ? 0 : -1;
    if (strVersion2.IsEmpty())
        return 1;
    for (int nField = 1; nField <= 4; ++nField)
    {
        const long l1 = VersionField(strVersion1, nField);
        const long l2 = VersionField(strVersion2, nField);
        if (l1 != l2)
            return l1 > l2 ? 1 : -1;
    }
    return 0;
}
