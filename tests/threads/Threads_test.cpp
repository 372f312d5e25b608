// Homes compiled on several threads at once, one compiler each, round after round:
// every thread's answer must equal the answer of a compile that ran alone. A host
// such as the Java bridge runs its requests this way; in the ThreadSanitizer build the
// same tests show any state that two compilers share without a guard (the block
// pools, static tables, the glossary engine's interpreter and its watchdog).
#include "qxcompiler/CQxCompiler.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/qxcompiler/Fixtures.h"
#include "tests/support/HeapInUse.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

const int kThreads = 4;
const int kRounds = 3;

// A glossary statement and a rule-language one, as an editor sends them.
const std::vector<std::vector<std::string>> kStatements{
    {"卧室人感是有人或室温高于28", "夜间时段", "把空调设为制冷同时关闭窗帘", ""},
    {"室温>=30", "卧室人感==1", "空调=1", "空调=0"},
};

void Collect(const std::string&, QXCompileLogInfo* record, void* user)
{
    *static_cast<std::string*>(user) += record->LogToString() + "\n";
}

// The home with one statement changed: the glossary script refuses a phrase, or
// the lower layer a condition; both end in an Error record.
std::vector<Request> HomeAndBrokenHomes()
{
    std::vector<Request> requests;
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                          {"把灯光调到柔和", "把灯光调到温暖"},
                                                          {"6|室温低于16|把空调设为制热", "6|湿度<16|空调=2"}}) {
        Request request = HomeRequest();
        std::string& user = request[QX_FILE_TYPE_USER];
        if (!from.empty())
            user.replace(user.find(from), from.size(), to);
        requests.push_back(request);
    }
    return requests;
}

// The example home's statements written `copies` times over and numbered on, in
// its two groups: a home of 8 x `copies` statements, whose compile makes and drops
// tokens, tree nodes and values by the ten thousand.
Request CopiedHome(int copies)
{
    Request request = HomeRequest();
    std::string& user = request[QX_FILE_TYPE_USER];
    const size_t table = user.find("语句编号|条件|结果\n") + std::string("语句编号|条件|结果\n").size();
    std::istringstream rows(user.substr(table));
    std::vector<std::string> statements;
    for (std::string row; std::getline(rows, row);)
        if (!row.empty() && row.rfind("//", 0) != 0)
            statements.push_back(row.substr(row.find('|')));
    user.erase(table);
    std::string living;
    std::string bedroom;
    for (int copy = 0; copy < copies; ++copy)
        for (size_t i = 0; i < statements.size(); ++i) {
            const std::string number = std::to_string(copy * statements.size() + i + 1);
            user += number + statements[i] + "\n";
            // Statements 1, 6 and 7 of the example are the bedroom's.
            std::string& group = i == 0 || i == 5 || i == 6 ? bedroom : living;
            group += (group.empty() ? "" : ", ") + number;
        }
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"QX_CONFIG_MAX_LOGICCOUNT\": 100", "\"QX_CONFIG_MAX_LOGICCOUNT\": 500"},
             {"\"QX_CONFIG_MAX_LOGIC_TRIGGERED\": 50", "\"QX_CONFIG_MAX_LOGIC_TRIGGERED\": 100000"},
             {"\"QX_CONFIG_MAX_YLCSEGBYTES\": 65536", "\"QX_CONFIG_MAX_YLCSEGBYTES\": 0"},
             {"\"QX_CONFIG_MAX_ALL_YLCSEGBYTES\": 131072", "\"QX_CONFIG_MAX_ALL_YLCSEGBYTES\": 0"},
             {"[2, 3, 4, 5, 8]", "[" + living + "]"},
             {"[1, 6, 7]", "[" + bedroom + "]"}})
        project.replace(project.find(from), from.size(), to);
    return request;
}

// Everything the compiles and the token lists give back, as one text: each
// result, each output file's group, statements and bytes, the lists over the
// first request, and every log record.
std::string CompileAndList(const std::vector<Request>& requests)
{
    std::string answer;
    std::string log;
    for (const Request& request : requests) {
        QXCompiler compiler;
        compiler.SetLogout("thread", Collect, &log);
        QxOutFiles out;
        answer += compiler.QXCompile(request, out.Map()) ? "compiled\n" : "failed\n";
        for (const auto& [type, files] : out.Map())
            for (QXFileInfo* file : files) {
                answer += std::to_string(type) + (file ? " " + file->getName() + ":" : " null:");
                if (file) {
                    for (int number : file->getNoVec())
                        answer += std::to_string(number) + ",";
                    answer += std::string(file->getData(), file->getDataSize());
                }
                answer += "\n";
            }
    }
    for (const auto& parts : kStatements) {
        QXCompiler compiler;
        compiler.SetLogout("thread", Collect, &log);
        answer += compiler.GetTokenList(requests[0], parts[0], parts[1], parts[2], parts[3]) + "\n";
    }
    return answer + log;
}

void CollectC(const char*, const char* text, void* user)
{
    *static_cast<std::string*>(user) += std::string(text) + "\n";
}

std::string Take(const char* block, int length)
{
    std::string text = block ? std::string(block, length) : "(null)";
    FreeCqxData(block);
    return text;
}

// The same through the C interface, whose one compiler serves one caller at a time.
std::string CompileAndListInC(const std::string& request)
{
    std::string answer;
    std::string log;
    CqxSetLogout("c", CollectC, &log);
    bool ok = false;
    int length = 0;
    const char* compiled = CqxCompile(request.c_str(), &ok, &length);
    answer += (ok ? "compiled\n" : "failed\n") + Take(compiled, length) + "\n";
    FreeCqxQXCompile();
    for (const auto& parts : kStatements) {
        const char* list = CqxGetTokenList(request.c_str(), parts[0].c_str(), parts[1].c_str(), parts[2].c_str(),
                                           parts[3].c_str(), &length);
        answer += Take(list, length) + "\n";
        FreeCqxQXCompile();
    }
    CqxSetLogout("c", nullptr, nullptr);
    return answer + log;
}

// The first line where the answer differs from the one expected (the answers
// hold whole files' bytes, too long to print whole); empty when they are equal.
std::string FirstDifference(const std::string& answer, const std::string& expected)
{
    std::istringstream answerLines(answer);
    std::istringstream expectedLines(expected);
    std::string got;
    std::string wanted;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(answerLines, got));
        const bool moreWanted = static_cast<bool>(std::getline(expectedLines, wanted));
        if (!more && !moreWanted)
            return "";
        if (more != moreWanted || got != wanted)
            return "line " + std::to_string(line) + ": \"" + got.substr(0, 200) + "\" instead of \"" +
                wanted.substr(0, 200) + "\"";
    }
}

// Runs the jobs on threads of their own, all let go at one moment.
std::vector<std::string> RunTogether(const std::vector<std::function<std::string()>>& jobs)
{
    std::promise<void> start;
    std::shared_future<void> started = start.get_future().share();
    std::vector<std::string> answers(jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] {
            started.wait();
            answers[i] = jobs[i]();
        });
    start.set_value();
    for (std::thread& thread : threads)
        thread.join();
    return answers;
}

TEST(ThreadsTest, CompilersOnFourThreadsAnswerAsAloneRoundAfterRound)
{
    const std::vector<Request> requests = HomeAndBrokenHomes();
    const std::string requestJson = RequestJson(HomeRequest());
    const std::string alone = CompileAndList(requests);
    const std::string aloneInC = CompileAndListInC(requestJson);
    ASSERT_EQ(alone.rfind("compiled\n", 0), 0u) << alone;
    for (const char* error : {"错误码:104;把灯光调到温暖", "错误码:4100;tokenValue:湿度"})
        ASSERT_NE(alone.find(error), std::string::npos) << error;
    ASSERT_EQ(aloneInC.rfind("compiled\n", 0), 0u) << aloneInC;

    for (int round = 0; round < kRounds; ++round) {
        // One thread a round takes the C interface, a different one each round;
        // the others compile through the class alongside it.
        const int cThread = round % kThreads;
        std::vector<std::function<std::string()>> jobs;
        for (int i = 0; i < kThreads; ++i)
            jobs.push_back(i == cThread ? std::function<std::string()>([&] { return CompileAndListInC(requestJson); })
                                        : std::function<std::string()>([&] { return CompileAndList(requests); }));
        const std::vector<std::string> answers = RunTogether(jobs);
        for (int i = 0; i < kThreads; ++i)
            EXPECT_EQ(FirstDifference(answers[i], i == cThread ? aloneInC : alone), "")
                << "round " << round << ", thread " << i;
    }
}

// Six homes of 40 to 240 statements, each compiled on a thread of its own while the
// others compile theirs, round after round on new threads; every answer is byte for
// byte the one its home gets alone. Each thread cuts its tokens, nodes and values
// from pool chunks of its own and gives them back when it ends: a block handed out
// twice, or a chunk given back while in use, shows here.
TEST(ThreadsTest, DifferentLargerHomesOnSixThreadsAnswerAsAlone)
{
    const int homeCount = 6;
    std::vector<std::vector<Request>> homes;
    std::vector<std::string> alone;
    for (int i = 0; i < homeCount; ++i) {
        homes.push_back({CopiedHome(5 * (i + 1))});
        alone.push_back(CompileAndList(homes.back()));
        ASSERT_EQ(alone.back().rfind("compiled\n", 0), 0u) << alone.back().substr(0, 2000);
    }
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::function<std::string()>> jobs;
        for (int i = 0; i < homeCount; ++i)
            jobs.push_back([&, i] { return CompileAndList(homes[i]); });
        const std::vector<std::string> answers = RunTogether(jobs);
        for (int i = 0; i < homeCount; ++i)
            EXPECT_EQ(FirstDifference(answers[i], alone[i]), "") << "round " << round << ", home " << i;
    }
}

// A host that compiles on threads it starts and ends, over and over, holds no more
// memory after many rounds than after the first few: what a thread keeps for its
// next compile goes back when the thread ends.
TEST(ThreadsTest, ThreadsThatEndGiveBackWhatTheirCompilesKept)
{
    const std::vector<Request> home{CopiedHome(10)};
    const auto round = [&] {
        RunTogether(std::vector<std::function<std::string()>>(kThreads, [&] { return CompileAndList(home); }));
    };
    round();
    round();
    const size_t settled = HeapInUse();
    for (int i = 0; i < 10; ++i)
        round();
    // Far less than one thread's share of the pools.
    EXPECT_LT(HeapInUse(), settled + 64 * 1024);
}

} // namespace
