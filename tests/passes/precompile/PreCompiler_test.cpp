/*
 * Checks that CPreCompiler::PreCompile writes each statement of a StatementMap, unchanged, as one
 * debug record of the precompile module, in ascending key order. The fixture wires a
 * CLanguageLogger to a LogRecorder and hands that logger to the CLanguageData the precompiler is
 * built on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "language/LanguageLogger.h"
#include "passes/precompile/PreCompiler.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

using namespace LanugageV4;
using logtest::LogRecorder;

namespace {

class PreCompilerTest : public ::testing::Test {
protected:
    LogRecorder log;
    // Members initialise in declaration order, so log exists before the logger takes its address,
    // and the logger exists before data takes its own.
    CLanguageLogger logger{"test", LEVEL_DEBUG, &LogRecorder::Record, &log};
    CLanguageData data{&logger};
};

TEST_F(PreCompilerTest, EchoesEveryStatementInRowOrder)
{
    const StatementMap statements = {{12, "温度 > 26 @ 空调 = 1 !"},
                                     {3, "a == 1 @ b = 2 !"},
                                     {7, "  s == \"开 灯\" @ x = 1 !"}};

    CPreCompiler(&data).PreCompile(statements);

    ASSERT_EQ(log.records.size(), 3u);
    // Order follows the keys 3, 7 and 12 rather than the order written, with leading spaces and
    // quoted text kept as they are.
    const char* expected[] = {"a == 1 @ b = 2 !", "  s == \"开 灯\" @ x = 1 !", "温度 > 26 @ 空调 = 1 !"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.records[i].level, LEVEL_DEBUG);
        EXPECT_EQ(log.records[i].module, MODULE_PRECOMPILE);
        EXPECT_EQ(log.records[i].message, expected[i]);
    }
    EXPECT_FALSE(data.HasErr());
}

TEST_F(PreCompilerTest, EmitsNothingForNoStatementsOrAboveDebugLevel)
{
    const StatementMap none;
    CPreCompiler(&data).PreCompile(none);
    EXPECT_TRUE(log.records.empty());

    // At info level the debug records are dropped, so a statement that would otherwise be echoed
    // leaves the recorder empty.
    logger.SetLogLevel(LEVEL_INFO);
    const StatementMap statements = {{1, "a @ b = 1 !"}};
    CPreCompiler(&data).PreCompile(statements);
    EXPECT_TRUE(log.records.empty());
}

} // namespace
