// Sets up the installer's signal notifier in a process of its own, as the
// installer does at its start, then ignores SIGINT for a while as system()
// would, and prints which of SIGTERM, SIGINT and SIGHUP the notifier holds as
// inherited ignored, followed by "ready". It then runs until its standard
// input ends, so a test can look at its signal actions in /proc meanwhile.
#include "SignalNotifier.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CSignalNotifier::Instance();

    struct sigaction ignore = {};
    struct sigaction saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved);
    std::printf("inherited ignored:");
    for (int nSignal : CSignalNotifier::kaSignals)
    {
        if (CSignalNotifier::InheritedIgnored(nSignal))
            std::printf(" %d", nSignal);
    }
    std::printf("\n");
    sigaction(SIGINT, &saved, nullptr);

    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0)
    {
    }
    return 0;
}
