// What one request costs for each byte of its texts: the peak memory and the CPU time of
// a compile of the example home's tables with a user text of one shape, an ordinary
// home's and the costliest ones found, at 1 MiB and at the default text ceiling.
//
// Each request runs in a child process of its own, as qxCLI runs one: the peak is the
// child's resident memory at its highest above that of a child that does nothing (both
// share the parent's pages, the texts among them), the time its CPU time. A host that
// compiles on threads adds such a peak for each request at once.
//
//   build/bench/qxcompiler/request_cost_bench
//   build/bench/qxcompiler/request_cost_bench --benchmark_filter='actions'
//
// Counters: input_bytes (the three texts), peak_MiB, peak_per_byte (bytes of memory for
// each byte of text), cpu_us_per_byte, and refused (1 when the request failed, as the
// deep shapes do at the depth limit).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/HomeProject.h"
#include "bench/support/QuietCompile.h"
#include "qxcompiler/api/QxInputLimit.h"

using namespace QuixaLanugage;

namespace {

// The peak resident memory and the CPU time of a child that runs `work`, and whether
// the work succeeded.
struct ChildCost {
    double peakBytes = 0;
    double cpuSeconds = 0;
    bool succeeded = false;
};

ChildCost InChild(const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return {};
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; };
    return {usage.ru_maxrss * 1024.0, seconds(usage.ru_utime) + seconds(usage.ru_stime),
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The example home with one more variable of a one-letter name, "a", and a project
// that sets no limit of its own: a request from others may set none.
HomeRequest OpenHome(const std::string& statements, const std::string& variables = "")
{
    HomeRequest request = ExampleHome();
    std::string& user = request[QX_FILE_TYPE_USER];
    user = user.substr(0, user.find("<<语句表>>")) + "<<语句表>>\n语句编号|条件|结果\n" + statements;
    ReplaceOnce(user, "当前场景|场景面板|场景面板|场景号|8|-1|场景\n",
                "当前场景|场景面板|场景面板|场景号|8|-1|场景\na|场景面板|场景面板|场景号|9|-1|场景\n" + variables);
    request[QX_FILE_TYPE_PROJECT] =
        R"({"ConfigInfo": {"QxConfig": {"QX_CONFIG_MAX_LOGICCOUNT": 0, "QX_CONFIG_MAX_LOGIC_SEG_BYTES": 0, )"
        R"("QX_CONFIG_MAX_LOGIC_TRIGGERED": 0, "QX_CONFIG_MAX_YLCSEGBYTES": 0, "QX_CONFIG_MAX_ALL_YLCSEGBYTES": 0}}})";
    return request;
}

// Statement lines made by `statement` as long as they fit `bytes`.
std::string StatementsOf(size_t bytes, const std::function<std::string(int)>& statement)
{
    std::string lines;
    for (int number = 1;; ++number) {
        const std::string line = std::to_string(number) + "|" + statement(number) + "\n";
        if (lines.size() + line.size() > bytes)
            return lines;
        lines += line;
    }
}

std::string Repeated(const std::string& piece, const std::string& joint, size_t count)
{
    std::string text = piece;
    text.reserve(count * (piece.size() + joint.size()));
    for (size_t i = 1; i < count; ++i)
        text += joint + piece;
    return text;
}

// The deepest a statement may nest: a longer list of one operator nests deeper.
constexpr size_t kWithinDepth = 990;

// Each shape fills about `bytes` of user text.
using Shape = HomeRequest (*)(size_t bytes);

HomeRequest OrdinaryHome(size_t bytes)
{
    // A generated statement is 50 to 60 bytes: half phrases of the example's rules,
    // half rule language, in one group.
    return GeneratedHome(static_cast<int>(bytes / 60), 1);
}

HomeRequest ManyActions(size_t bytes)
{
    const std::string actions = Repeated("a=1", ";", kWithinDepth);
    return OpenHome(StatementsOf(bytes, [&](int) { return "a>1|" + actions; }));
}

HomeRequest ManyConditions(size_t bytes)
{
    const std::string conditions = Repeated("a>1", "&&", kWithinDepth);
    return OpenHome(StatementsOf(bytes, [&](int) { return conditions + "|a=1"; }));
}

HomeRequest ShortStatements(size_t bytes)
{
    return OpenHome(StatementsOf(bytes, [](int) { return "a>1|a=1"; }));
}

HomeRequest NestedBrackets(size_t bytes)
{
    const std::string nested = std::string(kWithinDepth, '(') + "a>1" + std::string(kWithinDepth, ')');
    return OpenHome(StatementsOf(bytes, [&](int) { return nested + "|a=1"; }));
}

HomeRequest ManyArguments(size_t bytes)
{
    return OpenHome("1|a>1|延时(" + Repeated("a", ",", bytes / 2) + ")\n");
}

HomeRequest LongLiteral(size_t bytes)
{
    return OpenHome("1|a>1|通知(\"" + std::string(bytes, 'x') + "\")\n");
}

HomeRequest ManyVariables(size_t bytes)
{
    std::string variables;
    for (int key = 10; variables.size() + 64 < bytes; ++key)
        variables += "v" + std::to_string(key) + "|场景面板|场景面板|场景号|" + std::to_string(key) + "|-1|场景\n";
    return OpenHome("1|a>1|a=1\n", variables);
}

HomeRequest LongPhrase(size_t bytes)
{
    return OpenHome("1|室温高于28|把" + std::string(bytes, 'x') + "调到柔和\n");
}

HomeRequest DeepChain(size_t bytes)
{
    return OpenHome("1|" + Repeated("a>1", "||", bytes / 5) + "|a=1\n");
}

HomeRequest DeepBrackets(size_t bytes)
{
    return OpenHome("1|" + std::string(bytes / 2, '(') + "a>1" + std::string(bytes / 2, ')') + "|a=1\n");
}

HomeRequest DeepPhrases(size_t bytes)
{
    return OpenHome("1|" + Repeated("室温高于28", "且", bytes / 17) + "|打开卧室灯\n");
}

size_t InputBytes(const HomeRequest& request)
{
    size_t bytes = 0;
    for (const auto& [type, text] : request)
        bytes += text.size();
    return bytes;
}

// Room in the user text for the example's tables beside the shape's statements.
constexpr size_t kTablesBytes = 4096;

void RequestCost(benchmark::State& state, Shape shape)
{
    const HomeRequest request = shape(static_cast<size_t>(state.range(0)) - kTablesBytes);
    const double inputBytes = static_cast<double>(InputBytes(request));
    ChildCost cost;
    double idle = 0;
    for (auto _ : state) {
        idle = InChild([] { return true; }).peakBytes;
        cost = InChild([&] { return CompiledQuietly(request); });
        state.SetIterationTime(cost.cpuSeconds);
    }
    const double peak = cost.peakBytes - idle;
    state.counters["input_bytes"] = inputBytes;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak_per_byte"] = peak / inputBytes;
    state.counters["cpu_us_per_byte"] = cost.cpuSeconds * 1e6 / inputBytes;
    state.counters["refused"] = cost.succeeded ? 0 : 1;
}

void AtSizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1 << 20)->Arg(static_cast<int64_t>(kDefaultTextCeiling));
    bench->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(RequestCost, ordinary_home, OrdinaryHome)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, actions, ManyActions)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, conditions, ManyConditions)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, short_statements, ShortStatements)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, brackets, NestedBrackets)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, call_arguments, ManyArguments)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, literal, LongLiteral)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, variables, ManyVariables)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, phrase, LongPhrase)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, deep_chain, DeepChain)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, deep_brackets, DeepBrackets)->Apply(AtSizes);
BENCHMARK_CAPTURE(RequestCost, deep_phrases, DeepPhrases)->Apply(AtSizes);

} // namespace
