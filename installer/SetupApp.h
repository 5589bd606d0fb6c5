// CSetupApp: the installer's application object. It runs the start-up
// checks, owns the product description, the setup manager, the install
// progress window and the billboard list, and carries the state that the
// install step, the install worker thread, the install child process and
// the one-second timer share.
#ifndef SETUPAPP_H
#define SETUPAPP_H

#include "InstallChild.h"
#include "SetupTypes.h"
#include "StringEx.h"

#include <QApplication>
#include <QString>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

class CTavikWizard;
class QProgressPage;
class QTimerEvent;
class QWidget;
class VSetupManager;
class VSetupProduct;

// One entry of the package list as the install child handles it. Everything
// the child needs is prepared before the fork, so that the child, a copy of a
// process with several threads, runs only plain C calls on ready data.
struct SInstallStep
{
    // The entry belongs to the chosen distribution and is installed.
    bool bInstall = false;
    // The size probe for the shell, read through a pipe; empty when the
    // command would be too long for a probe (the size is then 0).
    std::string strProbe;
    // The log entry before the command (or of a skipped entry), line end
    // included.
    std::string strLogEntry;
    // The install command for the shell; its output goes to the log.
    std::string strCommand;
};

class CSetupApp : public QApplication
{
    Q_OBJECT

public:
    // QApplication keeps a reference to the argument count, so it must be
    // the caller's own variable, which outlives the application object.
    CSetupApp(int& argc, char** argv);
    ~CSetupApp() override;
    CSetupApp(const CSetupApp&) = delete;
    CSetupApp& operator=(const CSetupApp&) = delete;

    // The run: the start-up checks, then the wizard. 0 on every early end.
    // A SIGTERM, SIGINT or SIGHUP ends it at any moment with 128 + the
    // signal's number (EndBySignal).
    int Run();
    // Takes SIGTERM, SIGINT and SIGHUP over: each one then reaches
    // EndBySignal on the main thread. Run does it first.
    void HandleSignals();
    // Ends the run for a signal without asking anything: a running install
    // is ended as a confirmed cancel ends it (a stopped child is continued,
    // then killed; the worker reaps it; the progress file goes), the log
    // tells which signal ended the run and, unless a report was logged
    // already, the failure report's text; then the process ends with
    // 128 + nSignal. Only the first call acts.
    void EndBySignal(int nSignal);
    // How the process ends after a signal; _exit unless replaced. Returns
    // the one it replaces.
    using ProcessEnd = void (*)(int nStatus);
    static ProcessEnd SetProcessEnd(ProcessEnd pfnEnd);
    BOOL CheckRequiredFile(CStringEx strFile);
    BOOL LoadSetupData();

    // The start-up checks alone: TRUE when every check passed, the setup data
    // is loaded and the distribution was chosen, so the wizard can be built.
    BOOL RunStartUpChecks();
    // The wizard stage: builds the wizard and its pages, shows it and runs
    // the event loop; its result is the run's result.
    int RunWizard();
    // The wizard frame with its buttons and the pages the product enables,
    // numbered from 0 in their fixed order, made the main widget; not shown
    // yet. It needs the product description read.
    CTavikWizard* CreateWizard();

    // The application's main window. Qt 6 keeps none, so the application
    // holds the pointer; the window is never deleted. Closing it does not end
    // the event loop by itself (quitOnLastWindowClosed is off): the wizard's
    // own exit reaches WizardExit, which ends the run with its report.
    static void setMainWidget(QWidget* pWidget);
    static QWidget* mainWidget();

    // The install engine.
    static void* InstallThread(void* pApp);
    int DoPackage();
    void InstallRpmPackages();
    void InstallDebPackages();
    void FinishInstall();

    // The bar's percent for one tick: the larger of the share of the running
    // total and the share of the used-space growth in the total package
    // size, each at most 100; -1 (nothing moves) while the total is not above
    // 0. All sizes in KB.
    static int GetProgressPercent(LONG lCopied, LONG lUsed, LONG lUsedAtStart, LONG lTotal);
    // The index of the billboard due at nPercent when nShown was shown last
    // (-1 before the first) of nCount: nShown + 1 once the percent reaches
    // (100 div nCount) times it, else -1. At most one step per call.
    static int GetNextBillboard(int nPercent, int nShown, int nCount);
    // The registration page: "http://", the build's registration host and
    // "/support/register/index.htm".
    static CStringEx GetRegistrationAddress();

    // The progress file the child writes and the timer reads; the fixed
    // "/usr/lib/tmpsetup" unless changed before the install starts.
    void SetProgressFile(const CStringEx& strFile);
    CStringEx GetProgressFile() const { return m_strProgressFile; }

    void SetProductFile(CStringEx strFile) { m_strProductFile = strFile; }
    CStringEx GetProductFile() { return m_strProductFile; }
    void SetComponentFile(CStringEx strFile) { m_strComponentFile = strFile; }
    CStringEx GetComponentFile() { return m_strComponentFile; }

public slots:
    void WizardExit(int nFlag);
    void ProgressCancelled();
    void UpdatePackageCopied(LONG nSize);

signals:
    void DoUpdateCopied(LONG nSize);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

public:
    // The value every custom destination tag of the string table receives.
    CStringEx m_strCustomTagValue;
    CStringEx m_strProductFile;
    CStringEx m_strComponentFile;
    VSetupProduct* m_pProduct = nullptr;
    VSetupManager* m_pSetupManager = nullptr;
    // Shared with the install worker thread: it writes the child's id after
    // the fork, then the failure flag, and the finished flag last; the main
    // thread polls the finished flag and reads the failure flag after that.
    std::atomic<pid_t> m_nChildPid{0};
    pthread_t m_hInstallThread{};
    std::atomic<int> m_bFinished{0};
    int m_bPackageMissing = 0;
    QProgressPage* m_pProgress = nullptr;
    LONG m_lTotalSize = 0;
    LONG m_lUsedAtStart = 0;
    LONG m_lCopiedSize = 0;
    // 1 until the install child ends normally: every other end of the run
    // is a failure.
    std::atomic<int> m_bFailed{1};
    CStringArray m_astrBillboards;
    int m_nBillboard = -1;
    // 1 when the install child ended normally but a package command failed
    // or the loop stopped early; written by the worker before m_bFinished.
    int m_bPackageFailed = 0;
    // The signal that ended the run; 0 while none has.
    int m_nEndSignal = 0;
    // The root relaunch is waiting for its terminal or taking the X grant
    // back (RelaunchAsRoot): a signal is then left to it.
    bool m_bRelaunching = false;

private:
    // The install engine's own steps.
    void SizePackages();
    void ReadBillboards();
    void OpenProgressWindow();
    BOOL StartInstallThread();
    void EndInstall();
    void RemoveProgressFile();
    LONG ReadProgressFile();
    void ShowBillboard(int nIndex);
    void OfferRegistration();
    int SignalChild(int nSignal);
    void KillChild(bool bContinueFirst);
    void StopInstall();
    void SignalCaught(int nSignal);
    int GetDistroMask(int nIndex) const;

    // Before the fork: the steps for the package manager, the log descriptor.
    void PrepareInstallSteps(int nManager);
    void InstallPackages(int nManager);
    void RunInstallLoop();
    void PrepareSpawn();
    pid_t SpawnShell(const std::string& strLine) const;
    long ProbePackageSize(const SInstallStep& step) const;
    int RunInstallCommand(const SInstallStep& step) const;
    [[noreturn]] void RunInstallChild();
    void TieChildToInstaller();
    void GiveChildNoInput();
    void StopChildIfRunEnds() const;
    void WriteChildLog(const char* szEntry, size_t nLength) const;
    void CloseChildHandles();

    // Start-up steps; each FALSE ends the run.
    BOOL CheckSourcePath(CStringEx& strSourcePath);
    BOOL CheckUser(const CStringEx& strSourcePath);
    void RelaunchAsRoot(const CStringEx& strSourcePath);
    BOOL CheckPackageManager();
    BOOL CheckKernelVersion();
    BOOL CheckLibcVersion();
    void SelectDistribution();

    // Reports through the product description's error reporter.
    void Report(const CStringEx& strText);

    CStringEx m_strProgressFile{"/usr/lib/tmpsetup"};
    // The progress file and the temporary file beside it that replaces it,
    // as bytes for the child.
    std::string m_strProgressPath{"/usr/lib/tmpsetup"};
    std::string m_strProgressTempPath{"/usr/lib/tmpsetup.new"};
    std::vector<SInstallStep> m_aInstallSteps;
    // How the install child starts its shells: the signals the application
    // takes over at their defaults, none blocked.
    posix_spawnattr_t m_spawnAttr{};
    bool m_bSpawnAttrReady = false;
    // The package manager the steps were prepared for: eNoSteps before.
    enum
    {
        eNoSteps,
        eRpmSteps,
        eDebSteps
    };
    int m_nStepsManager = eNoSteps;
    // The setup log, open for the child's entries and its commands' output.
    int m_fdChildLog = -1;
    // /dev/null, open for the child's commands' standard input.
    int m_fdChildInput = -1;
    // The installer's process id, saved before the fork: the child compares
    // its parent's with it.
    pid_t m_nInstallerPid = 0;
    // The stop pipe's read end, which the child watches before each command;
    // -1 when there is none.
    int m_fdStop = -1;
    // In the install child: the loops run the steps made before the fork.
    bool m_bInChild = false;
    // The install child as the cancel and the signal end reach it: by a
    // process descriptor, or by its id while the worker has not reaped it.
    CInstallChild m_installChild;
    // Set in the child: a package command failed or the loop stopped early.
    int m_bChildFailed = 0;
    int m_nTimerId = 0;
    bool m_bThreadStarted = false;
    // Set by the main thread when the run ends by a signal: the worker then
    // forks no child, or kills the one it has just forked.
    std::atomic<int> m_bStopRequested{0};
    // The final report's text once FinishInstall chose it, and whether it
    // reached the log.
    const char* m_szReport = nullptr;
    bool m_bReportLogged = false;
};

#endif
