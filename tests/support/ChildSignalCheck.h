// Stand-ins for the kernel calls through which the installer signals its
// install child: descriptor calls refused as on a kernel without process
// descriptors, and a signal by id that checks whom it reaches.
#ifndef CHILDSIGNALCHECK_H
#define CHILDSIGNALCHECK_H

#include <string>
#include <sys/types.h>

// Why the kernel gives this process no process descriptors (a pidfd_open
// of its own process fails, as before Linux 5.3 or behind a filter); empty
// where it gives them. Found out once.
const std::string& ProcessDescriptorsMissing();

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
