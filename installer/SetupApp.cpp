#include "SetupApp.h"

#include "ComponentManager.h"
#include "DistroSel.h"
#include "Fverutil.h"
#include "MessageBox.h"
#include "PathUtil.h"
#include "ProgressPage.h"
#include "RootTerminal.h"
#include "SetupCommandLineInfo.h"
#include "SetupLog.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "ShellProbe.h"
#include "ShellSpawn.h"
#include "SignalNotifier.h"
#include "StringTable.h"
#include "Strutil.h"
#include "SystemPaths.h"

#include <cstdlib>
#include <memory>

namespace
{
const char kszModuleFolderError[] = "Error finding Module Folder path(sourse path):";
const char kszMissingFile[] = "A required initialization file was not found:\n";
const char kszAbnormalExit[] = "Abnormal exit\n";
const char kszNotSuperUser[] = "Sorry you have to be as a SU to launch this program";
const char kszNoPackageManager[] =
    "Error: No package manager found. A package manager is required to install this application.\n";
const char kszNoPackages[] = "The install process cannot continue since the %1 packages don't exist.";
const char kszOldKernel[] = "Error: Kernel version 2.2 (or higher) is required to use this application.\nPlease "
                            "refer to your Linux vendor for instructions on upgrading your kernel.\n";
const char kszOldLibc[] = "Error : libc6 (for redhat glibc) 2.0 or higher is required to use this application\n"
                          "Please refer to your Linux vendor for instructions on upgrading your version of libc.\n";
const char kszStringFileError[] = "Error reading String File: ";
const char kszTerminalTitle[] = "Enter Super User(root) Password";

// A wait status that tells of a signal, or a system() that could not run
// its shell at all (-1).
bool EndedAbnormally(int nStatus)
{
    return (nStatus & 0x7f) != 0;
}

bool IsMissingOrUnreadable(int nAccess)
{
    return nAccess == ePathNotFound || nAccess == ePathNotReadable;
}

const char* const kaszDistroNames[] = {"Tavik LINUX", "Debian GNU", "Red Hat", "Mandrake", "Caldera",
                                       "TurboLinux",  "Slackware",  "SuSE",    "STORM"};
} // namespace

CSetupApp::CSetupApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Dialogs that close before the wizard exists, or while it is hidden
    // during the installation, must not end the program.
    setQuitOnLastWindowClosed(false);
}

CSetupApp::~CSetupApp()
{
    delete m_pProduct;
    delete m_pSetupManager;
    delete m_pProgress;
    m_astrBillboards.DeleteAll();
    CloseChildHandles();
    if (m_bSpawnAttrReady)
        posix_spawnattr_destroy(&m_spawnAttr);
}

int CSetupApp::Run()
{
    HandleSignals();
    int nResult = 0;
    if (RunStartUpChecks() && CSignalNotifier::Received() == 0)
        nResult = RunWizard();
    // A signal that came while no event loop ran (a probe, a command the run
    // waited for) ends the run here; the wizard is not shown after one.
    const int nSignal = CSignalNotifier::Received();
    if (nSignal != 0)
    {
        EndBySignal(nSignal);
        nResult = 128 + nSignal;
    }
    return nResult;
}

BOOL CSetupApp::RunStartUpChecks()
{
    // A run starts from a fresh description and manager.
    delete m_pProduct;
    delete m_pSetupManager;
    m_pProduct = new VSetupProduct;
    m_pSetupManager = new VSetupManager;
    m_pProduct->m_bSuccess = 0;
    m_szReport = nullptr;
    m_bReportLogged = false;

    CStringEx strSourcePath;
    if (!CheckSourcePath(strSourcePath))
        return FALSE;
    gSetupLog.Write("Source path: " + strSourcePath);
    m_pProduct->m_strSourcePath = strSourcePath;
    m_strProductFile = JoinPath(strSourcePath, "Setup/project.tsw", TRUE);
    m_strComponentFile = JoinPath(strSourcePath, "Setup/comp.tsw", TRUE);

    if (!CheckRequiredFile(m_strProductFile) || !CheckRequiredFile(m_strComponentFile))
        return FALSE;
    if (!CheckUser(strSourcePath))
        return FALSE;
    if (!CheckPackageManager() || !CheckKernelVersion() || !CheckLibcVersion())
        return FALSE;
    if (!m_pProduct->ReadProduct(m_strProductFile))
        return FALSE;
    if (!LoadSetupData())
        return FALSE;

    SelectDistribution();
    gStringTable.ReplaceCustomTagValue("", m_strCustomTagValue, TRUE);
    return TRUE;
}

void CSetupApp::Report(const CStringEx& strText)
{
    m_pProduct->ReportError(strText, gCommandLineInfo.m_bSilent, &gSetupLog, gCommandLineInfo.m_nLog);
}

BOOL CSetupApp::CheckRequiredFile(CStringEx strFile)
{
    if (FileExists(strFile))
        return TRUE;
    Report(kszMissingFile + strFile);
    return FALSE;
}

BOOL CSetupApp::CheckSourcePath(CStringEx& strSourcePath)
{
    strSourcePath = gSystemPaths.m_astrPath[ePathProgramDir];
    if (!IsMissingOrUnreadable(GetPathAccess(strSourcePath)))
        return TRUE;
    gSetupLog.Write(kszModuleFolderError + strSourcePath);
    return FALSE;
}

BOOL CSetupApp::CheckUser(const CStringEx& strSourcePath)
{
    if (GetCurrentUserName() == CStringEx("root"))
        return TRUE;
    RelaunchAsRoot(strSourcePath);
    return FALSE;
}

void CSetupApp::RelaunchAsRoot(const CStringEx& strSourcePath)
{
    // From here on SIGTERM, SIGINT and SIGHUP reach the wait for the terminal,
    // which ends it; the grant is taken back all the same.
    CSignalNotifier::Instance();
    // The application's own signal slot leaves the end to this wait and the
    // take-back of the grant; Run ends the run after them.
    m_bRelaunching = true;
    std::unique_ptr<bool, void (*)(bool*)> relaunching(&m_bRelaunching, [](bool* pFlag) { *pFlag = false; });
    // The grant names the local user root alone, so no other local user can
    // reach the display while the root password is typed.
    if (EndedAbnormally(CShellSpawn::RunToEnd("xhost +si:localuser:root >/dev/null")))
    {
        m_bFailed = 1;
        gSetupLog.Write(kszAbnormalExit);
        return;
    }

    // Only su's own shell reads the command, so the folder and the display
    // go into it as quoted words.
    const CStringEx strDisplay = CStringEx::fromLatin1(std::getenv("DISPLAY"));
    const CStringEx strCommand = "export DISPLAY=" + QuoteShellWord(strDisplay.c_str()) + ";printf 'Super User '; " +
                                 QuoteShellWord(strSourcePath + "/install") + " ";
    CRootTerminal terminal(kszTerminalTitle, QByteArray(strCommand.c_str()));
    const CRootTerminal::EResult eResult = terminal.Run();
    if (eResult != CRootTerminal::eSucceeded)
    {
        m_bFailed = 1;
        gSetupLog.Write(kszAbnormalExit);
    }

    // The grant is taken back whatever the terminal did: an X server left
    // open to local root clients is not left behind.
    if (EndedAbnormally(CShellSpawn::RunToEnd("xhost -si:localuser:root >/dev/null")))
    {
        m_bFailed = 1;
        gSetupLog.Write(kszAbnormalExit);
    }

    // The wait is over and the grant taken back: from here a signal ends the
    // run at once, also while the box below waits for the user.
    relaunching.reset();
    // A signal that came before ends the run now, in Run, without the box.
    if (eResult == CRootTerminal::eFailed && CSignalNotifier::Received() == 0)
        MessageBox(kszNotSuperUser, eMsgOk, nullptr);
}

BOOL CSetupApp::CheckPackageManager()
{
    const CStringEx strManager = GetPackageManager();
    gSetupLog.Write("Package Manager : " + strManager);
    if (strManager.IsEmpty())
    {
        Report(kszNoPackageManager);
        return FALSE;
    }
    m_pProduct->m_strPackageManager = strManager;

    CStringEx strKind;
    CStringEx strPackageDir;
    if (strManager == CStringEx("rpm"))
    {
        strKind = "rpm";
        strPackageDir = "dists/redhat/i386";
    }
    else if (strManager == CStringEx("dpkg"))
    {
        strKind = "debian";
        strPackageDir = "dists/stable/non-free/binary-i386";
    }

    if (!IsMissingOrUnreadable(GetPathAccess(strPackageDir)))
        return TRUE;
    const CStringEx strMessage = ReplaceAll(kszNoPackages, "%1", strKind, TRUE);
    gSetupLog.Write(strMessage);
    MessageBox(strMessage.c_str(), eMsgOk, nullptr);
    return FALSE;
}

BOOL CSetupApp::CheckKernelVersion()
{
    const CStringEx strKernel = GetKernelVersion();
    gSetupLog.Write("Kernel Version : " + strKernel);
    if (CompareVersions(strKernel, "2.2.0") >= 0)
        return TRUE;
    Report(kszOldKernel);
    return FALSE;
}

BOOL CSetupApp::CheckLibcVersion()
{
    const CStringEx strLibc = GetLibcVersion();
    if (CompareVersions(strLibc, "2.0") < 0)
    {
        Report(kszOldLibc);
        return FALSE;
    }
    gSetupLog.Write("libc Version : " + strLibc);
    m_pProduct->m_strLibcVersion = strLibc;
    return TRUE;
}

BOOL CSetupApp::LoadSetupData()
{
    m_pProduct->SetComponentManager(m_pSetupManager);
    m_pSetupManager->SetAdminInstall(m_pProduct->m_nInstallType == 1 ? TRUE : FALSE);
    m_pSetupManager->SetProductKey(m_pProduct->m_strProductName);
    m_pSetupManager->SetProductVersion(m_pProduct->m_strVersion);

    const CStringEx strStringFile = JoinPath(m_pProduct->m_strSourcePath, m_pProduct->m_strStringFile, TRUE);
    m_pSetupManager->SetFilterMask32(0xFFFFFF);
    if (!m_pSetupManager->LoadStringFile(strStringFile, 0, FALSE))
    {
        Report(kszStringFileError + strStringFile);
        return FALSE;
    }

    if (m_pProduct->m_bSelectComponents && m_pProduct->m_nSelectMode == 2)
    {
        m_pSetupManager->DeselectAll();
        m_pProduct->SelectAdminComponents();
    }

    m_pProduct->ReadAdminComponents();
    const CStringArray& astrAdmin = m_pProduct->m_astrAdminComponents;
    for (int i = 0; i < astrAdmin.count(); ++i)
    {
        VSetupComponent* pComponent = m_pSetupManager->FindComponent(*astrAdmin.at(i));
        if (!pComponent)
            continue;
        pComponent->SetAdminComponent(1);
        if (m_pProduct->m_nInstallType == 1)
        {
            pComponent->m_nFlags |= 2;
            if (pComponent->m_nType == 0)
                pComponent->SetState(2);
        }
        else
        {
            for (int nType = 0; nType <= 3; ++nType)
                pComponent->SetInstallState(1, nType, TRUE, 0);
        }
    }

    m_pSetupManager->GetDiskSpace(m_pProduct);
    return TRUE;
}

void CSetupApp::SelectDistribution()
{
    DistroSel dialog(m_pProduct, nullptr, nullptr);
    dialog.exec();

    const int nDistribution = m_pProduct->m_nDistribution;
    for (int nBit = 0; nBit < 9; ++nBit)
    {
        if (nDistribution == (1 << nBit))
        {
            gSetupLog.Write(CStringEx("Distro : ") + kaszDistroNames[nBit]);
            return;
        }
    }
    gSetupLog.Write("Unknown Distro : " + IntToString(nDistribution, 10));
}
