// Runs a program as on a Linux kernel without process descriptors: a seccomp
// filter makes pidfd_open and pidfd_send_signal fail, for the program and
// everything it starts, and lets every other call through. The failure is
// ENOSYS, as before Linux 5.3, or EPERM, as some container runtimes answer.
//
// The filter knows the system calls of the architecture this driver is built
// for (x86_64, i386 or arm64). A call made in another (a 32-bit program on a
// 64-bit kernel, or an x32 call on x86_64) ends the program, so that no call
// slips past the filter; built for any other architecture, the driver
// refuses to run.
//
// Where the filter cannot be put in place (a kernel built without seccomp,
// or a sandbox that refuses it), the driver runs nothing: it says why on
// standard error and ends with status 126, and the tests that need it skip.
//
// Usage: no_process_descriptors [--errno=ENOSYS|EPERM] PROGRAM [ARGUMENT...]
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
#if defined(__x86_64__) && !defined(__ILP32__)
const unsigned kuArch = AUDIT_ARCH_X86_64;
// x32 calls share x86_64's audit architecture and carry this bit in their
// number; an x86_64 program makes none.
const unsigned kuX32Bit = 0x40000000U;
#elif defined(__i386__)
const unsigned kuArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
const unsigned kuArch = AUDIT_ARCH_AARCH64;
#else
const unsigned kuArch = 0;
#endif

int Usage(const char* szProgram)
{
    std::fprintf(stderr, "usage: %s [--errno=ENOSYS|EPERM] PROGRAM [ARGUMENT...]\n", szProgram);
    return 2;
}

// The errno an --errno= option names; 0 for an unknown name.
int ErrorNumber(const char* szName)
{
    if (std::strcmp(szName, "ENOSYS") == 0)
        return ENOSYS;
    if (std::strcmp(szName, "EPERM") == 0)
        return EPERM;
    return 0;
}

bool InstallFilter(int nError)
{
    const unsigned uRefuse = SECCOMP_RET_ERRNO | static_cast<unsigned>(nError);
    sock_filter aFilter[] = {
        // Another architecture's calls: the program ends.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kuArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#if defined(__x86_64__) && !defined(__ILP32__)
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kuX32Bit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_send_signal, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, uRefuse),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof(aFilter) / sizeof(aFilter[0])), aFilter};
    // The kernel takes a filter only with CAP_SYS_ADMIN or the promise that
    // nothing gains rights through exec. Root in a container lacks the
    // former, so the promise is always made; for a program that runs as root
    // already it changes nothing.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    {
        std::perror("no_process_descriptors: no_new_privs");
        return false;
    }
    if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    {
        std::perror("no_process_descriptors: seccomp");
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    int nFirst = 1;
    int nError = ENOSYS;
    const char kszOption[] = "--errno=";
    if (argc > 1 && std::strncmp(argv[1], kszOption, sizeof(kszOption) - 1) == 0)
    {
        nError = ErrorNumber(argv[1] + sizeof(kszOption) - 1);
        if (nError == 0)
            return Usage(argv[0]);
        ++nFirst;
    }
    if (nFirst >= argc)
        return Usage(argv[0]);
    if (kuArch == 0)
    {
        std::fprintf(stderr, "no_process_descriptors: this architecture's system calls are unknown to the filter\n");
        return 126;
    }
    if (!InstallFilter(nError))
        return 126;
    execvp(argv[nFirst], argv + nFirst);
    std::perror("no_process_descriptors: exec");
    return 127;
}
