// The rules' compiled expressions and what they matched, kept for a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "termweave/RegexCache.h"
#include "tests/support/FailingAllocation.h"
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

// Charged before, not after: with one step left, an expression of 10,000 bracket
// sets, each of which the library builds of a block or more as it compiles, makes a
// handful of blocks on its way to the refusal.
TEST(TermweaveRegexCache, AnExpressionTheStepsDoNotCoverIsNeverCompiled)
{
    RegexCache cache;
    const std::string sets = Repeated("[ab]", 10000);
    MatchBudget steps = StepsOf(1);
    long blocks = 0;
    {
        const FailingAllocation counting(-1);
        EXPECT_THROW(cache.matchWhole(sets, "a", nullptr, steps), boost::regex_error);
        blocks = FailingAllocation::Counted();
    }
    EXPECT_LT(blocks, 100);
    steps = StepsOf(100000000);
    {
        const FailingAllocation counting(-1);
        EXPECT_FALSE(cache.matchWhole(sets, "a", nullptr, steps));
        EXPECT_GT(FailingAllocation::Counted(), 10000);
    }
}

// An expression that cannot be matched is refused on every try and compiled once,
// charged its compile only then: a malformed one, one longer than any rule needs, and
// those whose matches would spend on work that their steps do not count, however
// they are written: one that calls a group of its own, a bracket set the library
// keeps as a list (an element of several letters), a name given to two groups, and
// more groups than any rule needs.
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
        {"[[.ae.]a-z]*", "正则表达式的字符集不可含多字符的元素:[[.ae.]a-z]*"},
        {"(?i)[x[.ch.]]", "字符集不可含多字符的元素"},
        {"[^[.ae.]]", "字符集不可含多字符的元素"},
        {"[[=ae=]]", "字符集不可含多字符的元素"},
        {"[[.ae.]-z]", "字符集不可含多字符的元素"},
        {"(?<n>a)(?<n>b)", "正则表达式的组名不可重复:(?<n>a)(?<n>b)"},
        {"(?'n'a)?(?<n>b)\\k<n>", "组名不可重复"},
        {"(?<=x)(?<n>a)|(?<!y)(?'n'b)", "组名不可重复"},
        {"(?|(?<n>a)|(?<n>b))", "组名不可重复"},
        {Repeated("(a)", 1001), "正则表达式的捕获组超过上限(个):1000:(a)(a)"},
        {Repeated("(?<g>a)?", 1001), "捕获组超过上限"},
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

// What the refusals leave: the longest expression and the most groups a rule may
// have, bracket sets of single letters and classes, a name given to one group and
// referred to, and the mere look of a group's name where no group opens.
TEST(TermweaveRegexCache, ExpressionsAtTheLimitsOrOnlyLikeTheRefusedOnesAreMatched)
{
    const struct {
        std::string expression;
        std::string text;
    } cases[] = {
        {Repeated("a", 64 * 1024), Repeated("a", 64 * 1024)},
        {Repeated("(a)", 1000), Repeated("a", 1000)},
        {"[[.a.][:alpha:][=b=]]+", "ab"},
        {"(?<n>a)\\k<n>", "aa"},
        {"(?<n>a)(?<m>b)\\k'm'", "abb"},
        {"\\(?<n>a\\)(?<n>b)", "(<n>a)b"},
        {"[(?<n>]*(?<n>b)", "(?<b"},
        {"(?<=)(?<n>a)(?<!b)", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression.substr(0, 20));
        RegexCache cache;
        MatchBudget steps = StepsOf(1000000000);
        EXPECT_TRUE(cache.matchWhole(c.expression, c.text, nullptr, steps));
    }
}

// A match's captures are counted before they are copied: charged a step a byte, the
// kept outcome's again each time it gives them, and refused, naming the expression,
// past 16 MiB however few bytes the phrase has: a lookahead captures the whole of it.
TEST(TermweaveRegexCache, AMatchsCapturesAreChargedAndBoundedBeforeTheyAreCopied)
{
    const auto wholePhraseTimes = [](size_t groups) { return "(?s)" + Repeated("(?=(.*))", groups) + ".*"; };
    RegexCache cache;
    MatchBudget steps = StepsOf(1ULL << 30);
    std::vector<std::string> captures;
    const std::string phrase = Repeated("x", 16 * 1024);
    for (int round = 0; round < 2; ++round) {
        const unsigned long long before = steps.left();
        EXPECT_TRUE(cache.matchWhole(wholePhraseTimes(16), phrase, &captures, steps));
        EXPECT_EQ(captures, std::vector<std::string>(16, phrase));
        EXPECT_GE(before - steps.left(), 16 * phrase.size());
    }
    const std::string longPhrase = Repeated("x", 1024 * 1024);
    EXPECT_TRUE(cache.matchWhole(wholePhraseTimes(16), longPhrase, &captures, steps));
    try {
        cache.matchWhole(wholePhraseTimes(17), longPhrase, &captures, steps);
        ADD_FAILURE() << "the captures were copied";
    } catch (const boost::regex_error& e) {
        EXPECT_EQ(std::string(e.what()), "正则表达式一次匹配的捕获超过上限(字节):16777216:" + wholePhraseTimes(17));
    }
}
