// A start by a user other than root: the X server grant, the terminal in
// which su runs the program of the medium as root, the grant taken back,
// and the run's end.
#include "AppTestKit.h"

#include <QFile>

namespace
{
// Stand-ins that do what the real programs would with their arguments: the
// terminal runs the command after "-e", su runs the text after "-c" in a
// shell of its own. The program on the medium notes the display it got and
// ends with the given code.
void AddTerminalChain(PathKit& kit)
{
    kit.AddScript("xterm", "while [ $# -gt 0 ] && [ \"$1\" != -e ]; do shift; done\nshift\nexec \"$@\"\n");
    kit.AddScript("su", "[ \"$1\" = - ] && [ \"$2\" = root ] && [ \"$3\" = -c ] || exit 99\nexec sh -c \"$4\"\n");
}

QByteArray InstallScript(int nExitCode)
{
    return "#!/bin/sh\necho \"$DISPLAY\" > \"$(dirname \"$0\")/ran\"\nexit " + QByteArray::number(nExitCode) + "\n";
}

// Ends the shell that system() started, by a signal; when the shell handed
// its process over to this script, the script itself.
const QByteArray kKillShell = "case \"$(cat /proc/$PPID/comm 2>/dev/null)\" in\n"
                              "  sh|dash|bash) kill -9 $PPID ;;\n"
                              "  *) kill -9 $$ ;;\n"
                              "esac\n";
} // namespace

class RootRelaunchTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_savedDisplay = qgetenv("DISPLAY");
        m_bHadDisplay = qEnvironmentVariableIsSet("DISPLAY");
        qputenv("DISPLAY", ":7");
        Kit().AddTool("whoami", "alice\n");
        Kit().AddTool("xhost", "");
        AddTerminalChain(Kit());
        // The run's failure flag is cleared so that its setting can be seen.
        App().m_bFailed = 0;
    }

    void TearDown() override
    {
        if (m_bHadDisplay)
            qputenv("DISPLAY", m_savedDisplay);
        else
            qunsetenv("DISPLAY");
        AppTest::TearDown();
    }

    QByteArray Ran() const
    {
        QFile file(Medium() + "/ran");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not run>");
    }

    QByteArray m_savedDisplay;
    bool m_bHadDisplay = false;
};

TEST_F(RootRelaunchTest, TerminalRunsTheMediumProgramAsRootThenTheGrantIsTakenBack)
{
    WriteMediumFile("install", InstallScript(0), true);
    DistroAnswerer answerer;

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+local:root"}, {"-local:root"}}));
    const QList<QStringList> terminal = Kit().Calls("xterm");
    ASSERT_EQ(terminal.size(), 1);
    ASSERT_EQ(terminal[0].size(), 8);
    EXPECT_EQ(terminal[0].mid(0, 7),
              (QStringList{"-T", "Enter Super User(root) Password", "-e", "su", "-", "root", "-c"}));
    EXPECT_TRUE(terminal[0][7].startsWith("export DISPLAY=':7';printf 'Super User '; "))
        << terminal[0][7].toStdString();
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_FALSE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(App().m_bFailed, 0);
    EXPECT_EQ(answerer.Shown(), 0);
}

TEST_F(RootRelaunchTest, FailedTerminalIsReportedAndTheGrantIsStillTakenBack)
{
    WriteMediumFile("install", InstallScript(1), true);
    DistroAnswerer answerer;

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+local:root"}, {"-local:root"}}));
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
    EXPECT_EQ(Boxes().Last().nIcon, QMessageBox::NoIcon);
    EXPECT_EQ(App().m_bFailed, 1);
    EXPECT_EQ(answerer.Shown(), 0);
}

TEST_F(RootRelaunchTest, MissingTerminalProgramCountsAsAFailedTerminal)
{
    Kit().Hide("xterm");
    QFile::remove(Kit().BinDir() + "/xterm");

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+local:root"}, {"-local:root"}}));
    ASSERT_EQ(Boxes().Count(), 1);
    EXPECT_EQ(Boxes().Last().strText, CStringEx("Sorry you have to be as a SU to launch this program"));
    EXPECT_EQ(App().m_bFailed, 1);
}

TEST_F(RootRelaunchTest, GrantEndedBySignalStopsBeforeTheTerminal)
{
    Kit().AddScript("xhost", kKillShell);
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+local:root"}}));
    EXPECT_TRUE(Kit().Calls("xterm").isEmpty());
    EXPECT_EQ(Ran(), "<not run>");
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
}

TEST_F(RootRelaunchTest, UserNameIsComparedCaseSensitively)
{
    Kit().AddTool("whoami", "Root\n");
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
}

TEST_F(RootRelaunchTest, RevokeEndedBySignalFailsTheRunWithoutABox)
{
    Kit().AddScript("xhost", "if [ \"$1\" = -local:root ]; then\n" + kKillShell + "fi\n");
    WriteMediumFile("install", InstallScript(0), true);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(Ran(), ":7\n");
    EXPECT_EQ(Kit().Calls("xhost"), (QList<QStringList>{{"+local:root"}, {"-local:root"}}));
    EXPECT_TRUE(LogHasLine("Abnormal exit"));
    EXPECT_EQ(Boxes().Count(), 0);
    EXPECT_EQ(App().m_bFailed, 1);
}
