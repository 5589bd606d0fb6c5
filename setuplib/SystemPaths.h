// The table of folders the installer works with: the user's home and desktop,
// fixed system folders, the suite's shared folders, and the setup program's
// own directory and name. Its one instance, gSystemPaths, is filled before
// the program entry runs.
#ifndef SYSTEMPATHS_H
#define SYSTEMPATHS_H

#include "StringEx.h"

enum ESystemPath
{
    ePathBde = 0,
    ePathProfile = 1,
    ePathAppData = 2,
    ePathRegApiPrefix = 3,
    ePathPersonal = 4,
    ePathDesktop = 5,
    ePathBin = 6,
    ePathCommonAppData = 7,
    ePathCommonDocuments = 8,
    ePathCommonDesktop = 9,
    ePathReserved = 10,
    ePathTemp = 11,
    ePathHome = 12,
    ePathLib = 13,
    ePathProgramFiles = 14,
    ePathSystem = 15,
    ePathProgramDir = 16,
    ePathProgramName = 17,
    ePathMaker = 18,
    ePathTemplates = 19,
    ePathCommonTemplates = 20,
    ePathNv9 = 21,
    NUMBER_OF_SYSTEM_PATHS = 22
};

class CSystemPaths
{
public:
    // Fills every slot and, when the program was started with a path, makes
    // the program's directory the working directory.
    CSystemPaths();
    CSystemPaths(const CSystemPaths&) = delete;
    CSystemPaths& operator=(const CSystemPaths&) = delete;

    // Copies str into the slot when str is not empty; 1 when it did.
    int SetPath(int nSlot, CStringEx str);
    // A string of one NUL character.
    static CStringEx GetNulString();
    static CStringEx GetEmptyString();
    static CStringEx GetLibDir();

    // Readers take the slots by number (ESystemPath).
    CStringEx m_astrPath[NUMBER_OF_SYSTEM_PATHS];

private:
    void InitProgramPaths();
    void InitProgramDir(const CStringEx& strStartedAs);
};

extern CSystemPaths gSystemPaths;

#endif
