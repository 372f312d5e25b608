// Fills a node list with n nodes, as a call of n arguments does. It costs time in n:
// items_per_second stays flat and the fit to N keeps a small RMS (a list that grew by
// two fell from 250 M/s to 1.6 M/s at 8 Ki nodes, 87% RMS).
#include <benchmark/benchmark.h>

#include "language/NodeList.h"

using namespace LanugageV4;

namespace {

void BM_NodeListPush(benchmark::State& state)
{
    // Distinct addresses to list; the list never reads through them.
    static char places[64];
    for (auto _ : state) {
        CNodeList list;
        for (int64_t i = 0; i < state.range(0); ++i)
            list.push_back(reinterpret_cast<CSyntaxTreeNode*>(places + i % 64));
        benchmark::DoNotOptimize(list.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_NodeListPush)->RangeMultiplier(2)->Range(1 << 8, 1 << 13)->Complexity(benchmark::oN);

} // namespace
