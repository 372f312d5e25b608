// The compiler on a thread of the size a Java VM gives its threads: the
// deepest statement it accepts compiles, and a conversion script that nests
// without end ends with an Error record, through the class and the C
// interface alike, instead of ending the process.
#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "qxcompiler/CQxCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "tests/qxcompiler/Fixtures.h"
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

Outcome CompileThroughTheCInterface(const Request& request)
{
    CqxSetLogout(
        "c", [](const char*, const char*, void*) {}, nullptr);
    bool ok = false;
    int length = 0;
    FreeCqxData(CqxCompile(RequestJson(request).c_str(), &ok, &length));
    const char* error = CqxGetErr(&length);
    Outcome outcome{ok, error != nullptr ? std::string(error, static_cast<size_t>(length)) : ""};
    FreeCqxData(error);
    FreeCqxQXCompile();
    CqxSetLogout("c", nullptr, nullptr);
    return outcome;
}

Outcome OnASmallThread(Outcome (*compile)(const Request&), const Request& request)
{
    Outcome outcome{false, "the thread did not start"};
    EXPECT_TRUE(small_stack::runOnStack(small_stack::kThreadStack, [&] { outcome = compile(request); }));
    return outcome;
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

TEST(SmallStackTest, AScriptThatNestsWithoutEndEndsWithAnErrorRecordOnASmallThread)
{
    const Request request = WithScript("local function nest() string.gsub('x', 'x', nest) return 'x' end nest()\n");
    for (auto compile : {Compile, CompileThroughTheCInterface}) {
        const Outcome outcome = OnASmallThread(compile, request);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.error.find("C stack overflow"), std::string::npos) << outcome.error;
    }
}
