#include "ShellProbe.h"

#include "PathUtil.h"
#include "SetupLog.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
// The line area of a one-word probe: a first line counts up to 255
// characters.
constexpr int LINE_BUFFER_SIZE = 256;

struct PipeCloser
{
    // pclose also waits for the command to end.
    void operator()(FILE* pPipe) const { pclose(pPipe); }
};
using PipePtr = std::unique_ptr<FILE, PipeCloser>;

// A line buffer that getline grows as needed.
struct LineBuffer
{
    char* pLine = nullptr;
    size_t nSize = 0;
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(pLine); }
};

PipePtr OpenPipe(const CStringEx& strCommand)
{
    if (strCommand.GetLength() > MAX_PROBE_COMMAND_LENGTH)
        return PipePtr();
    return PipePtr(popen(strCommand.c_str(), "r"));
}

bool IsWordBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Word number nWord (0 for the first) of a line, where words are runs of
// characters without blanks, as scanf's "%s" sees them; "" when the line has
// fewer words.
CStringEx GetLineWord(const char* szLine, int nWord)
{
    const char* p = szLine;
    for (int i = 0;; ++i)
    {
        while (*p && IsWordBlank(*p))
            ++p;
        if (!*p)
            return CStringEx("");
        const char* pEnd = p;
        while (*pEnd && !IsWordBlank(*pEnd))
            ++pEnd;
        if (i == nWord)
            return CStringEx::fromLatin1(p, static_cast<int>(pEnd - p));
        p = pEnd;
    }
}

// 1 when "which" names a readable file for the program, 0 when not, -1 when
// the command could not be started.
int FindProgram(LPCTSTR szName)
{
    CStringEx strPath;
    if (!ReadCommandWord(CStringEx("which ") + szName, 0, strPath))
        return -1;
    return !strPath.IsEmpty() && FileExists(strPath) ? 1 : 0;
}

// The first of the candidates that "which" finds; "" when none is found or a
// search cannot be started. The one found is logged as "what".
CStringEx FindFirstProgram(std::initializer_list<LPCTSTR> candidates, LPCTSTR szWhat)
{
    for (LPCTSTR szName : candidates)
    {
        const int nFound = FindProgram(szName);
        if (nFound < 0)
            return CStringEx("");
        if (nFound > 0)
        {
            CStringEx strEntry;
            strEntry.Format("\"%s\" found as the %s\n", szName, szWhat);
            gSetupLog.Write(strEntry);
            return CStringEx(szName);
        }
    }
    return CStringEx("");
}

CStringEx ReadWord(const CStringEx& strCommand, int nWord)
{
    CStringEx strWord;
    ReadCommandWord(strCommand, nWord, strWord);
    return strWord;
}
} // namespace

int ReadCommandWord(CStringEx strCommand, int nWord, CStringEx& strWord)
{
    strWord = "";
    PipePtr pipe = OpenPipe(strCommand);
    if (!pipe)
        return 0;
    char szLine[LINE_BUFFER_SIZE] = {};
    if (!std::fgets(szLine, sizeof(szLine), pipe.get()))
        szLine[0] = '\0';
    strWord = GetLineWord(szLine, nWord);
    return 1;
}

CStringEx GetProcessName()
{
    CStringEx strCommand;
    strCommand.Format("cat /proc/%d/status | grep Name", static_cast<int>(getpid()));
    return ReadWord(strCommand, 1);
}

CStringEx GetCurrentUserName()
{
    return ReadWord("whoami", 0);
}

CStringEx GetKernelVersion()
{
    return ReadWord("uname -r", 0);
}

CStringEx GetPackageManager()
{
    return FindFirstProgram({"dpkg", "rpm"}, "Package Manager");
}

CStringEx GetPackageVersion(CStringEx strManager, CStringEx strPackage)
{
    // Every value ends the options ("--"), so a name that begins with "-" is
    // never taken for one.
    if (IsEqualString(strManager, "dpkg", 1))
        return ReadWord("dpkg -s " + QuoteShellOperand(strPackage, FALSE) + " | grep Version", 1);
    if (IsEqualString(strManager, "rpm", 1))
    {
        // No package name holds a "%", and rpm would not take a doubled one
        // back in a name: such a name is refused rather than handed on.
        if (ContainsString(strPackage, "%", 1))
            return CStringEx("");
        return ReadWord("rpm -qi " + QuoteShellOperand(strPackage, FALSE) + " | grep Version", 2);
    }
    return CStringEx("");
}

long GetPackageSize(CStringEx strManager, CStringEx strFile)
{
    if (IsEqualString(strManager, "dpkg", 1))
    {
        const CStringEx strKBytes =
            ReadWord("dpkg --info " + QuoteShellOperand(strFile, FALSE) + " | grep Installed-Size", 1);
        return std::strtol(strKBytes.c_str(), nullptr, 10);
    }
    if (IsEqualString(strManager, "rpm", 1))
    {
        // rpm expands its macros in a file operand even after "--".
        const CStringEx strBytes = ReadWord("rpm -qi -p " + QuoteShellOperand(strFile, TRUE) + " | grep Size", 2);
        return std::strtol(strBytes.c_str(), nullptr, 10) / 1024;
    }
    return 0;
}

int GetMountPoints(CStringArray& astrMountPoints)
{
    astrMountPoints.DeleteAll();
    PipePtr pipe = OpenPipe("mount");
    if (!pipe)
        return 0;
    // Whole lines: a long line must not fall apart into pieces that each look
    // like a mount line of their own.
    int nCount = 0;
    LineBuffer buffer;
    while (getline(&buffer.pLine, &buffer.nSize, pipe.get()) >= 0)
    {
        const CStringEx strPoint = TrimString(GetLineWord(buffer.pLine, 2));
        if (strPoint.IsEmpty())
            continue;
        astrMountPoints.Add(new CStringEx(strPoint));
        ++nCount;
    }
    return nCount;
}

CStringEx GetLibcVersion()
{
    // Only the helper beside this program counts: a relative command would
    // make the shell search the PATH and run whatever it finds there.
    const CStringEx strProgram = JoinPath(gSystemPaths.m_astrPath[ePathProgramDir], "getlibcver", 1);
    if (strProgram[0] != '/')
        return CStringEx("");
    return ReadWord(QuoteShellWord(strProgram), 0);
}

CStringEx GetBrowserName()
{
    return FindFirstProgram({"netscape", "mozilla", "qtmozilla"}, "browser");
}
