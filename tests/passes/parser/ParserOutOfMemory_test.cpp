// Memory that runs out anywhere in a parse gives back every token the parse read and
// every node it made. The parses run on a thread of their own: when a thread ends, its
// pools of tokens and nodes give their memory back only if every block is back, so a
// block lost holds its pool's memory after the thread. In the sanitizer build, whose
// pools hand every block to the heap, the leak checker runs after the last allocation
// failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "passes/parser/Parser.h"
#include "seedtables/LanguageData.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/Repeated.h"
#include "tests/support/Statements.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QX_LEAKS_CHECKED 1
#endif

using namespace LanugageV4;

namespace {

// Far less than what one pool holds while any block of it is out.
constexpr std::size_t kHeapSlack = 64 * 1024;

// What became of a parse of the statements; its trees are given back.
enum class Parse { Tree, Refused, RanOut };

Parse Parsed(CLanguageData& data, const StatementMap& statements, long succeeding)
{
    std::vector<CSyntaxTreeNode*> trees;
    Parse parse = Parse::RanOut;
    {
        const FailingAllocation failing(succeeding);
        try {
            CParser(&data).Analyze(statements, trees);
            parse = trees.size() == 1 && trees[0] ? Parse::Tree : Parse::Refused;
        } catch (const std::bad_alloc&) {
        }
    }
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    return parse;
}

// Fails each allocation of a parse of the statement in turn.
void FailEachAllocation(CLanguageData& data, const std::string& statement)
{
    const std::map<int, std::string> texts{{1, statement}};
    const StatementMap statements = StatementsOf(texts);
    // The thread's first parse also sets up its pools: the allocations of the second
    // are those of every parse.
    ASSERT_EQ(Parsed(data, statements, -1), Parse::Tree);
    ASSERT_EQ(Parsed(data, statements, -1), Parse::Tree);
    const long allocations = FailingAllocation::Counted();
    ASSERT_GT(allocations, 8);
    for (long succeeding = 0; succeeding < allocations; ++succeeding)
        EXPECT_EQ(Parsed(data, statements, succeeding), Parse::RanOut) << "allocation " << succeeding;
}

} // namespace

TEST(ParserOutOfMemory, EveryTokenAndNodeIsGivenBackWhereverMemoryRunsOut)
{
    const struct {
        const char* name;
        std::string statement;
    } cases[] = {
        // 124 tokens, read as the parser goes: its token list grows eight times.
        {"a token list that grows", ::Joined("a==1", "&&", 20) + "@b=1;" + ::Joined("c=2", ";", 10) + "!"},
        // A node's list of brackets is made for its first one, and a list of children
        // takes room from the heap for a third: a node made is lost unless it is
        // listed before it is let go.
        {"a call of three arguments, one in brackets", "f((a),b,c)==1@d=1!"},
    };
    logtest::LogRecorder log;
    CLanguageLogger logger{"test", LEVEL_ERROR, &logtest::LogRecorder::Record, &log};
    CLanguageData data{&logger};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = HeapInUse();
        std::thread([&] {
            SCOPED_TRACE(c.name);
            FailEachAllocation(data, c.statement);
        }).join();
        EXPECT_LT(HeapInUse(), before + kHeapSlack);
    }
#ifdef QX_LEAKS_CHECKED
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
