// Reading a large component description file into a setup manager and
// totalling its disk space, against VSetupData::Load of the same file, for
// a suite of 10,000 and one of 50,000 file elements; and ReadSetupFiles
// alone side by side with Load of the same file, up to 200,000 elements,
// with the ratio of the two as a counter.
#include "SetupData.h"
#include "SetupManager.h"
#include "StringTable.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace
{

// Proportions of a real suite: ten files per component, one component in
// six a parent of the next five, every component depending on one of the
// base components, one file line in twenty shared with the next component,
// and a directory per component.
constexpr int kFilesPerComponent = 10;
constexpr int kChildrenPerParent = 5;
constexpr int kBaseComponents = 20;
constexpr int kStrings = 500;

struct GeneratedSuite
{
    QString strComponentFile;
    QString strStringFile;
    int nLines = 0;
};

void WriteComponentLine(FILE* pFile, int nIndex, int nComponents)
{
    // Parents are the components whose index is a multiple of six.
    std::string strChildren;
    if (nIndex % (kChildrenPerParent + 1) == 0)
    {
        for (int nChild = nIndex + 1; nChild <= nIndex + kChildrenPerParent && nChild < nComponents; ++nChild)
            strChildren += (strChildren.empty() ? "" : " | ") + std::string("C") + std::to_string(nChild);
    }
    std::fprintf(pFile, "C%d,%s,<D>,0,0,1111,0,%%Name%d%%,Component %d of the suite,,,%s,B%d,1,9.0,0,\n", nIndex,
                 nIndex % 3 == 0 ? "111" : "101", nIndex % kStrings, nIndex, strChildren.c_str(),
                 nIndex % kBaseComponents);
}

void WriteFileLine(FILE* pFile, int nOwner, int nShared)
{
    std::fprintf(pFile, "C%d,<S>,file%d.bin,<D>\\program\\part%d,file%d.bin,%d,100000,1,1111,0,|||0,1,1,1,,0,0,0\n",
                 nOwner, nShared, nShared % 97, nShared, 1000 + nShared % 5000);
}

GeneratedSuite Generate(int nFiles)
{
    static QTemporaryDir dir;
    GeneratedSuite suite;
    const int nComponents = nFiles / kFilesPerComponent;
    suite.strComponentFile = dir.filePath(QStringLiteral("suite%1.tsw").arg(nFiles));
    suite.strStringFile = dir.filePath(QStringLiteral("suite%1.str").arg(nFiles));

    FILE* pStrings = std::fopen(suite.strStringFile.toLocal8Bit().constData(), "w");
    std::fprintf(pStrings, "[Strings]\n");
    for (int i = 0; i < kStrings; ++i)
        std::fprintf(pStrings, "Name%d = Component name %d\n", i, i);
    std::fclose(pStrings);

    FILE* pFile = std::fopen(suite.strComponentFile.toLocal8Bit().constData(), "w");
    std::fprintf(pFile, "[Identification.0]\n");
    for (int i = 0; i < kBaseComponents; ++i)
        std::fprintf(pFile, "B%d,111,<D>,0,0,1111,0,Base %d,,,,,,0,9.0,0,\n", i, i);
    std::fprintf(pFile, "[Identification]\n");
    for (int i = 0; i < nComponents; ++i)
        WriteComponentLine(pFile, i, nComponents);
    std::fprintf(pFile, "[Dir1]\n");
    for (int i = 0; i < nComponents; ++i)
        std::fprintf(pFile, "C%d,<D>,part%d,1111,,1,1,,0\n", i, i % 97);
    std::fprintf(pFile, "[File1]\n");
    int nFile = 0;
    for (int i = 0; i < nComponents; ++i)
    {
        for (int j = 0; j < kFilesPerComponent; ++j, ++nFile)
        {
            // Every twentieth file of a component is also listed by the
            // component before it: one shared element, two holders.
            const int nShared = (j == 0 && i > 0 && i % 2 == 0) ? nFile - kFilesPerComponent : nFile;
            WriteFileLine(pFile, i, nShared);
        }
    }
    std::fclose(pFile);
    suite.nLines = kBaseComponents + 2 * nComponents + nFiles;
    return suite;
}

const GeneratedSuite& Suite(int nFiles)
{
    static std::map<int, GeneratedSuite> suites;
    auto it = suites.find(nFiles);
    if (it == suites.end())
        it = suites.emplace(nFiles, Generate(nFiles)).first;
    return it->second;
}

void BM_SetupManagerReadAndTotal(benchmark::State& state)
{
    const GeneratedSuite& suite = Suite(static_cast<int>(state.range(0)));
    const CStringEx strComponents(suite.strComponentFile);
    const CStringEx strStrings(suite.strStringFile);
    double adTotals[6] = {};
    for (auto _ : state)
    {
        state.PauseTiming();
        gStringTable.RemoveAllStrings();
        auto* pManager = new VSetupManager;
        state.ResumeTiming();

        if (pManager->ReadSetupFiles(strComponents, strStrings, 1, 0) != 1)
        {
            state.SkipWithError("ReadSetupFiles failed");
            delete pManager;
            break;
        }
        pManager->GetDiskSpace(adTotals);
        benchmark::DoNotOptimize(adTotals);

        state.PauseTiming();
        delete pManager;
        state.ResumeTiming();
    }
    if (adTotals[0] <= 0)
        state.SkipWithError("no typical total");
    state.SetItemsProcessed(state.iterations() * suite.nLines);
    state.counters["typical"] = adTotals[0];
}
BENCHMARK(BM_SetupManagerReadAndTotal)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_VSetupDataLoadComponentFile(benchmark::State& state)
{
    const GeneratedSuite& suite = Suite(static_cast<int>(state.range(0)));
    const CStringEx strComponents(suite.strComponentFile);
    for (auto _ : state)
    {
        VSetupData data;
        if (!data.Load(strComponents, 0))
        {
            state.SkipWithError("Load failed");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * suite.nLines);
}
BENCHMARK(BM_VSetupDataLoadComponentFile)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The processor time this thread has used: on a busy machine it stays
// close to the work done, where the time on the clock does not.
double ThreadSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Each iteration reads the file into a new manager and, right after, loads
// it with VSetupData::Load; the iteration time is the processor time of the
// reading, and the counters give both means and their ratio.
void BM_ReadSetupFilesAgainstLoad(benchmark::State& state)
{
    const GeneratedSuite& suite = Suite(static_cast<int>(state.range(0)));
    const CStringEx strComponents(suite.strComponentFile);
    const CStringEx strStrings(suite.strStringFile);
    double dRead = 0;
    double dLoad = 0;
    for (auto _ : state)
    {
        gStringTable.RemoveAllStrings();
        auto* pManager = new VSetupManager;
        double dStart = ThreadSeconds();
        const int nResult = pManager->ReadSetupFiles(strComponents, strStrings, 1, 0);
        const double dSeconds = ThreadSeconds() - dStart;
        delete pManager;
        if (nResult != 1)
        {
            state.SkipWithError("ReadSetupFiles failed");
            break;
        }
        state.SetIterationTime(dSeconds);
        dRead += dSeconds;

        dStart = ThreadSeconds();
        {
            VSetupData data;
            if (!data.Load(strComponents, 0))
            {
                state.SkipWithError("Load failed");
                break;
            }
            benchmark::DoNotOptimize(data);
        }
        dLoad += ThreadSeconds() - dStart;
    }
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = 1000 * dRead / dIterations;
    state.counters["load_ms"] = 1000 * dLoad / dIterations;
    state.counters["read/load"] = dLoad > 0 ? dRead / dLoad : 0;
    state.SetItemsProcessed(state.iterations() * suite.nLines);
}
BENCHMARK(BM_ReadSetupFilesAgainstLoad)->Arg(50000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
