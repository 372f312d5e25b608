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
// Counters: input_bytes (the three texts), peak_MiB, cpu_s, peak_per_byte (bytes of
// memory for each byte of text), cpu_us_per_byte, and refused (1 when the request
// failed, as the deep shapes do at the depth limit).
//
// The shapes of AmplifiedCost make the compiler repeat what their texts hold once, so
// that they cost with what they make, not with their size; each fills one of the
// budgets that the default ceiling sets on what a request makes, or passes it and is
// refused; they count no figures per byte. Those of glossary rules spend, or pass, the
// budget of the steps that the rules' compiles and matches take for a request.
//
// GlossaryShare finds what share of that budget an ordinary home spends: counters
// steps and budget_share.
//
// TokenListCost asks for the token list of one statement whose parts are as costly as
// a part within kMaxStatementPartBytes can be, for one part and for all four: counters
// peak_MiB, cpu_s and answer_MB, the size of the answer. RecordCount counts the
// records a request at the default ceiling makes, as a host's callback gets them:
// records, log_MB (their lines, each with its line break), top_code and
// top_code_records (the code of most records and how many).
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/HomeProject.h"
#include "bench/support/QuietCompile.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "termweave/GlossaryMatch.h"
#include "tests/support/Repeated.h"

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

// Numbers that a child leaves for its parent, on pages the fork shares.
class SharedNumbers {
public:
    explicit SharedNumbers(size_t count)
        : bytes(count * sizeof(double)),
          mapped(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
    }
    SharedNumbers(const SharedNumbers&) = delete;
    SharedNumbers& operator=(const SharedNumbers&) = delete;
    ~SharedNumbers()
    {
        if (mapped != MAP_FAILED)
            munmap(mapped, bytes);
    }
    bool Usable() const { return mapped != MAP_FAILED; }
    double& operator[](size_t index) { return static_cast<double*>(mapped)[index]; }

private:
    size_t bytes;
    void* mapped;
};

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

// The request with output groups of these statement numbers, "g0", "g1" and so on.
HomeRequest Grouped(HomeRequest request, const std::vector<std::vector<int>>& groups)
{
    std::string files;
    for (size_t g = 0; g < groups.size(); ++g) {
        std::string numbers;
        for (int number : groups[g])
            numbers += (numbers.empty() ? "" : ",") + std::to_string(number);
        files += std::string(g ? "," : "") + "{\"ylcId\": \"g" + std::to_string(g) + "\", \"logicNoList\": [" +
            numbers + "]}";
    }
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    project.insert(project.size() - 1, ", \"YlcFileInfo\": [" + files + "]");
    return request;
}

// Statement lines made by `statement` as long as they fit `bytes`, numbered from `first`.
std::string StatementsOf(size_t bytes, const std::function<std::string(int)>& statement, int first = 1)
{
    std::string lines;
    for (int number = first;; ++number) {
        const std::string line = std::to_string(number) + "|" + statement(number) + "\n";
        if (lines.size() + line.size() > bytes)
            return lines;
        lines += line;
    }
}

// The deepest a statement may nest: a longer list of one operator nests deeper.
constexpr size_t kWithinDepth = 990;

// Room in the user text for the example's tables beside the shape's statements.
constexpr size_t kTablesBytes = 4096;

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
    const std::string actions = Joined("a=1", ";", kWithinDepth);
    return OpenHome(StatementsOf(bytes, [&](int) { return "a>1|" + actions; }));
}

HomeRequest ManyConditions(size_t bytes)
{
    const std::string conditions = Joined("a>1", "&&", kWithinDepth);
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
    return OpenHome("1|a>1|延时(" + Joined("a", ",", bytes / 2) + ")\n");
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
    return OpenHome("1|" + Joined("a>1", "||", bytes / 5) + "|a=1\n");
}

HomeRequest DeepBrackets(size_t bytes)
{
    return OpenHome("1|" + std::string(bytes / 2, '(') + "a>1" + std::string(bytes / 2, ')') + "|a=1\n");
}

HomeRequest DeepPhrases(size_t bytes)
{
    return OpenHome("1|" + Joined("室温高于28", "且", bytes / 17) + "|打开卧室灯\n");
}

// Statement 1 of 990 actions, listed `times` in each of `groups` groups.
HomeRequest ListedAgain(size_t times, size_t groups)
{
    const HomeRequest request = OpenHome("1|a>1|" + Joined("a=1", ";", kWithinDepth) + "\n");
    return Grouped(request, std::vector<std::vector<int>>(groups, std::vector<int>(times, 1)));
}

// Statements of 990 actions after the statements `before`, all as long as they fit
// `bytes`, each group listing them all.
HomeRequest EveryStatementInGroups(size_t groups, size_t bytes = kDefaultTextCeiling - kTablesBytes,
                                   const std::string& variables = "", const std::string& before = "")
{
    const std::string actions = Joined("a=1", ";", kWithinDepth);
    const int first = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    const auto statement = [&](int) { return "a>1|" + actions; };
    const std::string statements = before + StatementsOf(bytes - before.size(), statement, first);
    std::vector<int> numbers(std::count(statements.begin(), statements.end(), '\n'));
    std::iota(numbers.begin(), numbers.end(), 1);
    return Grouped(OpenHome(statements, variables), std::vector<std::vector<int>>(groups, numbers));
}

// A user text at the ceiling of variables, each group text carrying them all.
HomeRequest GroupsOverVariables(size_t groups)
{
    HomeRequest request = ManyVariables(kDefaultTextCeiling - kTablesBytes);
    return Grouped(request, std::vector<std::vector<int>>(groups, std::vector<int>{1}));
}

// Rows of `variables` variables of one product attribute whose value description names
// 5,000 values (some 60 KB), which each carries into the business data and every
// group text; the request gets the product.
std::string CarryingDescriptions(HomeRequest& request, size_t variables)
{
    std::string aliases;
    for (int value = 0; value < 5000; ++value)
        aliases += (value ? ",v" : "v") + std::to_string(value) + "=" + std::to_string(value);
    ReplaceOnce(request[QX_FILE_TYPE_SYSTEM], "\"ProductAttributeDefine\": [",
                "\"ProductAttributeDefine\": [{\"productName\": \"面板\", \"productAttributeInfo\": "
                "[{\"attributeName\": \"键\", \"attributeType\": 1, \"dataType\": \"int16\", "
                "\"valueDescription\": \"{" +
                    aliases + "}\"}]},");
    std::string rows;
    for (size_t i = 0; i < variables; ++i)
        rows += "p" + std::to_string(i) + "|面板|面板|键|" + std::to_string(10 + i) + "|-1|场景\n";
    return rows;
}

HomeRequest CarriedDescriptions(size_t variables, size_t groups)
{
    HomeRequest product = ExampleHome();
    const std::string rows = CarryingDescriptions(product, variables);
    HomeRequest request = OpenHome("1|a>1|a=1\n", rows);
    request[QX_FILE_TYPE_SYSTEM] = product[QX_FILE_TYPE_SYSTEM];
    return Grouped(request, std::vector<std::vector<int>>(groups, std::vector<int>{1}));
}

// The costliest found within every budget: the costliest statements at the ceiling in
// two groups, after the statements `before`, each group text carrying value
// descriptions of twice the ceiling.
HomeRequest CostliestWithinBudgets(const std::string& before = "")
{
    HomeRequest product = ExampleHome();
    const std::string rows = CarryingDescriptions(product, 145);
    HomeRequest request = EveryStatementInGroups(2, kDefaultTextCeiling - kTablesBytes - rows.size(), rows, before);
    request[QX_FILE_TYPE_SYSTEM] = product[QX_FILE_TYPE_SYSTEM];
    return request;
}

// The expression as a JSON string's text.
std::string JsonEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '\\' || c == '"' ? std::string{'\\', c} : std::string{c};
    return escaped;
}

// The request with glossary rules of these expressions before the example's own, rule
// i at level i, each converted by the script's handler `conversion`: the example's
// rules, moved behind them, take every phrase they leave.
HomeRequest RulesFirst(HomeRequest request, const std::vector<std::string>& expressions,
                       const std::string& conversion = "during")
{
    std::string& system = request[QX_FILE_TYPE_SYSTEM];
    // Levels 1 to 27 become 10001 to 100027, in the same order.
    const std::string level = "{\"level\": ";
    for (size_t at = system.find(level); at != std::string::npos; at = system.find(level, at + level.size()))
        system.insert(at + level.size(), "1000");
    std::string rules;
    for (size_t i = 0; i < expressions.size(); ++i) {
        const std::string expression = JsonEscaped(expressions[i]);
        rules += level + std::to_string(i) + ", \"category\": 2, \"type\": \"condition\", \"name\": \"r" +
            std::to_string(i) + "\", \"logicRegularMatch\": \"" + expression + "\", \"logicConversionRules\": \"" +
            conversion + "\", \"tokenRegularMatch\": \"" + expression + "\", \"tokenConversionRules\": \"token 条件\"},";
    }
    ReplaceOnce(system, "\"GlossaryDefine\": [", "\"GlossaryDefine\": [" + rules);
    return request;
}

// Statements i of two phrases that only the example's rules convert, `室温低于i` and
// `通知wi`, the notice's word `width` bytes long when that is more.
std::string PhraseStatements(size_t count, size_t width = 0)
{
    std::string lines;
    for (size_t i = 1; i <= count; ++i) {
        const std::string number = std::to_string(i);
        const std::string word = std::string(std::max(width, number.size() + 1) - number.size(), 'w') + number;
        lines += number + "|室温低于" + number + "|通知" + word + "\n";
    }
    return lines;
}

// `rules` expressions, each `(?:.*){6}` that tries every way to cut the phrase in six,
// then a character no phrase holds, its number, and `fill` bytes that never match but
// raise what one match may spend.
std::vector<std::string> CostlyExpressions(size_t rules, size_t fill)
{
    std::vector<std::string> expressions;
    for (size_t i = 0; i < rules; ++i)
        expressions.push_back("(?:.*){6}丙" + std::to_string(i) + "(?:" + Repeated("丁", fill / 3) + ")?");
    return expressions;
}

std::vector<std::string> PlainExpressions(size_t rules)
{
    std::vector<std::string> expressions;
    for (size_t i = 0; i < rules; ++i)
        expressions.push_back("丙" + std::to_string(i));
    return expressions;
}

// Rules whose expressions are `alternatives` alternatives, which the regular expression
// library compiles at microseconds a byte.
std::vector<std::string> AlternativesExpressions(size_t rules, size_t alternatives)
{
    std::vector<std::string> expressions;
    for (size_t i = 0; i < rules; ++i)
        expressions.push_back("丙" + std::to_string(i) + "(?:" + Joined("a", "|", alternatives) + ")");
    return expressions;
}

HomeRequest RulesOverPhrases(const std::vector<std::string>& expressions, size_t statements, size_t width = 0)
{
    return RulesFirst(OpenHome(PhraseStatements(statements, width)), expressions);
}

// Statements i of one phrase, `bytes` of x then i, that a first rule of the expression
// converts to a condition: each meets the rule, however long its match takes.
HomeRequest LongPhrasesUnder(const std::string& expression, size_t statements, size_t bytes)
{
    std::string lines;
    for (size_t i = 1; i <= statements; ++i)
        lines += std::to_string(i) + "|" + std::string(bytes, 'x') + std::to_string(i) + "|打开卧室灯\n";
    return RulesFirst(OpenHome(lines), {expression}, "literal 室温>1");
}

// The longest expression a rule may have, less room for its number.
constexpr size_t kLongestFill = 64 * 1024 - 32;

size_t InputBytes(const HomeRequest& request)
{
    size_t bytes = 0;
    for (const auto& [type, text] : request)
        bytes += text.size();
    return bytes;
}

// The work in a child, its peak above an idle child's; sets the counters that every
// shape reports but its input's size, and gives the peak.
double MeasuredPeak(benchmark::State& state, const std::function<bool()>& work)
{
    ChildCost cost;
    double idle = 0;
    for (auto _ : state) {
        idle = InChild([] { return true; }).peakBytes;
        cost = InChild(work);
        state.SetIterationTime(cost.cpuSeconds);
    }
    const double peak = cost.peakBytes - idle;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["cpu_s"] = cost.cpuSeconds;
    state.counters["refused"] = cost.succeeded ? 0 : 1;
    return peak;
}

// The same for the compile of the request.
double MeasuredPeak(benchmark::State& state, const HomeRequest& request)
{
    state.counters["input_bytes"] = static_cast<double>(InputBytes(request));
    return MeasuredPeak(state, [&] { return CompiledQuietly(request); });
}

void RequestCost(benchmark::State& state, Shape shape)
{
    const HomeRequest request = shape(static_cast<size_t>(state.range(0)) - kTablesBytes);
    const double peak = MeasuredPeak(state, request);
    const double inputBytes = state.counters["input_bytes"];
    state.counters["peak_per_byte"] = peak / inputBytes;
    state.counters["cpu_us_per_byte"] = state.counters["cpu_s"] * 1e6 / inputBytes;
}

void AmplifiedCost(benchmark::State& state, const std::function<HomeRequest()>& shape)
{
    MeasuredPeak(state, shape());
}

// The least budget of the glossary's steps that the request compiles within, found to
// 1/1024 of the budget by halving, each compile in a child: what the request spends.
void GlossaryShare(benchmark::State& state, const std::function<HomeRequest()>& shape)
{
    const HomeRequest request = shape();
    const unsigned long long budget = TERMWEAVE::GlossaryMatch::setStepBudgetForTests(0);
    unsigned long long refused = 0;
    unsigned long long compiled = budget;
    for (auto _ : state) {
        for (unsigned long long steps = budget; compiled - refused > budget / 1024; steps = (refused + compiled) / 2) {
            TERMWEAVE::GlossaryMatch::setStepBudgetForTests(steps);
            (InChild([&] { return CompiledQuietly(request); }).succeeded ? compiled : refused) = steps;
        }
        state.SetIterationTime(1);
    }
    TERMWEAVE::GlossaryMatch::setStepBudgetForTests(budget);
    if (compiled == budget && refused == budget)
        state.SkipWithError("the request does not compile within the whole budget");
    state.counters["steps"] = static_cast<double>(compiled);
    state.counters["budget_share"] = static_cast<double>(compiled) / static_cast<double>(budget);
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

void Once(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Within a budget, each shape's statement of some 4 KB fills one group's table (1,057
// times) or two groups' (1,000 times each); listed 20,000 times it passes the budget.
BENCHMARK_CAPTURE(AmplifiedCost, listed_1057_times, [] { return ListedAgain(1057, 1); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, listed_1000_times_in_2_groups, [] { return ListedAgain(1000, 2); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, listed_20000_times, [] { return ListedAgain(20000, 1); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, in_20000_groups, [] { return ListedAgain(1, 20000); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, every_statement_in_2_groups, [] { return EveryStatementInGroups(2); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, every_statement_in_3_groups, [] { return EveryStatementInGroups(3); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, variables_in_13_groups, [] { return GroupsOverVariables(13); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, variables_in_15_groups, [] { return GroupsOverVariables(15); })->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, descriptions_of_145_variables_in_7_groups, [] {
    return CarriedDescriptions(145, 7);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, descriptions_of_2000_variables, [] {
    return CarriedDescriptions(2000, 1);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, costliest_within_budgets, [] { return CostliestWithinBudgets(); })->Apply(Once);

// Each phrase meets every rule before the example's own take it: the rules' work is
// held to the request's budget of steps. A costly rule's match misses after many
// steps, the more the longer the phrase, short of all that a match may spend (some
// 260,000 steps for 4 KB of expression, 4 million for 64 KiB), which would end the
// request at once; 300 or 400 such rules pass the budget in their compiles alone.
// Cheap rules spend the least that a try costs; rules of alternatives compile slowest.
BENCHMARK_CAPTURE(AmplifiedCost, costly_rules_300_phrases_600, [] {
    return RulesOverPhrases(CostlyExpressions(300, 3900), 300);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, costly_rules_400_phrases_800, [] {
    return RulesOverPhrases(CostlyExpressions(400, 3900), 400);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, costly_rules_20_longer_phrases_10000, [] {
    return RulesOverPhrases(CostlyExpressions(20, 3900), 5000, 10);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, longest_rules_4_longer_phrases_2000, [] {
    return RulesOverPhrases(CostlyExpressions(4, kLongestFill), 1000, 18);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, cheap_rules_8000_phrases_16000, [] {
    return RulesOverPhrases(PlainExpressions(8000), 8000);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, slow_to_compile_rules_30_phrases_2, [] {
    return RulesOverPhrases(AlternativesExpressions(30, kLongestFill / 2), 1);
})->Apply(Once);
// Expressions whose matches spend long on work that reads no place in the phrase, so
// that no count of steps sees it: a bracket set the library keeps as a list, which it
// compares each byte with range by range; a back-reference to a name that thousands of
// groups share, which walks them all; captures of every group copied out, each the
// whole phrase; and thousands of empty groups in a repeat, walked at each turn. The
// first three are refused where they are compiled or matched, the last is held to the
// rules' ceiling of CPU time.
BENCHMARK_CAPTURE(AmplifiedCost, bracket_set_kept_as_list_16_statements_of_10_KB, [] {
    return LongPhrasesUnder("[[.ae.]" + Repeated("a-a", 21836) + "x-x0-9]*", 16, 10000);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, name_of_4000_groups_referred_5000_times_48_statements, [] {
    return LongPhrasesUnder(Repeated("(?<n>q)?", 4000) + "(?<n>)(?:" + Repeated("\\k<n>", 5000) + "x)*[0-9]*", 48,
                            150);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, name_of_900_groups_referred_5000_times_48_statements, [] {
    return LongPhrasesUnder(Repeated("(?<n>q)?", 900) + "(?<n>)(?:" + Repeated("\\k<n>", 5000) + "x)*[0-9]*", 48,
                            150);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, captures_of_32238_groups_over_100_KB, [] {
    return LongPhrasesUnder("(?s)" + Repeated("(?=" + Repeated("(", 398) + ".*" + Repeated(")", 398) + ")", 81) + ".*",
                            1, 100000);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, captures_of_972_groups_over_100_KB, [] {
    return LongPhrasesUnder("(?s)" + Repeated("(?=" + Repeated("(", 12) + ".*" + Repeated(")", 12) + ")", 81) + ".*", 1,
                            100000);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, captures_of_16_MiB_over_1_MiB, [] {
    return LongPhrasesUnder("(?s)" + Repeated("(?=(.*))", 16) + ".*", 1, 1024 * 1024 - 1);
})->Apply(Once);
BENCHMARK_CAPTURE(AmplifiedCost, empty_groups_in_a_repeat_100_statements_of_10_KB, [] {
    return LongPhrasesUnder("(?:" + Repeated("(?:)", 16000) + "x)*[0-9]*", 100, 10000);
})->Apply(Once);

// The costliest within every budget, its glossary's budgets most spent first: 20 costly
// rules over the phrases of 100 statements spend some 3.7 s of the rules' 5 s of CPU
// time (and two thirds of their steps), where 130 spend 4.7 s, so close to the ceiling that a
// busy machine passes it.
BENCHMARK_CAPTURE(AmplifiedCost, costliest_within_budgets_after_costly_rules, [] {
    return RulesFirst(CostliestWithinBudgets(PhraseStatements(100, 10)), CostlyExpressions(20, 3900));
})->Apply(Once);

// What share of the glossary's budget ordinary homes spend.
BENCHMARK_CAPTURE(GlossaryShare, home_of_20000_statements, [] { return GeneratedHome(20000, 1); })->Apply(Once);
BENCHMARK_CAPTURE(GlossaryShare, ordinary_home_at_ceiling, [] {
    return OrdinaryHome(kDefaultTextCeiling - kTablesBytes);
})->Apply(Once);

// The most operators a chain in a statement part may join: one more is 3801.
constexpr size_t kDeepestChain = 998;

// A part of `bytes` bytes: a first piece, `filler` between `open` and `close`, and
// behind it a chain of `joint`s. Each node of a token tree carries the text it spans,
// so the first piece, at the bottom of the chain, is in every node above it: the
// answer grows with the chain's length times the filler's, which a chain of half the
// part, as far as it may reach, makes the most. Within a literal, a control character
// is the filler that JSON writes longest (\u0001).
std::string FilledChain(const std::string& open, const std::string& close, const std::string& joint,
                        size_t bytes, char filler)
{
    const std::string rest = Repeated(joint, std::min(kDeepestChain, bytes / (2 * joint.size())));
    const size_t fixed = open.size() + close.size() + rest.size();
    return open + std::string(bytes > fixed ? bytes - fixed : 0, filler) + close + rest;
}

// A token list of the example home, its project setting no limit of its own on a part,
// of one filled part (the true result) or all four, each of `bytes` bytes.
void TokenListCost(benchmark::State& state, char filler)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    const bool allFour = state.range(1) == 4;
    const std::string conditions = FilledChain("\"", "\"==\"x\"", "&&1==1", bytes, filler);
    const std::string actions = FilledChain("通知(\"", "\")", ";1", bytes, filler);
    const std::string eventCondition = allFour ? conditions : "a>1";
    const std::string partCondition = allFour ? conditions : "";
    const std::string falseResult = allFour ? actions : "";
    const HomeRequest request = OpenHome("1|a>1|a=1\n");
    SharedNumbers answerBytes(1);
    if (!answerBytes.Usable()) {
        state.SkipWithError("no pages to share with the child");
        return;
    }
    MeasuredPeak(state, [&] {
        QXCompiler compiler;
        compiler.SetLogout(
            "bench", [](const std::string&, QXCompileLogInfo*, void*) {}, nullptr);
        const std::string answer = compiler.GetTokenList(request, eventCondition, partCondition, actions, falseResult);
        answerBytes[0] = static_cast<double>(answer.size());
        return !answer.empty();
    });
    state.counters["input_bytes"] =
        static_cast<double>(eventCondition.size() + partCondition.size() + actions.size() + falseResult.size());
    state.counters["answer_MB"] = answerBytes[0] / 1e6;
}

void PartSizes(benchmark::internal::Benchmark* bench)
{
    // The example's own limit on a part, the project's when "QxConfig" leaves it out,
    // and the ceiling.
    for (int64_t bytes : {int64_t{1024}, int64_t{3072}, static_cast<int64_t>(kMaxStatementPartBytes)})
        for (int64_t parts : {1, 4})
            bench->Args({bytes, parts});
    bench->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(TokenListCost, control_characters, '\x01')->Apply(PartSizes);
BENCHMARK_CAPTURE(TokenListCost, blanks, ' ')->Apply(PartSizes);

// The records of a compile as a host's callback gets them, tallied in the child.
struct RecordTally {
    double records = 0;
    double lineBytes = 0;
    std::map<int, double> byCode;
};

void Tally(const std::string&, QXCompileLogInfo* record, void* userData)
{
    RecordTally& tally = *static_cast<RecordTally*>(userData);
    tally.records += 1;
    tally.lineBytes += static_cast<double>(record->LogToString().size() + 1);
    tally.byCode[record->GetCode()] += 1;
}

// The request with its project's log level set: the project is the customer's, and so
// is how much its compile tells.
HomeRequest AtLogLevel(HomeRequest request, int level)
{
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    const std::string key = "\"QX_CONFIG_LOGOUT_LEVEL\": ";
    const size_t at = project.find(key);
    if (at == std::string::npos)
        ReplaceOnce(project, "\"QxConfig\": {", "\"QxConfig\": {" + key + std::to_string(level) + ", ");
    else
        project.replace(at + key.size(), project.find_first_of(",\n}", at) - at - key.size(), std::to_string(level));
    return request;
}

void RecordCount(benchmark::State& state, const std::function<HomeRequest()>& shape)
{
    const HomeRequest request = shape();
    SharedNumbers counts(4);
    if (!counts.Usable()) {
        state.SkipWithError("no pages to share with the child");
        return;
    }
    MeasuredPeak(state, [&] {
        RecordTally tally;
        QXCompiler compiler;
        compiler.SetLogout("bench", Tally, &tally);
        QxOutFiles out;
        const bool compiled = compiler.QXCompile(request, out.Map());
        const auto top = std::max_element(tally.byCode.begin(), tally.byCode.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
        counts[0] = tally.records;
        counts[1] = tally.lineBytes;
        counts[2] = top == tally.byCode.end() ? 0 : top->first;
        counts[3] = top == tally.byCode.end() ? 0 : top->second;
        return compiled;
    });
    state.counters["input_bytes"] = static_cast<double>(InputBytes(request));
    state.counters["records"] = counts[0];
    state.counters["log_MB"] = counts[1] / 1e6;
    state.counters["top_code"] = counts[2];
    state.counters["top_code_records"] = counts[3];
}

// Statements of 990 actions that change nothing, `a>1|1;1;…`: a Warning 4600 for each
// two bytes of the user text.
HomeRequest IdleActions()
{
    const std::string actions = Joined("1", ";", kWithinDepth);
    return OpenHome(StatementsOf(kDefaultTextCeiling - kTablesBytes, [&](int) { return "a>1|" + actions; }));
}

// At the default level, 2, and at 0, where every stage speaks.
BENCHMARK_CAPTURE(RecordCount, ordinary_home, [] {
    return AtLogLevel(OrdinaryHome(kDefaultTextCeiling - kTablesBytes), 2);
})->Apply(Once);
BENCHMARK_CAPTURE(RecordCount, ordinary_home_at_level_0, [] {
    return AtLogLevel(OrdinaryHome(kDefaultTextCeiling - kTablesBytes), 0);
})->Apply(Once);
// The most records found at each level: a Warning for each two bytes at 2, and at 0
// the records that every stage makes of each short statement, some 13.
BENCHMARK_CAPTURE(RecordCount, idle_actions, [] { return AtLogLevel(IdleActions(), 2); })->Apply(Once);
BENCHMARK_CAPTURE(RecordCount, short_statements_at_level_0, [] {
    return AtLogLevel(ShortStatements(kDefaultTextCeiling - kTablesBytes), 0);
})->Apply(Once);

} // namespace
