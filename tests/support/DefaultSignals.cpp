/*
 * Puts three termination signals back at their default actions.
 */
#include "DefaultSignals.h"

#include <csignal>
#include <initializer_list>

void SetDefaultSignalActions()
{
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP})
        signal(nSignal, SIG_DFL);
}
