// Prints the version of the C library this program runs with, for the
// installer's libc check. It lies beside the installer on the medium.
#include <cstdio>
#include <gnu/libc-version.h>

int main()
{
    std::printf("%s\n", gnu_get_libc_version());
    return 0;
}
