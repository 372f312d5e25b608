/*
 * Checks the token model through its getters: each constructor overload, the two ways of copying,
 * the kept source text and row, the debug string and the static release helpers.
 */
#include "qxcompiler/model/Token.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using QuixaLanugage::CToken;

namespace {

// The seven values ExpectFields compares, in getter order, so each expected token fits on one
// line.
struct Fields {
    int pos;
    int srcRow;
    int row;
    int type;
    int cls;
    std::string id;
    int logicNo;
};

void ExpectFields(const CToken& token, const Fields& f)
{
    EXPECT_EQ(token.GetPos(), f.pos);
    EXPECT_EQ(token.GetSrcRowNo(), f.srcRow);
    EXPECT_EQ(token.GetRowNo(), f.row);
    EXPECT_EQ(token.GetTokenType(), f.type);
    EXPECT_EQ(token.GetClassType(), f.cls);
    EXPECT_EQ(token.GetTokenID(), f.id);
    EXPECT_EQ(token.GetLogicNo(), f.logicNo);
}

TEST(QxTokenTests, ConstructorsFillTheirFields)
{
    using namespace QuixaLanugage;
    // Without a row, every number stays -1, the type 0 and the id the text "-1". Given one row, as
    // in ("温度", 3, 7), both the source row and the row take 7.
    ExpectFields(CToken(), {-1, -1, -1, 0, -1, "-1", -1});
    ExpectFields(CToken("温度"), {-1, -1, -1, 0, -1, "-1", -1});
    ExpectFields(CToken("温度", 3, 7), {3, 7, 7, 0, -1, "-1", -1});
    ExpectFields(CToken("x", 1, 2, 3), {1, 2, 3, 0, -1, "-1", -1});
    // With a type but one row, that row still fills both, and TOKEN_TYPE_MARK reads back as 2.
    ExpectFields(CToken("x", 1, 4, TOKEN_TYPE_MARK), {1, 4, 4, 2, -1, "-1", -1});
    // Six arguments also set the class: GLOSSARY_OPERATOR reads back as 0 and TOKEN_TYPE_CALL as
    // 1. The id and logic number keep their defaults.
    ExpectFields(CToken("x", 1, 2, 3, TOKEN_TYPE_CALL, GLOSSARY_OPERATOR), {1, 2, 3, 1, 0, "-1", -1});
    ExpectFields(CToken("x", 1, 2, 3, TOKEN_TYPE_MARK, GLOSSARY_OPERATOR, "id7", 5), {1, 2, 3, 2, 0, "id7", 5});

    const CToken token("温度", 3, 7);
    EXPECT_EQ(token.GetSrcValue(), "温度");
    // The token value starts as the source text, and the basic value starts empty.
    EXPECT_EQ(token.GetTokenValue(), "温度");
    EXPECT_EQ(token.GetBasicValue(), "");
    EXPECT_FALSE(token.IsSkip());
}

TEST(QxTokenTests, CopyIsFullButTheCopyConstructorIsNot)
{
    using namespace QuixaLanugage;
    CToken token("a", 4, 5, 6, TOKEN_TYPE_MARK, GLOSSARY_OPERATOR, "k", 5);
    token.SetTokenValue("b");
    token.SetBasicValue("c");
    token.SetSkip();

    // Copy returns a new heap token the caller owns. It keeps every field and all three texts but
    // not the skip flag.
    std::unique_ptr<CToken> copy(token.Copy());
    ExpectFields(*copy, {4, 5, 6, 2, 0, "k", 5});
    EXPECT_EQ(copy->GetSrcValue(), "a");
    EXPECT_EQ(copy->GetTokenValue(), "b");
    EXPECT_EQ(copy->GetBasicValue(), "c");
    EXPECT_FALSE(copy->IsSkip());

    // The copy constructor keeps the position, both rows and the source text, which also becomes
    // its token value. Type, class, id, logic number and basic value return to their defaults.
    const CToken partial(token);
    ExpectFields(partial, {4, 5, 6, 0, -1, "-1", -1});
    EXPECT_EQ(partial.GetTokenValue(), "a");
    EXPECT_EQ(partial.GetBasicValue(), "");
}

// The text as cut stays what it was however often the text changes, and a row
// given apart from the source row is kept, through a copy too.
TEST(QxTokenTests, TheTextAsCutAndARowApartOutliveChanges)
{
    using namespace QuixaLanugage;
    CToken token("且", 2, 5, 9);
    token.SetTokenValue("且");
    EXPECT_EQ(token.GetSrcValue(), "且");
    token.SetTokenValue("&&");
    token.SetTokenValue("||");
    token.SetTokenValue("且");
    EXPECT_EQ(token.GetSrcValue(), "且");
    EXPECT_EQ(token.GetTokenValue(), "且");
    token.SetTokenValue("&&");
    std::unique_ptr<CToken> copy(token.Copy());
    // The same four checks run on the original and on its Copy, so both must agree.
    for (const CToken* each : {&token, copy.get()}) {
        EXPECT_EQ(each->GetSrcValue(), "且");
        EXPECT_EQ(each->GetTokenValue(), "&&");
        EXPECT_EQ(each->GetRowNo(), 9);
        EXPECT_EQ(each->GetSrcRowNo(), 5);
    }
    token.SetRowNo(5);
    EXPECT_EQ(token.GetRowNo(), 5);
    token.SetTokenID("-1");
    EXPECT_EQ(token.GetTokenID(), "-1");
    token.SetTokenID("k");
    EXPECT_EQ(token.GetTokenID(), "k");
}

TEST(QxTokenTests, ToStringShowsTheSourceRow)
{
    // Only the source text, position and source row are shown; the separate row 3 is not. The
    // three leading spaces and the trailing space are part of the format.
    EXPECT_EQ(CToken("a", 1, 2, 3).ToString(), "   Token[srcValue:a; pos:1; rowNo:2] ");
    EXPECT_EQ(CToken().ToString(), "   Token[srcValue:; pos:-1; rowNo:-1] ");
}

TEST(QxTokenTests, ReleaseEmptiesTheLists)
{
    // The null entry shows that the list may hold nulls. Afterwards the vector itself is emptied.
    std::vector<CToken*> tokens{new CToken("a"), nullptr, new CToken("b")};
    CToken::ReleaseTokens(tokens);
    EXPECT_TRUE(tokens.empty());

    // The nested overload frees each inner list, empty ones included, then clears the outer
    // vector.
    std::vector<std::vector<CToken*>> lists{{}, {new CToken("c")}, {}};
    CToken::ReleaseTokens(lists);
    EXPECT_TRUE(lists.empty());
}

} // namespace
