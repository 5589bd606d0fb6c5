// Shared set-up of the install engine's tests: a product description made
// directly (no start-up run), package files on the copied medium whose
// content tells the stand-in package managers how to behave, a progress file
// of the test's own, and a runner that takes the install road from the
// wizard's end to the final report.
#ifndef ENGINETESTKIT_H
#define ENGINETESTKIT_H

#include "AppTestKit.h"
#include "InstallChild.h"

#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <sys/types.h>

// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& str, std::ostream* pStream)
{
    *pStream << '"' << str.toStdString() << '"';
}

// The state letter of a process in /proc ("T" when stopped, "?" when gone).
QString ProcessState(pid_t nPid);
// Runs the event loop's work until done() holds; false after nMilliseconds.
bool SpinUntil(const std::function<bool()>& done, int nMilliseconds = 10000);
// The processes of a session, each as "<pid> <state>".
QStringList ProcessesOfSession(pid_t nSession);

class VSetupProduct;

// The install child's kernel calls while it lives: with bRefused, the
// process descriptor calls fail as on a kernel without them, so the engine
// signals its child by id; signals by id are counted and checked
// (ChildSignalCheck.h). The calls before it come back at its end.
class ChildSignalCalls
{
public:
    explicit ChildSignalCalls(bool bRefused);
    ~ChildSignalCalls();
    ChildSignalCalls(const ChildSignalCalls&) = delete;
    ChildSignalCalls& operator=(const ChildSignalCalls&) = delete;

private:
    CInstallChild::SCalls m_previous;
};

// The parameter's name for tests run with and without process descriptors.
std::string DescriptorsName(const ::testing::TestParamInfo<bool>& info);

class EngineTest : public AppTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new product description for the manager and distribution bit, with
    // a setup-type page (so no disk check) and libc 2.3.6.
    VSetupProduct& MakeProduct(const char* szManager, int nDistribution);
    // The package list and the distribution masks, index for index.
    void SetPackages(std::initializer_list<const char*> packages, std::initializer_list<const char*> distros);
    QStringList Packages() const;

    // A package file on the medium. The stand-ins read its lines: "size=N"
    // (KB), and "mode=ok|fail|kill|slow|slow-probe|signals|reads" for the
    // install. A slow install notes that it began, waits until the gate is
    // open, and notes that it ended; "slow-probe" does the same in the
    // install child's size probe and installs as "ok"; "signals" notes which
    // signals the install command ignores (SignalsIgnoredByInstall), its
    // process group and its session (GroupAndSessionOfInstall), and the
    // signals it and the install child block (SignalsBlockedByInstall,
    // SignalsBlockedByInstallChild).
    void AddPackageFile(const QString& strRelativePath, int nSizeKB, const char* szMode = "ok");

    // Stand-ins for dpkg and rpm that size package files by their "size="
    // line (rpm in bytes), install them by their "mode=" line, and note for
    // each install what the progress file held when it began.
    void AddPackageManagers();
    // One line per install: the progress file's content when it began, or
    // "none".
    QStringList ProgressSeenByInstalls() const;
    // The file a slow install or probe creates when it begins, and the one
    // it creates when it ends.
    QString SlowStarted() const;
    QString SlowEnded() const;
    // What the stand-ins' commands had as standard input ("probe", "install"
    // for a "reads" install, "remove" for rpm -e), as the link in /proc
    // names it; the file that holds it.
    QString StandardInputFile(const char* szCommand) const;
    // What the last "reads" install read: "line:<text>", "eof", or "" when
    // none ran.
    QString ReadResult() const;
    // The gate that slow installs wait for: closed at the start of each
    // test, so a slow install lasts as long as the test needs it to, however
    // busy the machine is. A closed gate opens by itself after a minute, so
    // a test that never opens it still ends.
    void CloseGate();
    void OpenGate();
    // The signal mask that the last "signals" install command ignored, as
    // /proc shows it (SigIgn); 0 when none ran.
    quint64 SignalsIgnoredByInstall() const;
    // The SigBlk masks, as /proc shows them, of the last "signals" install
    // command and of the install child that ran it; empty when none ran.
    QString SignalsBlockedByInstall() const;
    QString SignalsBlockedByInstallChild() const;
    // The process group and the session of the last "signals" install
    // command; {0, 0} when none ran.
    QPair<pid_t, pid_t> GroupAndSessionOfInstall() const;

    // WizardExit(nFlag) with the stand-ins on the PATH, then the event loop
    // until the final report quits it. False when no final report came
    // within a minute.
    bool RunInstall(int nFlag);
    // The event loop until a final report beyond the first nBefore quits it;
    // false when none came within a minute.
    bool WaitForReport(qsizetype nBefore);
    // The final reports shown so far: 0 failure, 1 packages not installed
    // properly, 2 success.
    QList<int> Reports() const;
    bool RegistrationAsked() const;

    QString ProgressFile() const { return m_strProgressFile; }
    QString Work() const { return m_work.path(); }

private:
    QString Gate() const;

    QTemporaryDir m_work;
    QString m_strProgressFile;
};

#endif
