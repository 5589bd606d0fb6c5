// Installing 20 tiny Debian packages through the install engine (the worker's
// fork, the child's loop with its log entries, per package the size probe
// read through a pipe and the install command run through the shell, and the
// progress file) against a plain shell loop of the same probe and install
// commands, in one run. The counters give both times per run of 20 packages and their ratio;
// the goal is an engine that adds under 5% to dpkg's own time.
//
// Needs root and dpkg; it installs and purges packages named
// tavik-bench-NN below /opt/tavik-bench. Build without sanitizers and with
// -DCMAKE_BUILD_TYPE=Release for real figures.
#include "SetupApp.h"
#include "SetupLog.h"
#include "SetupProduct.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace
{
constexpr int kPackages = 20;

QString PackageName(int i)
{
    return QString("tavik-bench-%1").arg(i, 2, 10, QChar('0'));
}

int Shell(const QString& strCommand)
{
    return std::system(strCommand.toLocal8Bit().constData());
}

// Builds the 20 packages once; their paths, or an empty list when dpkg-deb
// failed.
QStringList BuildPackages(const QTemporaryDir& dir)
{
    QStringList astrFiles;
    for (int i = 0; i < kPackages; ++i)
    {
        const QString strName = PackageName(i);
        const QString strRoot = dir.filePath("root-" + strName);
        QDir().mkpath(strRoot + "/DEBIAN");
        QDir().mkpath(strRoot + "/opt/tavik-bench/" + strName);
        QFile control(strRoot + "/DEBIAN/control");
        QFile data(strRoot + "/opt/tavik-bench/" + strName + "/README");
        if (!control.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
            return {};
        control.write(("Package: " + strName +
                       "\nVersion: 1.0-1\nArchitecture: all\nMaintainer: Bench <bench@tavik.invalid>\n"
                       "Installed-Size: 4\nDescription: benchmark package\n tiny\n")
                          .toLatin1());
        data.write("benchmark\n");
        control.close();
        data.close();
        const QString strFile = dir.filePath(strName + "_1.0-1_all.deb");
        if (Shell("dpkg-deb --root-owner-group -Zgzip --build '" + strRoot + "' '" + strFile + "' >/dev/null") != 0)
            return {};
        astrFiles.append(strFile);
    }
    return astrFiles;
}

void PurgePackages()
{
    QString strNames;
    for (int i = 0; i < kPackages; ++i)
        strNames += " " + PackageName(i);
    Shell("dpkg --purge" + strNames + " >/dev/null 2>&1");
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_TwentyPackagesEngineAgainstShellLoop(benchmark::State& state)
{
    if (geteuid() != 0 || QStandardPaths::findExecutable("dpkg").isEmpty())
    {
        state.SkipWithError("needs root and dpkg");
        return;
    }
    QTemporaryDir dir;
    const QStringList astrFiles = BuildPackages(dir);
    if (astrFiles.isEmpty())
    {
        state.SkipWithError("cannot build the packages");
        return;
    }

    CSetupApp& app = *static_cast<CSetupApp*>(QCoreApplication::instance());
    const CStringEx strOldLog = gSetupLog.GetFileName();
    const QString strLog = dir.filePath("Setup.log");
    gSetupLog.SetFileName(CStringEx(strLog), 1);
    app.SetProgressFile(CStringEx(dir.filePath("tmpsetup")));
    delete app.m_pProduct;
    app.m_pProduct = new VSetupProduct;
    VSetupProduct& product = *app.m_pProduct;
    product.m_strPackageManager = "dpkg";
    product.m_nDistribution = 2;
    for (const QString& strFile : astrFiles)
    {
        product.m_astrPackages.Add(new CStringEx(strFile));
        product.m_astrDistros.Add(new CStringEx("2"));
    }

    // The same commands as the engine's, one shell for the whole loop: the
    // size probe read through a pipe, then the install.
    QString strLoop = "for f in";
    for (const QString& strFile : astrFiles)
        strLoop += " '" + strFile + "'";
    strLoop += "; do s=$(dpkg --info -- \"$f\" | grep Installed-Size);"
               " dpkg -i --refuse-downgrade -- \"$f\" >> '" +
               strLog + "' 2>&1; done";

    PurgePackages();
    double dEngine = 0;
    double dShell = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        app.m_lCopiedSize = 0;
        app.DoPackage();
        const auto engineEnd = std::chrono::steady_clock::now();
        PurgePackages();
        const auto shellStart = std::chrono::steady_clock::now();
        Shell(strLoop);
        const auto shellEnd = std::chrono::steady_clock::now();
        PurgePackages();
        dEngine += Seconds(engineEnd - start);
        dShell += Seconds(shellEnd - shellStart);
        state.SetIterationTime(Seconds(engineEnd - start));
    }

    const double dRuns = static_cast<double>(state.iterations());
    state.counters["engine_s"] = dEngine / dRuns;
    state.counters["shell_s"] = dShell / dRuns;
    state.counters["ratio"] = dEngine / dShell;
    state.counters["failed"] = app.m_bFailed || app.m_bPackageFailed ? 1 : 0;

    delete app.m_pProduct;
    app.m_pProduct = nullptr;
    app.SetProgressFile("/usr/lib/tmpsetup");
    gSetupLog.SetFileName(strOldLog, 1);
}
BENCHMARK(BM_TwentyPackagesEngineAgainstShellLoop)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CSetupApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
