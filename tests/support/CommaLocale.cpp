#include "CommaLocale.h"

#include "ScratchDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>

namespace
{
const char* const kaszCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
const char kszLocaleSource[] = "/usr/share/i18n/locales/de_DE";
const char* const kaszCharmaps[] = {"/usr/share/i18n/charmaps/UTF-8", "/usr/share/i18n/charmaps/UTF-8.gz"};

bool TrySet()
{
    for (const char* szLocale : kaszCommaLocales)
        if (std::setlocale(LC_NUMERIC, szLocale) && std::localeconv()->decimal_point[0] == ',')
            return true;
    return false;
}

// What the machine lacks to build de_DE.UTF-8; empty where it has it all.
std::string MissingForBuild()
{
    if (QStandardPaths::findExecutable("localedef").isEmpty())
        return "no locale with a decimal comma is installed, and localedef is not installed";
    bool bCharmap = false;
    for (const char* szCharmap : kaszCharmaps)
        bCharmap = bCharmap || QFileInfo::exists(szCharmap);
    if (!QFileInfo::exists(kszLocaleSource) || !bCharmap)
        return "no locale with a decimal comma is installed, and the de_DE and UTF-8 locale sources are absent";
    return {};
}

struct SBuild
{
    bool bLacking = false;
    std::string strReason;
};

// Builds de_DE.UTF-8 into the folder and points LOCPATH at it. localedef
// may end with status 1 after warnings and still write the locale; whether
// the locale works is told by setting it afterwards.
SBuild BuildInto(const ScratchDir& dir)
{
    SBuild build;
    build.strReason = MissingForBuild();
    if (!build.strReason.empty())
    {
        build.bLacking = true;
        return build;
    }
    if (!dir.isValid())
    {
        build.strReason = "no folder for the locale could be made";
        return build;
    }
    const std::string strTarget = QDir(dir.path()).filePath("de_DE.UTF-8").toStdString();
    const std::string strOutput = QDir(dir.path()).filePath("localedef.out").toStdString();
    const std::string strCommand = "localedef -i de_DE -f UTF-8 '" + strTarget + "' >'" + strOutput + "' 2>&1";
    const int nStatus = std::system(strCommand.c_str());
    setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    QFile output(QString::fromStdString(strOutput));
    const QByteArray said = output.open(QIODevice::ReadOnly) ? output.readAll().trimmed() : QByteArray();
    build.strReason = "the de_DE.UTF-8 locale built with localedef (wait status " + std::to_string(nStatus) +
                      ") cannot be set: " + said.toStdString();
    return build;
}

// Builds the locale once per process. Its folder lives as long as the
// process: a later setlocale() may load the locale from it again.
const SBuild& BuildOwnLocale()
{
    static const ScratchDir dir;
    static const SBuild build = BuildInto(dir);
    return build;
}
} // namespace

CommaLocale::CommaLocale() : m_strSaved(std::setlocale(LC_NUMERIC, nullptr))
{
    m_bSet = TrySet() || (!BuildOwnLocale().bLacking && TrySet());
    if (!m_bSet)
        std::setlocale(LC_NUMERIC, m_strSaved.c_str());
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_NUMERIC, m_strSaved.c_str());
}

bool CommaLocale::MachineLacksIt() const
{
    return !m_bSet && BuildOwnLocale().bLacking;
}

const std::string& CommaLocale::Reason() const
{
    return BuildOwnLocale().strReason;
}
