#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

void WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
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
    return stat(strPath.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
