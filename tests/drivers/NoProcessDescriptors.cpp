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
// Before its own filter the driver sets no_new_privs and puts a filter in
// place that allows every call. Where either step fails with EINVAL (a
// kernel built without seccomp filters or without no_new_privs) or EPERM (a
// sandbox that refuses the call), the machine takes no filter at all: the
// driver runs nothing, states so on standard error in a line that begins
// with "no_process_descriptors: the machine takes no seccomp filter (", and
// ends with status 126. That statement is the one finding on which the tests
// that need the driver skip. Any other errno of those steps tells nothing of
// the machine's filters, and where the machine takes filters but refuses the
// driver's own, the driver is at fault too: it says which step failed and
// how, and ends with status 125, as it does on an architecture it does not
// know.
//
// Three options serve the tests of those findings: --without-seccomp refuses
// seccomp filters to the program as a kernel built without them does
// (prctl's PR_SET_SECCOMP fails with EINVAL, the seccomp call with ENOSYS),
// --seccomp-errno=EPERM|ENOMEM makes both fail with that errno instead (a
// sandbox's refusal, or a failure that is no refusal), and
// --malformed-filter hands the kernel the driver's filter with one jump past
// its end, which the kernel rejects.
//
// Usage: no_process_descriptors [--errno=ENOSYS|EPERM] [--without-seccomp]
//                               [--seccomp-errno=EPERM|ENOMEM]
//                               [--malformed-filter] PROGRAM [ARGUMENT...]
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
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
    int nSeccompCallError = 0; // what the seccomp call fails with; 0: it is not refused
    int nPrctlError = 0;       // what prctl's PR_SET_SECCOMP fails with; 0: it is not refused
    bool bMalformed = false;
    int nProgram = 0; // the program's index in argv; 0 on wrong use
};

int Usage(const char* szProgram)
{
    std::fprintf(stderr,
                 "usage: %s [--errno=ENOSYS|EPERM] [--without-seccomp] [--seccomp-errno=EPERM|ENOMEM] "
                 "[--malformed-filter] PROGRAM [ARGUMENT...]\n",
                 szProgram);
    return 2;
}

struct SErrorName
{
    const char* szName;
    int nError;
};

// The errno that szName names among those an option takes; 0 for any other.
int ErrorNumber(const char* szName, std::initializer_list<SErrorName> aTaken)
{
    for (const SErrorName& taken : aTaken)
        if (std::strcmp(szName, taken.szName) == 0)
            return taken.nError;
    return 0;
}

// What follows szOption ("--errno=") in szArgument; null for another argument.
const char* OptionValue(const char* szArgument, const char* szOption)
{
    const size_t nLength = std::strlen(szOption);
    return std::strncmp(szArgument, szOption, nLength) == 0 ? szArgument + nLength : nullptr;
}

enum EArgument
{
    eOption,
    eProgram, // the first word of the command to run
    eWrongValue
};

// Takes the argument into the options where it is one.
EArgument TakeArgument(const char* szArgument, SOptions& options)
{
    if (const char* szName = OptionValue(szArgument, "--errno="))
    {
        options.nError = ErrorNumber(szName, {{"ENOSYS", ENOSYS}, {"EPERM", EPERM}});
        return options.nError != 0 ? eOption : eWrongValue;
    }
    if (const char* szName = OptionValue(szArgument, "--seccomp-errno="))
    {
        options.nSeccompCallError = options.nPrctlError = ErrorNumber(szName, {{"EPERM", EPERM}, {"ENOMEM", ENOMEM}});
        return options.nPrctlError != 0 ? eOption : eWrongValue;
    }
    if (std::strcmp(szArgument, "--without-seccomp") == 0)
    {
        options.nSeccompCallError = ENOSYS;
        options.nPrctlError = EINVAL;
        return eOption;
    }
    if (std::strcmp(szArgument, "--malformed-filter") == 0)
    {
        options.bMalformed = true;
        return eOption;
    }
    return eProgram;
}

SOptions ParseOptions(int argc, char** argv)
{
    SOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const EArgument eArgument = TakeArgument(argv[i], options);
        if (eArgument == eWrongValue)
            return options;
        if (eArgument == eProgram)
        {
            options.nProgram = i;
            return options;
        }
    }
    return options;
}

// The calls of a kernel without seccomp filters, or of a sandbox that
// refuses them: the seccomp call and prctl's PR_SET_SECCOMP fail with the
// errnos the options give. Other prctl calls pass.
void AddSeccompRefusal(const SOptions& options, std::vector<sock_filter>& aFilter)
{
    const std::vector<sock_filter> aRefusal = {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(options.nSeccompCallError)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kuFirstArgument),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(options.nPrctlError)),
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
    if (options.nPrctlError != 0)
        AddSeccompRefusal(options, aFilter);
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

const char* ErrorName(int nError)
{
    const char* szName = strerrorname_np(nError);
    return szName ? szName : "an unknown errno";
}

// Where a step before the driver's own filter failed: EINVAL (a kernel
// without seccomp filters or without no_new_privs) and EPERM (a sandbox that
// refuses the call) say that the machine takes no filter; any other errno
// says nothing of the kind, and the tests that need the filter must not skip
// on it.
int StepFailed(const char* szStep)
{
    const int nError = errno;
    if (nError == EINVAL || nError == EPERM)
    {
        std::fprintf(stderr, "%s (%s: %s)\n", kszTakesNoFilter, szStep, std::strerror(nError));
        return kStatusTakesNoFilter;
    }
    std::fprintf(stderr,
                 "no_process_descriptors: %s failed with %s, which does not say that the machine takes no seccomp "
                 "filter (%s: %s)\n",
                 szStep, ErrorName(nError), szStep, std::strerror(nError));
    return kStatusFault;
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
        return StepFailed("no_new_privs");
    if (!InstallFilter({BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)}))
        return StepFailed("seccomp");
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
    if (options.nProgram == 0)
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
