// Stand-in programs for tests: small shell scripts in a temporary folder that
// is put first on the PATH of a child process (or of a started program), so a
// command gives an exact output and the test can see the arguments it got.
// Real programs can also be kept off the PATH, as on a machine without them.
#ifndef PATHKIT_H
#define PATHKIT_H

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class PathKit
{
public:
    PathKit();
    PathKit(const PathKit&) = delete;
    PathKit& operator=(const PathKit&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    // The folder of the stand-ins.
    QString BinDir() const;

    // A stand-in that prints output on its standard output and exits with
    // nExitCode.
    void AddTool(const QString& strName, const QByteArray& output, int nExitCode = 0);
    // A stand-in that runs a shell script body of its own; "$@" are its
    // arguments.
    void AddScript(const QString& strName, const QByteArray& body);
    // Keeps the real program of that name off the PATH. From the first call
    // on, the PATH holds only the kit's folders: the stand-ins, then links to
    // every other program of the original PATH.
    void Hide(const QString& strName);

    // The arguments of each call of a stand-in, oldest first.
    QList<QStringList> Calls(const QString& strName) const;

    // The PATH value that puts the kit first.
    QByteArray PathValue() const;
    // This process's environment with that PATH, for started programs.
    QProcessEnvironment Environment() const;

    // Runs body in a forked child whose PATH is PathValue() and hands back
    // the text it returned; "<child failed>" when the child did not end
    // normally.
    QString Run(const std::function<QString()>& body) const;

private:
    QString CallsFile(const QString& strName) const;
    void WriteScript(const QString& strName, const QByteArray& body);
    void LinkOriginalPath();

    QTemporaryDir m_dir;
    QByteArray m_originalPath;
    QSet<QString> m_hidden;
    bool m_bIsolated = false;
};

#endif
