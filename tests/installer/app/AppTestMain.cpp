// Entry of the application object's tests: the one CSetupApp of the process
// is built here, on the offscreen platform, and lives for the whole run.
#include "DefaultSignals.h"
#include "RuntimeDir.h"
#include "SetupApp.h"
#include "TestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    SetDefaultSignalActions();
    const RuntimeDir runtimeDir;
    int nResult = 0;
    {
        CSetupApp app(argc, argv);
        nResult = RunSelectedTests(argc, argv);
    }
    return nResult;
}
