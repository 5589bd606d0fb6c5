#include "CommaLocale.h"

#include <QDir>
#include <QTemporaryDir>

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

// Builds de_DE.UTF-8 once per process and points LOCPATH at it.
bool BuildOwnLocale()
{
    static QTemporaryDir* pDir = nullptr;
    static bool bBuilt = false;
    if (pDir)
        return bBuilt;
    pDir = new QTemporaryDir;
    if (!pDir->isValid())
        return false;
    const std::string strTarget = QDir(pDir->path()).filePath("de_DE.UTF-8").toStdString();
    const std::string strCommand = "localedef -i de_DE -f UTF-8 '" + strTarget + "' >/dev/null 2>&1";
    bBuilt = std::system(strCommand.c_str()) == 0 || QDir(QString::fromStdString(strTarget)).exists();
    if (bBuilt)
        setenv("LOCPATH", pDir->path().toLocal8Bit().constData(), 1);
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
