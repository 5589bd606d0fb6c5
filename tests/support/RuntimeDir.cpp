#include "RuntimeDir.h"

#include <QtGlobal>

RuntimeDir::RuntimeDir()
{
    // The folder is made for its owner alone, as Qt requires of it.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && m_dir.isValid())
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
}
