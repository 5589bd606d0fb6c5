// The signal notifier turns each of the three signals into one Caught() on
// the main thread and remembers the first one.
#include "SignalNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <vector>

namespace
{
std::vector<int> CatchWhileRaising(const std::vector<int>& anSignals, bool bFromOtherThread)
{
    std::vector<int> anCaught;
    CSignalNotifier* pNotifier = CSignalNotifier::Instance();
    const auto connection = QObject::connect(pNotifier, &CSignalNotifier::Caught,
                                             [&anCaught](int nSignal) { anCaught.push_back(nSignal); });
    for (int nSignal : anSignals)
    {
        if (bFromOtherThread)
        {
            pthread_t thread;
            pthread_create(
                &thread, nullptr,
                [](void* p) -> void*
                {
                    raise(*static_cast<int*>(p));
                    return nullptr;
                },
                &nSignal);
            pthread_join(thread, nullptr);
        }
        else
            raise(nSignal);
    }
    QElapsedTimer timer;
    timer.start();
    while (anCaught.size() < anSignals.size() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QObject::disconnect(connection);
    return anCaught;
}
} // namespace

TEST(SignalNotifierTest, EachSignalArrivesOnTheEventLoopAndTheFirstIsKept)
{
    for (bool bOtherThread : {false, true})
    {
        CSignalNotifier::Reset();
        const std::vector<int> anSignals = {SIGHUP, SIGTERM, SIGINT};
        EXPECT_EQ(CatchWhileRaising(anSignals, bOtherThread), anSignals) << "other thread: " << bOtherThread;
        EXPECT_EQ(CSignalNotifier::Received(), SIGHUP);
    }
    CSignalNotifier::Reset();
    EXPECT_EQ(CSignalNotifier::Received(), 0);
}
