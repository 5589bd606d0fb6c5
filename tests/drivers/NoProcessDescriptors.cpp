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
// Before its own filter the driver puts one in place that allows every
// call. Where even that one is refused (a kernel built without seccomp, a
// sandbox that refuses it), the machine takes no filter at all: the driver
// runs nothing, states so on standard error in a line that begins with
// "no_process_descriptors: the machine takes no seccomp filter (", and ends
// with status 126. That statement is the one finding on which the tests that
// need the driver skip. Where the machine takes filters but refuses the
// driver's own, the driver is at fault: it says so and ends with status 125,
// as it does on an architecture it does not know.
//
// Two options serve the tests of those findings: --without-seccomp refuses
// seccomp filters to the program as a kernel built without them does
// (prctl's PR_SET_SECCOMP fails with EINVAL, the seccomp call with ENOSYS),
// and --malformed-filter hands the kernel the driver's filter with one jump
// past its end, which the kernel rejects.
//
// Usage: no_process_descriptors [--errno=ENOSYS|EPERM] [--without-seccomp]
//                               [--malformed-filter] PROGRAM [ARGUMENT...]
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
#include <vector>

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

// The low 32 bits of a call's first argument.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
const unsigned kuFirstArgument = offsetof(seccomp_data, args[0]) + 4;
#else
const unsigned kuFirstArgument = offsetof(seccomp_data, args[0]);
#endif

const char kszTakesNoFilter[] = "no_process_descriptors: the machine takes no seccomp filter";
const int kStatusTakesNoFilter = 126;
const int kStatusFault = 125;

struct SOptions
{
    int nError = ENOSYS;
    bool bWithoutSeccomp = false;
    bool bMalformed = false;
    int nProgram = 0; // the program's index in argv; 0 on wrong use
};

int Usage(const char* szProgram)
{
    std::fprintf(stderr,
                 "usage: %s [--errno=ENOSYS|EPERM] [--without-seccomp] [--malformed-filter] PROGRAM [ARGUMENT...]\n",
                 szProgram);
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

SOptions ParseOptions(int argc, char** argv)
{
    SOptions options;
    const char kszErrno[] = "--errno=";
    int i = 1;
    for (; i < argc; ++i)
    {
        if (std::strncmp(argv[i], kszErrno, sizeof(kszErrno) - 1) == 0)
        {
            options.nError = ErrorNumber(argv[i] + sizeof(kszErrno) - 1);
            if (options.nError == 0)
                return options;
        }
        else if (std::strcmp(argv[i], "--without-seccomp") == 0)
            options.bWithoutSeccomp = true;
        else if (std::strcmp(argv[i], "--malformed-filter") == 0)
            options.bMalformed = true;
        else
            break;
    }
    if (i < argc)
        options.nProgram = i;
    return options;
}

// The calls of a kernel without seccomp filters: the seccomp call does not
// exist, and prctl does not know PR_SET_SECCOMP. Other prctl calls pass.
void AddSeccompRefusal(std::vector<sock_filter>& aFilter)
{
    const std::vector<sock_filter> aRefusal = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kuFirstArgument),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    aFilter.insert(aFilter.end(), aRefusal.begin(), aRefusal.end());
}

std::vector<sock_filter> DriverFilter(const SOptions& options)
{
    std::vector<sock_filter> aFilter = {
        // Another architecture's calls: the program ends.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kuArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#if defined(__x86_64__) && !defined(__ILP32__)
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kuX32Bit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
#endif
    };
    if (options.bWithoutSeccomp)
        AddSeccompRefusal(aFilter);
    const std::vector<sock_filter> aDescriptorCalls = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_send_signal, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(options.nError)),
    };
    aFilter.insert(aFilter.end(), aDescriptorCalls.begin(), aDescriptorCalls.end());
    if (options.bMalformed)
        aFilter[aFilter.size() - 3].jt = 100;
    return aFilter;
}

bool InstallFilter(std::vector<sock_filter> aFilter)
{
    sock_fprog program = {static_cast<unsigned short>(aFilter.size()), aFilter.data()};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int TakesNoFilter(const char* szStep)
{
    std::fprintf(stderr, "%s (%s: %s)\n", kszTakesNoFilter, szStep, std::strerror(errno));
    return kStatusTakesNoFilter;
}

// Puts the driver's filter in place; 0, or the status the driver ends with.
int PutFilterInPlace(const SOptions& options)
{
    // The kernel takes a filter only with CAP_SYS_ADMIN or the promise that
    // nothing gains rights through exec. Root in a container lacks the
    // former, so the promise is always made; for a program that runs as root
    // already it changes nothing. Kernels without the promise have no
    // filters either.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return TakesNoFilter("no_new_privs");
    if (!InstallFilter({BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)}))
        return TakesNoFilter("seccomp");
    if (!InstallFilter(DriverFilter(options)))
    {
        std::fprintf(stderr,
                     "no_process_descriptors: the machine takes seccomp filters but refused this one (seccomp: %s)\n",
                     std::strerror(errno));
        return kStatusFault;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const SOptions options = ParseOptions(argc, argv);
    if (options.nError == 0 || options.nProgram == 0)
        return Usage(argv[0]);
    if (kuArch == 0)
    {
        std::fprintf(stderr, "no_process_descriptors: this architecture's system calls are unknown to the filter\n");
        return kStatusFault;
    }
    if (const int nStatus = PutFilterInPlace(options); nStatus != 0)
        return nStatus;
    execvp(argv[options.nProgram], argv + options.nProgram);
    std::perror("no_process_descriptors: exec");
    return 127;
}
