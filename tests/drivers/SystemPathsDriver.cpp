// A small program for the tests of the paths table: it prints the table as
// this process built it, one "<slot>=<value>" line per slot ("<slot> null"
// for a null slot), then the working directory. Tests copy it under other
// names into temporary folders and start it in different ways. With the
// argument "libc" it also prints the answer of the libc-version probe.
#include "PathUtil.h"
#include "ShellProbe.h"
#include "SystemPaths.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 0; i < NUMBER_OF_SYSTEM_PATHS; ++i)
    {
        const CStringEx& strPath = gSystemPaths.m_astrPath[i];
        if (strPath.isNull())
            std::printf("%d null\n", i);
        else
            std::printf("%d=%s\n", i, strPath.c_str());
    }
    std::printf("cwd=%s\n", GetCurrentDir().c_str());
    if (argc > 1 && std::strcmp(argv[1], "libc") == 0)
        std::printf("libc=%s\n", GetLibcVersion().c_str());
    return 0;
}
