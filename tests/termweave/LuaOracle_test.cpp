// The comparer of the differential tests cannot pass having compared nothing:
// a prelude or a chunk that plain Lua cannot run fails the test, and so does a
// test that compared no chunk.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/termweave/LuaOracle.h"

using lua_oracle::Differences;
using lua_oracle::Interpreter;

TEST(TermweaveLuaOracle, AnswersThatCompareNothingFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(Interpreter(false, "error('broken', 0)"), "Lua failed to run the prelude: broken");
    EXPECT_NONFATAL_FAILURE(Interpreter(true, "error('broken', 0)"), "the sandbox failed to run the prelude: broken");
    // Both interpreters fail alike here, which once passed as an agreement.
    EXPECT_NONFATAL_FAILURE(
        {
            Interpreter lua(false, "");
            Interpreter ours(true, "");
            Differences differences;
            differences.compare(lua, ours, "return missing()", "a call of nothing");
        },
        "Lua failed to run");
    EXPECT_NONFATAL_FAILURE({ Differences differences; }, "no chunk was compared");
}
