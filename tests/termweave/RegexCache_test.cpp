// The rules' compiled expressions and what they matched, kept for a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "termweave/RegexCache.h"
#include "tests/support/Repeated.h"

using TERMWEAVE::MatchBudget;
using TERMWEAVE::RegexCache;

namespace {

MatchBudget StepsOf(unsigned long long steps)
{
    MatchBudget budget;
    budget.reset(steps, nullptr);
    return budget;
}

} // namespace

// An expression and a text are found again by where their holders keep them, and
// only while they read the same there: one changed in place is matched as it reads.
TEST(TermweaveRegexCache, AnExpressionOrTextChangedInPlaceIsMatchedAsItNowReads)
{
    RegexCache cache;
    MatchBudget steps = StepsOf(1000000);
    std::string expression = "(a)b";
    std::string text = "ab";
    std::vector<std::string> captures;
    EXPECT_TRUE(cache.matchWhole(expression, text, &captures, steps));
    EXPECT_EQ(captures, std::vector<std::string>{"a"});
    expression = "(a)c";
    EXPECT_FALSE(cache.matchWhole(expression, text, &captures, steps));
    text = "ac";
    EXPECT_TRUE(cache.matchWhole(expression, text, &captures, steps));
    EXPECT_EQ(captures, std::vector<std::string>{"a"});
    EXPECT_FALSE(cache.matchWhole(std::string("(a)b"), text, nullptr, steps));
    EXPECT_TRUE(cache.matchWhole(std::string("(a)b"), std::string("ab"), nullptr, steps));
}

// What is kept is what the match gave: the captures of a kept match come back the same.
TEST(TermweaveRegexCache, AKeptMatchGivesItsCapturesAgain)
{
    RegexCache cache;
    MatchBudget steps = StepsOf(1000000);
    const std::string expression = "(\\S+?)高于(\\d+)";
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> captures;
        EXPECT_TRUE(cache.matchWhole(expression, "室温高于30", &captures, steps));
        EXPECT_EQ(captures, (std::vector<std::string>{"室温", "30"}));
        EXPECT_FALSE(cache.matchWhole(expression, "室温低于30", &captures, steps));
    }
    EXPECT_THROW(cache.matchWhole("(", "a", nullptr, steps), boost::regex_error);
    EXPECT_THROW(cache.matchWhole("(", "a", nullptr, steps), boost::regex_error);
}

// What a match spends is counted by the work it does, reading or not: a kept
// outcome spends nothing, and where the text fails at its first byte an expression
// of 1,000 groups still spends a step on each group's bounds.
TEST(TermweaveRegexCache, AMatchSpendsTheStepsOfItsWorkAndAKeptOutcomeNone)
{
    RegexCache cache;
    MatchBudget steps = StepsOf(100000000);
    const std::string groups = Repeated("(a)", 1000);
    EXPECT_FALSE(cache.matchWhole(groups, "b", nullptr, steps));
    const unsigned long long afterFirst = steps.left();
    EXPECT_FALSE(cache.matchWhole(groups, "b", nullptr, steps));
    EXPECT_EQ(steps.left(), afterFirst);
    EXPECT_FALSE(cache.matchWhole(groups, "c", nullptr, steps));
    EXPECT_GT(afterFirst - steps.left(), 1000u);
}

// A match that would spend more than the caller has left stops where they run out,
// short of its own bound, and leaves none.
TEST(TermweaveRegexCache, AMatchStopsWhereTheCallersStepsRunOut)
{
    RegexCache cache;
    MatchBudget steps = StepsOf(1000000);
    const std::string costly = "(?:.*){3}丙";
    EXPECT_FALSE(cache.matchWhole(costly, "室温低于10", nullptr, steps));
    const unsigned long long compiled = steps.left();
    EXPECT_FALSE(cache.matchWhole(costly, "室温低于11", nullptr, steps));
    steps = StepsOf((compiled - steps.left()) / 2);
    try {
        cache.matchWhole(costly, "室温低于12", nullptr, steps);
        ADD_FAILURE() << "the match went on past the caller's steps";
    } catch (const boost::regex_error& e) {
        EXPECT_EQ(e.code(), boost::regex_constants::error_complexity);
    }
    EXPECT_EQ(steps.left(), 0u);
}

// The library compiles some expressions at microseconds a byte: an expression is
// charged for its bytes before it is compiled, and one that the caller's steps do not
// cover is never compiled.
TEST(TermweaveRegexCache, CompilingAnExpressionIsChargedForItsBytesFirst)
{
    RegexCache cache;
    const std::string alternatives = "丙(?:" + Joined("a", "|", 30000) + ")";
    MatchBudget steps = StepsOf(alternatives.size());
    EXPECT_THROW(cache.matchWhole(alternatives, "a", nullptr, steps), boost::regex_error);
    EXPECT_EQ(steps.left(), 0u);
    steps = StepsOf(100000000);
    EXPECT_FALSE(cache.matchWhole(alternatives, "a", nullptr, steps));
    EXPECT_GT(100000000 - steps.left(), alternatives.size());
}

// An expression that cannot be matched is refused on every try and compiled once,
// charged its compile only then: a malformed one, one longer than any rule needs, and
// one that calls a group of its own, however it is written.
TEST(TermweaveRegexCache, AnExpressionThatCannotBeMatchedIsRefusedEveryTryAndCompiledOnce)
{
    const struct {
        std::string expression;
        const char* said; // in the error's words, when it is ours
    } cases[] = {
        {"(", ""},
        {std::string(64 * 1024 + 1, 'a'), "正则表达式超过上限(字节):65536"},
        {"(a(?1)?)", "正则表达式不可调用自身的子表达式:(a(?1)?)"},
        {"a(?R)?", "不可调用自身"},
        {"(?<n>a(?&n)?)", "不可调用自身"},
        {"(a(?-1)?)", "不可调用自身"},
        {"(?+1)(a)", "不可调用自身"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression.substr(0, 20));
        RegexCache cache;
        MatchBudget steps = StepsOf(100000000);
        std::vector<unsigned long long> left;
        for (int round = 0; round < 2; ++round) {
            try {
                cache.matchWhole(c.expression, "aa", nullptr, steps);
                ADD_FAILURE() << "the expression was matched";
            } catch (const boost::regex_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
            }
            left.push_back(steps.left());
        }
        EXPECT_EQ(left[0], left[1]);
    }
}
