// The install engine of the application object: the install step that the
// wizard's end starts, the worker thread and the install child that runs the
// package manager, the one-second progress timer, the cancel and the final
// report.
#include "DiskSpace.h"
#include "FileUtil.h"
#include "Fverutil.h"
#include "MediumFile.h"
#include "MessageBox.h"
#include "MultiLineStream.h"
#include "PathUtil.h"
#include "ProcessWait.h"
#include "ProgressPage.h"
#include "SetupApp.h"
#include "SetupLog.h"
#include "SetupProduct.h"
#include "ShellProbe.h"
#include "ShellSpawn.h"
#include "SignalNotifier.h"
#include "Strutil.h"

#include <QLabel>
#include <QPixmap>
#include <QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TAVIK_REGISTRATION_HOST
#define TAVIK_REGISTRATION_HOST "www.example.com"
#endif

namespace
{
// The file system whose used space measures the installation's progress.
const char kszMeasuredDir[] = "/usr/lib";
const char kszBillboardList[] = "Setup/Zepha9.bil";
const char kszCaption[] = "Tavik\xae Application Installer";

const char kszFailed[] = "The Setup Wizard did not complete the installation successfully.\nYou must rerun this "
                         "setup program again to install the applications.";
const char kszNotProperly[] =
    "One or more packages have not been installed properly.\nYou may have problems running the applications.";
const char kszSucceeded[] = "The applications have been successfully installed.\nPlease log in again or refresh your "
                            "application launcher.\n";
const char kszRegister[] = "Do you want to register your product online?";
const char kszAbortText[] = "You are currently in process of installing components.\nIf you exit now your components "
                            "will not be installed correctly.\nAre you sure you want to abort?\n";

// Entries the install child writes; prepared here so that it needs nothing
// made after the fork.
const char kszChildForked[] = "Successfully forked to do install (child)\n";
const char kszAbnormalExit[] = "Abnormal exit\n";

std::string Bytes(const CStringEx& str)
{
    return std::string(str.c_str());
}

// Runs a shell line to its end with its output and errors appended to the
// setup log through the log's own descriptor. Returns the wait status, -1
// when the shell could not be started.
int RunShellToLog(const CStringEx& strCommand)
{
    const int fdLog = gSetupLog.OpenForAppend();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A package command never reads the user's terminal: a prompt would not
    // be seen, and gets end of input at once.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (fdLog >= 0)
    {
        posix_spawn_file_actions_adddup2(&actions, fdLog, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fdLog, STDERR_FILENO);
    }
    const pid_t nPid = CShellSpawn::Start(strCommand.c_str(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (fdLog >= 0)
        close(fdLog);
    return CShellSpawn::WaitForExit(nPid);
}

// The size probe of a package file, as the shell probes run it: the file
// after "--" as one quoted word ("%" escaped for rpm); "" when the command
// is too long for a probe, which then gives 0.
std::string SizeProbeCommand(bool bRpm, const CStringEx& strPath)
{
    const CStringEx strCommand = bRpm ? "rpm -qi -p " + QuoteShellOperand(strPath, TRUE) + " | grep Size"
                                      : "dpkg --info " + QuoteShellOperand(strPath, FALSE) + " | grep Installed-Size";
    if (strCommand.GetLength() > MAX_PROBE_COMMAND_LENGTH)
        return std::string();
    return Bytes(strCommand);
}

// rpm sizes a package file whose name holds "%" (its query reads "%%" as
// "%"), but its install does not take the name back and cannot open the
// file: such a file is refused before any rpm command runs for it.
bool IsRefusedByRpm(bool bRpm, const CStringEx& strPath)
{
    return bRpm && strPath.find('%') >= 0;
}

// Puts nTarget back to the descriptor saved in nSaved, or closes it when it
// was not open before.
void RestoreDescriptor(int nSaved, int nTarget)
{
    if (nSaved >= 0)
        dup2(nSaved, nTarget);
    else
        close(nTarget);
}

// The helpers below run in the install child: no allocation, no stdio, no
// locale, only plain code and async-signal-safe system calls.

// The decimal text of lValue, without a terminating null; its length.
size_t FormatDecimal(long lValue, char* pText)
{
    char aReversed[24];
    size_t nLength = 0;
    unsigned long ulRest = lValue < 0 ? 0UL - static_cast<unsigned long>(lValue) : static_cast<unsigned long>(lValue);
    do
    {
        aReversed[nLength++] = static_cast<char>('0' + ulRest % 10);
        ulRest /= 10;
    } while (ulRest != 0);
    size_t n = 0;
    if (lValue < 0)
        pText[n++] = '-';
    while (nLength > 0)
        pText[n++] = aReversed[--nLength];
    return n;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal value at the start of word nWord (0 for the first) of the
// null-terminated line, as strtol reads it in base 10: an optional sign,
// then digits; 0 without digits or without such a word; the limits of long
// when it overflows.
long ReadDecimalWord(const char* szLine, int nWord)
{
    const char* p = szLine;
    for (int i = 0;; ++i)
    {
        while (*p && IsBlank(*p))
            ++p;
        if (!*p)
            return 0;
        if (i == nWord)
            break;
        while (*p && !IsBlank(*p))
            ++p;
    }
    const bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    unsigned long ulValue = 0;
    const unsigned long ulLimit = bNegative ? 0UL - static_cast<unsigned long>(LONG_MIN) : LONG_MAX;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const unsigned long ulDigit = static_cast<unsigned long>(*p - '0');
        ulValue = ulValue > (ulLimit - ulDigit) / 10 ? ulLimit : ulValue * 10 + ulDigit;
    }
    return bNegative ? static_cast<long>(0UL - ulValue) : static_cast<long>(ulValue);
}

// Reads the first line of what comes through the descriptor, at most
// nSize - 1 characters, null-terminated and without its line end.
void ReadFirstLine(int fd, char* szLine, size_t nSize)
{
    size_t nUsed = 0;
    while (nUsed + 1 < nSize)
    {
        const ssize_t nRead = read(fd, szLine + nUsed, nSize - 1 - nUsed);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        const void* pEnd = std::memchr(szLine + nUsed, '\n', static_cast<size_t>(nRead));
        nUsed += static_cast<size_t>(nRead);
        if (pEnd)
        {
            nUsed = static_cast<size_t>(static_cast<const char*>(pEnd) - szLine);
            break;
        }
    }
    szLine[nUsed] = '\0';
}

void EndProcessNow(int nStatus)
{
    std::fflush(nullptr);
    _exit(nStatus);
}

CSetupApp::ProcessEnd gpfnProcessEnd = &EndProcessNow;

const char* SignalName(int nSignal)
{
    switch (nSignal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal";
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Pure computations of the timer and the report.

int CSetupApp::GetProgressPercent(LONG lCopied, LONG lUsed, LONG lUsedAtStart, LONG lTotal)
{
    if (lTotal <= 0)
        return -1;
    const LONG lDisk = std::min<LONG>((lUsed - lUsedAtStart) * 100 / lTotal, 100);
    const LONG lFile = std::min<LONG>(lCopied * 100 / lTotal, 100);
    return static_cast<int>(std::max(lDisk, lFile));
}

int CSetupApp::GetNextBillboard(int nPercent, int nShown, int nCount)
{
    if (nCount <= 0)
        return -1;
    const int nNext = nShown + 1;
    return nPercent >= (100 / nCount) * nNext ? nNext : -1;
}

CStringEx CSetupApp::GetRegistrationAddress()
{
    return CStringEx("http://") + TAVIK_REGISTRATION_HOST + "/support/register/index.htm";
}

void CSetupApp::SetProgressFile(const CStringEx& strFile)
{
    m_strProgressFile = strFile;
    m_strProgressPath = Bytes(strFile);
    m_strProgressTempPath = m_strProgressPath + ".new";
}

// ---------------------------------------------------------------------------
// The install step.

void CSetupApp::WizardExit(int nFlag)
{
    if (nFlag == 1 && m_pProduct && !m_pProduct->m_bPageInstallType &&
        !CDiskSpace::ConfirmSpace(m_pProduct->m_dataProduct, m_pProduct->m_nSetupType))
        nFlag = 0;
    gSetupLog.Write("done: " + IntToString(nFlag, 10));
    m_szReport = nullptr;
    m_bReportLogged = false;
    if (nFlag == 0 || !m_pProduct)
    {
        FinishInstall();
        return;
    }

    // A fresh run: nothing of an earlier one counts, and it has failed until
    // its install child ends normally.
    m_bFailed = 1;
    m_bFinished = 0;
    m_nChildPid = 0;
    m_bPackageMissing = 0;
    m_bPackageFailed = 0;
    m_lCopiedSize = 0;
    m_bStopRequested = 0;

    gSetupLog.Write("In main thread (pid " + IntToString(getpid(), 10) + ")");
    SizePackages();
    // A signal that came while the packages were removed and sized ends the
    // run before anything is installed.
    if (CSignalNotifier::Received() != 0)
    {
        EndBySignal(CSignalNotifier::Received());
        return;
    }

    qint64 lTotal = 0;
    qint64 lFree = 0;
    CDiskSpace::GetFileSystemKBytes(kszMeasuredDir, lTotal, lFree);
    m_lUsedAtStart = lTotal - lFree;
    gSetupLog.Write("Total Hard  space : " + IntToString(lTotal, 10));
    gSetupLog.Write("Hard  Free  space : " + IntToString(lFree, 10));
    gSetupLog.Write("Hard copied space : " + IntToString(m_lUsedAtStart, 10));

    ReadBillboards();
    OpenProgressWindow();

    // A progress file left by an earlier run would pin the bar.
    RemoveProgressFile();
    if (!StartInstallThread())
    {
        gSetupLog.Write("Cannot create install thread");
        FinishInstall();
        return;
    }
    gSetupLog.Write("Successfully created install thread");
    if (m_astrBillboards.count() > 0)
    {
        m_nBillboard = 0;
        ShowBillboard(0);
    }

    connect(m_pProgress, &QProgressPage::cancelled, this, &CSetupApp::ProgressCancelled);
    m_nTimerId = startTimer(1000);
}

int CSetupApp::GetDistroMask(int nIndex) const
{
    const CStringArray& astrDistros = m_pProduct->m_astrDistros;
    if (nIndex >= astrDistros.count())
        return 0;
    return static_cast<int>(std::strtol(astrDistros.at(nIndex)->c_str(), nullptr, 10));
}

// Turns each package of the chosen distribution into the path of its package
// file and totals the sizes.
void CSetupApp::SizePackages()
{
    const CStringEx strManager = m_pProduct->m_strPackageManager;
    const bool bRpm = strManager == CStringEx("rpm");
    CStringEx strPattern("");
    CStringEx strFirstDir("");
    CStringEx strSecondDir("");
    if (bRpm)
    {
        strPattern = "-2*.rpm";
        strFirstDir = "dists/redhat/i386";
    }
    else if (strManager == CStringEx("dpkg"))
    {
        strPattern = "_*.deb";
        strFirstDir = "dists/stable/non-free/binary-i386";
        strSecondDir = "dists/stable/main/binary-i386";
    }

    LONG lTotal = 0;
    CStringArray& astrPackages = m_pProduct->m_astrPackages;
    for (int i = 0; i < astrPackages.count(); ++i)
    {
        // No further removal once a signal asked the run to end.
        if (CSignalNotifier::Received() != 0)
            return;
        CStringEx strName = *astrPackages.at(i);
        const int nMask = GetDistroMask(i);
        const int nShared = nMask & m_pProduct->m_nDistribution;
        gSetupLog.Write(IntToString(nMask, 10) + "," + IntToString(nShared, 10));
        if (nShared == 0)
        {
            gSetupLog.Write("Package : " + strName + " does not belong to this distro");
            continue;
        }

        if (strName.right(2) == CStringEx("2."))
            strName += CompareVersions(m_pProduct->m_strLibcVersion, "2.1") < 0 ? "0" : "1";
        if (bRpm)
            strPattern = strName == CStringEx("libqrx") ? "-1*.rpm" : "-2*.rpm";

        CStringEx strPath("");
        long lSize = 0;
        bool bRefused = false;
        CStringEx strPrefix = JoinPath(strFirstDir, strName, TRUE);
        CStringEx strRest = m_pProduct->FindPackagePattern(strPrefix, strPattern);
        if (!strRest.IsEmpty())
        {
            strPath = strPrefix + strRest;
            bRefused = IsRefusedByRpm(bRpm, strPath);
            if (!bRefused)
                lSize = GetPackageSize(strManager, strPath);
        }
        if (lSize == 0 && !bRefused)
        {
            strPrefix = JoinPath(strSecondDir, strName, TRUE);
            strRest = m_pProduct->FindPackagePattern(strPrefix, strPattern);
            strPath = strPrefix + strRest;
            bRefused = IsRefusedByRpm(bRpm, strPath);
            if (!bRefused)
                lSize = GetPackageSize(strManager, strPath);
        }
        if (bRefused)
            gSetupLog.Write("Package : " + strPath + " cannot be installed: rpm does not take a file name with \"%\"");
        if (lSize == 0)
            m_bPackageMissing = 1;

        // An installed copy makes way only for a package file that is there:
        // without one the package would be removed and not replaced.
        if (bRpm && lSize > 0)
        {
            gSetupLog.Write("Package : " + strName + " to be removed(if exists)\n");
            RunShellToLog("rpm -e " + QuoteShellOperand(strName, TRUE));
        }

        *astrPackages.at(i) = strPath;
        gSetupLog.Write("Package : " + strPath + " Size : " + IntToString(lSize, 10));
        lTotal += lSize;
    }

    gSetupLog.Write("---------------------------------\n          Total Size : " + IntToString(lTotal, 10));
    m_lTotalSize = lTotal;
}

void CSetupApp::ReadBillboards()
{
    m_astrBillboards.DeleteAll();
    m_nBillboard = -1;

    // A list that is no regular file (a FIFO would hold the window) is
    // taken as missing.
    if (!IsRegularMediumFile(QString::fromLatin1(kszBillboardList)))
        return;
    VSetupStream stream;
    stream.open(kszBillboardList, std::ios_base::in);
    if (!stream.is_open())
        return;
    while (!stream.eof() && !stream.fail())
    {
        CStringEx strLine;
        stream.getline(strLine, '\n');
        strLine = TrimString(ReplaceAll(strLine, "\r", "", TRUE));
        if (strLine.IsEmpty())
            continue;
        m_astrBillboards.Add(new CStringEx(ReplaceAll(strLine, "\\", "/", TRUE)));
    }
    stream.close();
}

void CSetupApp::OpenProgressWindow()
{
    delete m_pProgress;
    m_pProgress = new QProgressPage(nullptr, "progress1");
    m_pProgress->setPageSize(420, 470);
    m_pProgress->setCancelButtonText("&Cancel");
    m_pProgress->setLabelText("Installing components...");
    m_pProgress->setWindowTitle(QString::fromLatin1(kszCaption));
    m_pProgress->setProgress(0);
    m_pProgress->m_pImage->setPixmap(LoadMediumPixmap(QString("Setup/wizard/progressp.bmp")));
}

void CSetupApp::ShowBillboard(int nIndex)
{
    if (m_pProgress)
        m_pProgress->m_pLabel1->setPixmap(LoadMediumPixmap(m_astrBillboards.at(nIndex)->qstring()));
}

BOOL CSetupApp::StartInstallThread()
{
    if (pthread_create(&m_hInstallThread, nullptr, &CSetupApp::InstallThread, this) != 0)
        return FALSE;
    m_bThreadStarted = true;
    return TRUE;
}

// ---------------------------------------------------------------------------
// The worker thread and the install child.

void* CSetupApp::InstallThread(void* pApp)
{
    static_cast<CSetupApp*>(pApp)->DoPackage();
    return nullptr;
}

int CSetupApp::DoPackage()
{
    gSetupLog.Write("In DoPackage");
    // A run that is ending by a signal starts no child.
    if (m_bStopRequested)
    {
        m_bFinished = 1;
        return 0;
    }

    // Everything the child uses is made now, before the fork.
    const CStringEx strManager = m_pProduct ? m_pProduct->m_strPackageManager : CStringEx("");
    if (strManager == CStringEx("rpm"))
        PrepareInstallSteps(eRpmSteps);
    else if (strManager == CStringEx("dpkg"))
        PrepareInstallSteps(eDebSteps);
    else
        PrepareInstallSteps(eNoSteps);
    CloseChildHandles();

    // The signals the application takes over stay blocked in this thread
    // across the fork, so the child never runs the application's handler;
    // the child puts them back to their defaults before it lets them in.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int nSignal : CSignalNotifier::kaSignals)
        sigaddset(&blocked, nSignal);
    sigset_t threadMask;
    pthread_sigmask(SIG_BLOCK, &blocked, &threadMask);
    PrepareSpawn();
    m_fdChildLog = gSetupLog.OpenForAppend();
    m_fdChildInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_fdStop = CSignalNotifier::StopDescriptor();
    m_nInstallerPid = getpid();

    const pid_t nPid = fork();
    if (nPid == 0)
        RunInstallChild();
    pthread_sigmask(SIG_SETMASK, &threadMask, nullptr);
    if (m_fdChildLog >= 0)
        close(m_fdChildLog);
    m_fdChildLog = -1;
    if (m_fdChildInput >= 0)
        close(m_fdChildInput);
    m_fdChildInput = -1;

    if (nPid < 0)
    {
        m_nChildPid = -1;
        gSetupLog.Write("Can't fork process to do install!");
        m_bFinished = 1;
        return 0;
    }

    // The child is adopted first: the cancel acts once it sees the id.
    m_installChild.Adopt(nPid);
    m_nChildPid = nPid;
    // The main thread asks for the stop before it looks at the child's id,
    // and this thread stores the id before it looks at the request: one of
    // the two sees the other and kills the child.
    if (m_bStopRequested)
        SignalChild(SIGKILL);
    gSetupLog.Write("In parent install thread ,pid " + IntToString(nPid, 10));

    int nStatus = 0;
    const pid_t nWaited = m_installChild.Wait(nStatus);
    if (nWaited < 0)
    {
        m_bFailed = 1;
        gSetupLog.Write("Process does not exist\n");
    }
    else if (WIFEXITED(nStatus))
    {
        m_bFailed = 0;
        m_bPackageFailed = WEXITSTATUS(nStatus) != 0 ? 1 : 0;
        gSetupLog.Write("Forked process died peacefully\n");
        gSetupLog.Write("return code: " + IntToString(WEXITSTATUS(nStatus), 10));
    }
    else if (WIFSIGNALED(nStatus))
    {
        m_bFailed = 1;
        gSetupLog.Write("exited due to signal " + IntToString(WTERMSIG(nStatus), 10) + "causing child to terminate");
    }
    m_bFinished = 1;
    return 0;
}

void CSetupApp::PrepareInstallSteps(int nManager)
{
    m_aInstallSteps.clear();
    m_nStepsManager = nManager;
    m_bChildFailed = 0;
    if (nManager == eNoSteps || !m_pProduct)
        return;

    const bool bRpm = nManager == eRpmSteps;
    const CStringArray& astrPackages = m_pProduct->m_astrPackages;
    m_aInstallSteps.reserve(astrPackages.count());
    for (int i = 0; i < astrPackages.count(); ++i)
    {
        const CStringEx& strPath = *astrPackages.at(i);
        SInstallStep step;
        step.bInstall = (GetDistroMask(i) & m_pProduct->m_nDistribution) != 0;
        // A refused file: the install step logged it and counted it as not
        // installed; here nothing runs and nothing is logged for it.
        const bool bRefused = step.bInstall && IsRefusedByRpm(bRpm, strPath);
        if (bRefused)
            step.bInstall = false;
        else if (step.bInstall)
        {
            step.strProbe = SizeProbeCommand(bRpm, strPath);
            // The RPM entry carries a line end of its own: an empty line
            // follows it in the log.
            step.strLogEntry = Bytes("Package : " + strPath + " to be installed" + (bRpm ? "\n" : "") + "\n");
            step.strCommand = Bytes(bRpm ? "rpm -i " + QuoteShellOperand(strPath, TRUE)
                                         : "dpkg -i --refuse-downgrade " + QuoteShellOperand(strPath, FALSE));
        }
        else
            step.strLogEntry = Bytes("Package : " + strPath + " does NOT need to be installed(because of Distro)\n\n");
        m_aInstallSteps.push_back(std::move(step));
    }
}

// The shells get the application's signals at their defaults, except those
// the process inherited ignored, which stay ignored, and none blocked.
void CSetupApp::PrepareSpawn()
{
    if (m_bSpawnAttrReady)
        posix_spawnattr_destroy(&m_spawnAttr);
    m_bSpawnAttrReady = CShellSpawn::InitDefaultSignals(&m_spawnAttr);
}

// In the child: a copy of a process with several threads, where a lock that
// another thread held at the fork stays taken. Only async-signal-safe calls
// on data made before the fork, and the end by _exit, without exit handlers
// or destructors and without returning into the worker's code.
void CSetupApp::RunInstallChild()
{
    // The child and its package commands lead a session of their own: a
    // Ctrl+C or a closed terminal signals the terminal's process group, and
    // must reach the installer alone, which then ends the run as a confirmed
    // cancel does and lets the running package command finish. A process
    // group alone would not do: in the background, a read from the terminal
    // would stop it.
    setsid();
    TieChildToInstaller();
    GiveChildNoInput();

    // The application's handlers would report to the parent's event loop:
    // the child takes the default actions before it lets the signals in. A
    // signal the process inherited ignored stays ignored. The child then
    // blocks nothing, whatever its thread blocked at the fork.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int nSignal : CSignalNotifier::kaSignals)
    {
        if (!CSignalNotifier::InheritedIgnored(nSignal))
            sigaction(nSignal, &action, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    m_bInChild = true;
    WriteChildLog(kszChildForked, sizeof(kszChildForked) - 1);
    if (m_nStepsManager == eRpmSteps)
        InstallRpmPackages();
    else if (m_nStepsManager == eDebSteps)
        InstallDebPackages();
    _exit(m_bChildFailed ? 1 : 0);
}

// In the child: the child ends with the installer, however the installer
// ends (a signal it does not catch, SIGKILL, a crash), as a confirmed
// cancel's SIGKILL would end it; the package command that runs finishes by
// itself. The kernel sends the signal when the thread that forked ends, and
// the worker outlives the child it waits for; the package commands do not
// inherit the request. A parent gone before the request leaves the child
// with another parent already.
void CSetupApp::TieChildToInstaller()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != m_nInstallerPid)
        _exit(1);
    CSignalNotifier::CloseStopWriter();
}

// In the child: its commands read /dev/null. Their output goes to the log,
// where nobody sees a prompt, and a read from the terminal would take what
// the user types into the shell after the run.
void CSetupApp::GiveChildNoInput()
{
    int fdInput = m_fdChildInput;
    if (fdInput < 0)
    {
        // Without /dev/null: a pipe without a writer gives the same end of
        // input at once.
        int afdEmpty[2];
        if (pipe2(afdEmpty, O_CLOEXEC) == 0)
        {
            close(afdEmpty[1]);
            fdInput = afdEmpty[0];
        }
    }
    if (fdInput == STDIN_FILENO)
    {
        // Descriptor 0 was free when the input was opened: it is the input
        // already, and only has to survive the commands' exec.
        fcntl(STDIN_FILENO, F_SETFD, 0);
    }
    else if (fdInput >= 0)
    {
        dup2(fdInput, STDIN_FILENO);
        close(fdInput);
    }
}

// In the child, before each size probe and before each install's log entry
// and command: returns when the run goes on. A byte on the stop pipe tells
// that a signal reached the installer, whose main thread is about to kill
// the child: the child starts nothing more and waits for that end, so the
// run ends as a confirmed cancel does, whatever the main thread is doing
// meanwhile. The pipe's end tells that the installer is gone: the child
// leaves.
void CSetupApp::StopChildIfRunEnds() const
{
    if (!m_bInChild || m_fdStop < 0)
        return;
    struct pollfd watch = {m_fdStop, POLLIN, 0};
    int nReady;
    while ((nReady = poll(&watch, 1, 0)) < 0 && errno == EINTR)
    {
    }
    if (nReady <= 0)
        return;
    for (;;)
    {
        if (watch.revents & (POLLHUP | POLLERR | POLLNVAL))
            _exit(1);
        // Takes the bytes, then sleeps until another comes or the pipe ends.
        unsigned char abBytes[16];
        while (read(m_fdStop, abBytes, sizeof(abBytes)) > 0)
        {
        }
        watch.revents = 0;
        if (poll(&watch, 1, -1) < 0 && errno != EINTR)
            _exit(1);
    }
}

void CSetupApp::InstallRpmPackages()
{
    InstallPackages(eRpmSteps);
}

void CSetupApp::InstallDebPackages()
{
    InstallPackages(eDebSteps);
}

void CSetupApp::InstallPackages(int nManager)
{
    if (m_bInChild)
    {
        RunInstallLoop();
        return;
    }
    // Called outside an install child: the steps, the shells' settings and
    // the log's descriptor are made for this one loop.
    PrepareInstallSteps(nManager);
    PrepareSpawn();
    m_fdChildLog = gSetupLog.OpenForAppend();
    RunInstallLoop();
    if (m_fdChildLog >= 0)
        close(m_fdChildLog);
    m_fdChildLog = -1;
}

void CSetupApp::RunInstallLoop()
{
    int nLastStatus = 0;
    for (const SInstallStep& step : m_aInstallSteps)
    {
        long lSize = 0;
        if (step.bInstall)
        {
            StopChildIfRunEnds();
            lSize = ProbePackageSize(step);
            // A signal during the probe: the entry of an install that would
            // never start is not logged.
            StopChildIfRunEnds();
            WriteChildLog(step.strLogEntry.data(), step.strLogEntry.size());
            nLastStatus = RunInstallCommand(step);
            if (nLastStatus != 0)
                m_bChildFailed = 1;
        }
        else
            WriteChildLog(step.strLogEntry.data(), step.strLogEntry.size());
        UpdatePackageCopied(lSize);
        // The shell ended by a signal, or system() could not start it.
        if ((nLastStatus & 0x7f) != 0)
        {
            WriteChildLog(kszAbnormalExit, sizeof(kszAbnormalExit) - 1);
            m_bChildFailed = 1;
            break;
        }
    }
}

// Starts "sh -c" with the line, as system() and popen() would, with the
// descriptors the process has now; -1 when the shell cannot be started.
pid_t CSetupApp::SpawnShell(const std::string& strLine) const
{
    return CShellSpawn::Start(strLine.c_str(), nullptr, m_bSpawnAttrReady ? &m_spawnAttr : nullptr);
}

// The installed size in KB that the package file's header gives: the first
// line of the probe's output (at most 255 characters), its second word for
// dpkg (KB), its third for rpm (bytes, divided by 1024). 0 when the probe
// cannot be run or the word is not a number. The probe's output comes
// through a pipe on its standard output, read with read(2).
long CSetupApp::ProbePackageSize(const SInstallStep& step) const
{
    if (step.strProbe.empty())
        return 0;
    int afdPipe[2];
    if (pipe2(afdPipe, O_CLOEXEC) != 0)
        return 0;
    const int fdOut = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    dup2(afdPipe[1], STDOUT_FILENO);
    const pid_t nPid = SpawnShell(step.strProbe);
    RestoreDescriptor(fdOut, STDOUT_FILENO);
    if (fdOut >= 0)
        close(fdOut);
    close(afdPipe[1]);

    char szLine[256];
    szLine[0] = '\0';
    if (nPid > 0)
        ReadFirstLine(afdPipe[0], szLine, sizeof(szLine));
    // Like pclose: the rest of the output is not read, and the shell is
    // waited for.
    close(afdPipe[0]);
    CShellSpawn::WaitForExit(nPid);
    const long lValue = ReadDecimalWord(szLine, m_nStepsManager == eRpmSteps ? 2 : 1);
    return m_nStepsManager == eRpmSteps ? lValue / 1024 : lValue;
}

// Runs the install command through the shell with its output and errors
// going to the setup log's descriptor; the size probes keep the process's
// own standard error. Returns the shell's wait status, -1 when it could not
// be started.
int CSetupApp::RunInstallCommand(const SInstallStep& step) const
{
    if (m_fdChildLog < 0)
        return CShellSpawn::WaitForExit(SpawnShell(step.strCommand));
    const int fdOut = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    const int fdErr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    dup2(m_fdChildLog, STDOUT_FILENO);
    dup2(m_fdChildLog, STDERR_FILENO);
    const pid_t nPid = SpawnShell(step.strCommand);
    RestoreDescriptor(fdOut, STDOUT_FILENO);
    RestoreDescriptor(fdErr, STDERR_FILENO);
    if (fdOut >= 0)
        close(fdOut);
    if (fdErr >= 0)
        close(fdErr);
    return CShellSpawn::WaitForExit(nPid);
}

void CSetupApp::WriteChildLog(const char* szEntry, size_t nLength) const
{
    if (m_fdChildLog >= 0)
        WriteAllBytes(m_fdChildLog, szEntry, static_cast<ssize_t>(nLength));
}

// Called by the install child: async-signal-safe calls only. The new total
// goes to a temporary file beside the progress file, which then replaces it,
// so a link at the name is replaced, never followed, and a reader never sees
// a half-written number.
void CSetupApp::UpdatePackageCopied(LONG nSize)
{
    m_lCopiedSize += nSize;
    char szText[32];
    size_t nLength = FormatDecimal(static_cast<long>(m_lCopiedSize), szText);
    szText[nLength++] = '\n';

    const char* szTemp = m_strProgressTempPath.c_str();
    unlink(szTemp);
    const int fd = open(szTemp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0664);
    if (fd < 0)
        return;
    const bool bWritten = WriteAllBytes(fd, szText, static_cast<ssize_t>(nLength));
    const bool bClosed = close(fd) == 0;
    if (!bWritten || !bClosed || rename(szTemp, m_strProgressPath.c_str()) != 0)
        unlink(szTemp);
}

void CSetupApp::CloseChildHandles()
{
    m_installChild.Release();
}

// ---------------------------------------------------------------------------
// The timer, the cancel and the final report.

void CSetupApp::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent && pEvent->timerId() != m_nTimerId)
    {
        QApplication::timerEvent(pEvent);
        return;
    }
    if (m_bFinished)
    {
        EndInstall();
        return;
    }

    const LONG lCopied = ReadProgressFile();
    qint64 lTotal = 0;
    qint64 lFree = 0;
    CDiskSpace::GetFileSystemKBytes(kszMeasuredDir, lTotal, lFree);
    const int nPercent = GetProgressPercent(lCopied, lTotal - lFree, m_lUsedAtStart, m_lTotalSize);
    if (nPercent < 0)
        return;
    if (m_pProgress)
        m_pProgress->setProgress(nPercent);

    const int nCount = m_astrBillboards.count();
    const int nNext = GetNextBillboard(nPercent, m_nBillboard, nCount);
    if (nNext < 0)
        return;
    m_nBillboard = nNext;
    if (nNext < nCount)
        ShowBillboard(nNext);
}

void CSetupApp::EndInstall()
{
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
    // The worker has raised the finished flag as its last step; the join
    // makes its writes ours before the flags are read.
    if (m_bThreadStarted)
        pthread_join(m_hInstallThread, nullptr);
    m_bThreadStarted = false;
    CloseChildHandles();

    gSetupLog.Write("In the quit process\n");
    RemoveProgressFile();
    FinishInstall();
}

LONG CSetupApp::ReadProgressFile()
{
    VSetupStream stream;
    stream.open(m_strProgressFile.c_str(), std::ios_base::in);
    if (!stream.is_open())
        return 0;
    CStringEx strLine;
    stream.getline(strLine, '\n');
    stream.close();
    return std::strtol(strLine.c_str(), nullptr, 10);
}

void CSetupApp::RemoveProgressFile()
{
    RemoveFile(m_strProgressFile.c_str());
    unlink(m_strProgressTempPath.c_str());
}

int CSetupApp::SignalChild(int nSignal)
{
    return m_installChild.Signal(nSignal);
}

void CSetupApp::ProgressCancelled()
{
    if (m_nChildPid <= 0 || m_bFinished)
        return;

    SignalChild(SIGSTOP);
    const int nAnswer = ShowMessage(m_pProgress, 2, "Abort installation", kszAbortText, "&Yes", "&No", nullptr, 0, -1);
    // The child may have ended while the question was open.
    if (m_bFinished)
        return;
    // Only a Yes aborts: a box closed without an answer lets the child go on.
    if (nAnswer != 0)
    {
        SignalChild(SIGCONT);
        return;
    }

    KillChild(false);
}

// The confirmed cancel's end of the child; the worker's wait then returns.
void CSetupApp::KillChild(bool bContinueFirst)
{
    gSetupLog.Write("In Cancel Process");
    if (bContinueFirst)
        SignalChild(SIGCONT);
    const int nResult = SignalChild(SIGKILL);
    gSetupLog.Write("kill return val: " + IntToString(nResult, 10));
    m_bFailed = 1;
}

void CSetupApp::FinishInstall()
{
    m_szReport = m_bFailed ? kszFailed : m_bPackageMissing || m_bPackageFailed ? kszNotProperly : kszSucceeded;
    MessageBox(m_szReport, eMsgOk, nullptr);
    gSetupLog.Write(m_szReport);
    m_bReportLogged = true;
    if (m_szReport == kszSucceeded)
        OfferRegistration();
    // exit(0), not quit(): quit() first asks every window to close, and the
    // progress window answers a close with a cancel and stays.
    QApplication::exit(0);
}

// ---------------------------------------------------------------------------
// The end of the run by a signal.

CSetupApp::ProcessEnd CSetupApp::SetProcessEnd(ProcessEnd pfnEnd)
{
    const ProcessEnd pfnPrevious = gpfnProcessEnd;
    gpfnProcessEnd = pfnEnd;
    return pfnPrevious;
}

void CSetupApp::HandleSignals()
{
    connect(CSignalNotifier::Instance(), &CSignalNotifier::Caught, this, &CSetupApp::SignalCaught,
            Qt::UniqueConnection);
}

void CSetupApp::SignalCaught(int nSignal)
{
    // The root terminal's wait ends the terminal and takes the X grant back
    // first; Run then ends the run for the signal.
    if (m_bRelaunching)
        return;
    EndBySignal(nSignal);
}

void CSetupApp::EndBySignal(int nSignal)
{
    if (m_nEndSignal != 0)
        return;
    m_nEndSignal = nSignal;
    gSetupLog.Write("Received signal " + IntToString(nSignal, 10) + " (" + SignalName(nSignal) + "): the run ends");
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
    if (m_bThreadStarted)
        StopInstall();
    // The report that the user would have seen, unless it reached the log
    // already.
    if (!m_bReportLogged)
        gSetupLog.Write(m_szReport ? m_szReport : kszFailed);
    m_bReportLogged = true;
    // No message box waits for an answer, and no nested event loop keeps
    // the process: it ends here.
    gpfnProcessEnd(128 + nSignal);
}

// Ends a running install as a confirmed cancel does, without the question:
// no child starts any more, a running one is continued (it may be stopped
// by the cancel's question) and killed, and the worker reaps it; the
// package command it ran finishes by itself.
void CSetupApp::StopInstall()
{
    m_bStopRequested = 1;
    if (m_nChildPid > 0 && !m_bFinished)
        KillChild(true);
    pthread_join(m_hInstallThread, nullptr);
    m_bThreadStarted = false;
    CloseChildHandles();
    m_bFailed = 1;
    RemoveProgressFile();
}

void CSetupApp::OfferRegistration()
{
    if (MessageBox(kszRegister, eMsgYesNo, nullptr) != 0)
        return;
    const CStringEx strBrowser = GetBrowserName();
    if (strBrowser.IsEmpty())
    {
        gSetupLog.Write("Couldn't find default browser in : " + CStringEx::fromLatin1(std::getenv("PATH")));
        return;
    }
    // The browser's name, two blanks and the address, through the shell.
    const CStringEx strCommand = strBrowser + "  " + QuoteShellWord(GetRegistrationAddress());
    posix_spawnattr_t attr;
    const bool bAttrReady = CShellSpawn::InitDefaultSignals(&attr);
    // A session of its own, so that a Ctrl+C or a closed terminal that ends
    // the installer leaves the user's browser open.
    if (bAttrReady)
        CShellSpawn::LeadOwnSession(&attr);
    const pid_t nPid = CShellSpawn::Start(strCommand.c_str(), nullptr, bAttrReady ? &attr : nullptr);
    if (bAttrReady)
        posix_spawnattr_destroy(&attr);
    // The run ends when the browser has ended. A signal meanwhile ends the
    // run at once (SignalCaught) and leaves the browser, the user's window,
    // open: it is neither signalled nor waited for any more.
    if (nPid > 0)
        CProcessWait::Wait(nPid);
}
