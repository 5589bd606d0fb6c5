// Runs a piece of a test in a forked child, optionally as an unprivileged
// user, and hands back its exit code. Access checks cannot fail for root, so
// tests of "not readable" or "access denied" run their body this way.
#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <functional>
#include <string>
#include <sys/types.h>

// The user id tests drop to: "nobody" on Debian.
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

// Forks; the child drops to kUnprivilegedUid when bUnprivileged is set, runs
// body and exits with its result. Returns that exit code, or -1 when the
// child did not exit normally (or could not drop its rights).
int RunInChild(const std::function<int()>& body, bool bUnprivileged = true);

// True when the unprivileged user can search strDir. Some build roots keep
// "/" or the temporary folder closed to other users; tests whose point is
// what that user may do skip there rather than pass for the wrong reason.
bool UnprivilegedCanReach(const std::string& strDir);

#define SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(dir)                                                                        \
    if (!UnprivilegedCanReach(dir))                                                                                    \
    GTEST_SKIP() << "the unprivileged user cannot reach " << (dir)

#endif
