// Memory that runs out anywhere in a parse gives back every token the parse read and
// every node it made. This program runs with the leak checker on (in the sanitizer
// build), which checks after the last allocation failed.
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "passes/parser/Parser.h"
#include "seedtables/LanguageData.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/Repeated.h"
#include "tests/support/Statements.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QX_LEAKS_CHECKED 1
#endif

using namespace LanugageV4;

namespace {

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

} // namespace

// A statement of 124 tokens, read as the parser goes: its token list grows eight times.
TEST(ParserOutOfMemory, EveryTokenReadIsGivenBackWhereverMemoryRunsOut)
{
    logtest::LogRecorder log;
    CLanguageLogger logger{"test", LEVEL_ERROR, &logtest::LogRecorder::Record, &log};
    CLanguageData data{&logger};
    const std::map<int, std::string> texts{{1, ::Joined("a==1", "&&", 20) + "@b=1;" + ::Joined("c=2", ";", 10) + "!"}};
    const StatementMap statements = StatementsOf(texts);
    // The thread's first parse also sets up its pools: the allocations of the second
    // are those of every parse.
    ASSERT_EQ(Parsed(data, statements, -1), Parse::Tree);
    ASSERT_EQ(Parsed(data, statements, -1), Parse::Tree);
    const long allocations = FailingAllocation::Counted();
    ASSERT_GT(allocations, 8);
    for (long succeeding = 0; succeeding < allocations; ++succeeding)
        EXPECT_EQ(Parsed(data, statements, succeeding), Parse::RanOut) << "allocation " << succeeding;
#ifdef QX_LEAKS_CHECKED
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
