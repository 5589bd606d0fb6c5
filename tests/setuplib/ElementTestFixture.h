// A fixture for the element classes' file operations: a temporary folder
// holding "src" (what "<S>" names) and "dst" (what "<D>" names), one named
// string for percent references, and a umask of 0 so that any mode an
// operation widens shows. Everything global comes back afterwards, and the
// working directory must be the same as before.
#ifndef ELEMENTTESTFIXTURE_H
#define ELEMENTTESTFIXTURE_H

#include "PathUtil.h"
#include "StringTable.h"
#include "TestFiles.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

class ElementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_strCwd = GetCurrentDir();
        m_nUmask = umask(0);
        m_strSource = gStringTable.m_strSourceFolder;
        m_strTarget = gStringTable.m_strTargetFolder;
        m_bInitialised = gStringTable.m_bInitialised;
        m_mapStrings = gStringTable.m_mapStrings;
        QDir(m_dir.path()).mkpath("src");
        QDir(m_dir.path()).mkpath("dst");
        gStringTable.m_strSourceFolder = Path("src").c_str();
        gStringTable.m_strTargetFolder = Path("dst").c_str();
        gStringTable.m_bInitialised = 1;
        gStringTable.m_mapStrings.insert("App", "Suite");
    }
    void TearDown() override
    {
        gStringTable.m_strSourceFolder = m_strSource;
        gStringTable.m_strTargetFolder = m_strTarget;
        gStringTable.m_bInitialised = m_bInitialised;
        gStringTable.m_mapStrings = m_mapStrings;
        umask(m_nUmask);
        EXPECT_EQ(GetCurrentDir(), m_strCwd);
    }

    std::string Path(const std::string& strName) const { return m_dir.path().toStdString() + "/" + strName; }
    bool Exists(const std::string& strName) const
    {
        struct stat st;
        return lstat(Path(strName).c_str(), &st) == 0;
    }
    // Lets the unprivileged user of the child-process helper reach the
    // folder, which QTemporaryDir makes for its owner alone.
    void OpenFolderToOthers() const { chmod(m_dir.path().toLocal8Bit().constData(), 0755); }

    QTemporaryDir m_dir;

private:
    CStringEx m_strCwd;
    mode_t m_nUmask = 022;
    CStringEx m_strSource;
    CStringEx m_strTarget;
    int m_bInitialised = 0;
    QMap<QString, QString> m_mapStrings;
};

#endif
