/*
 * Makes a folder with mkdtemp and removes it by a depth-first nftw walk that takes names as bytes;
 * the pid kept at construction picks the one process that removes it.
 */
#include "ScratchDir.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
int RemoveEntry(const char* szPath, const struct stat*, int, struct FTW*)
{
    return std::remove(szPath) == 0 || errno == ENOENT ? 0 : -1;
}
} // namespace

ScratchDir::ScratchDir() : m_nOwner(getpid())
{
    const std::string strTemplate = QDir::tempPath().toLocal8Bit().toStdString() + "/scratch-XXXXXX";
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    if (mkdtemp(name.data()))
        m_strPath = name.data();
}

ScratchDir::~ScratchDir()
{
    if (isValid() && getpid() == m_nOwner)
        RemoveTree(m_strPath);
}

bool RemoveTree(const std::string& strPath)
{
    nftw(strPath.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    struct stat st;
    // Success is judged by lstat finding nothing there, not by the walk's result.
    return lstat(strPath.c_str(), &st) != 0 && errno == ENOENT;
}
