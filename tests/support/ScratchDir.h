// A temporary folder below TMPDIR that goes, with everything in it, when the
// object does, whatever bytes the names inside hold. QTemporaryDir decodes
// the names it removes as UTF-8 and leaves a Latin-1 name such as "caf\xE9"
// behind. Only the process that made the folder removes it, so a forked
// child that ends through exit() leaves its parent's folder alone.
#ifndef SCRATCHDIR_H
#define SCRATCHDIR_H

#include <QString>

#include <string>
#include <sys/types.h>

class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool isValid() const { return !m_strPath.empty(); }
    QString path() const { return QString::fromLocal8Bit(m_strPath.c_str()); }
    QString filePath(const QString& strName) const { return path() + "/" + strName; }

private:
    std::string m_strPath;
    pid_t m_nOwner;
};

// Removes the file, link or folder tree at strPath, names taken as bytes, and
// links never followed; true when nothing is left of it.
bool RemoveTree(const std::string& strPath);

#endif
