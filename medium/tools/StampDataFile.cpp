// Gives a setup data file a fresh checksummed header, as the setup library
// writes it, after the file has been edited by hand.
// Usage: stampdatafile FILE
#include "SetupData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: stampdatafile FILE\n");
        return 2;
    }
    // The setup library moves into the program's folder before main runs,
    // so a relative name is taken from the folder the shell started us in.
    std::string strPath = argv[1];
    const char* szStartDir = std::getenv("PWD");
    if (!strPath.empty() && strPath[0] != '/' && szStartDir)
        strPath = std::string(szStartDir) + "/" + strPath;
    VSetupData data;
    if (!data.Load(strPath.c_str(), FALSE) || !data.SaveAs(strPath.c_str()))
    {
        std::fprintf(stderr, "stampdatafile: cannot rewrite %s\n", argv[1]);
        return 1;
    }
    return 0;
}
