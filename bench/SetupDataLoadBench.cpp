// Loading a large setup data file: VSetupData::Load against a bare
// std::getline reader of the same file (the baseline: the ratio of the two
// is the figure to watch) and against QSettings reading it in INI format.
#include "SetupData.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

constexpr int kSections = 2000;
constexpr int kKeysPerSection = 47;
// A section line, the keys, a comment and a blank line per section.
constexpr int kLines = kSections * (kKeysPerSection + 3);

// The generated file, made once per run in a temporary directory.
const QString& DataFile()
{
    static QTemporaryDir dir;
    static QString strPath;
    if (strPath.isEmpty())
    {
        strPath = dir.filePath(QStringLiteral("large.tsw"));
        FILE* pFile = std::fopen(strPath.toLocal8Bit().constData(), "w");
        for (int nSection = 0; nSection < kSections; ++nSection)
        {
            std::fprintf(pFile, "[Section%d]\n", nSection);
            for (int nKey = 0; nKey < kKeysPerSection; ++nKey)
                std::fprintf(pFile, "Key%d = value %d of section %d, with a little text|more\n", nKey, nKey, nSection);
            std::fprintf(pFile, "; end of section %d\n\n", nSection);
        }
        std::fclose(pFile);
    }
    return strPath;
}

void BM_VSetupDataLoad(benchmark::State& state)
{
    const CStringEx strPath(DataFile());
    for (auto _ : state)
    {
        VSetupData data;
        if (!data.Load(strPath, 0))
        {
            state.SkipWithError("Load failed");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
    // The last value of the file shows that all of it was read.
    VSetupData data;
    CStringEx strValue;
    if (!data.Load(strPath, 0) || !data.GetValue(strValue, "Section1999", "Key46"))
        state.SkipWithError("the last value was not found");
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_VSetupDataLoad)->Unit(benchmark::kMillisecond);

// Every line read with std::getline and looked at once, nothing kept.
void BM_StdGetlineRead(benchmark::State& state)
{
    const std::string strPath = DataFile().toStdString();
    for (auto _ : state)
    {
        std::ifstream file(strPath);
        std::string strLine;
        long lLines = 0;
        size_t nBytes = 0;
        while (std::getline(file, strLine))
        {
            ++lLines;
            nBytes += strLine.size();
            benchmark::DoNotOptimize(strLine.data());
        }
        if (lLines != kLines)
        {
            state.SkipWithError("getline read a different number of lines");
            break;
        }
        benchmark::DoNotOptimize(nBytes);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StdGetlineRead)->Unit(benchmark::kMillisecond);

void BM_QSettingsIniLoad(benchmark::State& state)
{
    const QString& strPath = DataFile();
    QFile file(strPath);
    QDateTime modified = QDateTime::currentDateTime();
    for (auto _ : state)
    {
        // QSettings keeps parsed files in a cache until the file changes:
        // give the file a new time so every round parses it again.
        state.PauseTiming();
        modified = modified.addSecs(1);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        file.close();
        state.ResumeTiming();

        QSettings settings(strPath, QSettings::IniFormat);
        // Values are parsed section by section on first use: ask for every
        // key so that the whole file is parsed, as Load does.
        const QStringList astrKeys = settings.allKeys();
        const QVariant value = settings.value(QStringLiteral("Section1999/Key46"));
        if (!value.isValid())
        {
            state.SkipWithError("QSettings found no value");
            break;
        }
        benchmark::DoNotOptimize(astrKeys);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QSettingsIniLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
