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

// The exit code of a child that could not drop its rights.
constexpr int kDropFailed = 126;

// Forks; the child drops to kUnprivilegedUid when bUnprivileged is set, runs
// body and exits with its result. Returns that exit code, kDropFailed when
// the child could not drop its rights, or -1 when it could not be started or
// did not exit normally.
int RunInChild(const std::function<int()>& body, bool bUnprivileged = true);

// What the unprivileged user finds when it searches strDir. Some build roots
// keep "/" or the temporary folder closed to other users; tests whose point
// is what that user may do skip there (eRefused: the search was refused,
// or the tests do not run as root, the one user that can drop to another)
// rather than pass for the wrong reason. A fork, a drop of the rights or a
// search that fails otherwise is eFailed, on which they fail.
struct SReachFinding
{
    enum EKind
    {
        eReached,
        eRefused,
        eFailed
    };
    EKind eKind = eFailed;
    std::string strText;
};
// The finding for the child's result as RunInChild hands it back: 0 when
// the search succeeded, else the search's errno, kDropFailed when the
// rights could not be dropped, -1 when the child did not run or exit
// normally.
SReachFinding ReachFinding(const std::string& strDir, int nChildResult, bool bRoot);
SReachFinding UnprivilegedReach(const std::string& strDir);

#define SKIP_UNLESS_UNPRIVILEGED_CAN_REACH(dir)                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        const SReachFinding reachFinding = UnprivilegedReach(dir);                                                     \
        if (reachFinding.eKind == SReachFinding::eRefused)                                                             \
            GTEST_SKIP() << reachFinding.strText;                                                                      \
        ASSERT_EQ(reachFinding.eKind, SReachFinding::eReached) << reachFinding.strText;                                \
    } while (false)

#endif
