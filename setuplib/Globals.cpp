// The library's global objects. They are defined together in this one file
// because C++ builds globals of different files in no fixed order, and each
// of these needs the ones above it: the paths table finds the program's
// directory (and may change the working directory) before anything else
// runs, the log announces its file name, and so on.

// 1. The table of system paths.
#include "SystemPaths.h"
CSystemPaths gSystemPaths;

// 2. The setup log.
#include "SetupLog.h"
VSetupLog gSetupLog;

// 3. The string table.
#include "StringTable.h"
CStringTable gStringTable;

// 4. The setup stream's shared strings.
#include "MultiLineStream.h"
CStringEx VSetupStream::gstrLine("");
CStringEx VSetupStream::gstrLineBreak("\\\n\t");
