#include "CommaLocale.h"

#include "ScratchDir.h"

#include <QDir>

#include <clocale>
#include <cstdlib>

namespace
{
const char* const kaszCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};

bool TrySet()
{
    for (const char* szLocale : kaszCommaLocales)
        if (std::setlocale(LC_NUMERIC, szLocale) && std::localeconv()->decimal_point[0] == ',')
            return true;
    return false;
}

// Builds de_DE.UTF-8 into the folder and points LOCPATH at it.
bool BuildInto(const ScratchDir& dir)
{
    if (!dir.isValid())
        return false;
    const std::string strTarget = QDir(dir.path()).filePath("de_DE.UTF-8").toStdString();
    const std::string strCommand = "localedef -i de_DE -f UTF-8 '" + strTarget + "' >/dev/null 2>&1";
    const bool bBuilt = std::system(strCommand.c_str()) == 0 || QDir(QString::fromStdString(strTarget)).exists();
    if (bBuilt)
        setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    return bBuilt;
}

// Builds the locale once per process. Its folder lives as long as the
// process: a later setlocale() may load the locale from it again.
bool BuildOwnLocale()
{
    static const ScratchDir dir;
    static const bool bBuilt = BuildInto(dir);
    return bBuilt;
}
}

CommaLocale::CommaLocale()
    : m_strSaved(std::setlocale(LC_NUMERIC, nullptr))
{
    m_bSet = TrySet() || (BuildOwnLocale() && TrySet());
    if (!m_bSet)
        std::setlocale(LC_NUMERIC, m_strSaved.c_str());
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_NUMERIC, m_strSaved.c_str());
}
