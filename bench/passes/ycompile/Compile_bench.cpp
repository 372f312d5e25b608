// Compiles groups of 1,000, 10,000 and 100,000 rules of one realistic shape and
// loads the same rules written in Lua with luaL_loadbuffer. A compile run's time
// per rule is given over Lua's at the same size twice: "vs_lua" over the median
// of Lua's runs and "vs_fastest_lua" over the fastest of them. Run with
// --benchmark_repetitions=N, the row "_median" then shows in "vs_lua" the median
// compile over the median Lua load, and the row "_fastest" shows in
// "vs_fastest_lua" the fastest of N compiles over the fastest of N loads: the
// figure that a shared, noisy machine moves least.
// Three inputs that grow their output fast follow: an "&&" of "||" pairs, a long
// alias list and a call of many arguments.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "bench/support/CpuClock.h"
#include "bench/support/LowerCompile.h"
#include "bench/support/RuleText.h"
#include "passes/ycompile/Compiler.h"

using namespace LanugageV4;

namespace {

std::string LuaText(int rules)
{
    std::string text;
    for (int i = 0; i < rules; ++i) {
        const RuleNames n = NamesOf(i);
        text += "if " + n.a + " == 3 and " + n.b + " >= 25.5 then " + n.f + "(1) else " + n.g + "(0) end\n";
    }
    return text;
}

// Lua's time per rule in each run at one size. The library runs a benchmark's first
// repetition with fewer iterations until it knows how many it needs, and every
// later repetition with that many: only the runs of the largest count are kept.
struct LuaRuns {
    benchmark::IterationCount iterations = 0;
    std::vector<double> secondsPerRule;

    void Add(benchmark::IterationCount runIterations, double perRule)
    {
        if (runIterations < iterations)
            return;
        if (runIterations > iterations) {
            iterations = runIterations;
            secondsPerRule.clear();
        }
        secondsPerRule.push_back(perRule);
    }
};

// Filled by the Lua runs: they are registered first, and every repetition of a
// run comes before the next run.
std::map<int64_t, LuaRuns> g_luaRuns;

double Fastest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The median as the benchmark library takes it: the mean of the middle two of an
// even count.
double Median(const std::vector<double>& values)
{
    if (values.empty())
        return 0;
    std::vector<double> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

void BM_LuaLoadBuffer(benchmark::State& state)
{
    const std::string text = LuaText(static_cast<int>(state.range(0)));
    lua_State* lua = luaL_newstate();
    double seconds = 0;
    for (auto _ : state) {
        auto start = CpuNow();
        if (luaL_loadbuffer(lua, text.data(), text.size(), "rules") != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        seconds += CpuNow() - start;
        lua_pop(lua, 1);
    }
    lua_close(lua);
    if (state.iterations() > 0)
        g_luaRuns[state.range(0)].Add(state.iterations(), PerUnit(state, seconds));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Silent(const std::string&, const CCompileLogInfo*, void*) {}

// Compiles the text once with a fresh compiler, as a caller does; the error text is empty on success.
std::string CompileOnce(std::string& text)
{
    CCompiler compiler;
    compiler.SetLogout("bench", Silent, nullptr);
    if (CompileAndFree(compiler, text))
        return std::string();
    CCompileLogInfo* err = compiler.GetErr();
    return err ? err->ToString() : "compile failed";
}

void BM_Compile(benchmark::State& state)
{
    std::string text = RuleText(static_cast<int>(state.range(0)));
    // The large sizes run a single iteration; an untimed first compile keeps the first touch of fresh
    // heap pages out of it, as the many iterations of the small size already do.
    std::string why = CompileOnce(text);
    if (!why.empty())
        state.SkipWithError(why.c_str());
    double seconds = 0;
    for (auto _ : state) {
        auto start = CpuNow();
        why = CompileOnce(text);
        seconds += CpuNow() - start;
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    auto lua = g_luaRuns.find(state.range(0));
    if (lua == g_luaRuns.end() || state.iterations() == 0)
        return;
    const double perRule = PerUnit(state, seconds);
    state.counters["vs_lua"] = perRule / Median(lua->second.secondsPerRule);
    state.counters["vs_fastest_lua"] = perRule / Fastest(lua->second.secondsPerRule);
}

// Inputs that once cost more than their size: each grows by a factor from one run to the
// next, and its time per unit of output must stay flat.
const char* const kHostileHead = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";

// (a==0||b==0)&&(a==1||b==1)&&...@a=1! over n factors splits into 2^n events.
std::string SplitText(int factors)
{
    std::string text = std::string(kHostileHead) + "a|int8|k-a|\nb|int8|k-b|\n<<语句表>>\n语句内容\n";
    for (int i = 0; i < factors; ++i)
        text += (i > 0 ? "&&(a==" : "(a==") + std::to_string(i) + "||b==" + std::to_string(i) + ")";
    return text + "@a=1!\n";
}

// One variable described by n aliases, 1,000 statements each naming two of them.
std::string AliasText(int aliases)
{
    std::string text = std::string(kHostileHead) + "a|int32|k-a|{n0=0";
    for (int i = 1; i < aliases; ++i)
        text += ",n" + std::to_string(i) + "=" + std::to_string(i);
    text += "}\n<<语句表>>\n语句内容\n";
    for (int i = 0; i < 1000; ++i)
        text += "a==n" + std::to_string(aliases - 1 - i % aliases) + "@a=n" + std::to_string(i % aliases) + "!\n";
    return text;
}

// One call of n arguments, which no function takes: the compile ends with its error.
std::string ArgumentText(int arguments)
{
    std::string text = std::string(kHostileHead) +
        "a|int8|k-a|\n<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\nf|int32|void|k-f\n<<语句表>>\n语句内容\na==1@"
        "f(1";
    for (int i = 1; i < arguments; ++i)
        text += ",1";
    return text + ")!\n";
}

// Compiles the text for every iteration whether it compiles or not; the units of output
// are the counter's unit.
void CompileEach(benchmark::State& state, std::string text, int64_t units)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileOnce(text));
    state.SetComplexityN(units);
    state.SetItemsProcessed(state.iterations() * units);
}

// Every event holds one comparison per factor.
void BM_EventSplit(benchmark::State& state)
{
    const int factors = static_cast<int>(state.range(0));
    CompileEach(state, SplitText(factors), factors * (int64_t{1} << factors));
}

void BM_Aliases(benchmark::State& state)
{
    CompileEach(state, AliasText(static_cast<int>(state.range(0))), state.range(0));
}

void BM_CallArguments(benchmark::State& state)
{
    CompileEach(state, ArgumentText(static_cast<int>(state.range(0))), state.range(0));
}

// The sizes of the compile against Lua, with the fastest of N repetitions beside their median.
void RuleCounts(benchmark::internal::Benchmark* run)
{
    run->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->ComputeStatistics("fastest", Fastest);
}

BENCHMARK(BM_LuaLoadBuffer)->Apply(RuleCounts);
BENCHMARK(BM_Compile)->Apply(RuleCounts);
BENCHMARK(BM_EventSplit)->DenseRange(8, 12, 2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Aliases)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CallArguments)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
