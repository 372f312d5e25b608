// The heap one compile takes at its peak, counted as the C heap hands it out
// (bench/support/HeapCount.h), above what was in use before it: per rule for the
// groups of ycompile_bench, and per byte of text for the deepest shapes one statement
// may be written in, which the parser refuses at its depth limit. Each run compiles
// once more first, so that what a thread sets up once is not counted.
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/HeapCount.h"
#include "bench/support/LowerCompile.h"
#include "bench/support/RuleText.h"
#include "passes/ycompile/Compiler.h"
#include "tests/support/Repeated.h"

using namespace LanugageV4;

namespace {

void Silent(const std::string&, const CCompileLogInfo*, void*) {}

// The compiler is made for the compile, as a caller makes one per compile; the log
// level is a configuration value ("3" Error, "1" Info: each statement's tokens listed).
long long PeakOfCompile(std::string& text, const char* logLevel, bool& compiled)
{
    HeapCount::Restart();
    const long long before = HeapCount::InUse();
    {
        CCompiler compiler;
        std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, logLevel}};
        compiler.SetConfig(config);
        compiler.SetLogout("bench", Silent, nullptr);
        compiled = CompileAndFree(compiler, text);
    }
    return HeapCount::Peak() - before;
}

void ReportPeak(benchmark::State& state, std::string text, double units, const char* perUnit, bool compiles,
                const char* logLevel = "3")
{
    bool compiled = false;
    PeakOfCompile(text, logLevel, compiled);
    long long peak = 0;
    for (auto _ : state)
        peak = PeakOfCompile(text, logLevel, compiled);
    if (compiled != compiles)
        state.SkipWithError(compiles ? "the text did not compile" : "the text compiled");
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters[perUnit] = static_cast<double>(peak) / units;
}

void BM_CompilePeak(benchmark::State& state)
{
    const int rules = static_cast<int>(state.range(0));
    ReportPeak(state, RuleText(rules), rules, "bytes_per_rule", true);
}

// One statement over the variables it names, as the home compiler writes it.
std::string OneStatement(const std::string& condition)
{
    return "<<变量表>>\n变量名称|数据类型|唯一标识\n室温|int16|4\n空调|int8|7\n<<语句表>>\n语句内容\n" + condition +
        "@空调=1!\n";
}

// 室温>=30||室温>=30||... of n terms, compiled at the log level of the second argument.
void BM_RefusedChainPeak(benchmark::State& state)
{
    const int terms = static_cast<int>(state.range(0));
    const std::string text = OneStatement("室温>=30" + Repeated("||室温>=30", terms - 1));
    const std::string logLevel = std::to_string(state.range(1));
    ReportPeak(state, text, static_cast<double>(text.size()), "bytes_per_text_byte", false, logLevel.c_str());
}

// ((...(室温>=30)...)) n deep.
void BM_RefusedNestingPeak(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    const std::string text = OneStatement(Repeated("(", depth) + "室温>=30" + Repeated(")", depth));
    ReportPeak(state, text, static_cast<double>(text.size()), "bytes_per_text_byte", false);
}

BENCHMARK(BM_CompilePeak)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedChainPeak)
    ->Args({100000, 3})
    ->Args({300000, 3})
    ->Args({300000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedNestingPeak)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
