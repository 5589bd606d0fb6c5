// Test entry: one QApplication for the whole run, so widget tests can show
// real widgets on the offscreen platform.
#include "DefaultSignals.h"
#include "RuntimeDir.h"
#include "TestRun.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    SetDefaultSignalActions();
    const RuntimeDir runtimeDir;
    QApplication app(argc, argv);
    return RunSelectedTests(argc, argv);
}
