/*
 * Picks a mount point that the mount table lists, and turns a failed step of a test's read-only
 * mount into a skip or a failure with readable text. ReadOnlyMountFinding decides from the errno,
 * the step and whether the root is a mount point, while StepName and Failure build the wording.
 */
#include "MountPoints.h"

#include "ShellProbe.h"
#include "TestTexts.h"

#include <cerrno>

std::string ListedMountPoint()
{
    CStringArray astrMountPoints;
    GetMountPoints(astrMountPoints);
    // "/" wins over every other listed entry, wherever it appears in the table, so the choice does
    // not depend on the table's order.
    for (int i = 0; i < astrMountPoints.count(); ++i)
        if (*astrMountPoints.at(i) == CStringEx("/"))
            return "/";
    return astrMountPoints.isEmpty() ? std::string() : std::string(astrMountPoints.at(0)->c_str());
}

namespace
{
const char* StepName(EMountStep eStep)
{
    switch (eStep)
    {
    case eUnshareMounts:
        return "unshare of the mount namespace";
    case eMakeRootPrivate:
        return "making / private";
    case eBindFolder:
        return "bind mount of the folder";
    case eRemountReadOnly:
        return "read-only remount";
    }
    // Reached only for a value outside the enumeration, since every named step returns inside the
    // switch.
    return "mount step";
}

std::string Failure(EMountStep eStep, int nError)
{
    return std::string(StepName(eStep)) + ": " + ErrnoText(nError);
}
} // namespace

SMountFinding ReadOnlyMountFinding(EMountStep eStep, int nError, bool bRootIsMountPoint)
{
    SMountFinding finding;
    if (nError == EPERM)
    {
        finding.bSkip = true;
        finding.strText = "no read-only mount can be made here without the privilege (" + Failure(eStep, nError) + ")";
    }
    else if (eStep == eMakeRootPrivate && nError == EINVAL && !bRootIsMountPoint)
    {
        // EINVAL counts as a missing feature only at this step and only when the root is not a
        // mount point; anywhere else it falls through to a failure.
        finding.bSkip = true;
        finding.strText = "the root is no mount point here, as in a chroot, so no mount can be kept to the test (" +
                          Failure(eStep, nError) + ")";
    }
    else
        finding.strText = "the read-only mount failed: " + Failure(eStep, nError) +
                          (bRootIsMountPoint ? "" : "; the root is no mount point");
    return finding;
}
