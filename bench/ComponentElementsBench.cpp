// One component holding many file elements: attaching them, selecting and
// deselecting the component (which moves every element's counters), and
// collecting their lines. Each should grow linearly with the element count.
#include "Component.h"
#include "VSetupElement.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Builds nCount elements marked as files, each from a comma-separated spec carrying its index
// twice (for i = 3, ",<S>,f3,<D>,f3,100"); the caller owns them through the unique pointers.
std::vector<std::unique_ptr<VSetupElement>> MakeElements(int nCount)
{
    std::vector<std::unique_ptr<VSetupElement>> apElements;
    apElements.reserve(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        auto pElement = std::make_unique<VSetupElement>(CStringEx().Format(",<S>,f%d,<D>,f%d,100", i, i), 0);
        pElement->SetKind(eFile);
        apElements.push_back(std::move(pElement));
    }
    return apElements;
}

void BM_AttachElements(benchmark::State& state)
{
    // The elements are built outside the timed loop, so only attaching and removing is measured;
    // the component gets raw pointers only.
    const auto apElements = MakeElements(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        VSetupComponent component("Big,111,<D>", 0);
        for (const auto& pElement : apElements)
            component.AddElement(pElement.get());
        component.RemoveAllElements();
    }
    // With Complexity() below, the times at 10000 and 50000 elements are fitted against this N.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttachElements)->Arg(10000)->Arg(50000)->Complexity();

void BM_SelectAndLines(benchmark::State& state)
{
    const auto apElements = MakeElements(static_cast<int>(state.range(0)));
    VSetupComponent component("Big,110,<D>", 0);
    for (const auto& pElement : apElements)
        component.AddElement(pElement.get());
    for (auto _ : state)
    {
        component.SetState(eSelected);
        component.SetState(eUnselected);
        // A fresh array each pass, so every call starts from empty lists.
        CStringArray aLists[NUMBER_OF_ELEMENT_TYPE];
        // DoNotOptimize keeps the call and its result from being dropped.
        benchmark::DoNotOptimize(component.GetElementLines(aLists, 1, 0));
    }
    component.RemoveAllElements();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectAndLines)->Arg(10000)->Arg(50000)->Complexity();

} // namespace

BENCHMARK_MAIN();
