// ReplaceAll over a long text with many hits, with and without regard to
// case: the time should grow with the length of the text, not its square.
#include "Strutil.h"

#include <benchmark/benchmark.h>

namespace
{

void ReplaceManyHits(benchmark::State& state)
{
    const int nHits = static_cast<int>(state.range(0));
    const int bCaseSensitive = static_cast<int>(state.range(1));
    CStringEx strText;
    for (int i = 0; i < nHits; ++i)
        strText += "ab,";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReplaceAll(strText, ",", "|", bCaseSensitive));
    state.SetItemsProcessed(state.iterations() * nHits);
}

} // namespace

BENCHMARK(ReplaceManyHits)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
