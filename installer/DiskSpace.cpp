/*
 * Implements the free-space check. The size lines of a setup type's section are summed per mount
 * point; a line goes to the deepest mount point found by walking up from its path. Each mount
 * point's need, converted to KB, is then compared with the free KB that statfs reports for it.
 * When any mount point falls short, ConfirmSpace asks the user whether to go on.
 */
#include "DiskSpace.h"

#include "MessageBox.h"
#include "PathUtil.h"
#include "ProfileUtil.h"
#include "SetupData.h"
#include "SetupLog.h"
#include "ShellProbe.h"
#include "Strutil.h"

#include <cstdlib>
#include <sys/statfs.h>

namespace
{
const char kszLowSpace[] = "You might not have enough space to install the applications.\nDo you wish to continue?";

} // namespace

CStringEx CDiskSpace::GetSizeSectionName(int nSetupType)
{
    switch (nSetupType)
    {
    case 0:
        return CStringEx("TypicalPathSizes");
    case 1:
        return CStringEx("CompletePathSizes");
    case 2:
        return CStringEx("CompactPathSizes");
    default:
        return CStringEx("");
    }
}

int CDiskSpace::FindMountPoint(CStringEx strPath, const CStringArray& astrMountPoints)
{
    for (;;)
    {
        for (int i = 0; i < astrMountPoints.count(); ++i)
        {
            // A match must be exact, so "/home/" and "/home" differ.
            if (IsEqualString(strPath, *astrMountPoints.at(i), TRUE))
                return i;
        }
        if (strPath == CStringEx("/"))
            return -1;
        // For example, with mount points {"/", "/home"}, the path "/home/me/app" is tried as
        // "/home/me/app", then "/home/me", then "/home", which gives index 1.
        strPath = GetParentDir(strPath);
        // An empty parent is turned into "/", so the walk always ends at the "/" test.
        if (strPath.IsEmpty())
            strPath = "/";
    }
}

std::vector<qint64> CDiskSpace::GetNeededBytes(const CStringArray& astrLines, const CStringArray& astrMountPoints)
{
    std::vector<qint64> alNeeded(astrMountPoints.count(), 0);
    for (int i = 0; i < astrLines.count(); ++i)
    {
        const CStringEx strPath = GetLineKey(*astrLines.at(i));
        // A value that is not a number yields 0, and the line is then skipped.
        const qint64 lSize = std::strtoll(GetLineValue(*astrLines.at(i)).c_str(), nullptr, 10);
        if (strPath.IsEmpty() || lSize <= 0)
            continue;
        const int nMount = FindMountPoint(strPath, astrMountPoints);
        if (nMount >= 0)
            alNeeded[nMount] += lSize;
    }
    return alNeeded;
}

BOOL CDiskSpace::GetFileSystemKBytes(const CStringEx& strPath, qint64& lTotal, qint64& lFree)
{
    lTotal = 0;
    lFree = 0;
    struct statfs info = {};
    if (statfs(strPath.c_str(), &info) != 0)
        return FALSE;
    const qint64 lBlockSize = static_cast<qint64>(info.f_bsize);
    // With 2,000,000 blocks of 4096 bytes: 2,000,000 / 1024 = 1953, and 1953 × 4096 = 7,999,488
    // KB.
    lTotal = static_cast<qint64>(info.f_blocks / 1024) * lBlockSize;
    lFree = static_cast<qint64>(info.f_bfree / 1024) * lBlockSize;
    return TRUE;
}

BOOL CDiskSpace::HasEnoughSpace(VSetupData& data, const CStringEx& strSection, const CStringArray& astrMountPoints)
{
    gSetupLog.Write("Number of mount points : " + IntToString(astrMountPoints.count(), 10));

    CStringArray astrLines;
    if (!data.GetSection(strSection, astrLines, TRUE))
        return TRUE;

    const std::vector<qint64> alNeeded = GetNeededBytes(astrLines, astrMountPoints);
    BOOL bEnough = TRUE;
    for (int i = 0; i < astrMountPoints.count(); ++i)
    {
        // Bytes are truncated to KB, so a need of 1023 bytes becomes 0 and that mount point is
        // skipped.
        const qint64 lNeed = alNeeded[i] / 1024;
        qint64 lTotal = 0;
        qint64 lFree = 0;
        // A mount point whose file system cannot be queried is skipped and never counts as short.
        if (lNeed <= 0 || !GetFileSystemKBytes(*astrMountPoints.at(i), lTotal, lFree))
            continue;
        gSetupLog.Write("Mount point : " + *astrMountPoints.at(i) + " needs : " + IntToString(lNeed, 10) +
                        " has : " + IntToString(lFree, 10));
        if (lNeed > lFree)
            bEnough = FALSE;
    }
    return bEnough;
}

BOOL CDiskSpace::HasEnoughSpace(VSetupData& data, int nSetupType)
{
    CStringArray astrMountPoints;
    GetMountPoints(astrMountPoints);
    return HasEnoughSpace(data, GetSizeSectionName(nSetupType), astrMountPoints);
}

BOOL CDiskSpace::ConfirmSpace(VSetupData& data, int nSetupType, QWidget* pParent)
{
    if (HasEnoughSpace(data, nSetupType))
        return TRUE;
    // An answer of 0 counts as Yes.
    return MessageBox(kszLowSpace, eMsgYesNo, pParent) == 0 ? TRUE : FALSE;
}
