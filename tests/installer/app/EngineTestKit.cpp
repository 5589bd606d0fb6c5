#include "EngineTestKit.h"

#include "ChildSignalCheck.h"
#include "SetupProduct.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace
{
const char kszFailed[] = "The Setup Wizard did not complete the installation successfully.";
const char kszNotProperly[] = "One or more packages have not been installed properly.";
const char kszSucceeded[] = "The applications have been successfully installed.";

QByteArray Quoted(const QString& strText)
{
    QByteArray text = QFile::encodeName(strText);
    text.replace("'", "'\\''");
    return "'" + text + "'";
}

// What a note of a stand-in holds, without the line end; empty when the file
// is missing.
QString NoteText(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}
} // namespace

QString ProcessState(pid_t nPid)
{
    QFile file(QString("/proc/%1/stat").arg(nPid));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QByteArray stat = file.readAll();
    const qsizetype n = stat.lastIndexOf(')');
    return n < 0 ? "?" : QString::fromLatin1(stat.mid(n + 2, 1));
}

ChildSignalCalls::ChildSignalCalls(bool bRefused)
{
    CInstallChild::SCalls calls = CInstallChild::KernelCalls();
    if (bRefused)
    {
        calls.pfnOpenDescriptor = &RefuseOpenDescriptor;
        calls.pfnSignalDescriptor = &RefuseSignalDescriptor;
    }
    calls.pfnSignalId = &SignalIdChecked;
    m_previous = CInstallChild::SetCalls(calls);
    ResetIdSignalCounts();
}

ChildSignalCalls::~ChildSignalCalls()
{
    CInstallChild::SetCalls(m_previous);
}

std::string DescriptorsName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "WithoutProcessDescriptors" : "WithProcessDescriptors";
}

void EngineTest::SetUp()
{
    AppTest::SetUp();
    ASSERT_TRUE(m_work.isValid());
    m_strProgressFile = m_work.filePath("tmpsetup");
    App().SetProgressFile(CStringEx(m_strProgressFile));
    CloseGate();
    App().m_bFinished = 0;
    App().m_nChildPid = 0;
    App().m_bPackageMissing = 0;
    App().m_bPackageFailed = 0;
}

void EngineTest::TearDown()
{
    // A slow install left by a failed test ends now, not a minute later.
    OpenGate();
    App().SetProgressFile("/usr/lib/tmpsetup");
    AppTest::TearDown();
}

VSetupProduct& EngineTest::MakeProduct(const char* szManager, int nDistribution)
{
    delete App().m_pProduct;
    App().m_pProduct = new VSetupProduct;
    VSetupProduct& product = *App().m_pProduct;
    product.m_strPackageManager = szManager;
    product.m_nDistribution = nDistribution;
    product.m_strLibcVersion = "2.3.6";
    product.m_strSourcePath = CStringEx(Medium());
    product.m_bPageInstallType = 1;
    product.m_nSetupType = 0;
    return product;
}

void EngineTest::SetPackages(std::initializer_list<const char*> packages, std::initializer_list<const char*> distros)
{
    VSetupProduct& product = *App().m_pProduct;
    product.m_astrPackages.DeleteAll();
    product.m_astrDistros.DeleteAll();
    for (const char* sz : packages)
        product.m_astrPackages.Add(new CStringEx(sz));
    for (const char* sz : distros)
        product.m_astrDistros.Add(new CStringEx(sz));
}

QStringList EngineTest::Packages() const
{
    QStringList astr;
    const CStringArray& astrPackages = App().m_pProduct->m_astrPackages;
    for (int i = 0; i < astrPackages.count(); ++i)
        astr.append(astrPackages.at(i)->qstring());
    return astr;
}

void EngineTest::AddPackageFile(const QString& strRelativePath, int nSizeKB, const char* szMode)
{
    QDir().mkpath(QFileInfo(Medium() + "/" + strRelativePath).path());
    WriteMediumFile(strRelativePath, "size=" + QByteArray::number(nSizeKB) + "\nmode=" + QByteArray(szMode) + "\n");
}

void EngineTest::AddPackageManagers()
{
    // A slow step notes that it began, waits for the gate, and notes that it
    // ended.
    const QByteArray slow = ": > " + Quoted(SlowStarted()) +
                            "\n"
                            "  i=0; while [ -e " +
                            Quoted(Gate()) +
                            " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done\n"
                            "  : > " +
                            Quoted(SlowEnded()) + "\n";
    // The install part shared by both stand-ins; $f is the package file,
    // read through a redirection so that a name beginning with "-" stays a
    // file.
    const QByteArray install =
        "{ cat " + Quoted(m_strProgressFile) + " 2>/dev/null || echo none; } >> " + Quoted(m_work.filePath("seen")) +
        "\n"
        "mode=$(sed -n 's/^mode=//p' < \"$f\" 2>/dev/null)\n"
        "case \"$mode\" in\n"
        "ok|slow-probe) echo \"installing $f\"; exit 0;;\n"
        "slow) " +
        slow +
        "  exit 0;;\n"
        "signals) sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > " +
        Quoted(m_work.filePath("sigign")) +
        "\n"
        // The process group and the session: the fields after the state and
        // the parent in /proc's stat line.
        "  sed 's/.*) //' /proc/$$/stat | cut -d' ' -f3,4 > " +
        Quoted(m_work.filePath("session")) +
        "\n"
        // The blocked signals of the command, read by the shell itself, as
        // bash blocks SIGCHLD while it starts a command of its own; and of
        // the install child, which leads the command's session and waits for
        // it meanwhile.
        "  while read -r name value; do [ \"$name\" != SigBlk: ] || echo \"$value\"; done < /proc/$$/status > " +
        Quoted(m_work.filePath("sigblk")) +
        "\n"
        "  sed -n 's/^SigBlk:[[:space:]]*//p' /proc/$(cut -d' ' -f2 " +
        Quoted(m_work.filePath("session")) + ")/status > " + Quoted(m_work.filePath("child-sigblk")) +
        "; exit 0;;\n"
        // A configure step that asks a question: what its standard input is,
        // and what it read there.
        "reads) readlink /proc/$$/fd/0 > " +
        Quoted(StandardInputFile("install")) +
        "\n"
        "  if IFS= read -r line; then echo \"line:$line\"; else echo eof; fi > " +
        Quoted(m_work.filePath("read-result")) +
        "; exit 0;;\n"
        // The shell that runs the command ends by a signal: the shell itself
        // when it ran this script in its own place, else its parent.
        "kill) if grep -qx 'sh\\|dash\\|bash' /proc/$PPID/comm; then kill -9 $PPID; fi; kill -9 $$;;\n"
        "*) echo \"error: cannot install $f\" >&2; exit 1;;\n"
        "esac\n";

    // The probe part shared by both stand-ins, once $f names the file. Only
    // the install child's probe is slow: the child leads a session of its
    // own, while the install step sizes the packages in the test's session.
    const QByteArray probe = "  readlink /proc/$$/fd/0 > " + Quoted(StandardInputFile("probe")) +
                             "\n"
                             "  if grep -qx 'mode=slow-probe' < \"$f\" 2>/dev/null &&\n"
                             "    [ \"$(sed 's/.*) //' /proc/$$/stat | cut -d' ' -f4)\" != " +
                             QByteArray::number(getsid(0)) + " ]; then\n  " + slow + "  fi\n";
    Kit().AddScript("dpkg", "if [ \"$1\" = --info ]; then\n"
                            "  f=$3\n" +
                                probe +
                                "  sed -n 's/^size=/ Installed-Size: /p' < \"$f\" 2>/dev/null; exit 0\n"
                                "fi\n"
                                "[ \"$1\" = -i ] || exit 2\n"
                                "f=$4\n" +
                                install);
    // Like rpm, the stand-in's query reads "%%" in a file operand as "%"; its
    // install takes the operand as it stands.
    Kit().AddScript("rpm",
                    "if [ \"$1\" = -qi ]; then\n"
                    "  f=$(printf '%s' \"$4\" | sed 's/%%/%/g')\n" +
                        probe +
                        "  s=$(sed -n 's/^size=//p' < \"$f\" 2>/dev/null); [ -n \"$s\" ] && echo \"Size        : "
                        "$((s * 1024))\"; exit 0\n"
                        "fi\n"
                        "[ \"$1\" = -e ] && { readlink /proc/$$/fd/0 > " +
                        Quoted(StandardInputFile("remove")) +
                        "; exit 0; }\n"
                        "[ \"$1\" = -i ] || exit 2\n"
                        "f=$3\n" +
                        install);
}

QStringList EngineTest::ProgressSeenByInstalls() const
{
    QFile file(m_work.filePath("seen"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList astr = QString::fromLatin1(file.readAll()).split('\n');
    astr.removeLast();
    return astr;
}

QString EngineTest::StandardInputFile(const char* szCommand) const
{
    return m_work.filePath(QString("stdin-") + szCommand);
}

QString EngineTest::ReadResult() const
{
    return NoteText(m_work.filePath("read-result"));
}

bool SpinUntil(const std::function<bool()>& done, int nMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > nMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QStringList ProcessesOfSession(pid_t nSession)
{
    QStringList astr;
    for (const QString& strPid : QDir("/proc").entryList(QDir::Dirs))
    {
        bool bNumber = false;
        const pid_t nPid = strPid.toInt(&bNumber);
        if (bNumber && getsid(nPid) == nSession)
            astr.append(strPid + " " + ProcessState(nPid));
    }
    return astr;
}

QString EngineTest::SlowStarted() const
{
    return m_work.filePath("slow-started");
}

QString EngineTest::SlowEnded() const
{
    return m_work.filePath("slow-ended");
}

QString EngineTest::Gate() const
{
    return m_work.filePath("gate");
}

void EngineTest::CloseGate()
{
    QFile gate(Gate());
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
}

void EngineTest::OpenGate()
{
    QFile::remove(Gate());
}

quint64 EngineTest::SignalsIgnoredByInstall() const
{
    QFile file(m_work.filePath("sigign"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toULongLong(nullptr, 16);
}

QString EngineTest::SignalsBlockedByInstall() const
{
    return NoteText(m_work.filePath("sigblk"));
}

QString EngineTest::SignalsBlockedByInstallChild() const
{
    return NoteText(m_work.filePath("child-sigblk"));
}

QPair<pid_t, pid_t> EngineTest::GroupAndSessionOfInstall() const
{
    QFile file(m_work.filePath("session"));
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> aFields = file.readAll().trimmed().split(' ');
    if (aFields.size() != 2)
        return {0, 0};
    return {aFields[0].toInt(), aFields[1].toInt()};
}

QList<int> EngineTest::Reports() const
{
    QList<int> anReports;
    const char* const aszTexts[] = {kszFailed, kszNotProperly, kszSucceeded};
    for (const SMessageBoxRequest& box : const_cast<EngineTest*>(this)->Boxes().Boxes())
    {
        for (int i = 0; i < 3; ++i)
        {
            if (box.strText.qstring().startsWith(aszTexts[i]))
                anReports.append(i);
        }
    }
    return anReports;
}

bool EngineTest::RegistrationAsked() const
{
    for (const SMessageBoxRequest& box : const_cast<EngineTest*>(this)->Boxes().Boxes())
    {
        if (box.strText.qstring() == "Do you want to register your product online?")
            return true;
    }
    return false;
}

bool EngineTest::RunInstall(int nFlag)
{
    qputenv("PATH", Kit().PathValue());
    const qsizetype nBefore = Reports().size();
    App().WizardExit(nFlag);
    return WaitForReport(nBefore);
}

bool EngineTest::WaitForReport(qsizetype nBefore)
{
    if (Reports().size() > nBefore)
        return true;

    bool bTimedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout,
                     [&bTimedOut]
                     {
                         bTimedOut = true;
                         QApplication::quit();
                     });
    watchdog.start(60000);
    QApplication::exec();
    return !bTimedOut && Reports().size() > nBefore;
}
