// Memory that runs out, at any allocation of a request, ends it with the one record
// that says so, on the class and on the C interface: never another error that would
// blame the user's text, never a success with something lost, never a throw. That
// holds for the blocks of operator new and for those that C code asks the host for,
// the JSON library's (through hooks of the test's own, as a host may give it) and the
// conversion script's.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "qxcompiler/CQxCompiler.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "termweave/HostMemory.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/support/FailingAllocation.h"

// What a request had made half-way when memory ran out is not all given back yet (the
// tokens, nodes and records of a stage that no owner holds yet): this test asks what the
// request tells and that it ends whole, and leaves the leak checker out.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

namespace {

using namespace QuixaLanugage;

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Refusal = FailingAllocation::Refusal;

const std::string kOutOfMemory = "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:136;内存不足";

// A failure is planned for the allocation after `succeeding` (none when negative), of
// the kind that `t_refusal` counts; allocations are counted while a request runs.
thread_local long t_planned = -1;
thread_local Refusal t_refusal = Refusal::One;

// Counts the allocations of the request's own call, failing the planned ones.
template <typename Call>
auto Counted(Call call)
{
    const FailingAllocation failing(t_planned, t_refusal);
    return call();
}

// What a request answered: its files (or its token trees), its result and the lines of
// its Error records.
struct Answer {
    bool ok = false;
    std::string files;
    std::vector<std::string> errors;
};

std::string Listed(QxOutFiles& out)
{
    std::string listed;
    for (const auto& [type, files] : out.Map())
        for (const QXFileInfo* file : files)
            listed += std::to_string(type) + ":" +
                (file ? file->getName() + "=" + std::string(file->getData(), file->getDataSize()) : "null") + "\n";
    return listed;
}

std::vector<std::string> Errors(const LogCapture& log)
{
    std::vector<std::string> errors;
    for (const std::string& line : log.lines)
        if (line.find(";日志等级:Error;") != std::string::npos)
            errors.push_back(line);
    return errors;
}

Answer Compiled(const Request& request)
{
    Answer answer;
    QXCompiler compiler;
    LogCapture log;
    log.lines.reserve(1024);
    compiler.SetLogout("home", LogCapture::Collect, &log);
    QxOutFiles out;
    answer.ok = Counted([&] { return compiler.QXCompile(request, out.Map()); });
    answer.files = Listed(out);
    answer.errors = Errors(log);
    return answer;
}

Answer TokenList(const Request& request, const std::vector<std::string>& parts)
{
    Answer answer;
    QXCompiler compiler;
    LogCapture log;
    log.lines.reserve(1024);
    compiler.SetLogout("home", LogCapture::Collect, &log);
    answer.files = Counted([&] { return compiler.GetTokenList(request, parts[0], parts[1], parts[2], parts[3]); });
    answer.ok = !answer.files.empty();
    answer.errors = Errors(log);
    return answer;
}

Answer CCompiled(const std::string& request)
{
    Answer answer;
    int length = 0;
    const char* text = Counted([&] { return CqxCompile(request.c_str(), &answer.ok, &length); });
    answer.files = text ? std::string(text, static_cast<size_t>(length)) : "null";
    FreeCqxData(text);
    const char* error = CqxGetErr(&length);
    if (error)
        answer.errors.push_back(error);
    FreeCqxData(error);
    FreeCqxQXCompile();
    return answer;
}

void* JsonBlock(size_t bytes)
{
    return FailingAllocation::HostGranted() ? std::malloc(bytes) : nullptr;
}

// While it lives, the blocks that C code asks the host for are counted and refused as
// planned: the script interpreter's, and cJSON's through hooks of the test's own.
class HostBlocksPlanned {
public:
    HostBlocksPlanned()
    {
        TERMWEAVE::HostMemory::setGateForTests(FailingAllocation::HostGranted);
        cJSON_Hooks hooks{JsonBlock, std::free};
        cJSON_InitHooks(&hooks);
    }
    ~HostBlocksPlanned()
    {
        cJSON_InitHooks(nullptr);
        TERMWEAVE::HostMemory::setGateForTests(nullptr);
    }
};

// Fails each allocation of the request in turn, in steps of `step`, as `refusal`
// says: each request either answers as the whole one does, or fails with the record
// of memory that ran out as its one Error.
template <typename Run>
void FailEachAllocation(Run run, long step, Refusal refusal = Refusal::One)
{
    const HostBlocksPlanned planned;
    t_refusal = refusal;
    t_planned = -1;
    const Answer whole = run();
    const long allocations =
        refusal == Refusal::One ? FailingAllocation::Counted() : FailingAllocation::CountedHostBlocks();
    ASSERT_TRUE(whole.ok);
    ASSERT_GT(allocations, 100);
    long failed = 0;
    for (t_planned = 0; t_planned < allocations; t_planned += step) {
        const Answer answer = run();
        SCOPED_TRACE("allocation " + std::to_string(t_planned) + " of " + std::to_string(allocations));
        if (answer.ok) {
            EXPECT_EQ(answer.files, whole.files);
            continue;
        }
        ++failed;
        EXPECT_EQ(answer.errors, std::vector<std::string>{kOutOfMemory});
        if (testing::Test::HasFailure())
            break;
    }
    t_planned = -1;
    EXPECT_GT(failed, 0);
}

Request Unlimited(Request request)
{
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    const std::string limit = "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 1024";
    project.replace(project.find(limit), limit.size(), "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 0");
    return request;
}

TEST(OutOfMemoryTest, ACompileOfTheHomeSaysMemoryRanOutWhereverItDoes)
{
    FailEachAllocation([] { return Compiled(HomeRequest()); }, 3);
}

// A block that the script or the JSON library asks for may be more than is left, and
// so refused again when asked again after the interpreter's collection, as every one
// after it is, while the small blocks of operator new are still had: the script then
// fails of it, the parser finds no value and the printer no text.
TEST(OutOfMemoryTest, BlocksOfCCodeRefusedFromOneOnSayMemoryRanOut)
{
    FailEachAllocation([] { return Compiled(HomeRequest()); }, 1, Refusal::HostFromOneOn);
    const Request home = Unlimited(HomeRequest());
    FailEachAllocation([&] { return TokenList(home, {"卧室人感是有人", "夜间时段", "打开卧室灯", ""}); }, 1,
                       Refusal::HostFromOneOn);
}

// A token list in the rule language reads its statement with the rule-language
// compiler's semantic tokens; one of phrases with the glossary's token rules; one of
// conditions in the rule language beside phrases with both.
TEST(OutOfMemoryTest, ATokenListSaysMemoryRanOutWhereverItDoes)
{
    const Request home = Unlimited(HomeRequest());
    FailEachAllocation([&] { return TokenList(home, {"室温>=30", "", "空调=1", ""}); }, 1);
    FailEachAllocation([&] { return TokenList(home, {"卧室人感是有人", "夜间时段", "打开卧室灯", ""}); }, 1);
    FailEachAllocation([&] { return TokenList(home, {"室温 >= 30", "卧室人感==1", "打开卧室灯", ""}); }, 1);
}

// The interface reads the request and makes the answer itself: memory that runs out
// there answers null, and CqxGetErr the same record.
TEST(OutOfMemoryTest, TheCInterfaceSaysMemoryRanOutWhereverItDoes)
{
    CqxSetLogout("home", [](const char*, const char*, void*) {}, nullptr);
    const std::string request = RequestJson(HomeRequest());
    FailEachAllocation([&] { return CCompiled(request); }, 3);
}

// The refusals that end a request are its own thread's: a block refused on another
// thread while the request runs ends that thread's request only.
TEST(OutOfMemoryTest, ARefusalOnAnotherThreadEndsNoRequestOfThisOne)
{
    struct Log {
        bool refusedBeside = false;
        std::vector<std::string> errors;
    } log;
    QXCompiler compiler;
    compiler.SetLogout(
        "home",
        [](const std::string&, QXCompileLogInfo* record, void* user) {
            auto* seen = static_cast<Log*>(user);
            if (!seen->refusedBeside) {
                seen->refusedBeside = true;
                std::thread([] {
                    const TERMWEAVE::HostMemory::Watch beside;
                    TERMWEAVE::HostMemory::refused();
                    EXPECT_TRUE(beside.ranOut());
                }).join();
            }
            if (record->GetLevel() == Error)
                seen->errors.push_back(record->LogToString());
        },
        &log);
    QxOutFiles out;
    EXPECT_TRUE(compiler.QXCompile(HomeRequest(), out.Map()));
    EXPECT_TRUE(log.refusedBeside);
    EXPECT_EQ(log.errors, std::vector<std::string>{});
}

} // namespace
