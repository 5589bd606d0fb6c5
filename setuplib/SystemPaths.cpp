#include "SystemPaths.h"

#include "PathUtil.h"
#include "ShellProbe.h"
#include "Strutil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
CStringEx GetEnvironment(LPCTSTR szName)
{
    return CStringEx(std::getenv(szName));
}

// The program's first argument, the path it was started with, read whole
// from the kernel's copy of the command line. false when that cannot be read.
bool ReadStartedPath(CStringEx& strPath)
{
    char szFile[64];
    std::snprintf(szFile, sizeof(szFile), "/proc/%d/cmdline", static_cast<int>(getpid()));
    FILE* pFile = std::fopen(szFile, "r");
    if (!pFile)
        return false;
    std::string strArgument;
    for (int c = std::getc(pFile); c != EOF && c != '\0'; c = std::getc(pFile))
        strArgument += static_cast<char>(c);
    std::fclose(pFile);
    strPath = CStringEx::fromLatin1(strArgument.c_str(), static_cast<int>(strArgument.size()));
    return true;
}
} // namespace

CSystemPaths::CSystemPaths()
{
    for (int i = 0; i < NUMBER_OF_SYSTEM_PATHS; ++i)
    {
        if (i != ePathCommonAppData && i != ePathMaker && i != ePathCommonTemplates && i != ePathNv9)
            m_astrPath[i] = "";
    }

    m_astrPath[ePathBde] = "/usr/lib/tavik/other/Borland/Common Files/Bde";
    m_astrPath[ePathProfile] = GetEnvironment("HOME");
    m_astrPath[ePathAppData] = GetEnvironment("HOME");
    m_astrPath[ePathRegApiPrefix] = GetEnvironment("REGAPIPREFIX");
    m_astrPath[ePathLib] = "/usr/lib";
    m_astrPath[ePathProgramFiles] = "/usr/lib";
    m_astrPath[ePathSystem] = "/usr/lib/tavik/other/system";
    m_astrPath[ePathCommonAppData] = GetEnvironment("HOME");
    m_astrPath[ePathCommonDocuments] = GetEnvironment("HOME");
    m_astrPath[ePathCommonDesktop] = GetEnvironment("HOME") + "/Desktop";
    m_astrPath[ePathBin] = "/usr/bin";
    m_astrPath[ePathCommonTemplates] = GetEnvironment("HOME");
    m_astrPath[ePathDesktop] = GetEnvironment("HOME") + "/Desktop";
    m_astrPath[ePathHome] = GetEnvironment("HOME");
    m_astrPath[ePathTemp] = "/tmp";
    InitProgramPaths();
    m_astrPath[ePathMaker] = JoinPath(GetLibDir(), "Tavik", 1);
    m_astrPath[ePathPersonal] = GetEnvironment("HOME");
    m_astrPath[ePathTemplates] = GetEnvironment("HOME");
}

int CSystemPaths::SetPath(int nSlot, CStringEx str)
{
    if (nSlot < 0 || nSlot >= NUMBER_OF_SYSTEM_PATHS || str.IsEmpty())
        return 0;
    m_astrPath[nSlot] = str;
    return 1;
}

CStringEx CSystemPaths::GetNulString()
{
    return CStringEx(QString(QChar(0)));
}

CStringEx CSystemPaths::GetEmptyString()
{
    return CStringEx("");
}

CStringEx CSystemPaths::GetLibDir()
{
    return CStringEx("/usr/lib");
}

// The program's name as the kernel records it, and its directory. This runs
// before the setup log exists, so it logs nothing.
void CSystemPaths::InitProgramPaths()
{
    CStringEx strCommand;
    strCommand.Format("cat /proc/%d/status | grep Name", static_cast<int>(getpid()));
    CStringEx strName;
    if (!ReadCommandWord(strCommand, 1, strName))
        return;
    m_astrPath[ePathProgramName] = strName;

    CStringEx strStartedAs;
    if (!ReadStartedPath(strStartedAs))
        strStartedAs = strName;
    InitProgramDir(strStartedAs);
}

// The directory comes from the path the program was started with, not from
// the kernel's process name: that name is cut to 15 characters, so a longer
// file name would not match the end of the path.
void CSystemPaths::InitProgramDir(const CStringEx& strStartedAs)
{
    if (strStartedAs.find('/') >= 0)
    {
        CStringEx strDir = GetParentDir(strStartedAs);
        if (strDir.IsEmpty())
            strDir = "/";
        // A failure leaves the working directory as it was, and the slot
        // then names that directory.
        ChangeDir(strDir.c_str());
        m_astrPath[ePathProgramDir] = GetCurrentDir();
        return;
    }
    // Found through the search path: the program's directory becomes the
    // working directory here too, so the medium's relative names (the
    // package folders) mean the same as for a program started with a path.
    CStringEx strFound;
    if (!ReadCommandWord("which " + QuoteShellOperand(strStartedAs, FALSE), 0, strFound))
        return;
    const CStringEx strDir = GetParentDir(strFound);
    m_astrPath[ePathProgramDir] = strDir;
    if (!strDir.IsEmpty() && ChangeDir(strDir.c_str()))
        m_astrPath[ePathProgramDir] = GetCurrentDir();
}
