// Phrases converted per second through a table of 50 rules and the example script.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "termweave/GlossaryCover.h"

namespace {

// The path is taken from the source folder, so the benchmark finds the example files wherever it
// runs; a file that cannot be opened gives an empty text.
std::string readFile(const std::string& relative)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ten example rules and forty more of the same shape in front of the delay rule.
std::string fiftyRules()
{
    std::string rules = readFile("examples/glossary/rules.json");
    std::string more;
    // Adds rules of levels 100 to 139 whose patterns "动作<i>号" match the kMixed phrases "动作0号",
    // "动作20号" and "动作39号".
    for (int i = 0; i < 40; ++i)
        more += ",{\"level\":" + std::to_string(100 + i) +
            ",\"category\":2,\"type\":\"t\",\"name\":\"n\","
            "\"logicRegularMatch\":\"动作" +
            std::to_string(i) + "号(\\\\S+)\",\"logicConversionRules\":\"${var:1}=" + std::to_string(i) +
            "\",\"tokenRegularMatch\":\"动作" + std::to_string(i) +
            "号(\\\\S+)\",\"tokenConversionRules\":\"{\\\"pos\\\":${pos}}\"}";
    // Each added entry begins with a comma, so inserting them before the last ']' in the file
    // appends them to the rule array after its last element.
    rules.insert(rules.rfind(']'), more);
    return rules;
}

struct Engine {
    Engine()
    {
        // `ready` keeps Init's result so that convertAll can skip the run instead of timing a
        // failed setup.
        ready = engine.Init({{TERMWEAVE::DataSource(0), fiftyRules()},
                             {TERMWEAVE::DataSource(1), readFile("examples/glossary/data.json")}},
                            {{TERMWEAVE::LUATYPE(0), std::string(QX_SOURCE_DIR) + "/examples/glossary/convert.lua"}});
        // Log records are dropped so that printing them is not part of the measured time.
        engine.setLogout("bench", [](const std::string&, const std::string&) {});
    }
    TERMWEAVE::GlossaryCover engine;
    bool ready = false;
};

bool convert(Engine& e, const std::string& phrase, bool tokens, std::string& out)
{
    // The context is set before every conversion, including inside the timed loop, so its cost is
    // counted with each phrase.
    e.engine.contextData("contextDataFunc", "{\"CutType\":0,\"Pos\":0}");
    return tokens ? e.engine.GlossaryAnalyzeGetTokenList(phrase, out) : e.engine.GlossaryAnalyze(phrase, out);
}

void convertAll(benchmark::State& state, const std::vector<std::string>& phrases, bool tokens,
                bool expectFailure = false)
{
    Engine e;
    std::string out;
    for (const std::string& phrase : phrases) {
        // Each phrase is converted once before timing and must give the expected result; otherwise
        // the benchmark reports an error and measures nothing.
        if (!e.ready || convert(e, phrase, tokens, out) != expectFailure) {
            state.SkipWithError("the example deployment does not convert as expected");
            return;
        }
    }
    for (auto _ : state) {
        for (const std::string& phrase : phrases)
            benchmark::DoNotOptimize(convert(e, phrase, tokens, out));
    }
    // Items count phrases, not iterations: 1000 iterations over kMixed's 6 phrases report 6000
    // items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * phrases.size()));
}

// Phrases met early, in the middle and at the end of the table.
const std::vector<std::string> kMixed = {"且",          "打开客厅灯", "窗帘是关闭", "动作0号客厅灯", "动作20号走廊灯",
                                         "动作39号窗帘"};
const std::vector<std::string> kDelayed = {"延时5秒后打开客厅灯、关闭走廊灯、把窗帘设为打开"};
const std::vector<std::string> kUnmatched = {"这句话没有规则"};

void BM_LogicMixed(benchmark::State& state)
{
    convertAll(state, kMixed, false);
}
void BM_LogicDelay(benchmark::State& state)
{
    convertAll(state, kDelayed, false);
}
void BM_TokenDelay(benchmark::State& state)
{
    convertAll(state, kDelayed, true);
}
void BM_LogicUnmatched(benchmark::State& state)
{
    // This phrase matches no rule, so its conversion must return false to pass the check before
    // timing.
    convertAll(state, kUnmatched, false, true);
}

BENCHMARK(BM_LogicMixed);
BENCHMARK(BM_LogicDelay);
BENCHMARK(BM_TokenDelay);
BENCHMARK(BM_LogicUnmatched);

} // namespace
