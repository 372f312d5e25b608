// The home-automation compiler on generated projects of 50, 500 and 5,000
// statements over the example home: half of them glossary phrases, half rule
// language, spread over five output groups. The lower compiler alone compiles
// the rule-language texts the same project yields, and the counter "vs_lower" of
// a QXCompile run is the whole request's CPU time over that lower compile's. The
// glossary engine's start is taken apart (interpreter, script, business data),
// its conversion is counted per phrase, and a data load shows what one request
// pays before its first pass.
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CpuClock.h"
#include "bench/support/HomeProject.h"
#include "bench/support/LowerCompile.h"
#include "passes/ycompile/Compiler.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/data/LanguageData.h"
#include "termweave/GlossaryCover.h"
#include "tests/support/ChildPeak.h"

using namespace QuixaLanugage;

namespace {

using Request = HomeRequest;

constexpr int kGroups = 5;

Request Project(int count)
{
    return GeneratedHome(count, kGroups);
}

void Silent(const std::string&, QXCompileLogInfo*, void*) {}
void SilentLower(const std::string&, const LanugageV4::CCompileLogInfo*, void*) {}

// One request on a fresh compiler, as a host makes it; the error text is empty on
// success, and `texts` receives the groups' rule-language texts when asked for.
std::string CompileOnce(const Request& request, std::vector<std::string>* texts = nullptr)
{
    QXCompiler compiler;
    compiler.SetLogout("bench", Silent, nullptr);
    QxOutFiles out;
    const bool compiled = compiler.QXCompile(request, out.Map());
    if (texts)
        for (const QXFileInfo* file : out.Of(QX_FILE_TYPE_TXT))
            if (file)
                texts->emplace_back(file->getData(), file->getDataSize());
    if (compiled)
        return std::string();
    QXCompileLogInfo* err = compiler.GetErr();
    return err ? err->LogToString() : "compile failed";
}

// The settings QXCompile hands the lower compiler for the generated project.
std::map<YConfigType, std::string> LowerConfig()
{
    return {
        {Y_CONFIG_VM_FILE_TYPE, "0"},           {Y_CONFIG_VM_FILE_VERSION, "4.1"},        {Y_CONFIG_LOGOUT_LEVEL, "1"},
        {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "1024"}, {Y_CONFIG_MAX_LOGIC_TRIGGERED, "100000"}, {Y_CONFIG_LOGIC_NO, "0"}};
}

bool LowerCompileOnce(std::string& text)
{
    LanugageV4::CCompiler compiler;
    compiler.SetLogout("bench", SilentLower, nullptr);
    std::map<YConfigType, std::string> config = LowerConfig();
    compiler.SetConfig(config);
    return CompileAndFree(compiler, text);
}

// Each iteration runs the whole request and then the lower compile of the texts it
// yields, so that both meet the same load of the machine; the reported time is the
// whole request's.
void BM_QXCompile(benchmark::State& state)
{
    const Request request = Project(static_cast<int>(state.range(0)));
    std::vector<std::string> texts;
    // An untimed first compile keeps the first touch of fresh heap pages out of
    // the few iterations of the large size.
    std::string why = CompileOnce(request, &texts);
    if (why.empty() && texts.size() != kGroups)
        why = "the project did not yield five texts";
    double whole = 0;
    double lower = 0;
    for (auto _ : state) {
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        const double start = CpuNow();
        why = CompileOnce(request);
        const double middle = CpuNow();
        for (std::string& text : texts)
            if (!LowerCompileOnce(text))
                why = "a group text did not compile alone";
        whole += middle - start;
        lower += CpuNow() - middle;
        state.SetIterationTime(middle - start);
    }
    state.counters["us_per_statement"] = PerUnit(state, whole) * 1e6;
    state.counters["lower_us_per_statement"] = PerUnit(state, lower) * 1e6;
    state.counters["vs_lower"] = whole / lower;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One statement of n glossary conditions joined by "且", beside one short statement in
// each other group: time per condition must stay flat. The label is the compile's
// error, empty when it compiled.
void BM_LongStatement(benchmark::State& state)
{
    const int conditions = static_cast<int>(state.range(0));
    std::string condition;
    for (int i = 0; i < conditions; ++i)
        condition += (i ? "且室温高于" : "室温高于") + std::to_string(i % 50);
    Request request = Project(kGroups);
    ReplaceOnce(request[QX_FILE_TYPE_USER], "1|" + GeneratedStatement(1), "1|" + condition + "|打开卧室灯");
    state.SetLabel(CompileOnce(request).substr(0, 300));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileOnce(request));
    state.SetComplexityN(conditions);
    state.SetItemsProcessed(state.iterations() * conditions);
}

// The three parts of the engine's start, each an Init of its own on a fresh engine.
// The business data is the text a data load hands the engine, caught by a script
// that keeps it.
std::string Base64(const std::string& text)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t left = text.size() - i;
        const unsigned n = static_cast<unsigned char>(text[i]) << 16 |
            (left > 1 ? static_cast<unsigned char>(text[i + 1]) << 8 : 0) |
            (left > 2 ? static_cast<unsigned char>(text[i + 2]) : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += left > 1 ? digits[n >> 6 & 63] : '=';
        out += left > 2 ? digits[n & 63] : '=';
    }
    return out;
}

struct EngineInputs {
    std::string rules;
    std::string business;
};

EngineInputs CatchEngineInputs(Request request)
{
    std::string& system = request[QX_FILE_TYPE_SYSTEM];
    const std::string keeper = "function UserDataInit0(text) business = text end";
    ReplaceOnce(system, "{\"type\": 0, \"data\": \"" + std::string(QX_SOURCE_DIR) + "/" + kHomeScriptPath + "\"}",
            "{\"type\": 1, \"data\": \"" + Base64(keeper) + "\"}");
    QXLanguageData data;
    data.SetLogout("bench", Silent, nullptr);
    data.LoadData(false, request);
    return {data.GetGlossayJson(), data.getGlossary()->getGlobalString("business")};
}

void StartEach(benchmark::State& state, const std::map<TERMWEAVE::DataSource, std::string>& data,
               const std::map<TERMWEAVE::LUATYPE, std::string>& script)
{
    for (auto _ : state) {
        TERMWEAVE::GlossaryCover engine;
        engine.setLogout("bench", [](const std::string&, const std::string&) {});
        if (!engine.Init(data, script)) {
            state.SkipWithError("the engine did not start");
            return;
        }
    }
}

const std::map<TERMWEAVE::LUATYPE, std::string> kEmptyScript = {{TERMWEAVE::SCRIPT_BASE64_TEXT, Base64("--")}};
const std::map<TERMWEAVE::LUATYPE, std::string> kHomeScript = {
    {TERMWEAVE::SCRIPT_FILE_PATH, std::string(QX_SOURCE_DIR) + "/" + kHomeScriptPath}};

void BM_EngineInterpreter(benchmark::State& state)
{
    StartEach(state, {{TERMWEAVE::GLOSSARY_DEFINE, "[]"}}, kEmptyScript);
}

void BM_EngineScript(benchmark::State& state)
{
    StartEach(state, {{TERMWEAVE::GLOSSARY_DEFINE, "[]"}}, kHomeScript);
}

void BM_EngineScriptRules(benchmark::State& state)
{
    StartEach(state, {{TERMWEAVE::GLOSSARY_DEFINE, CatchEngineInputs(Project(50)).rules}}, kHomeScript);
}

void BM_EngineScriptRulesData(benchmark::State& state)
{
    const EngineInputs inputs = CatchEngineInputs(Project(50));
    if (inputs.business.empty()) {
        state.SkipWithError("the business data was not caught");
        return;
    }
    StartEach(state, {{TERMWEAVE::GLOSSARY_DEFINE, inputs.rules}, {TERMWEAVE::GLOSSARY_BUSINESS_DATA, inputs.business}},
              kHomeScript);
}

// The phrases the sense check hands the engine for the example's statements, each
// after the call that tells the script where the phrase stands.
void BM_EnginePhrase(benchmark::State& state)
{
    const EngineInputs inputs = CatchEngineInputs(Project(50));
    TERMWEAVE::GlossaryCover engine;
    engine.setLogout("bench", [](const std::string&, const std::string&) {});
    const std::vector<std::string> phrases = {"卧室人感是有人", "夜间时段",     "打开卧室灯",   "室温高于28",
                                              "把空调设为制冷", "关闭窗帘",     "离家场景生效", "关闭客厅所有灯",
                                              "窗帘是开",       "执行回家场景", "延时300秒",    "把灯光调到柔和"};
    if (!engine.Init({{TERMWEAVE::GLOSSARY_DEFINE, inputs.rules}, {TERMWEAVE::GLOSSARY_BUSINESS_DATA, inputs.business}},
                     kHomeScript)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::string out;
    for (auto _ : state)
        for (const std::string& phrase : phrases) {
            engine.contextData("contextDataFunc", "{\"CutType\":0,\"Pos\":0}");
            if (engine.GlossaryAnalyze(phrase, out)) {
                state.SkipWithError(("the phrase did not convert: " + phrase).c_str());
                return;
            }
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(phrases.size()));
}

// A whole data load of a request, the engine's start included, as a token list pays
// it (no statements read) and as a compile does.
void BM_LoadData(benchmark::State& state, bool compileMode)
{
    const Request request = Project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QXLanguageData data;
        data.SetLogout("bench", Silent, nullptr);
        if (!data.LoadData(compileMode, request)) {
            state.SkipWithError("the request did not load");
            return;
        }
    }
}

// The memory one request adds at its peak, as a host's process meets it, every
// allocator, the lower compile's pools and the script's interpreter included,
// measured in a child that first compiles a small home. The home of 20,000
// statements in one group is the one qxCLI is measured on.
void BM_PeakMemory(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Request request = GeneratedHome(count, static_cast<int>(state.range(1)));
    ChildPeak peak;
    for (auto _ : state)
        peak = PeakInChild([] { CompileOnce(Project(50)); }, [&request] { return CompileOnce(request); });
    if (peak.addedKilobytes < 0 || !peak.answer.empty()) {
        state.SkipWithError(("the request did not compile in a child: " + peak.answer).c_str());
        return;
    }
    state.counters["peak_added_MB"] = static_cast<double>(peak.addedKilobytes) / 1024;
    state.counters["peak_KB_per_statement"] = static_cast<double>(peak.addedKilobytes) / count;
}

BENCHMARK(BM_PeakMemory)
    ->Args({500, kGroups})
    ->Args({5000, kGroups})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QXCompile)->Arg(50)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongStatement)
    ->RangeMultiplier(2)
    ->Range(16, 512)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineInterpreter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineScript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineScriptRules)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineScriptRulesData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhrase)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadData, tokenList, false)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadData, compile, true)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
