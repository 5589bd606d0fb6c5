/*
 * File helpers for tests on stdio, POSIX read and stat; WriteBytes fails the test itself, while
 * the readers report by a marker text, -1 or an errno that FileFinding words.
 */
#include "TestFiles.h"

#include "TestTexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    // ASSERT_NE returns from this void function at once on failure, so no write is tried on a null
    // FILE.
    ASSERT_NE(pFile, nullptr) << strPath;
    EXPECT_EQ(std::fwrite(strBytes.data(), 1, strBytes.size(), pFile), strBytes.size()) << strPath;
    EXPECT_EQ(std::fclose(pFile), 0) << strPath;
}

std::string ReadBytes(const std::string& strPath)
{
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (!pFile)
        return "<missing>";
    std::string str;
    char buffer[4096];
    size_t nRead;
    while ((nRead = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        str.append(buffer, nRead);
    std::fclose(pFile);
    return str;
}

int ModeOf(const std::string& strPath)
{
    struct stat st;
    // The mask drops the file type bits; stat follows links.
    return stat(strPath.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

int ReadWholeFile(const std::string& strPath, std::string& strBytes)
{
    strBytes.clear();
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[4096];
    ssize_t nRead;
    // Reads until 0 at end of file; EINTR retries, and other errors return errno, copied before
    // close can change it.
    while ((nRead = read(fd, buffer, sizeof(buffer))) != 0)
    {
        if (nRead < 0 && errno != EINTR)
        {
            const int nError = errno;
            close(fd);
            return nError;
        }
        if (nRead > 0)
            strBytes.append(buffer, static_cast<size_t>(nRead));
    }
    close(fd);
    return 0;
}

SFileFinding FileFinding(const std::string& strPath, const char* szCall, int nError)
{
    SFileFinding finding;
    finding.bMissing = nError == ENOENT;
    finding.strText =
        finding.bMissing ? strPath + " does not exist" : strPath + ": " + szCall + " failed with " + ErrnoText(nError);
    return finding;
}
