// The signal notifier turns each of the three signals into one Caught() on
// the main thread and remembers the first one; it leaves alone a signal the
// process inherited ignored.
#include "SignalNotifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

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

namespace
{
// The mask named strField (SigIgn, SigCgt) of the process, from /proc.
quint64 SignalMask(qint64 nPid, const QByteArray& field)
{
    QFile file(QString("/proc/%1/status").arg(nPid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}
} // namespace

// A process started with a signal ignored (nohup, a background command of a
// script) keeps it ignored: the notifier catches only the others, and holds
// the ignored one as inherited even after an action changed for a while.
TEST(SignalNotifierTest, InheritedIgnoredSignalStaysIgnoredAndTheOthersAreCaught)
{
    const struct
    {
        const char* szIgnored; // for env --ignore-signal; "" for none
        QList<int> anIgnored;
    } cases[] = {{"", {}}, {"HUP", {SIGHUP}}, {"INT", {SIGINT}}, {"HUP,INT", {SIGHUP, SIGINT}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szIgnored);
        QStringList astrArguments = {"--default-signal"};
        if (*c.szIgnored)
            astrArguments.append(QString("--ignore-signal=") + c.szIgnored);
        astrArguments.append(SIGNAL_NOTIFIER_DRIVER);
        QProcess driver;
        driver.start("env", astrArguments);
        ASSERT_TRUE(driver.waitForStarted());
        QByteArray output;
        while (!output.contains("ready\n") && driver.waitForReadyRead(10000))
            output += driver.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << output.toStdString();

        const quint64 nIgnoredMask = SignalMask(driver.processId(), "SigIgn");
        const quint64 nCaughtMask = SignalMask(driver.processId(), "SigCgt");
        QByteArray expected = "inherited ignored:";
        for (int nSignal : CSignalNotifier::kaSignals)
        {
            const bool bIgnored = c.anIgnored.contains(nSignal);
            const quint64 nBit = 1ull << (nSignal - 1);
            EXPECT_EQ((nIgnoredMask & nBit) != 0, bIgnored) << "signal " << nSignal;
            EXPECT_EQ((nCaughtMask & nBit) != 0, !bIgnored) << "signal " << nSignal;
            if (bIgnored)
                expected += " " + QByteArray::number(nSignal);
        }
        EXPECT_TRUE(output.startsWith(expected + "\n")) << output.toStdString();

        driver.closeWriteChannel();
        EXPECT_TRUE(driver.waitForFinished(10000));
    }
}
