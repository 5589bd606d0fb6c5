// The installer's global objects. They are built after the setup library's
// globals (see setuplib/Globals.cpp): this file is kept in a library of its
// own that the link line puts after the setup library, so its initialiser
// runs after theirs.

// 5. The command-line option set.
#include "SetupCommandLineInfo.h"
VSetupCommandLineInfo gCommandLineInfo;
