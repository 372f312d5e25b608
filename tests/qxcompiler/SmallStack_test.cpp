// The compiler on a thread of the size a Java VM gives its threads: the
// deepest statement it accepts compiles, and a conversion script that nests
// without end ends with an Error record, through the class and the C
// interface alike, instead of ending the process. On a thread with less stack
// left than a statement needs, the request ends with an Error record naming the
// statement, and the next request, on a thread with room, is answered.
#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/CQxCompiler.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "tests/support/Repeated.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/support/SafetyStackTable.h"
#include "tests/support/SmallStack.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

// The example's one statement in rule language, at the greatest nesting the
// parsers accept.
const char kRuleStatement[] = "5|室温>=30|空调=制冷";
const int kDeepestNesting = 990;

// The example home with its script followed by `more`, sent as base64 text.
Request WithScript(const std::string& more)
{
    Request request = HomeRequest();
    request[QX_FILE_TYPE_SYSTEM] = CarryingScript(request[QX_FILE_TYPE_SYSTEM], "examples/home/convert.lua", more);
    return request;
}

struct Outcome {
    bool succeeded;
    std::string error;
};

Outcome Compile(const Request& request)
{
    QXCompiler compiler;
    compiler.SetLogout(
        "home", [](const std::string&, QXCompileLogInfo*, void*) {}, nullptr);
    QxOutFiles out;
    const bool succeeded = compiler.QXCompile(request, out.Map());
    const QXCompileLogInfo* error = compiler.GetErr();
    return {succeeded, error ? error->LogToString() : ""};
}

// A call of the C interface with a quiet log, `call` answering whether it succeeded,
// and the interface's last error after it.
Outcome ThroughTheCInterface(const std::function<bool()>& call)
{
    CqxSetLogout(
        "c", [](const char*, const char*, void*) {}, nullptr);
    const bool succeeded = call();
    int length = 0;
    const char* error = CqxGetErr(&length);
    Outcome outcome{succeeded, error != nullptr ? std::string(error, static_cast<size_t>(length)) : ""};
    FreeCqxData(error);
    FreeCqxQXCompile();
    CqxSetLogout("c", nullptr, nullptr);
    return outcome;
}

Outcome CompileThroughTheCInterface(const Request& request)
{
    return ThroughTheCInterface([&request] {
        bool ok = false;
        int length = 0;
        FreeCqxData(CqxCompile(RequestJson(request).c_str(), &ok, &length));
        return ok;
    });
}

Outcome OnASmallThread(Outcome (*compile)(const Request&), const Request& request)
{
    Outcome outcome{false, "the thread did not start"};
    EXPECT_TRUE(small_stack::runOnStack(small_stack::kThreadStack, [&] { outcome = compile(request); }));
    return outcome;
}

// Threads measured by the stack itself, the same in every build: the deepest
// statements need more than the small one leaves once the script has run, and far
// less than the roomy one has.
const size_t kSmallThread = 256u * 1024u;
const size_t kRoomyThread = 1024u * 1024u;

Outcome OnThread(size_t stack, const std::function<Outcome()>& request)
{
    Outcome outcome{false, "the thread did not start"};
    EXPECT_TRUE(small_stack::runOnThread(stack, [&] { outcome = request(); }));
    return outcome;
}

// The example home with a statement put in place of one of its own.
Request HomeWith(const std::string& statement, const std::string& replacement)
{
    Request request = HomeRequest();
    std::string& user = request[QX_FILE_TYPE_USER];
    user.replace(user.find(statement), statement.size(), replacement);
    return request;
}

// The example home whose glossary also knows brackets, so that phrases nest.
Request WithBrackets(Request request)
{
    std::string& system = request[QX_FILE_TYPE_SYSTEM];
    const std::string list = "\"GlossaryDefine\": [";
    const std::string brackets =
        R"j({"level": 4, "category": 0, "type": "operator", "name": "(", "logicRegularMatch": "\\(",)j"
        R"j( "logicConversionRules": "literal (", "tokenRegularMatch": "\\(", "tokenConversionRules": "token 运算符"},)j"
        R"j({"level": 5, "category": 0, "type": "operator", "name": ")", "logicRegularMatch": "\\)",)j"
        R"j( "logicConversionRules": "literal )", "tokenRegularMatch": "\\)", "tokenConversionRules": "token 运算符"},)j";
    system.insert(system.find(list) + list.size(), brackets);
    return request;
}

std::string Nested(const std::string& text, int levels = kDeepestNesting)
{
    return std::string(levels, '(') + text + std::string(levels, ')');
}

// The home whose project lets a statement part be as long as the ceiling allows.
Request HomeForLongParts()
{
    Request request = HomeRequest();
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    const std::string limit = "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 1024";
    project.replace(project.find(limit), limit.size(), "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 0");
    return request;
}

Outcome TokenList(const std::string& eventCondition, const std::string& trueResult)
{
    QXCompiler compiler;
    compiler.SetLogout(
        "home", [](const std::string&, QXCompileLogInfo*, void*) {}, nullptr);
    const std::string answer =
        compiler.GetTokenList(WithBrackets(HomeForLongParts()), eventCondition, "", trueResult, "");
    const QXCompileLogInfo* error = compiler.GetErr();
    return {!answer.empty(), error ? error->LogToString() : ""};
}

// Runs `work` once all but `left` bytes of the calling thread's stack are in use, as
// by a host whose own frames are deep when it calls.
void WithStackLeft(size_t left, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    void* lowest = nullptr;
    size_t size = 0;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    const char* stop = static_cast<const char*>(lowest) + left;
    std::function<void()> descend = [&] {
        volatile char page[4096];
        page[0] = 0;
        if (static_cast<const char*>(__builtin_frame_address(0)) > stop + sizeof page)
            descend();
        else
            work();
        page[1] = page[0];
    };
    descend();
}

bool Mentions(const Outcome& outcome, const std::string& text)
{
    return outcome.error.find(text) != std::string::npos;
}

} // namespace

TEST(SmallStackTest, TheDeepestStatementCompilesOnASmallThread)
{
    Request request = HomeRequest();
    std::string& user = request[QX_FILE_TYPE_USER];
    const std::string deep =
        "5|" + std::string(kDeepestNesting, '(') + "室温>=30" + std::string(kDeepestNesting, ')') + "|空调=制冷";
    user.replace(user.find(kRuleStatement), sizeof kRuleStatement - 1, deep);
    for (auto compile : {Compile, CompileThroughTheCInterface}) {
        const Outcome outcome = OnASmallThread(compile, request);
        EXPECT_TRUE(outcome.succeeded) << outcome.error;
    }
}

// The deepest statement of each kind that the parsers accept, each a level short of
// the nesting limit, compiles, and lists its tokens, on a thread of the size that the
// docs/safety.md tells a host to give. In a plain build the test measures the smallest
// thread each needs and prints the page's table of them; in the page's own build it
// holds each figure against the page's.
TEST(SmallStackTest, TheDeepestStatementOfEveryKindFitsTheThreadTheSafetyPageGives)
{
    const std::string rule = "5|室温>=30|空调=制冷";
    const std::string glossary = "1|卧室人感是有人且夜间时段|打开卧室灯";
    const std::string inTurn = small_stack::bracketedInTurn("室温>=30", "||", 998);
    const std::string phrasesInTurn = "卧室人感是有人且(" + small_stack::bracketedInTurn("夜间时段", "或", 997) + ")";
    const struct {
        const char* name;
        Request request;
        std::string eventCondition;
        std::string trueResult;
    } cases[] = {
        {"998 brackets each holding an operator, `室温>=30\\|\\|(室温>=30\\|\\|(…`",
         HomeWith(rule, "5|" + inTurn + "|空调=制冷"), inTurn, "空调=制冷"},
        {"the same with a phrase as its result, `打开卧室灯`", HomeWith(rule, "5|" + inTurn + "|打开卧室灯"), inTurn,
         "打开卧室灯"},
        {"998 brackets each holding `或` in glossary phrases, `卧室人感是有人且(夜间时段或(…`",
         WithBrackets(HomeWith(glossary, "1|" + phrasesInTurn + "|打开卧室灯")), phrasesInTurn, "打开卧室灯"},
        {"999 brackets in the rule language, `((…(室温>=30)…))`, in the condition",
         HomeWith(rule, "5|" + Nested("室温>=30", 999) + "|空调=制冷"), Nested("室温>=30", 999), "空调=制冷"},
        {"999 brackets in the rule language, in the result",
         HomeWith(rule, "5|室温>=30|空调=" + Nested("制冷", 999)), "室温>=30", "空调=" + Nested("制冷", 999)},
        {"999 bracketed glossary phrases, in the condition",
         WithBrackets(HomeWith(glossary, "1|" + Nested("卧室人感是有人", 999) + "|打开卧室灯")),
         Nested("窗帘是开", 999), "打开卧室灯"},
        {"999 bracketed glossary phrases, in the result",
         WithBrackets(HomeWith(glossary, "1|卧室人感是有人且夜间时段|" + Nested("打开卧室灯", 999))), "窗帘是开",
         Nested("打开卧室灯", 999)},
        {"a chain of 998 operators, `室温>=30&&室温>=30&&…`",
         HomeWith(rule, "5|" + Joined("室温>=30", "&&", 999) + "|空调=制冷"), Joined("室温>=30", "&&", 999),
         "空调=制冷"},
        {"a chain of 999 phrases joined by `且`",
         WithBrackets(HomeWith(glossary, "1|" + Joined("卧室人感是有人", "且", 999) + "|打开卧室灯")),
         Joined("窗帘是开", "且", 999), "打开卧室灯"},
        {"a chain of 999 actions joined by `同时`",
         WithBrackets(HomeWith(glossary, "1|卧室人感是有人且夜间时段|" + Joined("打开卧室灯", "同时", 999))),
         "窗帘是开", Joined("打开卧室灯", "同时", 999)},
        {"the example home as it is", HomeRequest(), "窗帘是开", "打开卧室灯"},
    };
    const size_t given = small_stack::kThreadStack * small_stack::kSanitizerFactor;
    // Measuring takes minutes in a sanitizer build, whose figures no host meets: there
    // each kind only has to fit.
    const bool measures = small_stack::kSanitizerFactor == 1;
    const size_t fails = measures ? kRequestStackNeed : given - static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const auto smallest = [given, fails](const std::function<Outcome()>& request) {
        return small_stack::smallestThread(
            [&request](size_t stack) { return OnThread(stack, request).succeeded; }, fails, given);
    };
    std::string table = "| the deepest statement of its kind | its compile | its token list |\n|---|---|---|\n";
    const std::map<std::string, std::vector<std::string>> onThePage = safety_stack::table();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t compile = smallest([&c] { return Compile(c.request); });
        const size_t tokens = smallest([&c] { return TokenList(c.eventCondition, c.trueResult); });
        EXPECT_NE(compile, 0u) << "the compile fails on a thread of " << given;
        EXPECT_NE(tokens, 0u) << "the token list fails on a thread of " << given;
        table += std::string("| ") + c.name + " | " + small_stack::inKiB(compile) + " | " +
                 small_stack::inKiB(tokens) + " |\n";
        if (measures) {
            const auto row = onThePage.find(c.name);
            ASSERT_NE(row, onThePage.end()) << "the safety page's table has no row for the kind";
            if (small_stack::kMeasuresPageFigures) {
                EXPECT_EQ(row->second,
                          (std::vector<std::string>{small_stack::inKiB(compile), small_stack::inKiB(tokens)}));
            }
        }
    }
    if (measures)
        std::cout << table;
}

TEST(SmallStackTest, AScriptThatNestsWithoutEndEndsWithAnErrorRecordOnASmallThread)
{
    const Request request = WithScript("local function nest() string.gsub('x', 'x', nest) return 'x' end nest()\n");
    for (auto compile : {Compile, CompileThroughTheCInterface}) {
        const Outcome outcome = OnASmallThread(compile, request);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.error.find(";错误码:104;术语库初始化:"), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find("C stack overflow"), std::string::npos) << outcome.error;
    }
}

// Each statement nests as deep as the parsers take, in the rule language (relayed from
// the lower compiler) or among phrases: too deep for what a small thread has left, it
// fails its compile with one record naming it; the same request on a roomy thread
// compiles.
TEST(SmallStackTest, AStatementTooDeepForTheThreadsStackEndsWithARecordNamingIt)
{
    const struct {
        const char* name;
        Request request;
        std::string record;
    } cases[] = {
        {"rule language, in the condition", HomeWith(kRuleStatement, "5|" + Nested("室温>=30") + "|空调=制冷"),
         "语句编号:5;模块名:QXECompiler;行号:45;位置:-1;日志等级:Error;错误码:6004;tokenValue:(;"
         "线程栈剩余空间不足以编译语句"},
        {"rule language, in the result", HomeWith(kRuleStatement, "5|室温>=30|空调=" + Nested("制冷")),
         "语句编号:5;模块名:QXECompiler;行号:45;位置:-1;日志等级:Error;错误码:6004;tokenValue:(;"
         "线程栈剩余空间不足以编译语句"},
        {"phrases", WithBrackets(HomeWith("1|卧室人感是有人且夜间时段|", "1|" + Nested("卧室人感是有人") + "且夜间时段|")),
         "语句编号:1;模块名:QXEParser;行号:41;位置:-1;日志等级:Error;错误码:137;tokenValue:(;"
         "线程栈剩余空间不足以编译语句"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto compile : {Compile, CompileThroughTheCInterface}) {
            const Outcome small = OnThread(kSmallThread, [&] { return compile(c.request); });
            EXPECT_FALSE(small.succeeded);
            EXPECT_TRUE(Mentions(small, c.record)) << small.error;
            const Outcome roomy = OnThread(kRoomyThread, [&] { return compile(c.request); });
            EXPECT_TRUE(roomy.succeeded) << roomy.error;
        }
    }
}

// A statement compiled as written that fails, beside a cell of phrases, is told as
// notations mixed (6003); but one that ran short of stack is told as it is, whatever
// its cells read as.
TEST(SmallStackTest, AShortStackBesidePhrasesIsToldAsItIs)
{
    const Request request =
        HomeWith("1|卧室人感是有人且夜间时段|打开卧室灯", "1|卧室人感是有人|空调=" + Nested("制冷", 999));
    const Outcome small = OnThread(300u * 1024u, [&] { return Compile(request); });
    EXPECT_TRUE(Mentions(small, "语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:6004;"))
        << small.error;
    const Outcome roomy = OnThread(kRoomyThread, [&] { return Compile(request); });
    EXPECT_TRUE(Mentions(
        roomy, "语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:6003;token:卧室人感是有人;"))
        << roomy.error;
}

// A host's thread whose own frames are deep when it calls has the default 1 MiB and
// too little of it free: the compile ends with the record, and once the host's frames
// are gone, the same thread compiles the same request.
TEST(SmallStackTest, AThreadThatHasUsedMostOfItsStackGetsTheRecordAndLaterCompiles)
{
    const Request request = HomeWith(kRuleStatement, "5|" + Nested("室温>=30") + "|空调=制冷");
    Outcome deep{false, ""};
    Outcome shallow{false, ""};
    EXPECT_TRUE(small_stack::runOnThread(kRoomyThread, [&] {
        WithStackLeft(300u * 1024u, [&] { deep = Compile(request); });
        shallow = Compile(request);
    }));
    EXPECT_FALSE(deep.succeeded);
    EXPECT_TRUE(Mentions(deep, "语句编号:5;") && Mentions(deep, "错误码:6004;")) << deep.error;
    EXPECT_TRUE(shallow.succeeded) << shallow.error;
}

// A thread with not even the reserve left fails before anything is read, with the
// same record and no statement.
TEST(SmallStackTest, AThreadWithoutTheReserveFailsAtTheStart)
{
    const Outcome outcome = OnThread(64u * 1024u, [] { return Compile(HomeRequest()); });
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.error, "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:137;"
                             "线程栈剩余空间不足以编译语句");
}

// The C interface reads a request's JSON by recursion, as deep as it nests: on a
// thread without the stack a request needs, a request nested to cJSON's limit is not
// read, and the compile and the token list fail with the record of their start.
TEST(SmallStackTest, ARequestIsNotReadOnAThreadWithoutTheStackItNeeds)
{
    std::string request = RequestJson(HomeRequest());
    request.insert(request.size() - 1, ",\"deep\":" + std::string(999, '[') + std::string(999, ']'));
    const auto compile = [&request] {
        return ThroughTheCInterface([&request] {
            bool ok = false;
            int length = 0;
            FreeCqxData(CqxCompile(request.c_str(), &ok, &length));
            return ok;
        });
    };
    const auto tokens = [&request] {
        return ThroughTheCInterface([&request] {
            int length = 0;
            const char* answer = CqxGetTokenList(request.c_str(), "窗帘是开", "", "打开卧室灯", "", &length);
            FreeCqxData(answer);
            return answer != nullptr && length > 0;
        });
    };
    for (const std::function<Outcome()>& road : {std::function<Outcome()>(compile), std::function<Outcome()>(tokens)}) {
        const Outcome outcome = OnThread(64u * 1024u, road);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.error, "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:137;"
                                 "线程栈剩余空间不足以编译语句");
    }
}

// A thread with the compile's reserve left, but too little for the data load and
// the start of the conversion script, fails before either runs, on every road, with
// the record of a thread that has not even the reserve; with room, each is answered.
TEST(SmallStackTest, AThreadWithTooLittleForTheScriptsStartFailsBeforeTheDataLoad)
{
    const auto classTokens = [](const Request& request) {
        QXCompiler compiler;
        compiler.SetLogout(
            "home", [](const std::string&, QXCompileLogInfo*, void*) {}, nullptr);
        const std::string answer = compiler.GetTokenList(request, "窗帘是开", "", "打开卧室灯", "");
        const QXCompileLogInfo* error = compiler.GetErr();
        return Outcome{!answer.empty(), error ? error->LogToString() : ""};
    };
    const auto cTokens = [](const Request& request) {
        return ThroughTheCInterface([&request] {
            int length = 0;
            const char* answer =
                CqxGetTokenList(RequestJson(request).c_str(), "窗帘是开", "", "打开卧室灯", "", &length);
            FreeCqxData(answer);
            return answer != nullptr && length > 0;
        });
    };
    const struct {
        const char* name;
        std::function<Outcome(const Request&)> request;
    } roads[] = {{"compile", Compile},
                 {"C compile", CompileThroughTheCInterface},
                 {"tokens", classTokens},
                 {"C tokens", cTokens}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const Outcome small = OnThread(160u * 1024u, [&] { return road.request(HomeRequest()); });
        EXPECT_FALSE(small.succeeded);
        EXPECT_EQ(small.error,
                  "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:137;"
                  "线程栈剩余空间不足以编译语句");
        const Outcome roomy = OnThread(kRoomyThread, [&] { return road.request(HomeRequest()); });
        EXPECT_TRUE(roomy.succeeded) << roomy.error;
    }
}

// Token lists of the deepest statements: a part of 990 phrases joined by 且 is
// answered on a small thread, its trees printed and released without recursion; a
// part nested too deep for the thread fails with the record, and is answered on a
// roomy one.
TEST(SmallStackTest, TokenListsOfTheDeepestPartsAnswerOrEndWithTheRecord)
{
    const Outcome chain = OnThread(kSmallThread, [] { return TokenList(Joined("窗帘是开", "且", 990), "打开卧室灯"); });
    EXPECT_TRUE(chain.succeeded) << chain.error;

    const struct {
        const char* name;
        std::string eventCondition;
        std::string trueResult;
        std::string code;
    } cases[] = {
        {"rule language", Nested("室温>=30"), "空调=制冷", "错误码:6004;"},
        {"phrases", Nested("窗帘是开"), "打开卧室灯", "错误码:137;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = [&] { return TokenList(c.eventCondition, c.trueResult); };
        const Outcome small = OnThread(kSmallThread, request);
        EXPECT_FALSE(small.succeeded);
        EXPECT_TRUE(Mentions(small, c.code) && Mentions(small, "线程栈剩余空间不足以编译语句")) << small.error;
        const Outcome roomy = OnThread(kRoomyThread, request);
        EXPECT_TRUE(roomy.succeeded) << roomy.error;
    }
}
