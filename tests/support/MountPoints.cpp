#include "MountPoints.h"

#include "ShellProbe.h"

std::string ListedMountPoint()
{
    CStringArray astrMountPoints;
    GetMountPoints(astrMountPoints);
    for (int i = 0; i < astrMountPoints.count(); ++i)
        if (*astrMountPoints.at(i) == CStringEx("/"))
            return "/";
    return astrMountPoints.isEmpty() ? std::string() : std::string(astrMountPoints.at(0)->c_str());
}
