// CSetupApp: the installer's application object. It runs the start-up
// checks, owns the product description, the setup manager, the install
// progress window and the billboard list, and carries the state that the
// install step, the install worker thread, the install child process and
// the one-second timer share.
#ifndef SETUPAPP_H
#define SETUPAPP_H

#include "SetupTypes.h"
#include "StringEx.h"

#include <QApplication>

#include <atomic>
#include <pthread.h>
#include <sys/types.h>

class QProgressPage;
class QTimerEvent;
class VSetupManager;
class VSetupProduct;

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
    int Run();
    BOOL CheckRequiredFile(CStringEx strFile);
    BOOL LoadSetupData();

    // The start-up checks alone: TRUE when every check passed, the setup data
    // is loaded and the distribution was chosen, so the wizard can be built.
    BOOL RunStartUpChecks();
    // The wizard stage: builds the wizard and its pages and runs the event
    // loop; its result is the run's result.
    int RunWizard();

    // The install engine.
    static void* InstallThread(void* pApp);
    int DoPackage();
    void InstallRpmPackages();
    void InstallDebPackages();
    void FinishInstall();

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

private:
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
};

#endif
