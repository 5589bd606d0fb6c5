/*
 * Runs the machine's programs through QProcess; DpkgStatus is one dpkg-query call made with
 * RunProgram.
 */
#include "ProgramRun.h"

#include <QProcess>

int RunProgram(const QString& strProgram, const QStringList& args, QString* pstrOutput)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, args);
    // Failing to start, running past 120000 ms or crashing all give -1, with no output read.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (pstrOutput)
        *pstrOutput = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

QString DpkgStatus(const QString& strPackage)
{
    QString strOutput;
    RunProgram("dpkg-query", {"-W", "-f=${Status}", strPackage}, &strOutput);
    return strOutput;
}
