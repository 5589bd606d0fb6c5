// Helpers shared by the installer tests: product data files written into a
// temporary folder, the setup log pointed at a private file, and the
// command-line option set put back as it was.
#ifndef INSTALLERTESTUTIL_H
#define INSTALLERTESTUTIL_H

#include "SetupCommandLineInfo.h"
#include "SetupLog.h"

#include <QTemporaryDir>

#include <string>

// A folder of its own for each test; product files and the setup log go
// there. While the object lives, gSetupLog writes to Log() in that folder.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string Path(const std::string& strName) const;
    // Writes the text as the file strName and returns its path.
    std::string Write(const std::string& strName, const std::string& strText) const;
    std::string Log() const { return Path("Setup.log"); }
    std::string LogText() const;

private:
    QTemporaryDir m_dir;
    CStringEx m_strOldLog;
    int m_nOldLevel;
};

// Keeps the option set's flags that the product description reads or
// changes, and puts them back at the end of the test.
class OptionsGuard
{
public:
    OptionsGuard();
    ~OptionsGuard();
    OptionsGuard(const OptionsGuard&) = delete;
    OptionsGuard& operator=(const OptionsGuard&) = delete;

private:
    int m_anSaved[10];
};

#endif
