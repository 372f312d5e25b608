/*
 * Benchmarks loading generated table text with variable, constant, function and statement sections
 * through CLanguageData::LoadData. MakeTableText builds the text once per benchmark, outside the
 * timed loop, and LoadOnce times repeated loads of it. One benchmark uses a fixed size; the other
 * scales every section together and fits time against text length.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "seedtables/LanguageData.h"

using namespace LanugageV4;

namespace {

// A table text of the given size; every fourth variable carries a value
// description and every tenth function an overload.
std::string MakeTableText(int variables, int functions, int statements)
{
    std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";
    for (int i = 0; i < variables; ++i) {
        const std::string n = std::to_string(i);
        text += "变量" + n + "|int32|key-" + n + "|" + (i % 4 == 0 ? "[0, 100]" : "") + "\n";
    }
    text += "<<常量表>>\n常量名称|数据类型|常量值\n上限|int32|100\n";
    text += "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n";
    for (int i = 0; i < functions; ++i) {
        // Function 10k+1 overloads function 10k with a second parameter.
        const bool overload = i % 10 == 1;
        const std::string name = "函数" + std::to_string(overload ? i - 1 : i);
        text += name + (overload ? "|int32,int32" : "|int32") + "|bool|fn-" + std::to_string(i) + "\n";
    }
    text += "<<语句表>>\n语句内容\n";
    for (int i = 0; i < statements; ++i) {
        // Statement i compares variable i mod variables with the next one; with 1000 variables,
        // i=999 gives a=999 and b=0.
        const std::string a = std::to_string(i % variables);
        const std::string b = std::to_string((i + 1) % variables);
        text += "变量" + a + " > 上限 ? 变量" + b + " == 1 @ 变量" + b + " = 0 : 函数0(变量" + a + ") !\n";
    }
    return text;
}

void LoadOnce(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        // A fresh logger, data object and empty config each iteration, so construction is timed
        // with the load.
        CLanguageLogger logger;
        CLanguageData data(&logger);
        std::map<YConfigType, std::string> config;
        data.setLanguageConfig(config);
        if (!data.LoadData(text)) {
            state.SkipWithError("the table text did not load");
            // Returning after SkipWithError leaves the timing loop at once.
            return;
        }
        benchmark::DoNotOptimize(data.GetLogics().size());
    }
    // Throughput counts the whole text once per iteration.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_LoadGroupText(benchmark::State& state)
{
    const std::string text = MakeTableText(1000, 100, 10000);
    LoadOnce(state, text);
}
BENCHMARK(BM_LoadGroupText)->Unit(benchmark::kMillisecond);

// The same mix scaled up: time per byte must stay flat.
void BM_LoadScaled(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    // Range(1, 64) with multiplier 4 runs scales 1, 4, 16 and 64; scale 1 gives 100 variables, 10
    // functions and 1000 statements.
    const std::string text = MakeTableText(100 * scale, 10 * scale, 1000 * scale);
    LoadOnce(state, text);
    // N is the text length in bytes, so the oN fit is per byte.
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadScaled)->RangeMultiplier(4)->Range(1, 64)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
