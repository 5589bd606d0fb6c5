#include "MountPoints.h"

#include "ShellProbe.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

std::string ListedMountPoint()
{
    CStringArray astrMountPoints;
    GetMountPoints(astrMountPoints);
    for (int i = 0; i < astrMountPoints.count(); ++i)
        if (*astrMountPoints.at(i) == CStringEx("/"))
            return "/";
    return astrMountPoints.isEmpty() ? std::string() : std::string(astrMountPoints.at(0)->c_str());
}

bool RootIsMountPoint()
{
    // Each line: mount id, parent id, major:minor, root, mount point, ...
    std::ifstream mountInfo("/proc/self/mountinfo");
    std::string strLine;
    while (std::getline(mountInfo, strLine))
    {
        std::istringstream fields(strLine);
        std::string strField;
        for (int i = 0; i < 5 && fields >> strField; ++i)
        {
        }
        if (strField == "/")
            return true;
    }
    return false;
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
    return "mount step";
}

// The step and its errno in the C locale's words, whatever the language.
std::string Failure(EMountStep eStep, int nError)
{
    const char* szName = strerrorname_np(nError);
    const char* szText = strerrordesc_np(nError);
    return std::string(StepName(eStep)) + ": " + (szName ? szName : std::to_string(nError)) + " (" +
           (szText ? szText : "unknown error") + ")";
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
        finding.bSkip = true;
        finding.strText = "the root is no mount point here, as in a chroot, so no mount can be kept to the test (" +
                          Failure(eStep, nError) + ")";
    }
    else
        finding.strText = "the read-only mount failed: " + Failure(eStep, nError) +
                          (bRootIsMountPoint ? "" : "; the root is no mount point");
    return finding;
}
