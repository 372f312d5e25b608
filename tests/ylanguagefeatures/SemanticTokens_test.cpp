#include <gtest/gtest.h>

#include <memory>

#include "tests/ylanguagefeatures/ProviderFixture.h"

using namespace providertest;

namespace {

// A statement over the fixture's tables and the dumps of its four parts (see Dump;
// "-" for a part the statement does not have). Positions count characters.
struct Case {
    const char* statement;
    const char* event;
    const char* part;
    const char* trueAction;
    const char* falseAction;
};

const Case kCases[] = {
    // event condition and true action only
    {"a==1@b=2!", "255.1@0'a==1'(1.2@0'a' 3.3@1'==' 2.2@3'1')", "-", "255.1@5'b=2'(1.2@5'b' 3.3@6'=' 2.2@7'2')", "-"},
    // all four parts; a composite's source keeps its blanks
    {"a == 1 ? b > 2 @ c = 3 : c = 4 !", "255.1@0'a == 1'(1.2@0'a' 3.3@2'==' 2.2@5'1')",
     "255.1@9'b > 2'(1.2@9'b' 3.3@11'>' 2.2@13'2')", "255.1@17'c = 3'(1.2@17'c' 3.3@19'=' 2.2@21'3')",
     "255.1@25'c = 4'(1.2@25'c' 3.3@27'=' 2.2@29'4')"},
    // value aliases are constants; a wide character is one position
    {"a==开?灯>b@a=关!", "255.1@0'a==开'(1.2@0'a' 3.3@1'==' 2.2@3'开')", "255.1@5'灯>b'(1.2@5'灯' 3.3@6'>' 1.2@7'b')",
     "255.1@9'a=关'(1.2@9'a' 3.3@10'=' 2.2@11'关')", "-"},
    // an action list under a false action
    {"a==1?b==2@c=1;b=2:c=0!", "255.1@0'a==1'(1.2@0'a' 3.3@1'==' 2.2@3'1')",
     "255.1@5'b==2'(1.2@5'b' 3.3@6'==' 2.2@8'2')",
     "255.1@10'c=1;b=2'(255.1@10'c=1'(1.2@10'c' 3.3@11'=' 2.2@12'1') 3.3@13';' 255.1@14'b=2'(1.2@14'b' 3.3@15'=' "
     "2.2@16'2'))",
     "255.1@18'c=0'(1.2@18'c' 3.3@19'=' 2.2@20'0')"},
    // a part that is one leaf, and one that is a bracketed leaf
    {"b@c=1!", "1.2@0'b'", "-", "255.1@2'c=1'(1.2@2'c' 3.3@3'=' 2.2@4'1')", "-"},
    {"(b)@c=1!", "255.1@0'(b)'(3.0@0'(' 1.3@1'b' 3.0@2')')", "-", "255.1@4'c=1'(1.2@4'c' 3.3@5'=' 2.2@6'1')", "-"},
    // calls with two arguments and with none
    {"h(1, b)@c=g()!", "255.1@0'h(1, b)'(4.4@0'h' 3.0@1'(' 2.2@2'1' 3.0@3',' 1.2@5'b' 3.0@6')')", "-",
     "255.1@8'c=g()'(1.2@8'c' 3.3@9'=' 255.1@10'g()'(4.4@10'g' 3.0@11'(' 3.0@12')'))", "-"},
    // three arguments: each comma at its own position
    {"(a)==1@c=t(1,2,3)!", "255.1@0'(a)==1'(255.1@0'(a)'(3.0@0'(' 1.3@1'a' 3.0@2')') 3.3@3'==' 2.2@5'1')", "-",
     "255.1@7'c=t(1,2,3)'(1.2@7'c' 3.3@8'=' 255.1@9't(1,2,3)'(4.4@9't' 3.0@10'(' 2.2@11'1' 3.0@12',' 2.2@13'2' "
     "3.0@14',' 2.2@15'3' 3.0@16')'))",
     "-"},
    // a call as the first argument: its comma is the one after its ")"
    {"f(n(1))@c=t(n(1), 2, g())!",
     "255.1@0'f(n(1))'(4.4@0'f' 3.0@1'(' 255.1@2'n(1)'(4.4@2'n' 3.0@3'(' 2.2@4'1' "
     "3.0@5')') 3.0@6')')",
     "-",
     "255.1@8'c=t(n(1), 2, g())'(1.2@8'c' 3.3@9'=' 255.1@10't(n(1), 2, g())'(4.4@10't' 3.0@11'(' "
     "255.1@12'n(1)'(4.4@12'n' 3.0@13'(' 2.2@14'1' 3.0@15')') 3.0@16',' 2.2@18'2' 3.0@19',' "
     "255.1@21'g()'(4.4@21'g' 3.0@22'(' 3.0@23')') 3.0@24')'))",
     "-"},
    // an expression that opens with a call starts at the call's name
    {"g()+1>b@c=1!",
     "255.1@0'g()+1>b'(255.1@0'g()+1'(255.1@0'g()'(4.4@0'g' 3.0@1'(' 3.0@2')') 3.3@3'+' 2.2@4'1') 3.3@5'>' 1.2@6'b')",
     "-", "255.1@8'c=1'(1.2@8'c' 3.3@9'=' 2.2@10'1')", "-"},
    // two pairs of brackets around one operation; a string literal with a blank
    {"((b+1))*2>c@s=\"x y\"!",
     "255.1@0'((b+1))*2>c'(255.1@0'((b+1))*2'(255.1@0'((b+1))'(3.0@0'(' 3.0@1'(' 1.2@2'b' 3.3@3'+' 2.2@4'1' "
     "3.0@5')' 3.0@6')') 3.3@7'*' 2.2@8'2') 3.3@9'>' 1.2@10'c')",
     "-", "255.1@12's=\"x y\"'(1.2@12's' 3.3@13'=' 2.2@14'\"x y\"')", "-"},
    // a bracketed call: its "(" tokens, the outer one included, follow its name
    {"(g())==c@c=1!",
     "255.1@0'(g())==c'(255.1@0'(g())'(4.4@1'g' 3.0@0'(' 3.0@2'(' 3.0@3')' 3.0@4')') 3.3@5'==' 1.2@7'c')", "-",
     "255.1@9'c=1'(1.2@9'c' 3.3@10'=' 2.2@11'1')", "-"},
    // a sign and its number, a blank between, are one constant; a named constant
    {"b>- 5@c = K!", "255.1@0'b>- 5'(1.2@0'b' 3.3@1'>' 2.2@2'- 5')", "-", "255.1@6'c = K'(1.2@6'c' 3.3@8'=' 2.2@10'K')",
     "-"},
};

} // namespace

TEST(SemanticTokens, FourPartsOfAStatementAsTokenTrees)
{
    LogRecorder collector;
    std::unique_ptr<CSemanticTokenProvider> provider(BuildProvider(collector));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.statement);
        CSemanticTokens* tokens = provider->GetSemanticTokens(c.statement);
        ASSERT_NE(tokens, nullptr) << (collector.records.empty() ? "" : collector.records.back().message);
        EXPECT_EQ(Dump(tokens->GetEventCondition()), c.event);
        EXPECT_EQ(Dump(tokens->GetActionCondition()), c.part);
        EXPECT_EQ(Dump(tokens->GetTrueAction()), c.trueAction);
        EXPECT_EQ(Dump(tokens->GetFalseAction()), c.falseAction);
    }
}

// Whoever holds a tree owns it: deleting the holder deletes every token once
// (the sanitizer build reports a leak or a second delete).
TEST(SemanticTokens, HolderOwnsItsTrees)
{
    CSemanticTokens tokens;
    EXPECT_EQ(tokens.GetEventCondition(), nullptr);
    EXPECT_EQ(tokens.GetFalseAction(), nullptr);
    CSemanticToken* root = new CSemanticToken();
    root->SetChildren(new CSemanticToken());
    root->SetChildren(nullptr);
    root->GetChildren().front()->SetChildren(new CSemanticToken());
    EXPECT_EQ(root->GetChildren().size(), 1u);
    tokens.GetTrueAction() = root;
    tokens.GetActionCondition() = new CSemanticToken();
    EXPECT_EQ(tokens.GetTrueAction(), root);
}
