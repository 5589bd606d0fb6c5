// Mount points for the tests: one that the machine's mount table lists, for
// tests that need the free-space check to find one, and the findings on
// which a test that makes a read-only mount skips.
#ifndef MOUNTPOINTS_H
#define MOUNTPOINTS_H

#include <string>

// "/" when the mount table lists it, else the first listed mount point, or
// "" when the table lists none. Inside a chroot "/" is often not listed.
std::string ListedMountPoint();

// The steps by which a test mounts a folder read-only in a mount namespace
// of its own.
enum EMountStep
{
    eUnshareMounts,
    eMakeRootPrivate,
    eBindFolder,
    eRemountReadOnly
};

// What a failed step tells. The machine lacks read-only mounts only where a
// step fails with EPERM (no privilege to unshare or mount), or where making
// "/" private fails with EINVAL because the root is no mount point (a
// chroot, where a mount could not be kept to the test; the mount table then
// lists no "/", see ListedMountPoint). Any other failure is a fault: bSkip
// is false, and strText says what happened.
struct SMountFinding
{
    bool bSkip = false;
    std::string strText;
};
SMountFinding ReadOnlyMountFinding(EMountStep eStep, int nError, bool bRootIsMountPoint);

#endif
