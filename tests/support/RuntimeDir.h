// Where XDG_RUNTIME_DIR is unset, Qt makes "runtime-<user>" in the temporary
// folder and leaves it there. A test program builds one of these before its
// application object: the variable then names a folder of the program's own,
// which goes when the object does.
#ifndef RUNTIMEDIR_H
#define RUNTIMEDIR_H

#include "ScratchDir.h"

class RuntimeDir
{
public:
    RuntimeDir();

private:
    ScratchDir m_dir;
};

#endif
