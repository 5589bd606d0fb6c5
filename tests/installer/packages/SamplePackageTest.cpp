// The sample medium's packages with the machine's real package manager:
// one is installed the way the installer installs it and removed again.
// These tests change the dpkg database, so ctest runs them one at a time.
#include "ProgramRun.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
const QString kPackage = "tavik-sample-writer";
const QString kDeb = QString(BUILT_MEDIUM_DIR) + "/dists/stable/non-free/binary-i386/tavik-sample-writer_2.0-1_all.deb";

class SamplePackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable("dpkg").isEmpty())
            GTEST_SKIP() << "needs root and dpkg";
        ASSERT_TRUE(QFile::exists(kDeb)) << kDeb.toStdString();
        RunProgram("dpkg", {"--purge", kPackage});
    }
    void TearDown() override
    {
        if (!IsSkipped())
            RunProgram("dpkg", {"--purge", kPackage});
    }
};
} // namespace

TEST_F(SamplePackage, DpkgInstallsAndRemovesTheWriter)
{
    ASSERT_NE(DpkgStatus(kPackage), "install ok installed");

    // The installer's command: dpkg -i --refuse-downgrade with the file.
    QString strOutput;
    ASSERT_EQ(RunProgram("dpkg", {"-i", "--refuse-downgrade", kDeb}, &strOutput), 0) << strOutput.toStdString();
    EXPECT_EQ(DpkgStatus(kPackage), "install ok installed");
    EXPECT_TRUE(QFile::exists("/opt/tavik-sample/writer/README"));
    QString strVersion;
    EXPECT_EQ(RunProgram("/opt/tavik-sample/writer/bin/tavik-sample-writer", {}, &strVersion), 0);
    EXPECT_TRUE(strVersion.startsWith("Tavik Sample Writer 2.0.1"));

    ASSERT_EQ(RunProgram("dpkg", {"--purge", kPackage}, &strOutput), 0) << strOutput.toStdString();
    EXPECT_NE(DpkgStatus(kPackage), "install ok installed");
    EXPECT_FALSE(QFile::exists("/opt/tavik-sample/writer"));
}
