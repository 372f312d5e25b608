// Nothing a user writes is dropped or misread: text the parser would not read, a
// conversion whose brackets pair with the statement's, and 且 mixed with 或 are
// reported; the log shows each statement as it is packed.
#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/api/QxOutFiles.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;

const char kFirstStatement[] = "1|卧室人感是有人且夜间时段|打开卧室灯";

// The example's rules for the brackets, as the guide adds them; two phrases whose
// conversions hold brackets that do not pair, an action with one in a literal, and
// actions whose words are hexadecimal digits. The list is left open: the example's
// rules follow.
const char kRules[] =
    R"rule([{"level": 4, "category": 0, "type": "operator", "name": "(", "logicRegularMatch": "\\(",)rule"
    R"rule( "logicConversionRules": "literal (", "tokenRegularMatch": "\\(", "tokenConversionRules": "token 运算符"},)rule"
    R"rule({"level": 5, "category": 0, "type": "operator", "name": ")", "logicRegularMatch": "\\)",)rule"
    R"rule( "logicConversionRules": "literal )", "tokenRegularMatch": "\\)", "tokenConversionRules": "token 运算符"},)rule"
    R"rule({"level": 15, "category": 2, "type": "condition", "name": "戊", "logicRegularMatch": "戊",)rule"
    R"rule( "logicConversionRules": "literal 室温>1)||(空调==1", "tokenRegularMatch": "戊",)rule"
    R"rule( "tokenConversionRules": "token 条件"},)rule"
    R"rule({"level": 16, "category": 2, "type": "condition", "name": "己", "logicRegularMatch": "己",)rule"
    R"rule( "logicConversionRules": "literal (室温>1||空调==1", "tokenRegularMatch": "己",)rule"
    R"rule( "tokenConversionRules": "token 条件"},)rule"
    R"rule({"level": 28, "category": 1, "type": "action", "name": "庚", "logicRegularMatch": "庚",)rule"
    R"rule( "logicConversionRules": "literal 通知(\":-)\")", "tokenRegularMatch": "庚",)rule"
    R"rule( "tokenConversionRules": "token 动作"},)rule"
    R"rule({"level": 29, "category": 1, "type": "action", "name": "fade", "logicRegularMatch": "fade|cafe|bad|e5|b",)rule"
    R"rule( "logicConversionRules": "literal 卧室灯=0", "tokenRegularMatch": "fade|cafe|bad|e5|b",)rule"
    R"rule( "tokenConversionRules": "token 动作"},)rule";

// The example's request with statement 1 written as given; with `rules`, the
// glossary holds those rules as well.
Request WithStatement(const std::string& row, bool rules = false)
{
    Request request = HomeRequest();
    std::string& user = request[QX_FILE_TYPE_USER];
    user.replace(user.find(kFirstStatement), sizeof(kFirstStatement) - 1, row);
    if (rules) {
        std::string& system = request[QX_FILE_TYPE_SYSTEM];
        const std::string list = "\"GlossaryDefine\": [";
        system.replace(system.find(list), list.size(), "\"GlossaryDefine\": " + std::string(kRules));
    }
    return request;
}

// One compile on a compiler of its own, with every record it delivered.
struct Compile {
    explicit Compile(const Request& request)
    {
        compiler.SetLogout("home", LogCapture::Collect, &log);
        result = compiler.QXCompile(request, files.Map());
    }

    std::vector<std::string> Records(const char* level) const
    {
        std::vector<std::string> records;
        for (const std::string& line : log.lines)
            if (line.find(std::string(";日志等级:") + level + ";") != std::string::npos)
                records.push_back(line);
        return records;
    }

    // Statement 1's line of the TXT file of its group, "bedroom".
    std::string FirstStatement()
    {
        std::string line = Statements(1);
        line.pop_back();
        return line;
    }

    // The first lines of the statement table of group "bedroom", each ending in a line break.
    std::string Statements(int count)
    {
        const QXFileInfo* bedroom = files.Of(QX_FILE_TYPE_TXT).at(1);
        const std::string text(bedroom->getData(), bedroom->getDataSize());
        const size_t begin = text.find("语句内容\n") + std::string("语句内容\n").size();
        size_t end = begin;
        for (int line = 0; line < count; ++line)
            end = text.find('\n', end) + 1;
        return text.substr(begin, end - begin);
    }

    std::string Ylc(int group) const
    {
        const QXFileInfo* file = files.Of(QX_FILE_TYPE_YLC).at(group);
        return std::string(file->getData(), file->getDataSize());
    }

    QXCompiler compiler;
    LogCapture log;
    QxOutFiles files;
    bool result = false;
};

struct Packing {
    const char* row;
    const char* packed;
};

// Each statement 1, with the rules above, compiles without a Warning to the line given.
void ExpectPacked(const std::vector<Packing>& cases)
{
    for (const Packing& c : cases) {
        SCOPED_TRACE(c.row);
        Compile compile(WithStatement(c.row, true));
        ASSERT_TRUE(compile.result) << compile.log.lines.back();
        EXPECT_TRUE(compile.Records("Warning").empty());
        EXPECT_EQ(compile.FirstStatement(), c.packed);
    }
}

// A token list's record places the text in its parts; a compile's names the line.
std::string UnreadRecord(int logicNo, int row, const std::string& unread, int pos = -1)
{
    return "语句编号:" + std::to_string(logicNo) + ";模块名:QXEParser;行号:" + std::to_string(row) +
        ";位置:" + std::to_string(pos) + ";日志等级:Error;错误码:131;未读内容:" + unread + ";结果之后有未读的内容";
}

// A "!", "?", "@" or ")" in a cell ends what the parser reads; what stands behind it
// is refused, never dropped: the compile fails and delivers nothing. The record
// quotes the cell it stands in from there on.
TEST(StatementTextTest, TextAfterTheResultIsRefusedQuotingIt)
{
    const struct {
        const char* row;
        bool rules;
        std::string unread;
    } cases[] = {
        {"1|室温高于28|打开卧室灯!关闭窗帘", false, "!关闭窗帘"},
        {"1|室温高于28|打开卧室灯?关闭窗帘", false, "?关闭窗帘"},
        {"1|室温高于28|打开卧室灯@关闭窗帘", false, "@关闭窗帘"},
        {"1|室温高于28|打开卧室灯)关闭窗帘", true, ")关闭窗帘"},
        {"1|室温高于28@打开窗帘|打开卧室灯", false, "@打开窗帘"},
        {"1|@室温高于28|打开卧室灯", false, "@室温高于28"},
        {"1|室温高于28!客厅灯是开|打开卧室灯", false, "!客厅灯是开"},
        {"1|室温高于28)|打开卧室灯", true, ")"},
        {"1|室温高于28?客厅灯是开?窗帘是开|打开卧室灯", false, "?窗帘是开"},
        {"1|室温高于28|通知天热?快开空调", false, "?快开空调"},
        // What follows the character is no literal that makes the cell rule language.
        {"1|室温高于28|通知天热?28", false, "?28"},
        {"1|室温高于28|通知a?b", false, "?b"},
        {"1|室温高于28|打开卧室灯!关闭窗帘!", false, "!关闭窗帘"},
        {"1|室温高于28|打开卧室灯!\x1b[2J", false, "!\\x1B[2J"},
        // Where a phrase is due, the character is quoted with what follows it.
        {"1|室温高于28|@打开卧室灯", false, "@打开卧室灯"},
        {"1|室温高于28|打开卧室灯同时?关闭窗帘", false, "?关闭窗帘"},
        {"1|室温高于28|打开卧室灯同时?2", false, "?2"},
        {"1|室温高于28|打开卧室灯同时!关闭窗帘", true, "!关闭窗帘"},
        {"1|室温高于28|打开卧室灯同时)关闭窗帘", true, ")关闭窗帘"},
        // Brackets closed in the condition, around a phrase or behind one, leave none
        // open for the result.
        {"1|(室温高于28)|打开卧室灯同时)关闭窗帘", true, ")关闭窗帘"},
        {"1|夜间时段(室温高于28)|打开卧室灯同时)关闭窗帘", true, ")关闭窗帘"},
        {"1|室温>28|)打开卧室灯", true, ")打开卧室灯"},
        // Brackets that hold nothing, quoted from their "(".
        {"1|室温高于28()|打开卧室灯()", true, "()"},
        {"1|室温高于28|打开卧室灯()同时关闭窗帘", true, "()同时关闭窗帘"},
        {"1|室温高于28|()", true, "()"},
        {"1|(室温高于28)()|打开卧室灯", true, "()"},
        {"1|(室温高于28)()且夜间时段|打开卧室灯", true, "()且夜间时段"},
        {"1|室温高于28|(打开卧室灯)()", true, "()"},
        // "!=" is an operator: the stray "!" is the one behind it.
        {"1|窗帘!=!0|打开卧室灯", false, "!0"},
        // A 条件 cell in the rule language beside phrases is read as the rule language
        // reads it: "!=" and brackets that pair end nothing.
        {"1|室温>28)|打开卧室灯", false, ")"},
        {"1|室温>28)|打开卧室灯", true, ")"},
        {"1|室温>28)||(空调==1|打开卧室灯", false, ")||(空调==1"},
        {"1|室温>28@窗帘==0|打开卧室灯", false, "@窗帘==0"},
        {"1|室温!=28!窗帘==0|打开卧室灯", false, "!窗帘==0"},
        {"1|(室温>28?客厅灯==1)|打开卧室灯", false, "?客厅灯==1)"},
        {"1|室温>28?客厅灯==1?窗帘==100|打开卧室灯", true, "?窗帘==100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Compile compile(WithStatement(c.row, c.rules));
        EXPECT_FALSE(compile.result);
        EXPECT_EQ(compile.Records("Error"), std::vector<std::string>{UnreadRecord(1, 41, c.unread)});
        EXPECT_TRUE(compile.files.Map().empty());
    }

    // The end mark may close a result, as the rule language's does.
    Compile closed(WithStatement("1|室温高于28|打开卧室灯!"));
    ASSERT_TRUE(closed.result);
    EXPECT_EQ(closed.FirstStatement(), "室温>28@卧室灯=1!");
    // Where it stands in place of a phrase, the phrase is missing; so is the one
    // before a ")" that closes a bracket.
    const struct {
        const char* row;
        const char* token;
    } missing[] = {{"1|室温高于28|打开卧室灯同时!", "!"}, {"1|室温高于28|(打开卧室灯同时)", ")"}};
    for (const auto& c : missing) {
        Compile compile(WithStatement(c.row, true));
        EXPECT_EQ(compile.Records("Error"),
                  std::vector<std::string>{std::string("语句编号:1;模块名:QXEParser;行号:41;位置:-1;日志等级:Error;"
                                                       "错误码:300;tokenValue:") +
                                           c.token + ";语法错误"});
    }
}

// A 条件 cell in the rule language is the user's text, no conversion: what its
// brackets or characters hold is the rule-language compiler's to tell, as for any
// statement of its own, and it compiles as written where it is sound.
TEST(StatementTextTest, AConditionCellInTheRuleLanguageIsNoConversion)
{
    Compile open(WithStatement("1|(室温>28|打开卧室灯"));
    EXPECT_FALSE(open.result);
    EXPECT_EQ(open.Records("Error"),
              std::vector<std::string>{"语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:3801;"
                                       "tokenValue:@;附近出现语法错误"});
    ExpectPacked({
        {"1|室温!=28|打开卧室灯", "室温!=28@卧室灯=1!"},
        {"1|(室温>28||客厅灯==1)?窗帘==100|打开卧室灯", "(室温>28||客厅灯==1)?窗帘==100@卧室灯=1!"},
    });
}

// A character inside a quoted text is text: rule language that holds "!", "?" or "@"
// in a notice compiles, and lists its tokens, the text one constant, with and without
// the glossary's bracket words; a "=!" there ends no line of the TXT file.
TEST(StatementTextTest, ACharacterInsideAQuotedTextIsText)
{
    const std::string condition =
        R"j({"eventCondition":{"SrcValue":"室温>28","Pos":0,"TokenType":"Expression","Children":[)j"
        R"j({"SrcValue":"室温","Pos":0,"TokenType":"Variable","Children":[]},)j"
        R"j({"SrcValue":">","Pos":2,"TokenType":"Operator","Children":[]},)j"
        R"j({"SrcValue":"28","Pos":3,"TokenType":"Const","Children":[]}]},"partCondition":{},)j";
    // Each notice with the place of its ")": the text starts at 8, behind "室温>28通知(".
    const std::pair<std::string, int> notices[] = {
        {"天热!", 13}, {"天热?", 13}, {"天热@", 13}, {"天热!?@且", 16}, {"x=!y", 14}};
    for (const bool rules : {false, true}) {
        for (const auto& [notice, closing] : notices) {
            SCOPED_TRACE(notice + (rules ? " with bracket words" : ""));
            const std::string action = "通知(\"" + notice + "\")";
            Compile compile(WithStatement("1|室温>28|" + action, rules));
            ASSERT_TRUE(compile.result) << compile.log.lines.back();
            EXPECT_EQ(compile.FirstStatement(), "室温>28 @ " + action + "!");

            const std::string text = R"(\")" + notice + R"(\")";
            const std::string tokens = condition + R"j("trueResult":{"SrcValue":"通知()j" + text +
                R"j()","Pos":5,"TokenType":"Expression","Children":[)j"
                R"j({"SrcValue":"通知","Pos":5,"TokenType":"Function","Children":[]},)j"
                R"j({"SrcValue":"(","Pos":7,"TokenType":"Operator","Children":[]},)j"
                R"j({"SrcValue":")j" + text + R"j(","Pos":8,"TokenType":"Const","Children":[]},)j"
                R"j({"SrcValue":")","Pos":)j" + std::to_string(closing) +
                R"j(,"TokenType":"Operator","Children":[]}]},"falseResult":{}})j";
            EXPECT_EQ(QXCompiler().GetTokenList(WithStatement(kFirstStatement, rules), "室温>28", "", action, ""),
                      tokens);
        }
    }
}

// A text as MessagePack packs it, for texts shorter than 256 bytes.
std::string PackedText(const std::string& text)
{
    const std::string header = text.size() < 32 ? std::string(1, static_cast<char>(0xa0 | text.size()))
                                                : std::string{'\xd9', static_cast<char>(text.size())};
    return header + text;
}

// The example's script puts the words of a notice into a quoted text that the rule
// language reads back as those words: quotes in them are text, and no words can
// close the text and write actions of their own. Words it cannot quote are refused,
// naming the phrase.
TEST(StatementTextTest, ANoticeOfTheExampleHoldsItsWordsAsText)
{
    const struct {
        const char* result;
        const char* packed;
        std::string notice;
    } cases[] = {
        {"通知请关\"总阀\"", "室温>28@通知(\"请关\\\"总阀\\\"\")!", "请关\"总阀\""},
        {"通知x\");卧室灯=0;通知(\"", "室温>28@通知(\"x\\\");卧室灯=0;通知(\\\"\")!", "x\");卧室灯=0;通知(\""},
        {"通知x\");延时(5);通知(\"", "室温>28@通知(\"x\\\");延时(5);通知(\\\"\")!", "x\");延时(5);通知(\""},
        {"通知\"开或关\"同时打开卧室灯", "室温>28@通知(\"\\\"开或关\\\"\");卧室灯=1!", "\"开或关\""},
        // A quote pair within a phrase keeps what it holds from making the cell rule language.
        {"通知\"a;b\"c", "室温>28@通知(\"\\\"a;b\\\"c\")!", "\"a;b\"c"},
        {"通知\"a=b\"了", "室温>28@通知(\"\\\"a=b\\\"了\")!", "\"a=b\"了"},
        {"通知请按\"确定;取消\"之一", "室温>28@通知(\"请按\\\"确定;取消\\\"之一\")!", "请按\"确定;取消\"之一"},
        // A backslash before a quote is text too: the quote gets one of its own.
        {"通知a\\\"b", "室温>28@通知(\"a\\\\\"b\")!", "a\\\"b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Compile compile(WithStatement(std::string("1|室温高于28|") + c.result));
        ASSERT_TRUE(compile.result) << compile.log.lines.back();
        EXPECT_EQ(compile.FirstStatement(), c.packed);
        EXPECT_NE(compile.Ylc(1).find(PackedText(c.notice)), std::string::npos);
        // As a rule-language statement holds the notice.
        std::string written = c.packed;
        written = "1|室温>28|" + written.substr(written.find('@') + 1, written.size() - written.find('@') - 2);
        Compile asWritten(WithStatement(written));
        ASSERT_TRUE(asWritten.result) << asWritten.log.lines.back();
        EXPECT_EQ(compile.Ylc(1), asWritten.Ylc(1));
    }

    Compile cut(WithStatement("1|室温高于28|通知C:\\"));
    EXPECT_FALSE(cut.result);
    EXPECT_EQ(cut.Records("Error"),
              std::vector<std::string>{"语句编号:1;模块名:QXESenseCheck;行号:41;位置:-1;日志等级:Error;错误码:104;"
                                       "通知C:\\:无法写成通知的文字：words that end in a backslash cannot be "
                                       "quoted: it would escape the closing quote;术语库报错"});
}

// A full-width blank, which Chinese input methods type for a blank, is dropped from a
// statement as a blank is: the statement packs the same bytes.
TEST(StatementTextTest, AFullWidthBlankIsDroppedAsABlankIs)
{
    for (const char* row : {"1|卧室人感是有人%且夜间时段|打开%卧室灯", "1|室温>28%|空调=%制冷"}) {
        SCOPED_TRACE(row);
        std::string blank = row;
        std::string wide = row;
        for (size_t at; (at = blank.find('%')) != std::string::npos;)
            blank.replace(at, 1, " ");
        for (size_t at; (at = wide.find('%')) != std::string::npos;)
            wide.replace(at, 1, "\xE3\x80\x80");
        Compile blanks(WithStatement(blank));
        Compile wides(WithStatement(wide));
        ASSERT_TRUE(blanks.result) << blanks.log.lines.back();
        ASSERT_TRUE(wides.result) << wides.log.lines.back();
        EXPECT_EQ(wides.Statements(1), blanks.Statements(1));
        EXPECT_EQ(wides.Ylc(1), blanks.Ylc(1));
    }
}

// A token list answers no tree for a part that hides text.
TEST(StatementTextTest, ATokenListRefusesAPartWithUnreadText)
{
    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("editor", LogCapture::Collect, &log);
    EXPECT_EQ(compiler.GetTokenList(HomeRequest(), "室温高于28", "", "打开卧室灯!关闭窗帘", ""), "");
    ASSERT_NE(compiler.GetErr(), nullptr);
    EXPECT_EQ(compiler.GetErr()->LogToString(), UnreadRecord(-1, -1, "!关闭窗帘", 11));

    QXCompiler inCondition;
    EXPECT_EQ(inCondition.GetTokenList(HomeRequest(), "室温@高于28", "", "打开卧室灯", ""), "");
    ASSERT_NE(inCondition.GetErr(), nullptr);
    EXPECT_EQ(inCondition.GetErr()->LogToString(), UnreadRecord(-1, -1, "@高于28", 2));

    QXCompiler closed;
    EXPECT_NE(closed.GetTokenList(HomeRequest(), "室温高于28", "", "打开卧室灯", ""), "");
}

// The "?" and the "@" that join a token list's parts are its own: text a part holds
// is quoted within that part, whichever parts are given.
TEST(StatementTextTest, ATokenListQuotesThePartThatHoldsTheText)
{
    const struct {
        const char* event;
        const char* part;
        const char* result;
        std::string unread;
        int pos;
    } cases[] = {
        {"", "夜间时段@x", "打开卧室灯", "@x", 4},
        {"室温高于28", "夜间时段@x", "打开卧室灯", "@x", 10},
        {"室温高于28@x", "夜间时段", "打开卧室灯", "@x", 6},
        {"室温高于28?x", "夜间时段", "打开卧室灯", "?x", 6},
        {"室温高于28", "夜间时段?x", "打开卧室灯", "?x", 10},
        {"室温 高于28@x", "", "打开卧室灯", "@x", 6},
        {"", "", "打开卧室灯@x", "@x", 5},
        {"室温高于28", "夜间时段", "@打开卧室灯", "@打开卧室灯", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + "|" + c.part + "|" + c.result);
        QXCompiler compiler;
        EXPECT_EQ(compiler.GetTokenList(HomeRequest(), c.event, c.part, c.result, ""), "");
        ASSERT_NE(compiler.GetErr(), nullptr);
        EXPECT_EQ(compiler.GetErr()->LogToString(), UnreadRecord(-1, -1, c.unread, c.pos));
    }
}

// Outside string literals the brackets of a phrase's conversion must pair: the
// statement's own would pair with them and group the rule otherwise.
TEST(StatementTextTest, AConversionWhoseBracketsDoNotPairIsRefused)
{
    const struct {
        const char* row;
        std::string record;
    } cases[] = {
        {"1|客厅灯是开且(戊)且窗帘是开|打开卧室灯", "戊:室温>1)||(空调==1"},
        {"1|客厅灯是开且戊|打开卧室灯", "戊:室温>1)||(空调==1"},
        {"1|客厅灯是开或己|打开卧室灯", "己:(室温>1||空调==1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Compile compile(WithStatement(c.row, true));
        EXPECT_FALSE(compile.result);
        EXPECT_EQ(
            compile.Records("Error"),
            std::vector<std::string>{"语句编号:1;模块名:QXESenseCheck;行号:41;位置:-1;日志等级:Error;错误码:132;" +
                                     c.record + ";转换结果的括号不成对"});
    }

    // A bracket in a string literal is text.
    Compile literal(WithStatement("1|客厅灯是开|庚", true));
    ASSERT_TRUE(literal.result) << literal.log.lines.back();
    EXPECT_EQ(literal.FirstStatement(), "客厅灯==1@通知(\":-)\")!");
}

std::string CompilerRecord(const std::string& rest)
{
    return "语句编号:1;模块名:QXECompiler;行号:41;位置:-1;日志等级:Error;错误码:" + rest;
}

// A 结果 cell that holds an action of the rule language (an operator, a literal, a
// call of a function of the home) makes a statement one of the rule language. Where
// such a statement fails and a cell of it reads as glossary phrases, the notations
// were mixed by mistake: error 6003 names that cell, whatever the rule language made
// of its words, and the word of the 结果 cell that made the statement one of the rule
// language. A cell that holds a word of the rule language, or a phrase that no rule
// converts, reads as no phrases: the rule-language compiler's error stands; so does a
// refusal for the statement's depth, which no other reading of the cell would cure.
TEST(StatementTextTest, PhrasesBesideAnActionOfTheRuleLanguageAreTold6003)
{
    const struct {
        std::string row;
        bool rules;
        std::string record;
    } cases[] = {
        {"1|卧室人感是有人|通知(\"注意\")", false, "6003;token:卧室人感是有人;结果中的规则语言:通知(\"注意\");"},
        // With the bracket words the call is the function's name before the "(" word.
        {"1|卧室人感是有人|通知(\"注意\")", true, "6003;token:卧室人感是有人;结果中的规则语言:通知;"},
        {"1|室温低于-10|卧室灯=1", false, "6003;token:室温低于-10;结果中的规则语言:卧室灯=1;"},
        {"1|夜间时段或(卧室人感是有人)|卧室灯=1", false,
         "6003;token:夜间时段或(卧室人感是有人);结果中的规则语言:卧室灯=1;"},
        {"1|夜间时段或(卧室人感是有人)|卧室灯=1", true,
         "6003;token:夜间时段或(卧室人感是有人);结果中的规则语言:卧室灯=1;"},
        {"1|室温高于28?卧室人感是有人|空调=制冷;窗帘=关", false,
         "6003;token:室温高于28?卧室人感是有人;结果中的规则语言:空调=制冷;窗帘=关;"},
        {"1|室温高于28|打开卧室灯同时通知(\"热\")", false, "6003;token:室温高于28;结果中的规则语言:通知(\"热\");"},
        {"1|夜间时段|延时(30)", true, "6003;token:夜间时段;结果中的规则语言:延时;"},
        // A call written as a name and the glossary's bracket word is a call, whatever
        // its argument.
        {"1|夜间时段|延时(室温)", true, "6003;token:夜间时段;结果中的规则语言:延时;"},
        // true, false and null are literals of the rule language, as numbers are.
        {"1|室温高于28|true", false, "6003;token:室温高于28;结果中的规则语言:true;"},
        {"1|室温高于28|null", true, "6003;token:室温高于28;结果中的规则语言:null;"},
        // A notice's words that hold what the rule language reads as its own.
        {"1|室温低于16|通知a);b", false, "6003;token:室温低于16;结果中的规则语言:通知a);b;"},
        {"1|室温低于16|通知温度=5度", false, "6003;token:室温低于16;结果中的规则语言:通知温度=5度;"},
        {"1|室温低于16|通知\"a\";b", false, "6003;token:室温低于16;结果中的规则语言:通知\"a\";b;"},
        // Cells the rule language reads as its own, or that no rule converts.
        {"1|(室温>28|空调=制冷", false, "3801;tokenValue:@;附近出现语法错误"},
        {"1|室温>28|通知(\"好热\";空调=关", false, "3801;tokenValue:;;附近出现语法错误"},
        {"1|室温>28|打开卧室灯同时空调=制冷", false, "4100;tokenValue:打开卧室灯同时空调;未声明的标识符"},
        {"1|室温很高且窗帘==0|空调=制冷", false, "4100;tokenValue:室温很高且窗帘;未声明的标识符"},
        {"1|夜间时段或(完全无关的话)|卧室灯=1", false, "4000;tokenValue:夜间时段或;未声明可兼容的函数"},
        {"1|室温高于28|空调=" + std::string(1001, '(') + "1" + std::string(1001, ')'), false,
         "3801;nestingLimit:1000;tokenValue:(;附近出现语法错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Compile compile(WithStatement(c.row, c.rules));
        EXPECT_FALSE(compile.result);
        EXPECT_EQ(compile.Records("Error"), std::vector<std::string>{CompilerRecord(c.record)});
    }

    // A call of a function of the home with a variable: rule language, as written.
    Compile call(WithStatement("1|室温>28|延时(室温)", true));
    ASSERT_TRUE(call.result) << call.log.lines.back();
    EXPECT_EQ(call.FirstStatement(), "室温>28 @ 延时(室温)!");

    // A notice that holds brackets calls no function: it stays a phrase.
    Compile notice(WithStatement("1|室温>28|通知机房漏水(请关总阀)"));
    ASSERT_TRUE(notice.result) << notice.log.lines.back();
    EXPECT_EQ(notice.FirstStatement(), "室温>28@通知(\"机房漏水(请关总阀)\")!");
}

// What a record says, whatever statement, row or place it names.
std::string Verdict(const std::string& record)
{
    return record.substr(record.find("错误码:"));
}

// A token list reads a statement as a compile of it does: where the compile packs it,
// the token list answers; where the compile refuses it, the token list refuses it with
// the same code and words. A literal is what the rule language reads as one: true and
// false in any letter case, null in lower case only.
TEST(StatementTextTest, ATokenListReadsAStatementAsTheCompileDoes)
{
    const struct {
        std::string condition;
        std::string result;
        std::string refused; // empty where both take the statement
    } cases[] = {
        {"卧室灯!=1", "打开卧室 灯", ""},
        {"卧室灯!=1", "打开卧室\xE3\x80\x80灯", ""},
        {"室温高于28", "通知\"a;b\"c", ""},
        {"室温>28", "TRUE", ""},
        {"室温>28", "False", ""},
        {"室温高于28", "0x10", "错误码:6003;token:室温高于28;结果中的规则语言:0x10;"},
        {"室温高于28", "28", "错误码:6003;token:室温高于28;结果中的规则语言:28;"},
        {"室温高于28", "\"注意\"", "错误码:6003;token:室温高于28;结果中的规则语言:\"注意\";"},
        {"室温高于28", "true", "错误码:6003;token:室温高于28;结果中的规则语言:true;"},
        {"室温高于28", "空调=制冷", "错误码:6003;token:室温高于28;结果中的规则语言:空调=制冷;"},
        {"室温高于28", "Null", "错误码:104;Null:匹配失败;术语库报错"},
        {"室温>28", "NULL", "错误码:104;NULL:匹配失败;术语库报错"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition + "|" + c.result);
        Compile compile(WithStatement("1|" + c.condition + "|" + c.result));
        QXCompiler editor;
        const std::string answer = editor.GetTokenList(HomeRequest(), c.condition, "", c.result, "");
        if (c.refused.empty()) {
            EXPECT_TRUE(compile.result) << compile.log.lines.back();
            EXPECT_NE(answer, "") << (editor.GetErr() ? editor.GetErr()->LogToString() : "");
            continue;
        }
        EXPECT_FALSE(compile.result);
        ASSERT_NE(compile.compiler.GetErr(), nullptr);
        EXPECT_EQ(Verdict(compile.compiler.GetErr()->LogToString()), c.refused);
        EXPECT_EQ(answer, "");
        ASSERT_NE(editor.GetErr(), nullptr);
        EXPECT_EQ(Verdict(editor.GetErr()->LogToString()), c.refused);
    }
}

// A word of letters that are hexadecimal digits is no literal of the rule language:
// it is a phrase, as the glossary converts it, beside a condition of either notation.
TEST(StatementTextTest, AWordOfHexadecimalLettersStaysAPhrase)
{
    ExpectPacked({
        {"1|室温高于28|fade", "室温>28@卧室灯=0!"},
        {"1|室温高于28|打开卧室灯同时cafe", "室温>28@卧室灯=1;卧室灯=0!"},
        {"1|室温>28|e5", "室温>28@卧室灯=0!"},
        {"1|室温高于28|b", "室温>28@卧室灯=0!"},
    });
}

std::string MixedRecord(const std::string& grouping)
{
    return "语句编号:1;模块名:QXESenseCheck;行号:41;位置:-1;日志等级:Warning;错误码:133;条件:" + grouping +
        ";且与或混用未加括号,按所示的括号分组";
}

// 且 and 或 at one bracket depth, the first 且 (the split) counted, compile as they
// did, with a Warning that shows the condition grouped as packed, in the user's words.
// A "?" the user wrote leaves no doubt where the split is.
TEST(StatementTextTest, MixedAndOrIsAWarningShowingThePackedGrouping)
{
    const struct {
        const char* condition;
        std::vector<std::string> warnings;
        std::string packed;
    } cases[] = {
        {"客厅灯是开且卧室人感是有人或窗帘是开且卧室灯是开",
         {MixedRecord("客厅灯是开且(卧室人感是有人或窗帘是开)且卧室灯是开")},
         "客厅灯==1?(卧室人感==1||窗帘==100)&&卧室灯==1@卧室灯=1!"},
        {"客厅灯是开或卧室人感是有人且窗帘是开",
         {MixedRecord("(客厅灯是开或卧室人感是有人)且窗帘是开")},
         "客厅灯==1||卧室人感==1?窗帘==100@卧室灯=1!"},
        {"客厅灯是开且卧室人感是有人或窗帘是开",
         {MixedRecord("客厅灯是开且(卧室人感是有人或窗帘是开)")},
         "客厅灯==1?卧室人感==1||窗帘==100@卧室灯=1!"},
        {"客厅灯是开且((卧室人感是有人或窗帘是开)且卧室灯是开或客厅灯是开)",
         {MixedRecord("客厅灯是开且((卧室人感是有人或窗帘是开)且(卧室灯是开或客厅灯是开))")},
         "客厅灯==1?((卧室人感==1||窗帘==100)&&(卧室灯==1||客厅灯==1))@卧室灯=1!"},
        // The user's brackets say the grouping; 且 alone, 或 alone mix nothing.
        {"客厅灯是开且(卧室人感是有人或窗帘是开)", {}, "客厅灯==1?(卧室人感==1||窗帘==100)@卧室灯=1!"},
        {"(客厅灯是开或卧室人感是有人)且窗帘是开", {}, "(客厅灯==1||卧室人感==1)?窗帘==100@卧室灯=1!"},
        {"客厅灯是开且卧室人感是有人且窗帘是开", {}, "客厅灯==1?卧室人感==1&&窗帘==100@卧室灯=1!"},
        {"客厅灯是开或卧室人感是有人或窗帘是开", {}, "客厅灯==1||卧室人感==1||窗帘==100@卧室灯=1!"},
        // A "?" written is the split: the event condition is what stands before it.
        {"客厅灯是开或卧室人感是有人?窗帘是开", {}, "客厅灯==1||卧室人感==1?窗帘==100@卧室灯=1!"},
        {"客厅灯是开?卧室人感是有人或窗帘是开", {}, "客厅灯==1?卧室人感==1||窗帘==100@卧室灯=1!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        Compile compile(WithStatement(std::string("1|") + c.condition + "|打开卧室灯", true));
        ASSERT_TRUE(compile.result) << compile.log.lines.back();
        EXPECT_EQ(compile.Records("Warning"), c.warnings);
        EXPECT_EQ(compile.FirstStatement(), c.packed);
    }
}

// Without bracket words (as in the example) the Warning shows the packed condition,
// which the 条件 cell takes as it is beside the phrases of the 结果 cell: copied there,
// it packs the same bytes, the statements its phrases ask for included, without the
// Warning.
TEST(StatementTextTest, WithoutBracketWordsTheWarningShowsThePackedCondition)
{
    const char mixed[] = "室温高于28且卧室人感是有人或客厅灯是开且窗帘是开";
    const char packed[] = "室温>28?(卧室人感==1||客厅灯==1)&&窗帘==100";
    for (const char* result : {"打开卧室灯", "执行回家场景"}) {
        SCOPED_TRACE(result);
        Compile warned(WithStatement(std::string("1|") + mixed + "|" + result));
        ASSERT_TRUE(warned.result);
        EXPECT_EQ(warned.Records("Warning"), std::vector<std::string>{MixedRecord(packed)});
        Compile copied(WithStatement(std::string("1|") + packed + "|" + result));
        ASSERT_TRUE(copied.result) << copied.log.lines.back();
        EXPECT_TRUE(copied.Records("Warning").empty());
        EXPECT_EQ(copied.Statements(2), warned.Statements(2));
        EXPECT_EQ(copied.Ylc(1), warned.Ylc(1));
    }
}

// A 条件 cell in the rule language beside a 结果 cell of phrases: the phrases are
// converted and the condition packed as written. A 结果 cell that holds an action of
// the rule language (an operator, a call, a literal) makes the statement one of the
// rule language, compiled as written.
TEST(StatementTextTest, AConditionCellInTheRuleLanguageStandsBesidePhrases)
{
    const struct {
        const char* result;
        const char* packed;
        std::vector<std::string> warnings;
    } cases[] = {
        {"打开卧室灯", "室温>28?卧室人感==1@卧室灯=1!\n", {}},
        {"打开卧室灯同时关闭窗帘", "室温>28?卧室人感==1@卧室灯=1;窗帘=0!\n", {}},
        {"执行回家场景", "室温>28?卧室人感==1@当前场景=1!\n当前场景==1@通知(\"回家场景已执行\")!\n", {}},
        {"通知(\"室温过高\")", "室温>28?卧室人感==1 @ 通知(\"室温过高\")!\n", {}},
        {"120",
         "室温>28?卧室人感==1 @ 120!\n",
         {"语句编号:1;模块名:QXECompiler;行号:41;位置:16;日志等级:Warning;错误码:4600;tokenValue:120;"
          "动作不改变任何值,应为赋值或函数调用"}},
        {"false",
         "室温>28?卧室人感==1 @ false!\n",
         {"语句编号:1;模块名:QXECompiler;行号:41;位置:16;日志等级:Warning;错误码:4600;tokenValue:false;"
          "动作不改变任何值,应为赋值或函数调用"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Compile compile(WithStatement(std::string("1|室温>28?卧室人感==1|") + c.result));
        ASSERT_TRUE(compile.result) << compile.log.lines.back();
        EXPECT_EQ(compile.Records("Warning"), c.warnings);
        const std::string packed = c.packed;
        EXPECT_EQ(compile.Statements(static_cast<int>(std::count(packed.begin(), packed.end(), '\n'))), packed);
    }
}

// A token list reads the parts as the editor gave them: it warns of nothing.
TEST(StatementTextTest, ATokenListGivesNoWarningOfMixedAndOr)
{
    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("editor", LogCapture::Collect, &log);
    EXPECT_NE(compiler.GetTokenList(HomeRequest(), "客厅灯是开或卧室人感是有人", "窗帘是开", "打开卧室灯", ""), "");
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find(";错误码:133;"), std::string::npos) << line;
}

// At log level 0 each converted statement is listed as the TXT file holds it, with
// the brackets the packing added.
TEST(StatementTextTest, TheLogShowsEachStatementAsPacked)
{
    Request request = WithStatement("1|客厅灯是开且卧室人感是有人或窗帘是开且卧室灯是开|打开卧室灯");
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    const std::string level = "\"QX_CONFIG_LOGOUT_LEVEL\": 1";
    project.replace(project.find(level), level.size(), "\"QX_CONFIG_LOGOUT_LEVEL\": 0");
    Compile compile(request);
    ASSERT_TRUE(compile.result);
    const std::string packed = compile.FirstStatement();
    const std::string listed = "语句编号:1;模块名:QXESenseCheck;行号:-1;位置:-1;日志等级:Debug;错误码:0;" +
        packed.substr(0, packed.size() - 1);
    EXPECT_EQ(packed, "客厅灯==1?(卧室人感==1||窗帘==100)&&卧室灯==1@卧室灯=1!");
    EXPECT_EQ(std::count(compile.log.lines.begin(), compile.log.lines.end(), listed), 1);
}

} // namespace
