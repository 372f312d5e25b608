/*
 * Checks CToken, the record for one piece of source text: its constructors, copy constructor and
 * Copy, setters, ToString, list release and id storage. expectToken checks every getter at once
 * against an Expected row, in which a fresh token's current text equals its source text. The rows
 * show the defaults: -1 for position and rows, type 255 and id "-1".
 */
#include <gtest/gtest.h>

#include <memory>

#include "language/Token.h"

using namespace LanugageV4;

namespace {

// type holds the numeric token type; the rows show TOKEN_VARIABLE as 1, TOKEN_CONST as 2 and
// TOKEN_OPERATOR as 3.
struct Expected {
    std::string text;
    int pos, srcRowNo, rowNo, type;
    std::string id;
};

void expectToken(const CToken& token, const Expected& e)
{
    EXPECT_EQ(token.GetSrcValue(), e.text);
    EXPECT_EQ(token.GetTokenValue(), e.text);
    EXPECT_EQ(token.GetPos(), e.pos);
    EXPECT_EQ(token.GetSrcRowNo(), e.srcRowNo);
    EXPECT_EQ(token.GetRowNo(), e.rowNo);
    EXPECT_EQ(token.GetTokenType(), e.type);
    EXPECT_EQ(token.GetTokenID(), e.id);
    EXPECT_FALSE(token.IsSkip());
}

} // namespace

TEST(Token, ConstructorsFillWhatTheyTake)
{
    expectToken(CToken(), {"", -1, -1, -1, 255, "-1"});
    expectToken(CToken("a"), {"a", -1, -1, -1, 255, "-1"});
    // With two numbers, the second sets both rows; with three, the middle one is the source row
    // and the last the current row.
    expectToken(CToken("a", 5, 9), {"a", 5, 9, 9, 255, "-1"});
    expectToken(CToken("a", 5, 2, 9), {"a", 5, 2, 9, 255, "-1"});
    expectToken(CToken("a", 5, 9, TOKEN_OPERATOR), {"a", 5, 9, 9, 3, "-1"});
    expectToken(CToken("a", 5, 2, 9, TOKEN_CONST), {"a", 5, 2, 9, 2, "-1"});
    const std::string text = "a";
    expectToken(CToken(text, 5, 2, 9, TOKEN_CONST), {"a", 5, 2, 9, 2, "-1"});
    expectToken(CToken("a", 5, 2, 9, TOKEN_VARIABLE, "7"), {"a", 5, 2, 9, 1, "7"});
}

TEST(Token, CopyConstructorTakesOnlyTextPositionAndRows)
{
    CToken token("y", 4, 2, 6, TOKEN_OPERATOR, "12");
    token.SetTokenValue("x");
    token.SetSkip();

    // The copy constructor keeps only the source text, position and rows: the current text goes
    // back to "y", and type, id and skip return to their defaults.
    CToken copy(token);
    expectToken(copy, {"y", 4, 2, 6, 255, "-1"});
}

TEST(Token, CopyKeepsEverythingButSkip)
{
    CToken token("y", 4, 2, 6, TOKEN_OPERATOR, "12");
    token.SetTokenValue("x");
    token.SetSkip();

    // Copy keeps every field, including the changed current text, type and id, but not the skip
    // mark.
    CToken* copy = token.Copy();
    EXPECT_EQ(copy->GetSrcValue(), "y");
    EXPECT_EQ(copy->GetTokenValue(), "x");
    EXPECT_EQ(copy->GetPos(), 4);
    EXPECT_EQ(copy->GetSrcRowNo(), 2);
    EXPECT_EQ(copy->GetRowNo(), 6);
    EXPECT_EQ(copy->GetTokenType(), TOKEN_OPERATOR);
    EXPECT_EQ(copy->GetTokenID(), "12");
    EXPECT_FALSE(copy->IsSkip());
    EXPECT_TRUE(token.IsSkip());
    delete copy;
}

TEST(Token, CopyOfAnUntouchedTokenChangesApartFromIt)
{
    CToken token("温度", 1, 2);
    CToken* copy = token.Copy();
    copy->SetTokenValue("26");
    copy->SetTokenID("3");
    EXPECT_EQ(token.GetTokenValue(), "温度");
    EXPECT_EQ(token.GetTokenID(), "-1");
    EXPECT_EQ(copy->GetSrcValue(), "温度");
    EXPECT_EQ(copy->GetTokenValue(), "26");
    EXPECT_EQ(copy->GetTokenID(), "3");

    // A copy of a copy holds its own current text and id.
    CToken* second = copy->Copy();
    copy->SetTokenValue("27");
    EXPECT_EQ(second->GetTokenValue(), "26");
    EXPECT_EQ(second->GetTokenID(), "3");
    delete second;
    delete copy;
}

TEST(Token, SettersChangeOnlyTheirField)
{
    CToken token("温度", 0, 3);
    token.SetTokenValue("1");
    token.SetPos(8);
    token.SetRowNo(11);
    token.SetTokenType(TOKEN_FUNCTION);
    token.SetTokenID("4");
    EXPECT_EQ(token.GetSrcValue(), "温度");
    EXPECT_EQ(token.GetTokenValue(), "1");
    EXPECT_EQ(token.GetPos(), 8);
    EXPECT_EQ(token.GetSrcRowNo(), 3);
    // SetRowNo changes only the current row; the source row stays 3.
    EXPECT_EQ(token.GetRowNo(), 11);
    EXPECT_EQ(token.GetTokenType(), TOKEN_FUNCTION);
    EXPECT_EQ(token.GetTokenID(), "4");
}

TEST(Token, ToStringShowsSourceTextPositionAndSourceRow)
{
    CToken token("a+b", 4, 2, 7);
    token.SetTokenValue("changed");
    // ToString shows the source text and the source row, not the current text or the current row.
    EXPECT_EQ(token.ToString(), "   Token[srcValue:a+b; pos:4; rowNo:2] ");
    EXPECT_EQ(CToken().ToString(), "   Token[srcValue:; pos:-1; rowNo:-1] ");
}

TEST(Token, ReleaseTokensPassesOverNullEntries)
{
    std::vector<CToken*> row = {new CToken("a"), nullptr, new CToken("b")};
    // Both overloads free the non-null entries and empty the container, passing over nulls and
    // empty inner rows.
    CToken::ReleaseTokens(row);
    EXPECT_TRUE(row.empty());

    std::vector<std::vector<CToken*>> rows = {{new CToken("a"), nullptr},
                                              {},
                                              {nullptr, new CToken("c"), new CToken("d")}};
    CToken::ReleaseTokens(rows);
    EXPECT_TRUE(rows.empty());
}

// An id is read back as it was set, whether the record holds it as a number or it
// is held apart; a copy and a later current text keep it, and "-1" unsets it.
TEST(Token, EveryIdReadsBackAsSetWhereverItIsHeld)
{
    // The ids include leading zeros, a negative number, letters, an empty string and values at and
    // past the 16- and 32-bit limits, so whatever storage is used must give back the exact text.
    const char* ids[] = {"0", "7", "65534", "65535", "4294967296", "007", "-3", "x1", ""};
    for (const char* id : ids) {
        CToken token("a", 1, 2, 3, TOKEN_VARIABLE, "9");
        token.SetTokenID(id);
        token.SetTokenValue("b");
        std::unique_ptr<CToken> copy(token.Copy());
        for (const CToken* each : {static_cast<const CToken*>(&token), static_cast<const CToken*>(copy.get())}) {
            EXPECT_EQ(each->GetTokenID(), id);
            EXPECT_EQ(each->GetTokenValue(), "b");
        }
        token.SetTokenID("-1");
        EXPECT_EQ(token.GetTokenID(), "-1");
        EXPECT_EQ(token.GetTokenValue(), "b");
    }
}

// A compile keeps a token for every node of every statement.
TEST(Token, ATokenStaysSmall)
{
    // sizeof counts only the object itself, so heap storage owned by the token falls outside this
    // bound.
    EXPECT_LE(sizeof(CToken), 56u);
}
