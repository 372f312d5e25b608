#include <string>

#include <benchmark/benchmark.h>

#include "ylanguagefeatures/SemanticTokenProvider.h"

using namespace LanugageV4;

namespace {

// The tables of a project of the given number of variables, and a function of three parameters.
std::string MakeTables(int variables)
{
    std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";
    for (int i = 0; i < variables; ++i) {
        const std::string n = std::to_string(i);
        text += "变量" + n + "|int32|key-" + n + "|" + (i % 4 == 0 ? "{关=0,开=1}" : "") + "\n";
    }
    text += "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n函数|int32,int32,int32|int32|fn-0\n";
    return text;
}

// A statement whose event condition holds the given number of comparisons.
std::string MakeStatement(int comparisons)
{
    std::string statement;
    for (int i = 0; i < comparisons; ++i)
        statement += (i ? " && 变量" : "变量") + std::to_string(i % 100) + " > (函数(1, 变量1, -2) + 3)";
    return statement + " ? 变量0 == 开 @ 变量1 = 函数(变量2, 2, 3) : 变量1 = 0 !";
}

// One provider serves every request, as an editor's does; each request keeps its result.
void GetSemanticTokens(benchmark::State& state)
{
    CSemanticTokenProvider provider(nullptr, MakeTables(300));
    const std::string statement = MakeStatement(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(provider.GetSemanticTokens(statement));
}

} // namespace

BENCHMARK(GetSemanticTokens)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);
