#include "AppTestKit.h"

#include "DistroSel.h"
#include "ProgressPage.h"
#include "SetupLog.h"
#include "SetupManager.h"
#include "SetupProduct.h"
#include "SystemPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <unistd.h>

namespace
{
const char* const kaszSetupFiles[] = {"project.tsw", "comp.tsw", "tavik.str", "license.txt", "relnotes.txt"};
} // namespace

DistroAnswerer::DistroAnswerer(std::function<void(DistroSel&)> action) : m_action(std::move(action))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start(10);
}

void DistroAnswerer::Poll()
{
    // qobject_cast gives null for any other modal widget, so only distribution dialogs are
    // answered.
    auto* pDialog = qobject_cast<DistroSel*>(QApplication::activeModalWidget());
    if (!pDialog || !pDialog->isVisible())
        return;
    ++m_nShown;
    // The label is read before the action runs, so the message is the one the dialog opened with.
    m_strMessage = pDialog->Label_1->text();
    if (m_action)
        m_action(*pDialog);
    // Ok is pressed only if the action left the dialog open, so a dialog is never answered twice.
    if (pDialog->isVisible())
        pDialog->PushButton_1->click();
}

void AppTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_kit.IsValid());
    ResetApp();

    // A quote and a blank in the folder's name: it reaches shell lines.
    m_strMedium = m_dir.filePath("the medium's copy");
    ASSERT_TRUE(QDir().mkpath(m_strMedium + "/Setup"));
    for (const char* szFile : kaszSetupFiles)
    {
        ASSERT_TRUE(QFile::copy(QString(MEDIUM_SOURCE_DIR "/Setup/") + szFile, m_strMedium + "/Setup/" + szFile))
            << szFile;
    }
    ASSERT_TRUE(QDir().mkpath(m_strMedium + "/dists/stable/non-free/binary-i386"));
    ASSERT_TRUE(QDir().mkpath(m_strMedium + "/dists/redhat/i386"));
    WriteMediumFile("getlibcver", "#!/bin/sh\necho 2.36\n", true);

    m_kit.AddTool("whoami", "root\n");
    m_kit.AddTool("uname", "5.10.0-test\n");

    // These are saved before chdir and SetProgramDir change them, so TearDown can put them back.
    m_savedPath = qgetenv("PATH");
    m_savedCwd = QDir::currentPath().toLocal8Bit();
    ASSERT_EQ(chdir(QFile::encodeName(m_strMedium).constData()), 0);
    m_strSavedProgramDir = gSystemPaths.m_astrPath[ePathProgramDir];
    SetProgramDir(m_strMedium);
    m_strSavedLog = gSetupLog.GetFileName();
    gSetupLog.SetFileName(CStringEx(m_dir.filePath("Setup.log")), 1);
}

void AppTest::TearDown()
{
    qputenv("PATH", m_savedPath);
    // It is empty when SetUp stopped before saving it, and then no chdir is attempted.
    if (!m_savedCwd.isEmpty())
        EXPECT_EQ(chdir(m_savedCwd.constData()), 0);
    gSystemPaths.m_astrPath[ePathProgramDir] = m_strSavedProgramDir;
    gSetupLog.SetFileName(m_strSavedLog, 1);
    ResetApp();
}

void AppTest::ResetApp()
{
    CSetupApp& app = App();
    delete app.m_pProduct;
    app.m_pProduct = nullptr;
    delete app.m_pSetupManager;
    app.m_pSetupManager = nullptr;
    // An install road of an earlier test leaves its progress window.
    delete app.m_pProgress;
    app.m_pProgress = nullptr;
    // Every test starts with the failure flag set.
    app.m_bFailed = 1;
}

CSetupApp& AppTest::App() const
{
    // The single application object of the process is the CSetupApp that main builds.
    return *static_cast<CSetupApp*>(QCoreApplication::instance());
}

int AppTest::Run()
{
    qputenv("PATH", m_kit.PathValue());
    return App().Run();
}

BOOL AppTest::RunChecks()
{
    qputenv("PATH", m_kit.PathValue());
    return App().RunStartUpChecks();
}

QStringList AppTest::LogLines() const
{
    return LogLinesFrom(0);
}

qint64 AppTest::LogSize() const
{
    return QFileInfo(m_dir.filePath("Setup.log")).size();
}

QStringList AppTest::LogLinesFrom(qint64 nOffset) const
{
    QFile file(m_dir.filePath("Setup.log"));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(nOffset))
        return {};
    // A final line end gives a trailing empty entry: "a\nb\n" splits into "a", "b", "".
    return QString::fromLatin1(file.readAll()).split('\n');
}

bool AppTest::LogHasLine(const QString& strLine) const
{
    return LogLines().contains(strLine);
}

void AppTest::SetProgramDir(const QString& strDir)
{
    gSystemPaths.m_astrPath[ePathProgramDir] = CStringEx(strDir);
}

void AppTest::WriteMediumFile(const QString& strRelativePath, const QByteArray& content, bool bExecutable)
{
    QFile file(m_strMedium + "/" + strRelativePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << strRelativePath.toStdString();
    file.write(content);
    file.close();
    if (bExecutable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

void AppTest::RemoveMediumPath(const QString& strRelativePath)
{
    const QString strPath = m_strMedium + "/" + strRelativePath;
    // A folder is removed with its content. Either way, a failed removal fails the test.
    if (QFileInfo(strPath).isDir())
        ASSERT_TRUE(QDir(strPath).removeRecursively()) << strRelativePath.toStdString();
    else
        ASSERT_TRUE(QFile::remove(strPath)) << strRelativePath.toStdString();
}
