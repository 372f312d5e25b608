#include "qxcompiler/emit/QxRuleText.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language/Operator.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxParser.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/qxcompiler/PassFixture.h"

using namespace QuixaLanugage;

namespace {

using Tree = std::unique_ptr<CSyntaxTreeNode>;

// A node whose token carries the converted text, over the given operands.
Tree Node(const std::string& text, std::vector<Tree> children = {}, bool bracketed = false)
{
    auto* token = new CToken(text);
    token->SetBasicValue(text);
    Tree node(new CSyntaxTreeNode(token, nullptr, nullptr));
    for (Tree& child : children)
        node->Add(child.release());
    if (bracketed) {
        node->AddBracket(new CSyntaxTreeNode(new CToken("("), nullptr, nullptr), true);
        node->AddBracket(new CSyntaxTreeNode(new CToken(")"), nullptr, nullptr), false);
    }
    return node;
}

Tree Op(const std::string& text, Tree left, Tree right)
{
    std::vector<Tree> children;
    children.push_back(std::move(left));
    children.push_back(std::move(right));
    return Node(text, std::move(children));
}

Tree Leaf(const std::string& text)
{
    return Node(text);
}

std::string Written(const Tree& tree)
{
    return QxRuleText().Write(tree.get());
}

// A converted phrase stands under an operator: it is bracketed exactly when the
// rule language would read an operator of it outside its own brackets and string
// literals as looser than the one it stands under.
TEST(QxRuleTextTest, BracketsAPhraseWhoseOperatorIsLooserThanTheOneAboveIt)
{
    const struct {
        std::string phrase;
        std::string op;
        std::string asLeft;
        std::string asRight;
    } cases[] = {
        {"a==1||b==1", "&&", "(a==1||b==1)&&c", "c&&(a==1||b==1)"},
        // a chain of "||" or of "&&" means the same however grouped
        {"a==1||b==1", "||", "a==1||b==1||c", "c||a==1||b==1"},
        {"a==1&&b==1", "&&", "a==1&&b==1&&c", "c&&a==1&&b==1"},
        {"a||b&&c", "||", "a||b&&c||c", "c||a||b&&c"},
        {"a==1&&b==1", "||", "a==1&&b==1||c", "c||a==1&&b==1"},
        {"(a==1||b==1)", "&&", "(a==1||b==1)&&c", "c&&(a==1||b==1)"},
        {"f(a||b,c)", "&&", "f(a||b,c)&&c", "c&&f(a||b,c)"},
        // a literal holds no operator, escaped quotes and all
        {"s==\"x||y\"", "&&", "s==\"x||y\"&&c", "c&&s==\"x||y\""},
        {"s==\"x\\\"||y\"", "&&", "s==\"x\\\"||y\"&&c", "c&&s==\"x\\\"||y\""},
        {"s==\"x||y", "&&", "s==\"x||y&&c", "c&&s==\"x||y"},
        // a sign is no operator between two operands
        {"-1", "*", "-1*c", "c*-1"},
        {"a- -1", "*", "(a- -1)*c", "c*(a- -1)"},
        {" a - 1 ", "-", " a - 1 -c", "c-( a - 1 )"},
        {"a||b", " && ", "(a||b) && c", "c && (a||b)"},
        {"a=1", "&&", "(a=1)&&c", "c&&(a=1)"},
        // what brackets could not hold together is left as the script wrote it
        {"a=1;b=2", "&&", "a=1;b=2&&c", "c&&a=1;b=2"},
        {"a||b?c", "&&", "a||b?c&&c", "c&&a||b?c"},
        {"a)||(b", "&&", "a)||(b&&c", "c&&a)||(b"},
        // no operator of the rule language above it: nothing reads it apart
        {"a||b", ";", "a||b;c", "c;a||b"},
        {"a||b", "并", "a||b并c", "c并a||b"},
        {"", "&&", "&&c", "c&&"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phrase + " " + c.op);
        EXPECT_EQ(Written(Op(c.op, Leaf(c.phrase), Leaf("c"))), c.asLeft);
        EXPECT_EQ(Written(Op(c.op, Leaf("c"), Leaf(c.phrase))), c.asRight);
    }
}

TEST(QxRuleTextTest, BracketsASubtreeTheRuleLanguageWouldGroupOtherwise)
{
    const struct {
        const char* name;
        Tree tree;
        std::string text;
    } cases[] = {
        {"looser below", Op("&&", Op("||", Leaf("a"), Leaf("b")), Leaf("c")), "(a||b)&&c"},
        {"tighter below", Op("||", Op("&&", Leaf("a"), Leaf("b")), Leaf("c")), "a&&b||c"},
        {"equal on the left", Op("-", Op("-", Leaf("a"), Leaf("b")), Leaf("c")), "a-b-c"},
        {"equal on the right", Op("-", Leaf("a"), Op("-", Leaf("b"), Leaf("c"))), "a-(b-c)"},
        {"|| on the right of ||", Op("||", Leaf("a"), Op("||", Leaf("b"), Leaf("c"))), "a||b||c"},
        {"&& on the right of &&", Op("&&", Leaf("a"), Op("&&", Leaf("b"), Leaf("c"))), "a&&b&&c"},
        {"== on the right of ==", Op("==", Leaf("a"), Op("==", Leaf("b"), Leaf("c"))), "a==(b==c)"},
        {"the statement's own brackets",
         Op("&&",
            Node(
                "||",
                [] {
                    std::vector<Tree> operands;
                    operands.push_back(Leaf("a"));
                    operands.push_back(Leaf("b"));
                    return operands;
                }(),
                true),
            Leaf("c")),
         "(a||b)&&c"},
        {"a call's argument",
         Op("&&",
            Node("f",
                 [] {
                     std::vector<Tree> argument;
                     argument.push_back(Op("||", Leaf("a"), Leaf("b")));
                     return argument;
                 }()),
            Leaf("c")),
         "f(a||b)&&c"},
        {"a separator", Op("@", Op("||", Leaf("a"), Leaf("b")), Op(";", Leaf("x=1"), Leaf("y=1"))), "a||b@x=1;y=1"},
        // Behind the split "?" the rule language reads one expression that begins
        // with its right operand; before it one that ends with its left operand.
        {"split under a tighter operator",
         Op("&&", Op("?", Leaf("a"), Op("||", Leaf("b"), Leaf("c"))), Op("||", Leaf("d"), Leaf("e"))),
         "a?(b||c)&&(d||e)"},
        {"split under a looser operator", Op("||", Op("?", Leaf("a"), Leaf("b")), Leaf("c")), "a?b||c"},
        {"split on either side of operators", Op("||", Op("||", Leaf("a"), Op("?", Leaf("b"), Leaf("c"))), Leaf("d")),
         "a||b?c||d"},
        {"operators above a split, bracketed at the split",
         Op("&&", Op("||", Op("&&", Leaf("z"), Op("||", Leaf("a"), Op("?", Leaf("b"), Leaf("c")))), Leaf("d")),
            Leaf("e")),
         "z&&(a||b)?(c||d)&&e"},
        {"a split at the top", Op("@", Op("?", Leaf("a"), Op("||", Leaf("b"), Leaf("c"))), Leaf("x=1")), "a?b||c@x=1"},
        {"|| above ||, a split below", Op("||", Leaf("a"), Op("||", Leaf("b"), Op("?", Leaf("c"), Leaf("d")))),
         "a||b||c?d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.tree), c.text) << c.name;
}

// Brackets count outside string literals only, a quote behind a backslash closing none.
TEST(QxRuleTextTest, TellsAConversionWhoseBracketsDoNotPair)
{
    const struct {
        std::string text;
        bool pairs;
    } cases[] = {
        {"", true},
        {"a==1||(b==1&&(c==1))", true},
        {"通知(\":-)\")", true},
        {"s==\"x\\\")\"", true},
        {"s==\")", true},
        {"a==1)||(b==1", false},
        {"(a==1||b==1", false},
        {"a==1)", false},
        {"(s==\")\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QxRuleText::BracketsPair(c.text), c.pairs) << c.text;
}

// A statement is cut into lines behind each "=" before an end mark, not in a string
// literal, whose "=!" is text.
TEST(QxRuleTextTest, CutsAStatementIntoLinesOutsideItsLiterals)
{
    const struct {
        std::string statement;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a@b=1", {"a@b=1"}},
        {"a@b=!c@d=!", {"a@b=", "c@d="}},
        {"!a@b=!c", {"!a@b=", "c"}},
        {"a!=1@b=1", {"a!=1@b=1"}},
        {"a@通知(\"x=!y\")", {"a@通知(\"x=!y\")"}},
        {"a@通知(\"\\\"=!\")=!b@c=1", {"a@通知(\"\\\"=!\")=", "b@c=1"}},
        {"a@通知(\"x=!", {"a@通知(\"x=!"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QxRuleText::Lines(c.statement), c.lines) << c.statement;
}

TEST(QxRuleTextTest, WritesChainsAsDeepAsAStatementIsLong)
{
    Tree chain = Leaf("a==1||b==1");
    std::string expected = "a==1||b==1";
    for (int i = 0; i < 100000; ++i) {
        chain = Op("&&", std::move(chain), Leaf("c"));
        expected += "&&c";
    }
    EXPECT_EQ(Written(chain), "(" + expected.substr(0, 10) + ")" + expected.substr(10));
    std::vector<CSyntaxTreeNode*> nodes{chain.release()};
    CSyntaxTreeNode::ReleaseSyntaxNode(nodes);
}

// ---------------------------------------------------------------------------
// The meaning of whole statements: what the glossary's parser grouped and what
// the packed rule tests have the same truth for every state of the home.

// Each letter stands for a phrase of the example's glossary; F and G are converted
// by rules of the test into tests of two variables.
const std::map<char, std::string> kPhrases = {
    {'A', "卧室人感是有人"}, {'B', "客厅灯是开"}, {'C', "卧室灯是开"}, {'D', "客厅筒灯是开"},
    {'E', "窗帘是开"},       {'F', "客厅有灯"},   {'G', "客厅全亮"},
};
// The variable each phrase tests; F holds when B or D does, G when both do.
const std::map<char, std::string> kVariables = {
    {'A', "卧室人感"}, {'B', "客厅灯"}, {'C', "卧室灯"}, {'D', "客厅筒灯"}, {'E', "窗帘"},
};
const char kEither[] =
    R"rule({"level": 15, "category": 2, "type": "condition", "name": "客厅有灯",)rule"
    R"rule( "logicRegularMatch": "客厅有灯", "logicConversionRules": "literal 客厅灯==1||客厅筒灯==1",)rule"
    R"rule( "tokenRegularMatch": "客厅有灯", "tokenConversionRules": "token 条件"})rule";
const char kBoth[] =
    R"rule({"level": 16, "category": 2, "type": "condition", "name": "客厅全亮",)rule"
    R"rule( "logicRegularMatch": "客厅全亮", "logicConversionRules": "literal 客厅灯==1&&客厅筒灯==1",)rule"
    R"rule( "tokenRegularMatch": "客厅全亮", "tokenConversionRules": "token 条件"})rule";
// A second word for "and", which binds tighter than 且 and 或 in either order of theirs.
const char kAlso[] =
    R"rule({"level": 6, "category": 0, "type": "operator", "name": "并", "logicRegularMatch": "并",)rule"
    R"rule( "logicConversionRules": "literal &&", "tokenRegularMatch": "并", "tokenConversionRules": "token 运算符"})rule";
const int kAlsoLevel = 6;
// The brackets as the guide's section on glossary rules adds them.
const char kOpen[] =
    R"rule({"level": 4, "category": 0, "type": "operator", "name": "(", "logicRegularMatch": "\\(",)rule"
    R"rule( "logicConversionRules": "literal (", "tokenRegularMatch": "\\(", "tokenConversionRules": "token 运算符"})rule";
const char kClose[] =
    R"rule({"level": 5, "category": 0, "type": "operator", "name": ")", "logicRegularMatch": "\\)",)rule"
    R"rule( "logicConversionRules": "literal )", "tokenRegularMatch": "\\)", "tokenConversionRules": "token 运算符"})rule";

struct Levels {
    int andLevel;
    int orLevel;
};

// The example's system text with the levels of 且 and 或 given, and the rules above;
// the example has no bracket words, and the rules for them are left out on request.
std::string SystemText(Levels levels, bool bracketWords = true)
{
    std::unique_ptr<cJSON, void (*)(cJSON*)> system(cJSON_Parse(ReadFile("examples/home/system.json").c_str()),
                                                    cJSON_Delete);
    cJSON* rules = cJSON_GetObjectItem(cJSON_GetObjectItem(system.get(), "GlossaryInfo"), "GlossaryDefine");
    cJSON* rule = nullptr;
    cJSON_ArrayForEach(rule, rules)
    {
        const std::string name = cJSON_GetObjectItem(rule, "name")->valuestring;
        if (name != "且" && name != "或")
            continue;
        const int level = name == "且" ? levels.andLevel : levels.orLevel;
        cJSON_SetNumberValue(cJSON_GetObjectItem(rule, "level"), level);
    }
    for (const char* added : {kEither, kBoth, kAlso, kOpen, kClose})
        if (bracketWords || (added != kOpen && added != kClose))
            cJSON_AddItemToArray(rules, cJSON_Parse(added));
    char* printed = cJSON_PrintUnformatted(system.get());
    std::string text = printed;
    cJSON_free(printed);
    return text;
}

// The words of a statement written with blanks between them, made into phrases.
std::string Phrases(const std::string& words)
{
    std::istringstream in(words);
    std::string text;
    std::string word;
    while (in >> word)
        text += word.size() == 1 && kPhrases.count(word[0]) ? kPhrases.at(word[0]) : word;
    return text;
}

// The statement's phrases as letters again, with blanks between the words.
std::string Letters(const std::string& text)
{
    std::string words;
    for (size_t at = 0; at < text.size();) {
        std::string word;
        for (const std::string& each : {std::string("且"), std::string("或"), std::string("并"), std::string("?"),
                                        std::string("("), std::string(")")})
            if (text.compare(at, each.size(), each) == 0)
                word = each;
        for (const auto& [letter, phrase] : kPhrases)
            if (text.compare(at, phrase.size(), phrase) == 0)
                word = std::string(1, letter);
        if (word.empty())
            return "unknown: " + text.substr(at);
        words += (words.empty() ? "" : " ") + word;
        at += word.size() == 1 && kPhrases.count(word[0]) ? kPhrases.at(word[0]).size() : word.size();
    }
    return words;
}

// Whether "and" (且, 并) and "or" (或) both join words within one pair of brackets,
// or outside all on one side of a "?".
bool MixesAtOneDepth(const std::string& words)
{
    std::vector<std::set<std::string>> joins(1);
    bool mixes = false;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        if (word == "(") {
            joins.emplace_back();
        } else if (word == ")" || (word == "?" && joins.size() == 1)) {
            mixes = mixes || joins.back().size() == 2;
            joins.back().clear();
            if (word == ")")
                joins.pop_back();
        } else if (word == "且" || word == "并") {
            joins.back().insert("and");
        } else if (word == "或") {
            joins.back().insert("or");
        }
    }
    return mixes || joins.back().size() == 2;
}

// A compile of the example with the condition as statement 1, which group "bedroom"
// lists first.
struct Compiled {
    std::string statement;            // as packed; empty when the compile failed
    std::string grouping;             // as the Warning of 且 mixed with 或 shows it, if there is one
    std::string ylc;                  // the packed file of the group
    std::vector<std::string> records; // the other Warnings and Errors
};

Compiled CompileCondition(const std::string& system, const std::string& condition)
{
    std::map<QX_INTFILE_TYPE, std::string> request = HomeRequest();
    request[QX_FILE_TYPE_SYSTEM] = system;
    std::string& user = request[QX_FILE_TYPE_USER];
    const std::string first = "1|卧室人感是有人且夜间时段|打开卧室灯";
    user.replace(user.find(first), first.size(), "1|" + condition + "|打开卧室灯");
    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("home", LogCapture::Collect, &log);
    QxOutFiles files;
    Compiled compiled;
    if (!compiler.QXCompile(request, files.Map()))
        return compiled;
    const std::string shown = ";错误码:133;条件:";
    for (const std::string& line : log.lines) {
        const size_t at = line.find(shown);
        if (at != std::string::npos)
            compiled.grouping = line.substr(at + shown.size(), line.rfind(';') - at - shown.size());
        else if (line.find(";日志等级:Info;") == std::string::npos)
            compiled.records.push_back(line);
    }
    const QXFileInfo* bedroom = files.Map()[QX_FILE_TYPE_TXT].at(1);
    const std::string text(bedroom->getData(), bedroom->getDataSize());
    const size_t begin = text.find("语句内容\n") + std::string("语句内容\n").size();
    compiled.statement = text.substr(begin, text.find('\n', begin) - begin);
    const QXFileInfo* packed = files.Map()[QX_FILE_TYPE_YLC].at(1);
    compiled.ylc.assign(packed->getData(), packed->getDataSize());
    return compiled;
}

std::string PackedStatement(const std::string& system, const std::string& condition)
{
    return CompileCondition(system, condition).statement;
}

using State = std::set<std::string>; // the variables whose test holds

// Reads a condition of the rule language as the lower compiler groups it, by the
// priorities of its operator table: condition := expression [ "?" expression ],
// where both must hold; the operands are brackets and tests "variable==value".
class RuleCondition {
public:
    explicit RuleCondition(const std::string& text) : text(text) {}

    bool Holds(const State& state)
    {
        at = 0;
        this->state = &state;
        bool holds = Expression(0);
        if (Take("?"))
            holds = Expression(0) && holds;
        EXPECT_EQ(at, text.size()) << "unread: " << text.substr(at);
        return holds;
    }

private:
    bool Take(const std::string& symbol)
    {
        if (text.compare(at, symbol.size(), symbol) != 0)
            return false;
        at += symbol.size();
        return true;
    }

    const LanugageV4::COperator* LogicAhead() const
    {
        for (const char* symbol : {"&&", "||"})
            if (text.compare(at, 2, symbol) == 0)
                return LanugageV4::COperatorData::Shared().GetOperator(symbol);
        return nullptr;
    }

    bool Expression(int minimum) { return Climb(Operand(), minimum); }

    // Precedence climbing from a read operand over the operators of at least `minimum`.
    bool Climb(bool left, int minimum)
    {
        for (const LanugageV4::COperator* op = LogicAhead(); op && op->GetPriority() >= minimum; op = LogicAhead()) {
            at += op->GetName().size();
            bool right = Operand();
            for (const LanugageV4::COperator* next = LogicAhead(); next && next->GetPriority() > op->GetPriority();
                 next = LogicAhead())
                right = Climb(right, op->GetPriority() + 1);
            left = op->GetName() == "&&" ? left && right : left || right;
        }
        return left;
    }

    bool Operand()
    {
        if (Take("(")) {
            const bool holds = Expression(0);
            EXPECT_TRUE(Take(")")) << text;
            return holds;
        }
        const size_t equal = text.find("==", at);
        const std::string variable = text.substr(at, equal - at);
        at = text.find_first_of("&|?)", equal);
        at = at == std::string::npos ? text.size() : at;
        return state->count(variable) > 0;
    }

    std::string text;
    size_t at = 0;
    const State* state = nullptr;
};

// The tree of the glossary's parser over a statement's words, and its truth.
class ParsedCondition {
public:
    ParsedCondition(const std::string& words, Levels levels)
        : glossary(pass_fixture::Defines({pass_fixture::Define(levels.andLevel, 0, "且", "且", "&&"),
                                          pass_fixture::Define(levels.orLevel, 0, "或", "或", "||"),
                                          pass_fixture::Define(kAlsoLevel, 0, "并", "并", "&&"),
                                          pass_fixture::Define(4, 0, "(", "\\(", "("),
                                          pass_fixture::Define(5, 0, ")", "\\)", ")")}))
    {
        std::istringstream in(words + " @ 打开卧室灯");
        std::string word;
        while (in >> word) {
            const bool op = word == "且" || word == "或" || word == "并" || word == "(" || word == ")";
            tokens.push_back(new CToken(word, static_cast<int>(tokens.size()), 1, 1,
                                        op ? TOKEN_TYPE_WORD : TOKEN_TYPE_MARK,
                                        op ? GLOSSARY_OPERATOR : GLOSSARY_NONE));
        }
        tree.reset(QxParser(&glossary.data).Analyze(tokens));
    }
    ~ParsedCondition() { CToken::ReleaseTokens(tokens); }

    bool Parsed() const { return tree != nullptr; }

    bool Holds(const State& state) const { return Holds(tree->GetChilds()[0], state); }

private:
    static bool Holds(CSyntaxTreeNode* node, const State& state)
    {
        const std::string& word = node->GetToken()->GetTokenValue();
        if (word == "且" || word == "并")
            return Holds(node->GetChilds()[0], state) && Holds(node->GetChilds()[1], state);
        if (word == "或")
            return Holds(node->GetChilds()[0], state) || Holds(node->GetChilds()[1], state);
        if (word == "F")
            return state.count("客厅灯") || state.count("客厅筒灯");
        if (word == "G")
            return state.count("客厅灯") && state.count("客厅筒灯");
        return state.count(kVariables.at(word[0])) > 0;
    }

    pass_fixture::GlossaryData glossary;
    std::vector<CToken*> tokens;
    Tree tree;
};

// A "?", or else the first 且, of a condition parts the event condition from the
// participating condition, and each is parsed as the glossary groups it; the rule
// holds when both do.
bool StatementHolds(const std::string& words, Levels levels, const State& state)
{
    const std::string mark = words.find('?') != std::string::npos ? "?" : "且";
    const size_t split = words.find(mark);
    const std::vector<std::string> parts = split == std::string::npos
        ? std::vector<std::string>{words}
        : std::vector<std::string>{words.substr(0, split), words.substr(split + mark.size())};
    for (const std::string& part : parts) {
        const ParsedCondition parsed(part, levels);
        EXPECT_TRUE(parsed.Parsed()) << part;
        if (!parsed.Parsed() || !parsed.Holds(state))
            return false;
    }
    return true;
}

// Every state of the five variables.
std::vector<State> AllStates()
{
    std::vector<State> states;
    for (int bits = 0; bits < 32; ++bits) {
        State state;
        int bit = 0;
        for (const auto& [letter, variable] : kVariables)
            if (bits & (1 << bit++))
                state.insert(variable);
        states.push_back(state);
    }
    return states;
}

TEST(QxRuleTextTest, APackedRuleHoldsExactlyWhenTheParsedStatementDoes)
{
    const std::vector<std::string> statements = {
        "A 且 B 或 C",
        "A 或 B 且 C",
        "A 且 B 且 C 或 D",
        "A 且 B 或 C 且 D",
        "A 且 B 或 C 或 D 且 E",
        "A 或 B 且 C 或 D",
        "A 且 B 或 C 且 D 或 E",
        "A 或 B 或 C 且 D 且 E",
        "A 且 B 且 C 且 D",
        "A 或 B 或 C",
        "A 且 F 且 C",
        "A 且 C 或 F 且 E",
        "A 且 ( B 或 C ) 且 D",
        "A 且 ( B 且 C 或 D )",
        "( A 或 B ) 且 C 或 D",
        "A 且 B 或 ( C 且 D )",
        "A 或 ( B 或 C ) 且 D 或 E",
        "A 且 ( F ) 或 ( B 且 C )",
        "A 或 F",
        "F 或 A 或 F",
        "A 且 C 且 G",
        "A 且 C 或 F",
        "A 且 G 或 F 且 C",
        "A 且 C 或 G",
        "A 且 F 且 G 或 F",
        // A "?" written parts the sides: 或 mixes with "and" only on one side of it.
        "A 或 B ? C",
        "A ? B 或 C",
        "A 或 B ? C 或 D",
        "F ? A 或 G",
        "A 并 B 或 C ? D",
        "A ? B 或 C 并 D",
        "A 并 ( B 或 C ) ? D 或 E",
        "A 且 B 并 C 或 D",
    };
    // With bracket words the grouping is shown in the user's words, without them (as
    // in the example) as the packed condition.
    const struct {
        const char* name;
        Levels levels;
        bool bracketWords;
    } orders[] = {{"或 above 且", {1, 2}, true},
                  {"且 above 或", {2, 1}, true},
                  {"或 above 且, no bracket words", {1, 2}, false},
                  {"且 above 或, no bracket words", {2, 1}, false}};
    const std::vector<State> states = AllStates();
    for (const auto& order : orders) {
        const std::string system = SystemText(order.levels, order.bracketWords);
        for (const std::string& words : statements) {
            if (!order.bracketWords && words.find('(') != std::string::npos)
                continue;
            const Compiled compiled = CompileCondition(system, Phrases(words));
            const std::string& packed = compiled.statement;
            const std::string& grouping = compiled.grouping;
            SCOPED_TRACE(std::string(order.name) + ": " + words + " packed as " + packed + ", shown as " + grouping);
            ASSERT_NE(packed, "");
            ASSERT_EQ(packed.substr(packed.find('@')), "@卧室灯=1!");
            // In the rule language's own order only a phrase that holds an operator
            // needs brackets the statement did not have.
            if (order.levels.andLevel > order.levels.orLevel && words.find_first_of("(FG") == std::string::npos) {
                EXPECT_EQ(packed.find('('), std::string::npos);
            }
            RuleCondition rule(packed.substr(0, packed.find('@')));
            for (const State& state : states)
                ASSERT_EQ(rule.Holds(state), StatementHolds(words, order.levels, state));
            // 且 mixed with 或 is shown with the brackets of its packed grouping; the
            // condition so written means the same, and mixes nothing.
            EXPECT_EQ(!grouping.empty(), MixesAtOneDepth(words));
            if (grouping.empty())
                continue;
            if (order.bracketWords) {
                const std::string shown = Letters(grouping);
                EXPECT_FALSE(MixesAtOneDepth(shown)) << shown;
                for (const State& state : states)
                    ASSERT_EQ(rule.Holds(state), StatementHolds(shown, order.levels, state)) << shown;
            } else {
                EXPECT_EQ(grouping, packed.substr(0, packed.find('@')));
            }
            // Copied into the cell it packs the same bytes, without the Warning; the
            // condition in the rule language is packed as it is written.
            const Compiled again = CompileCondition(system, grouping);
            EXPECT_EQ(again.grouping, "");
            EXPECT_EQ(again.ylc, compiled.ylc);
            EXPECT_EQ(again.records, compiled.records);
            if (!order.bracketWords) {
                EXPECT_EQ(again.statement, packed);
            }
        }
    }
}

// Where the orders agree, the text is what it was; where they differ, one pair of
// brackets makes it agree.
TEST(QxRuleTextTest, BracketsOnlyWhereTheOrdersDisagree)
{
    const std::string system = SystemText({2, 1});
    EXPECT_EQ(PackedStatement(system, Phrases("A 且 B 或 C 且 D")),
              "卧室人感==1?客厅灯==1||卧室灯==1&&客厅筒灯==1@卧室灯=1!");
    EXPECT_EQ(PackedStatement(system, Phrases("A 且 B 且 C 或 D")),
              "卧室人感==1?客厅灯==1&&卧室灯==1||客厅筒灯==1@卧室灯=1!");
    EXPECT_EQ(PackedStatement(SystemText({1, 2}), Phrases("A 且 B 或 C 且 D")),
              "卧室人感==1?(客厅灯==1||卧室灯==1)&&客厅筒灯==1@卧室灯=1!");
}

// A phrase that holds "||" beside "||", or "&&" beside "&&", needs no brackets on
// either side: a chain of one of them means the same however grouped.
TEST(QxRuleTextTest, NoBracketsBesideTheSameOperator)
{
    const struct {
        const char* words;
        const char* packed;
    } cases[] = {
        {"A 或 F", "卧室人感==1||客厅灯==1||客厅筒灯==1@卧室灯=1!"},
        {"F 或 A", "客厅灯==1||客厅筒灯==1||卧室人感==1@卧室灯=1!"},
        {"A 且 C 且 G", "卧室人感==1?卧室灯==1&&客厅灯==1&&客厅筒灯==1@卧室灯=1!"},
        // beside the other operator the brackets stay where the rule language needs them
        {"A 且 C 且 F", "卧室人感==1?卧室灯==1&&(客厅灯==1||客厅筒灯==1)@卧室灯=1!"},
        {"A 且 C 或 G", "卧室人感==1?卧室灯==1||客厅灯==1&&客厅筒灯==1@卧室灯=1!"},
    };
    const std::string system = SystemText({2, 1});
    for (const auto& c : cases)
        EXPECT_EQ(PackedStatement(system, Phrases(c.words)), c.packed) << c.words;
}

} // namespace
