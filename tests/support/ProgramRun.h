// Running the machine's own programs from tests, such as the package
// manager's query tool.
#ifndef PROGRAMRUN_H
#define PROGRAMRUN_H

#include <QString>
#include <QStringList>

// Runs a program to its end (waiting at most two minutes); its exit code, or
// -1 when it did not end normally. Its output and error output, merged, are
// kept in *pstrOutput when given.
int RunProgram(const QString& strProgram, const QStringList& args, QString* pstrOutput = nullptr);

// The output of the dpkg database's status query for the package, such as
// "install ok installed" for an installed one.
QString DpkgStatus(const QString& strPackage);

#endif
