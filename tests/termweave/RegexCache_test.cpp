// The rules' compiled expressions and what they matched, kept for a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "termweave/RegexCache.h"

using TERMWEAVE::RegexCache;

// An expression and a text are found again by where their holders keep them, and
// only while they read the same there: one changed in place is matched as it reads.
TEST(TermweaveRegexCache, AnExpressionOrTextChangedInPlaceIsMatchedAsItNowReads)
{
    RegexCache cache;
    std::string expression = "(a)b";
    std::string text = "ab";
    std::vector<std::string> captures;
    EXPECT_TRUE(cache.matchWhole(expression, text, &captures));
    EXPECT_EQ(captures, std::vector<std::string>{"a"});
    expression = "(a)c";
    EXPECT_FALSE(cache.matchWhole(expression, text, &captures));
    text = "ac";
    EXPECT_TRUE(cache.matchWhole(expression, text, &captures));
    EXPECT_EQ(captures, std::vector<std::string>{"a"});
    EXPECT_FALSE(cache.matchWhole(std::string("(a)b"), text, nullptr));
    EXPECT_TRUE(cache.matchWhole(std::string("(a)b"), std::string("ab"), nullptr));
}

// What is kept is what the match gave: the captures of a kept match come back the same.
TEST(TermweaveRegexCache, AKeptMatchGivesItsCapturesAgain)
{
    RegexCache cache;
    const std::string expression = "(\\S+?)高于(\\d+)";
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> captures;
        EXPECT_TRUE(cache.matchWhole(expression, "室温高于30", &captures));
        EXPECT_EQ(captures, (std::vector<std::string>{"室温", "30"}));
        EXPECT_FALSE(cache.matchWhole(expression, "室温低于30", &captures));
    }
    EXPECT_THROW(cache.matchWhole("(", "a", nullptr), boost::regex_error);
    EXPECT_THROW(cache.matchWhole("(", "a", nullptr), boost::regex_error);
}
