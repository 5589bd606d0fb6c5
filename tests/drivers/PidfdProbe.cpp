// Opens a process descriptor of its own process and prints what the kernel
// answered: "pidfd_open: ok", or the errno's name (ENOSYS, EPERM) or number.
// With "--x32" it makes the call by its x32 number, as an x32 program on
// x86_64 does.
//
// Usage: pidfd_probe [--x32]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    long nCall = SYS_pidfd_open;
    if (argc > 1 && std::strcmp(argv[1], "--x32") == 0)
        nCall |= 0x40000000L;
    const long nResult = syscall(nCall, getpid(), 0);
    if (nResult >= 0)
    {
        std::printf("pidfd_open: ok\n");
        return 0;
    }
    if (errno == ENOSYS)
        std::printf("pidfd_open: ENOSYS\n");
    else if (errno == EPERM)
        std::printf("pidfd_open: EPERM\n");
    else
        std::printf("pidfd_open: errno %d\n", errno);
    return 1;
}
