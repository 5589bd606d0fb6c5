// A mount point that the machine's mount table lists, for tests that need
// the free-space check to find one. Inside a chroot "/" is often not listed.
#ifndef MOUNTPOINTS_H
#define MOUNTPOINTS_H

#include <string>

// "/" when the mount table lists it, else the first listed mount point, or
// "" when the table lists none.
std::string ListedMountPoint();

#endif
