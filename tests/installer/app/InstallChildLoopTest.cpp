// The install child's loop: each package is sized by its own probe, read
// through a pipe, right before its install command; an rpm package file
// whose name holds "%" gets no command at all; only the install command's
// output reaches the log; and the loops called on their own take the
// package list as it stands.
#include "EngineTestKit.h"
#include "SetupProduct.h"

#include <QFile>

namespace
{
QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}
} // namespace

class InstallChildLoopTest : public EngineTest
{
};

TEST_F(InstallChildLoopTest, EachPackageIsProbedRightBeforeItsInstall)
{
    const struct
    {
        const char* szManager;
        int nDistribution;
        QStringList astrProbe; // the probe's arguments before the file
        QStringList astrInstall;
        bool bPercentRefused; // a file whose name holds "%" gets no command
        const char* szTotal;
    } cases[] = {
        {"dpkg", 2, {"--info", "--"}, {"-i", "--refuse-downgrade", "--"}, false, "400\n"},
        {"rpm", 4, {"-qi", "-p", "--"}, {"-i", "--"}, true, "300\n"},
    };
    for (const auto& c : cases)
    {
        MakeProduct(c.szManager, c.nDistribution);
        SetPackages({"a%x.pkg", "skip.pkg", "-b.pkg"}, {"6", "1", "6"});
        AddPackageFile("a%x.pkg", 100);
        AddPackageFile("skip.pkg", 200);
        AddPackageFile("-b.pkg", 300);
        AddPackageManagers();
        qputenv("PATH", Kit().PathValue());
        App().m_lCopiedSize = 0;
        QFile::remove(Work() + "/seen");
        const qint64 nLogBefore = LogSize();

        App().DoPackage();

        QList<QStringList> expected;
        if (!c.bPercentRefused)
            expected = {c.astrProbe + QStringList{"a%x.pkg"}, c.astrInstall + QStringList{"a%x.pkg"}};
        expected += {c.astrProbe + QStringList{"-b.pkg"}, c.astrInstall + QStringList{"-b.pkg"}};
        EXPECT_EQ(Kit().Calls(c.szManager), expected) << c.szManager;
        EXPECT_EQ(ReadFile(ProgressFile()), QByteArray(c.szTotal)) << c.szManager;
        EXPECT_EQ(App().m_bFailed, 0) << c.szManager;
        EXPECT_EQ(LogLinesFrom(nLogBefore).filter("a%x.pkg").isEmpty(), c.bPercentRefused) << c.szManager;
    }
}

TEST_F(InstallChildLoopTest, OnlyTheInstallCommandWritesToTheLog)
{
    MakeProduct("dpkg", 2);
    SetPackages({"a.deb"}, {"2"});
    AddPackageFile("a.deb", 100);
    Kit().AddScript("dpkg", "if [ \"$1\" = --info ]; then\n"
                            "  echo probe-stderr >&2; echo ' Installed-Size: 7'; exit 0\n"
                            "fi\n"
                            "echo install-stdout; echo install-stderr >&2\n");
    qputenv("PATH", Kit().PathValue());
    App().m_lCopiedSize = 0;

    App().DoPackage();

    EXPECT_EQ(ReadFile(ProgressFile()), QByteArray("7\n"));
    EXPECT_TRUE(LogHasLine("install-stdout"));
    EXPECT_TRUE(LogHasLine("install-stderr"));
    EXPECT_FALSE(LogHasLine("probe-stderr"));
}

TEST_F(InstallChildLoopTest, LoopCalledOnItsOwnInstallsTheListAsItStands)
{
    MakeProduct("dpkg", 2);
    SetPackages({"a.deb"}, {"2"});
    AddPackageFile("a.deb", 100);
    AddPackageFile("b.deb", 30);
    AddPackageManagers();
    qputenv("PATH", Kit().PathValue());
    App().m_lCopiedSize = 0;
    App().DoPackage();
    const qsizetype nEarlierCalls = Kit().Calls("dpkg").size();

    // A later list, run by the loop in this process: the list and the log
    // are those of now, not of the earlier child.
    SetPackages({"b.deb", "c.deb"}, {"2", "1"});
    App().m_lCopiedSize = 0;
    App().InstallDebPackages();

    EXPECT_EQ(Kit().Calls("dpkg").mid(nEarlierCalls),
              QList<QStringList>({{"--info", "--", "b.deb"}, {"-i", "--refuse-downgrade", "--", "b.deb"}}));
    EXPECT_EQ(ReadFile(ProgressFile()), QByteArray("30\n"));
    const QStringList astrLog = LogLines();
    const qsizetype n = astrLog.indexOf("Package : b.deb to be installed");
    ASSERT_GE(n, 0);
    EXPECT_EQ(astrLog.mid(n, 4), QStringList({"Package : b.deb to be installed", "installing b.deb",
                                              "Package : c.deb does NOT need to be installed(because of Distro)", ""}));
    App().m_lCopiedSize = 0;
}
