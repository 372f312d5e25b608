#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/passes/QxParser.h"
#include "qxcompiler/passes/QxPreCompiler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/qxcompiler/PassFixture.h"
#include "tests/support/SmallStack.h"

using namespace QuixaLanugage;
using namespace pass_fixture;

namespace {

// p and e share the lowest level; q binds tighter; z is an operator word that no
// definition names.
const std::string kDefines = Defines({
    Define(1, 0, "p", "p", "+"),
    Define(1, 0, "e", "e", "-"),
    Define(2, 0, "q", "q", "*"),
    Define(3, 0, ",", ",", ","),
    Define(8, 0, "(", "\\(", "("),
    Define(9, 0, ")", "\\)", ")"),
});
const std::set<std::string> kOperatorWords = {"p", "e", "q", "z", ",", "(", ")"};

// Words that stand for the structure a compiler puts between a statement's parts.
const struct {
    const char* word;
    const char* text;
    TokenTypeE type;
} kCompilersMarks[] = {{"|", "@", TOKEN_TYPE_JOIN}, {"/", "?", TOKEN_TYPE_SPLIT}};

// The tokens of a statement written with blanks between them, as the lexer hands
// them over: position = index, row 5, statement 9; a "|" stands for the "@" that
// joins the cells, a "/" for the "?" a token list puts between its two conditions,
// and a word in braces for a 条件 cell written in the rule language, which holds
// its rule-language text already.
struct Tokens {
    explicit Tokens(const std::string& text)
    {
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            const bool op = kOperatorWords.count(word) > 0;
            const bool written = word.size() > 2 && word.front() == '{' && word.back() == '}';
            std::string value = written ? word.substr(1, word.size() - 2) : word;
            TokenTypeE type = op ? TOKEN_TYPE_WORD : TOKEN_TYPE_MARK;
            for (const auto& mark : kCompilersMarks) {
                if (word == mark.word) {
                    value = mark.text;
                    type = mark.type;
                }
            }
            list.push_back(
                new CToken(value, static_cast<int>(list.size()), 5, 5, type, op ? GLOSSARY_OPERATOR : GLOSSARY_NONE));
            list.back()->SetLogicNo(9);
            if (written)
                list.back()->SetBasicValue(value);
        }
    }
    ~Tokens() { CToken::ReleaseTokens(list); }
    std::vector<CToken*> list;
};

using Tree = std::unique_ptr<CSyntaxTreeNode>;

// value[brackets](children), children blank-separated.
std::string TreeText(CSyntaxTreeNode* node)
{
    std::string text = node->GetToken()->GetTokenValue();
    if (!node->GetBrackets().empty()) {
        text += "[";
        for (CSyntaxTreeNode* bracket : node->GetBrackets())
            text += bracket->GetToken()->GetTokenValue();
        text += "]";
    }
    if (!node->GetChilds().empty()) {
        text += "(";
        for (size_t i = 0; i < node->GetChilds().size(); ++i)
            text += (i ? " " : "") + TreeText(node->GetChilds()[i]);
        text += ")";
    }
    return text;
}

std::string SyntaxErrorLine(const std::string& key, const std::string& value)
{
    return "语句编号:9;模块名:QXEParser;行号:5;位置:-1;日志等级:Error;错误码:300;" + key + ":" + value + ";语法错误";
}

std::string NestingLimitLine(const std::string& token)
{
    return SyntaxErrorLine("nestingLimit", "1000;tokenValue:" + token);
}

TEST(QxParserTests, BuildsTreesByTheLevelsOfTheOperatorWords)
{
    const struct {
        std::string tokens;
        std::string tree;
    } cases[] = {
        {"A @ B", "@(A B)"},
        {"A ? B @ C", "@(?(A B) C)"},
        {"A p B q C @ D", "@(p(A q(B C)) D)"},
        {"A q B p C @ D", "@(p(q(A B) C) D)"},
        {"A p B e C @ D", "@(e(p(A B) C) D)"},
        {"A p B q C q D p E @ F", "@(p(p(A q(q(B C) D)) E) F)"},
        // The end mark may close the statement.
        {"A @ B !", "@(A B)"},
        {"( A p B ) @ C", "@(p[()](A B) C)"},
        {"( ( A ) ) q B @ C", "@(q(A[(())] B) C)"},
        {"f ( x ) @ B", "@(f[()](x) B)"},
        // An argument is a whole expression; a token it stops at separates.
        {"f ( x , y ) @ B", "@(f[()](,(x y)) B)"},
        {"f ( x ; y p z2 ) @ B", "@(f[()](x p(y z2)) B)"},
        {"A ? f ( g ( x ) ) @ B", "@(?(A f[()](g[()](x))) B)"},
        // An operator word where an operand is due is an operand.
        {"q @ B", "@(q B)"},
        // A "|" joins the cells: the 条件 cell's split and brackets that pair are its own.
        {"A ? B | C", "@(?(A B) C)"},
        {"( A ) ? ( B p C ) | D", "@(?(A[()] p[()](B C)) D)"},
        // A token list's own split; a cell in the rule language that ends nowhere early.
        {"A / B | C", "@(?(A B) C)"},
        {"{(a>1)?b!=\"@\"} | C", "@((a>1)?b!=\"@\" C)"},
    };
    GlossaryData glossary(kDefines);
    QxParser parser(&glossary.data);
    for (const auto& c : cases) {
        Tokens tokens(c.tokens);
        Tree tree(parser.Analyze(tokens.list));
        ASSERT_NE(tree, nullptr) << c.tokens;
        EXPECT_EQ(TreeText(tree.get()), c.tree) << c.tokens;
    }
    EXPECT_TRUE(glossary.log.lines.empty());
}

TEST(QxParserTests, NodesHoldCopiesAndOperandsGetTheirTypes)
{
    GlossaryData glossary(kDefines);
    QxParser parser(&glossary.data);
    Tokens tokens("f ( x ) p y @ B");
    Tree tree(parser.Analyze(tokens.list));
    ASSERT_NE(tree, nullptr);
    const std::vector<CToken*>& list = tokens.list;
    EXPECT_EQ(list[0]->GetTokenType(), TOKEN_TYPE_CALL);
    EXPECT_EQ(list[2]->GetTokenType(), TOKEN_TYPE_WORD);
    EXPECT_EQ(list[5]->GetTokenType(), TOKEN_TYPE_WORD);
    EXPECT_EQ(list[6]->GetTokenType(), TOKEN_TYPE_MARK) << "structure keeps its type";

    CSyntaxTreeNode* call = tree->GetChilds()[0]->GetChilds()[0];
    EXPECT_NE(call->GetToken(), list[0]);
    EXPECT_EQ(call->GetToken()->GetTokenType(), TOKEN_TYPE_CALL);
    EXPECT_EQ(call->GetToken()->GetPos(), 0);
    EXPECT_EQ(call->GetToken()->GetLogicNo(), 9);
    EXPECT_EQ(call->GetBrackets()[1]->GetToken()->GetPos(), 3);
}

TEST(QxParserTests, SyntaxErrorsNameTheTokenWhereParsingStopped)
{
    const struct {
        std::string tokens;
        std::vector<std::string> lines;
    } cases[] = {
        {"A B @ C", {SyntaxErrorLine("tokenValue", "@")}},
        {"A", {SyntaxErrorLine("tokenValue", "A")}},
        {"A @", {SyntaxErrorLine("tokenValue", "@"), SyntaxErrorLine("tokenValue", "@")}},
        {"A z B @ C", {SyntaxErrorLine("nCurrPriority", "z"), SyntaxErrorLine("tokenValue", "B")}},
        {"( A @ B", {SyntaxErrorLine("tokenValue", "@"), SyntaxErrorLine("tokenValue", "@")}},
        // The statement's "@", "?" or end mark where a phrase is due: the phrase is missing.
        {"A ? @ B", {SyntaxErrorLine("tokenValue", "@")}},
        {"A p ? B | C", {SyntaxErrorLine("tokenValue", "?")}},
        {"A @ B p !", {SyntaxErrorLine("tokenValue", "!")}},
        {"A | ( B p )", {SyntaxErrorLine("tokenValue", ")")}},
        {"f ( x p ) | B", {SyntaxErrorLine("tokenValue", ")")}},
        {"f (", {SyntaxErrorLine("tokenValue", "("), SyntaxErrorLine("tokenValue", "(")}},
        {"f ( x", {SyntaxErrorLine("tokenValue", "x"), SyntaxErrorLine("tokenValue", "x")}},
        {"A p",
         {SyntaxErrorLine("tokenValue", "p"), SyntaxErrorLine("tokenValue", "p"), SyntaxErrorLine("tokenValue", "p")}},
    };
    for (const auto& c : cases) {
        GlossaryData glossary(kDefines);
        QxParser parser(&glossary.data);
        Tokens tokens(c.tokens);
        EXPECT_EQ(parser.Analyze(tokens.list), nullptr) << c.tokens;
        EXPECT_EQ(glossary.log.lines, c.lines) << c.tokens;
    }

    GlossaryData glossary(kDefines);
    std::vector<CToken*> none;
    EXPECT_EQ(QxParser(&glossary.data).Analyze(none), nullptr);
    EXPECT_TRUE(glossary.log.lines.empty());
}

// Nothing may follow the result but the end mark, and the 条件 cell (before the "|"
// that joins the cells) is one condition: any other token would be dropped unread or
// taken for the result. The one record quotes its cell from there on, never the
// 结果 cell for a token of the 条件 cell.
TEST(QxParserTests, RefusesTextItWouldNotRead)
{
    const struct {
        std::string tokens;
        std::string unread;
    } cases[] = {
        {"A @ B X !", "X"},
        {"A @ B ! C", "!C"},
        {"A @ B ! C !", "!C"},
        {"A @ B ? C", "?C"},
        {"A @ B @ C !", "@C"},
        {"A @ B ) p C", ")pC"},
        {"A ? B @ f ( x ) ( y )", "(y)"},
        {"A @ B ! !", "!"},
        {"A | B @ C", "@C"},
        {"@ A | B", "@A"},
        {"A @ B | C", "@B"},
        {"A ! B | C", "!B"},
        {"A ! | C", "!"},
        {"A ) | B", ")"},
        {"( A ) ) p B | C", ")pB"},
        {"A ? B ? C | D", "?C"},
        {"( A ? B ) | C", "?B)"},
        {"A p ( B ? C ) | D", "?C)"},
        // A "@", "?" or "!" of the result where a phrase is due is quoted with what follows.
        {"A | @ B", "@B"},
        {"A | B p ? C !", "?C"},
        {"A | B p ! C", "!C"},
        {"A | f ( @ x )", "@x)"},
        // So is a ")" that closes no bracket, and brackets that hold nothing, which
        // are quoted from their "(" with what follows in their part.
        {"A | B p ) C", ")C"},
        {"A | ) B", ")B"},
        {"f ( ) | B", "()"},
        {"f ( ) p A / B | C", "()pA"},
        {"A | B p ( ) p C", "()pC"},
        {"A | f ( x p ( ) )", "())"},
        // A "!" the lexer cut from the "=" behind it is the rule language's "!=".
        {"A ! = ! B | C", "!B"},
        // Where a token list split its conditions, a "?" written in either splits
        // nothing, and the quote ends with the part.
        {"A ? B / C | D", "?B"},
        {"A / B ? C | D", "?C"},
        {"A @ B / C | D", "@B"},
        {"A / B @ C | D", "@C"},
        // A cell in the rule language, read a character at a time; "!=" and text
        // between quotes end nothing.
        {"{a>1)&&(b<2} | C", ")&&(b<2"},
        {"{a!=1@b} | C", "@b"},
        {"{a!=1!b} | C", "!b"},
        {"{a>1?b?c} | C", "?c"},
        {"{(a>1?b)} | C", "?b)"},
        {"{a==\"?@)\"?b@c} | C", "@c"},
    };
    for (const auto& c : cases) {
        GlossaryData glossary(kDefines);
        Tokens tokens(c.tokens);
        EXPECT_EQ(QxParser(&glossary.data).Analyze(tokens.list), nullptr) << c.tokens;
        EXPECT_EQ(glossary.log.lines,
                  std::vector<std::string>{"语句编号:9;模块名:QXEParser;行号:5;位置:-1;日志等级:Error;错误码:131;"
                                           "未读内容:" +
                                           c.unread + ";结果之后有未读的内容"})
            << c.tokens;
    }
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Nesting is refused past a thousand levels, and never by running out of stack;
// the one record names the token where the limit was met and the limit.
TEST(QxParserTests, RefusesNestingDeeperThanAThousandLevels)
{
    const struct {
        std::string tokens;
        bool parses;
        std::string named;
    } cases[] = {
        {Repeat("( ", 999) + "A" + Repeat(" )", 999) + " @ B", true, ""},
        {Repeat("( ", 1000) + "A" + Repeat(" )", 1000) + " @ B", false, "A"},
        {Repeat("( ", 100000) + "A @ B", false, "("},
        // Calls and chains also grow the tree, whose root may stand a thousand deep.
        {Repeat("f ( ", 998) + "x" + Repeat(" )", 998) + " @ B", true, ""},
        {Repeat("f ( ", 999) + "x" + Repeat(" )", 999) + " @ B", false, "@"},
        {Repeat("f ( ", 1000) + "x" + Repeat(" )", 1000) + " @ B", false, "x"},
        {"A" + Repeat(" p A", 998) + " @ B", true, ""},
        {"A" + Repeat(" p A", 999) + " @ B", false, "@"},
        {"A" + Repeat(" p A", 100000) + " @ B", false, "p"},
    };
    for (const auto& c : cases) {
        GlossaryData glossary(kDefines);
        QxParser parser(&glossary.data);
        Tokens tokens(c.tokens);
        Tree tree(parser.Analyze(tokens.list));
        EXPECT_EQ(tree != nullptr, c.parses) << c.tokens.substr(0, 40);
        if (c.parses)
            continue;
        EXPECT_EQ(glossary.log.lines, std::vector<std::string>{NestingLimitLine(c.named)}) << c.tokens.substr(0, 40);
    }
}

// Within the limit, nesting deeper than the thread's stack has room for is refused
// with one record naming where the parser stopped, instead of ending the process; on a
// thread with room the same tokens parse.
TEST(QxParserTests, RefusesNestingDeeperThanTheThreadsStackAllows)
{
    const std::string text = Repeat("( ", 999) + "A" + Repeat(" )", 999) + " @ B";
    for (const bool roomy : {false, true}) {
        GlossaryData glossary(kDefines);
        QxParser parser(&glossary.data);
        Tokens tokens(text);
        Tree tree;
        const auto parse = [&] { tree.reset(parser.Analyze(tokens.list)); };
        ASSERT_TRUE(roomy ? small_stack::runOnStack(small_stack::kThreadStack, parse)
                          : small_stack::runOnThread(160u * 1024u, parse));
        EXPECT_EQ(tree != nullptr, roomy) << (glossary.log.lines.empty() ? "" : glossary.log.lines[0]);
        if (!roomy) {
            EXPECT_EQ(glossary.log.lines,
                      std::vector<std::string>{"语句编号:9;模块名:QXEParser;行号:5;位置:-1;日志等级:Error;错误码:137;"
                                               "tokenValue:(;线程栈剩余空间不足以编译语句"});
        }
    }
}

TEST(QxParserTests, ListsEachTreeAtDebugLevel)
{
    CheckData debug(0);
    ASSERT_TRUE(debug.loaded);
    Tokens tokens("A ? B @ C");
    Tree tree(QxParser(&debug.data).Analyze(tokens.list));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(debug.log.lines,
              std::vector<std::string>{"语句编号:9;模块名:QXEParser;行号:-1;位置:-1;日志等级:Debug;错误码:0;"
                                       "\\x0D树层序0:  @(Parent:NULL)  \\x0A树层序1:  ?(@)  C(@)  \\x0A"
                                       "树层序2:  A(?)  B(?)  "});
}

TEST(QxPreCompilerTests, LeavesTheStatementsAsTheyAre)
{
    GlossaryData glossary(kDefines);
    std::map<int, CLogicInfo*> none;
    QxPreCompiler(&glossary.data).PreCompile(none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(glossary.log.lines.empty());
}

} // namespace
