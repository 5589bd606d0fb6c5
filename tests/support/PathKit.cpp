/*
 * Builds a scratch folder of fake command-line tools for tests, and a PATH that finds them first.
 * Each fake is a shell script that appends its argument list to a per-tool calls file before
 * running its body, and Calls parses that file back. After the first Hide, PATH changes from the
 * bin folder plus the original PATH to the bin folder plus a mirror of links, with hidden names
 * left out. Run forks a child with that PATH, runs a body there and pipes its text back.
 */
#include "PathKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The text, single-quoted for a shell line.
QByteArray ShellQuoted(const QString& strText)
{
    QByteArray text = QFile::encodeName(strText);
    // Each quote becomes '\'' (close the quote, add an escaped quote, reopen), so it's turns into
    // 'it'\''s'.
    text.replace("'", "'\\''");
    return "'" + text + "'";
}
} // namespace

// The original PATH is read only here, so later changes to the environment reach neither PathValue
// nor the mirror.
PathKit::PathKit() : m_originalPath(qgetenv("PATH"))
{
    QDir(m_dir.path()).mkpath("bin");
    QDir(m_dir.path()).mkpath("calls");
    QDir(m_dir.path()).mkpath("output");
    QDir(m_dir.path()).mkpath("mirror");
}

QString PathKit::BinDir() const
{
    return m_dir.filePath("bin");
}

QString PathKit::CallsFile(const QString& strName) const
{
    return m_dir.filePath("calls/" + strName);
}

void PathKit::AddTool(const QString& strName, const QByteArray& output, int nExitCode)
{
    const QString strOutputFile = m_dir.filePath("output/" + strName);
    QFile file(strOutputFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(output);
    // The output sits in its own file and the script only cats it, so any bytes pass through
    // without shell quoting; an exit code of 2 ends the script with exit 2.
    WriteScript(strName, "cat " + ShellQuoted(strOutputFile) + "\nexit " + QByteArray::number(nExitCode) + "\n");
}

void PathKit::AddScript(const QString& strName, const QByteArray& body)
{
    WriteScript(strName, body);
}

// Every call first appends its arguments to the calls file: the count, then
// each argument, each ended by a NUL byte.
void PathKit::WriteScript(const QString& strName, const QByteArray& body)
{
    QFile script(BinDir() + "/" + strName);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    script.write("#!/bin/sh\n");
    // Because the count comes first, Calls can tell where each call ends: calling tool a b appends
    // 2, a and b, each followed by a NUL.
    script.write("{ printf '%d\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> " +
                 ShellQuoted(CallsFile(strName)) + "\n");
    script.write(body);
    script.close();
    // Without the execute bits, a PATH search would not run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther);
}

void PathKit::Hide(const QString& strName)
{
    m_hidden.insert(strName);
    // Removing any link already made lets a name be hidden after the mirror was filled.
    QFile::remove(m_dir.filePath("mirror/" + strName));
    // The mirror is filled only at the first Hide; later hidden names are just removed from it.
    if (!m_bIsolated)
    {
        m_bIsolated = true;
        LinkOriginalPath();
    }
}

// Links every program of the original PATH into the mirror folder, the first
// of each name as a PATH search would find it, hidden names left out.
void PathKit::LinkOriginalPath()
{
    const QStringList astrDirs = QString::fromLocal8Bit(m_originalPath).split(':', Qt::SkipEmptyParts);
    const QString strMirror = m_dir.filePath("mirror");
    for (const QString& strDir : astrDirs)
    {
        const QFileInfoList entries = QDir(strDir).entryInfoList(QDir::Files | QDir::Executable);
        for (const QFileInfo& entry : entries)
        {
            if (m_hidden.contains(entry.fileName()))
                continue;
            QFile::link(entry.absoluteFilePath(), strMirror + "/" + entry.fileName());
        }
    }
}

QList<QStringList> PathKit::Calls(const QString& strName) const
{
    QList<QStringList> calls;
    QFile file(CallsFile(strName));
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    QList<QByteArray> fields = file.readAll().split('\0');
    // Without this, the empty piece after the final NUL would be read as the count of one more
    // call.
    fields.removeLast(); // the piece after the last terminator
    for (qsizetype i = 0; i < fields.size();)
    {
        // A field that is not a number gives 0 here, which yields a call with no arguments.
        const int nCount = fields[i++].toInt();
        QStringList astrArgs;
        // The bound on i keeps a cut-off file from reading past its fields; that call keeps the
        // arguments that were found.
        for (int n = 0; n < nCount && i < fields.size(); ++n)
            astrArgs.append(QFile::decodeName(fields[i++]));
        calls.append(astrArgs);
    }
    return calls;
}

QByteArray PathKit::PathValue() const
{
    const QByteArray bin = QFile::encodeName(BinDir());
    if (m_bIsolated)
        return bin + ":" + QFile::encodeName(m_dir.filePath("mirror"));
    // With an empty original PATH, the bin folder stands alone, because a trailing colon would
    // make a shell also search the current folder.
    return m_originalPath.isEmpty() ? bin : bin + ":" + m_originalPath;
}

QProcessEnvironment PathKit::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", QString::fromLocal8Bit(PathValue()));
    return environment;
}

QString PathKit::Run(const std::function<QString()>& body) const
{
    const QString strFailed = "<child failed>";
    int afdPipe[2];
    if (pipe(afdPipe) != 0)
        return strFailed;
    // Buffered stdio text is flushed so that the child does not write it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(afdPipe[0]);
        close(afdPipe[1]);
        return strFailed;
    }
    if (pid == 0)
    {
        close(afdPipe[0]);
        // Only the child's PATH changes; the parent's environment stays as it was.
        setenv("PATH", PathValue().constData(), 1);
        const QByteArray result = body().toUtf8();
        for (qsizetype nDone = 0; nDone < result.size();)
        {
            const ssize_t nWritten = write(afdPipe[1], result.constData() + nDone, result.size() - nDone);
            // A failed or zero-length write ends the child with status 1, which the parent reports
            // as a failed child.
            if (nWritten <= 0)
                _exit(1);
            nDone += nWritten;
        }
        std::fflush(nullptr);
        _exit(0);
    }
    // The parent closes its write end, or read would never see end of file after the child exits.
    close(afdPipe[1]);
    QByteArray result;
    char buffer[4096];
    for (ssize_t n; (n = read(afdPipe[0], buffer, sizeof(buffer))) > 0;)
        result.append(buffer, n);
    close(afdPipe[0]);
    int nStatus = 0;
    // A signal, an abnormal end or a nonzero status yields the marker text instead of partial
    // output.
    if (waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return strFailed;
    return QString::fromUtf8(result);
}
