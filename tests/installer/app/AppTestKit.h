// Shared set-up of the application object's tests: a copy of the sample
// medium in a temporary folder that stands for the program's directory and
// the working directory, a log of its own, stand-ins for the probed
// commands, caught message boxes and an answerer for the distribution
// dialog.
#ifndef APPTESTKIT_H
#define APPTESTKIT_H

#include "MessageBoxCatcher.h"
#include "PathKit.h"
#include "SetupApp.h"
#include "StringEx.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

class DistroSel;

// Closes every distribution dialog that opens while it lives: it first runs
// the action (if any) on the dialog, then presses Ok unless the action
// closed the dialog itself.
class DistroAnswerer
{
public:
    explicit DistroAnswerer(std::function<void(DistroSel&)> action = {});

    int Shown() const { return m_nShown; }
    const QString& Message() const { return m_strMessage; }

private:
    void Poll();

    std::function<void(DistroSel&)> m_action;
    QTimer m_timer;
    int m_nShown = 0;
    QString m_strMessage;
};

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CSetupApp& App() const;
    // The medium folder, also the program's directory and the working
    // directory during the test.
    const QString& Medium() const { return m_strMedium; }
    PathKit& Kit() { return m_kit; }
    MessageBoxCatcher& Boxes() { return m_boxes; }

    // Runs the application's run operation, or its start-up checks, with the
    // stand-ins first on the PATH.
    int Run();
    BOOL RunChecks();

    // The setup log as lines, and whether it holds a line exactly.
    QStringList LogLines() const;
    // The log's size in bytes, and its lines from that size on: the lines
    // written since LogSize() was read, each whole.
    qint64 LogSize() const;
    QStringList LogLinesFrom(qint64 nOffset) const;
    bool LogHasLine(const QString& strLine) const;

    void SetProgramDir(const QString& strDir);
    void WriteMediumFile(const QString& strRelativePath, const QByteArray& content, bool bExecutable = false);
    void RemoveMediumPath(const QString& strRelativePath);

private:
    void ResetApp();

    QTemporaryDir m_dir;
    QString m_strMedium;
    PathKit m_kit;
    MessageBoxCatcher m_boxes;
    QByteArray m_savedPath;
    QByteArray m_savedCwd;
    CStringEx m_strSavedProgramDir;
    CStringEx m_strSavedLog;
};

#endif
