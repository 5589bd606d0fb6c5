// Stand-ins for the kernel calls through which the installer signals its
// install child: descriptor calls refused as on a kernel without process
// descriptors, and a signal by id that checks whom it reaches.
#ifndef CHILDSIGNALCHECK_H
#define CHILDSIGNALCHECK_H

#include <string>
#include <sys/types.h>

// What a pidfd_open of the process's own id finds. The kernel gives no
// process descriptors only where the call fails with ENOSYS (a kernel before
// Linux 5.3) or EPERM (a filter that refuses it); any other failure (EMFILE,
// a process out of descriptors) says nothing of the kernel, and a test that
// needs descriptors fails on it rather than skip.
struct SDescriptorFinding
{
    enum EKind
    {
        eGiven,
        eMissing,
        eFailed
    };
    EKind eKind = eGiven;
    // Why they are missing, or what failed; empty where they are given.
    std::string strText;
};
// The finding for a pidfd_open that failed with nError, or succeeded (0).
SDescriptorFinding DescriptorFinding(int nError);
// This process's finding, found out once.
const SDescriptorFinding& ProcessDescriptorsFinding();

// In a test or its SetUp: skips where the kernel gives no process
// descriptors, and fails where the probe failed otherwise.
#define REQUIRE_PROCESS_DESCRIPTORS()                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        const SDescriptorFinding& descriptorFinding = ProcessDescriptorsFinding();                                     \
        if (descriptorFinding.eKind == SDescriptorFinding::eMissing)                                                   \
            GTEST_SKIP() << descriptorFinding.strText;                                                                 \
        ASSERT_EQ(descriptorFinding.eKind, SDescriptorFinding::eGiven) << descriptorFinding.strText;                   \
    } while (false)

// Fail with ENOSYS, as on Linux before 5.3 or behind a filter that refuses
// the calls.
int RefuseOpenDescriptor(pid_t nPid);
int RefuseSignalDescriptor(int fdProcess, int nSignal);

// Signals by id as kill() does, and counts the call; it also counts a call
// whose id names no unreaped child of this process at that moment (the id
// may then belong to another process).
int SignalIdChecked(pid_t nPid, int nSignal);
int IdSignalsSent();
int IdSignalsToNoChild();
void ResetIdSignalCounts();

#endif
