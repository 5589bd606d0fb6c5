/*
 * Implements the shared test helpers. TestFolder saves gSetupLog's file name and level, points the
 * log at Setup.log in its temporary folder, and restores both when it is destroyed. OptionsGuard
 * copies ten integer flags of gCommandLineInfo when it is built and writes them back when it is
 * destroyed.
 */
#include "InstallerTestUtil.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace
{
// Index i, from 0 to 9, picks one flag; both loops below go through all ten, which matches the
// size of m_anSaved.
int* OptionFields(VSetupCommandLineInfo& o, int i)
{
    int* apFields[] = {&o.m_bSilent, &o.m_nLog,    &o.m_bI,        &o.m_bIList,           &o.m_bDPath,
                       &o.m_bAdmin,  &o.m_bFloppy, &o.m_bNoReboot, &o.m_bInstallTypeFour, &o.m_bNoCopy};
    return apFields[i];
}
} // namespace

// The old log name and level are read in the initializer list, before the constructor body moves
// the log into the temporary folder.
TestFolder::TestFolder() : m_strOldLog(gSetupLog.GetFileName()), m_nOldLevel(gSetupLog.GetLevel())
{
    EXPECT_TRUE(m_dir.isValid());
    gSetupLog.SetFileName(Log().c_str(), 1);
}

TestFolder::~TestFolder()
{
    // The level is put back as well, so a test that changes it leaves no trace.
    gSetupLog.SetFileName(m_strOldLog, 1);
    gSetupLog.SetLevel(m_nOldLevel);
}

std::string TestFolder::Path(const std::string& strName) const
{
    return m_dir.path().toStdString() + "/" + strName;
}

std::string TestFolder::Write(const std::string& strName, const std::string& strText) const
{
    WriteBytes(Path(strName), strText);
    return Path(strName);
}

std::string TestFolder::LogText() const
{
    return ReadBytes(Log());
}

OptionsGuard::OptionsGuard()
{
    for (int i = 0; i < 10; ++i)
        m_anSaved[i] = *OptionFields(gCommandLineInfo, i);
}

OptionsGuard::~OptionsGuard()
{
    for (int i = 0; i < 10; ++i)
        *OptionFields(gCommandLineInfo, i) = m_anSaved[i];
}
