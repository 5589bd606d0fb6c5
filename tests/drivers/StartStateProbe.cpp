// Reports the process state it was started in, as a program started the same
// way as the installer inherits it: what each standard descriptor is open on
// ("closed" when it is not open), and the SigIgn and SigBlk masks of
// /proc/self/status. The descriptors are read before the probe opens
// anything, so none of its own takes a closed one first.
//
// Usage: START_STATE_PROBE_REPORT=FILE start_state_probe
// The report goes to FILE, one "fd0 <target>", "fd1 ...", "fd2 ...",
// "SigIgn <hex>" and "SigBlk <hex>" line each.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
std::string Target(int fd)
{
    char szLink[32];
    std::snprintf(szLink, sizeof(szLink), "/proc/self/fd/%d", fd);
    char szTarget[256] = {};
    const ssize_t nLength = readlink(szLink, szTarget, sizeof(szTarget) - 1);
    return nLength > 0 ? std::string(szTarget, static_cast<size_t>(nLength)) : std::string("closed");
}
} // namespace

int main()
{
    const std::string astrTargets[3] = {Target(0), Target(1), Target(2)};
    const char* szReport = std::getenv("START_STATE_PROBE_REPORT");
    if (!szReport)
        return 2;
    FILE* pStatus = std::fopen("/proc/self/status", "r");
    FILE* pReport = std::fopen(szReport, "w");
    if (!pStatus || !pReport)
        return 1;
    for (int fd = 0; fd < 3; ++fd)
        std::fprintf(pReport, "fd%d %s\n", fd, astrTargets[fd].c_str());
    char szLine[256];
    while (std::fgets(szLine, sizeof(szLine), pStatus))
    {
        unsigned long long nMask = 0;
        char szName[16] = {};
        if (std::sscanf(szLine, "%15[^:]:%llx", szName, &nMask) == 2 &&
            (std::strcmp(szName, "SigIgn") == 0 || std::strcmp(szName, "SigBlk") == 0))
            std::fprintf(pReport, "%s %llx\n", szName, nMask);
    }
    std::fclose(pStatus);
    return std::fclose(pReport) == 0 ? 0 : 1;
}
