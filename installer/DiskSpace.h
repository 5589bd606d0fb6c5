// CDiskSpace: the free-space check made before packages are installed, and
// the file-system figures the install progress is measured with.
//
// The product data file gives, per setup type, the bytes that the packages
// need below some directories ("path=size" lines of the sections
// "TypicalPathSizes", "CompletePathSizes" and "CompactPathSizes"). Each size
// goes to the mount point that holds its directory, and each mount point's
// need is compared with its free space. The setup-type page makes the check
// when the user leaves it, the install step when the product has no such
// page; both go through this class. Sizes are 64-bit throughout.
#ifndef DISKSPACE_H
#define DISKSPACE_H

#include "SetupTypes.h"
#include "StringEx.h"

#include <QtGlobal>

#include <vector>

class QWidget;
class VSetupData;

class CDiskSpace
{
public:
    // The size section of a setup type: 0 Typical, 1 Complete, 2 Compact;
    // "" for Custom and anything else, which names no section.
    static CStringEx GetSizeSectionName(int nSetupType);

    // The position in astrMountPoints of the mount point that holds strPath:
    // the path, then each parent up to "/", compared exactly with each mount
    // point in list order. -1 when even "/" matches none.
    static int FindMountPoint(CStringEx strPath, const CStringArray& astrMountPoints);

    // The bytes needed per mount point (in the order of astrMountPoints) by
    // the "path=size" lines; lines with an empty path or a size not greater
    // than 0 count for nothing.
    static std::vector<qint64> GetNeededBytes(const CStringArray& astrLines, const CStringArray& astrMountPoints);

    // The figures of the file system that holds strPath, in KB counted in
    // steps of the block size: (blocks div 1024) x block size. Free space
    // counts every free block, the superuser's reserve included. FALSE, with
    // both figures 0, when the file system cannot be queried.
    static BOOL GetFileSystemKBytes(const CStringEx& strPath, qint64& lTotal, qint64& lFree);

    // The check for the size section strSection of the product data file
    // against the mount points: logs "Number of mount points : " and one line
    // per mount point with a need, and returns TRUE when no mount point is
    // short. A missing section passes.
    static BOOL HasEnoughSpace(VSetupData& data, const CStringEx& strSection, const CStringArray& astrMountPoints);
    // The same with the machine's mount points and the setup type's section.
    static BOOL HasEnoughSpace(VSetupData& data, int nSetupType);

    // The check, and when some mount point is short the question "You might
    // not have enough space..." (Yes/No). TRUE when there is enough space or
    // the user answered Yes.
    static BOOL ConfirmSpace(VSetupData& data, int nSetupType, QWidget* pParent = nullptr);
};

#endif
