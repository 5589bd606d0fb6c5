// The findings on which a test skips: only what says that the machine lacks
// what the test needs (an errno that tells so, a missing privilege) is a
// skip; every other failure fails the test and says what happened.
#include "ChildProcess.h"
#include "ChildSignalCheck.h"
#include "MountPoints.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// DescriptorFinding sorts the errno of pidfd_open into three kinds. 0 is given with an empty text,
// ENOSYS and EPERM are missing, and every other errno listed is a failure whose text names the
// errno.
TEST(SkipFinding, ProcessDescriptorsAreMissingOnlyWhereTheKernelSaysSo)
{
    const struct
    {
        int nError;
        SDescriptorFinding::EKind eKind;
        const char* szText;
    } cases[] = {
        {0, SDescriptorFinding::eGiven, ""},
        {ENOSYS, SDescriptorFinding::eMissing,
         "the kernel gives no process descriptors (pidfd_open: Function not implemented)"},
        {EPERM, SDescriptorFinding::eMissing,
         "the kernel gives no process descriptors (pidfd_open: Operation not permitted)"},
        {EMFILE, SDescriptorFinding::eFailed,
         "pidfd_open of the test's own process failed with EMFILE (Too many open files), which does not tell "
         "whether the kernel gives process descriptors"},
        {ENFILE, SDescriptorFinding::eFailed, nullptr},
        {ENOMEM, SDescriptorFinding::eFailed, nullptr},
        {EINVAL, SDescriptorFinding::eFailed, nullptr},
        {EACCES, SDescriptorFinding::eFailed, nullptr},
    };
    for (const auto& c : cases)
    {
        const SDescriptorFinding finding = DescriptorFinding(c.nError);
        EXPECT_EQ(finding.eKind, c.eKind) << c.nError;
        // A null text means only that the errno's symbolic name, as strerrorname_np gives it, must
        // appear somewhere in the message.
        if (c.szText)
            EXPECT_EQ(finding.strText, c.szText);
        else
            EXPECT_NE(finding.strText.find(strerrorname_np(c.nError)), std::string::npos) << finding.strText;
    }
    // This machine's own finding is one of the two that a test can act on.
    EXPECT_NE(ProcessDescriptorsFinding().eKind, SDescriptorFinding::eFailed) << ProcessDescriptorsFinding().strText;
}

// Every EPERM row skips whatever the root flag says. EINVAL skips only at eMakeRootPrivate with a
// root that is no mount point, and all other rows fail; each text names the errno.
TEST(SkipFinding, ReadOnlyMountIsMissingOnlyWithoutPrivilegeOrOutsideAMountedRoot)
{
    const struct
    {
        EMountStep eStep;
        int nError;
        bool bRootIsMountPoint;
        bool bSkip;
    } cases[] = {
        {eUnshareMounts, EPERM, true, true},
        {eMakeRootPrivate, EPERM, true, true},
        {eBindFolder, EPERM, true, true},
        {eRemountReadOnly, EPERM, false, true},
        // A chroot: its root is no mount point, and "/" cannot be made
        // private.
        {eMakeRootPrivate, EINVAL, false, true},
        {eMakeRootPrivate, EINVAL, true, false},
        {eBindFolder, EINVAL, false, false},
        {eUnshareMounts, ENOMEM, true, false},
        {eUnshareMounts, EINVAL, false, false},
        {eUnshareMounts, ENOSPC, true, false},
        {eBindFolder, ENOENT, true, false},
        {eRemountReadOnly, EBUSY, true, false},
        {eRemountReadOnly, EACCES, true, false},
    };
    for (const auto& c : cases)
    {
        const SMountFinding finding = ReadOnlyMountFinding(c.eStep, c.nError, c.bRootIsMountPoint);
        // The text is streamed on failure, so a wrong skip decision shows the message that came
        // with it.
        EXPECT_EQ(finding.bSkip, c.bSkip) << finding.strText;
        EXPECT_NE(finding.strText.find(strerrorname_np(c.nError)), std::string::npos) << finding.strText;
    }
    // The full text joins the step and the errno as: the read-only mount failed, the step, then
    // the errno name with its message in parentheses.
    EXPECT_EQ(ReadOnlyMountFinding(eUnshareMounts, ENOMEM, true).strText,
              "the read-only mount failed: unshare of the mount namespace: ENOMEM (Cannot allocate memory)");
}

// ReachFinding reads the child's result: 0 is reached and EACCES is refused, but only when running
// as root. Without root the finding is refused even for a result of 0. kDropFailed and -1 have
// texts of their own, and any other errno fails with its name but no message.
TEST(SkipFinding, UnprivilegedUserIsRefusedOnlyByTheSearchItself)
{
    const struct
    {
        int nChildResult;
        bool bRoot;
        SReachFinding::EKind eKind;
        const char* szText;
    } cases[] = {
        {0, true, SReachFinding::eReached, ""},
        {EACCES, true, SReachFinding::eRefused, "the unprivileged user cannot reach /d"},
        {0, false, SReachFinding::eRefused,
         "only root can drop to the unprivileged user, whose search of /d is tested"},
        {kDropFailed, true, SReachFinding::eFailed, "the child could not drop to the unprivileged user"},
        {-1, true, SReachFinding::eFailed, "the child that searches /d could not be started or did not exit"},
        {ENOENT, true, SReachFinding::eFailed, "the unprivileged user's search of /d failed with ENOENT"},
        {ELOOP, true, SReachFinding::eFailed, "the unprivileged user's search of /d failed with ELOOP"},
    };
    for (const auto& c : cases)
    {
        // The path passed in is written into every text.
        const SReachFinding finding = ReachFinding("/d", c.nChildResult, c.bRoot);
        EXPECT_EQ(finding.eKind, c.eKind) << c.nChildResult;
        EXPECT_EQ(finding.strText, c.szText);
    }
}

// Only ENOENT counts as missing. Every other errno fails with a text made of the path, the
// operation, the errno name and its message.
TEST(SkipFinding, FileIsMissingOnlyWhereItDoesNotExist)
{
    const struct
    {
        int nError;
        bool bMissing;
        const char* szText;
    } cases[] = {
        {ENOENT, true, "/f does not exist"},
        {EACCES, false, "/f: access failed with EACCES (Permission denied)"},
        {ENOTDIR, false, "/f: access failed with ENOTDIR (Not a directory)"},
        {ELOOP, false, "/f: access failed with ELOOP (Too many levels of symbolic links)"},
        {EIO, false, "/f: access failed with EIO (Input/output error)"},
        {ENOMEM, false, "/f: access failed with ENOMEM (Cannot allocate memory)"},
    };
    for (const auto& c : cases)
    {
        // The second argument names the call that failed, as it appears in the text.
        const SFileFinding finding = FileFinding("/f", "access", c.nError);
        EXPECT_EQ(finding.bMissing, c.bMissing) << c.nError;
        EXPECT_EQ(finding.strText, c.szText);
    }
}
