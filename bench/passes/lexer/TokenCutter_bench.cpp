// Cuts statements made of one piece n times: a statement of n escaped quotes
// outside any literal, each of which the cutter must tell from a quote that opens
// one, and for comparison a statement of n plain comparisons. Both cost time in n:
// bytes_per_second stays flat and the fit to N keeps a small RMS (a cutter that
// searched on to the next plain quote for each escaped one fell from 62 MB/s to
// 9 kB/s at 64 Ki quotes, 33% RMS).
#include <string>

#include <benchmark/benchmark.h>

#include "language/Operator.h"
#include "passes/lexer/TokenCutter.h"
#include "tests/support/Repeated.h"

using namespace LanugageV4;

namespace {

void CutEach(benchmark::State& state, const std::string& piece)
{
    const std::string text = Repeated(piece, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CTokenCutter cutter(COperatorData::Shared(), text, 1, 1);
        int tokens = 0;
        while (cutter.Advance())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_EscapedQuotes(benchmark::State& state)
{
    CutEach(state, "\\\"");
}

void BM_Comparisons(benchmark::State& state)
{
    CutEach(state, "a==1&&");
}

BENCHMARK(BM_EscapedQuotes)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);
BENCHMARK(BM_Comparisons)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

} // namespace
