/*
 * Exercises the semantic check on parsed and hand-built syntax trees. Most tests build a
 * PassPipeline, parse statements that end in the action "n = 1", run Check or call
 * CSenseCheck::Analyze directly, and compare either a Dump of the condition subtree or the single
 * error line the pipeline reports. Other tests give Analyze edge inputs: an empty list, a null
 * root, a lone leaf, two-child trees with chosen rows, and a symbol table edited between two runs
 * of one checker.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "language/ErrorCode.h"
#include "tests/support/PassPipeline.h"

using namespace passtest;

namespace {

// One table row: a condition and either its expected dump or the expected error text that follows
// the row prefix.
struct Case {
    const char* condition;
    const char* expected;
};

// Each condition becomes the statement "<condition> @ n = 1 !".
std::string Statement(const char* condition)
{
    // The fixed action becomes the root's second child, so the tests read the condition at child
    // 0.
    return std::string(condition) + " @ n = 1 !";
}

} // namespace

TEST(SenseCheck, ResolvesTypesAndFoldsConditions)
{
    // In the expected dumps a variable's type follows where it stands: light shows int8 against 开,
    // int32 as an argument of f and int16 as one of range. Folded constants keep the narrowest
    // type that holds them, so 200 * 200 gives 40000 as int32 over two int16 operands, and
    // 9223372036854775807 + 1 wraps to -9223372036854775808. Division truncates toward zero: 7 / 2
    // folds to 3 and (0 - 7) / 2 to -3.
    const Case cases[] = {
        // names, aliases and literals
        {"light == 开", "=={O:bool}(light{V#0:int8} 1{C:int8=1/int8})"},
        {"light = 开", "={O:int8}(light{V#0:int8} 1{C:int8=1/int8})"},
        {"n == 0x1F", "=={O:bool}(n{V#6:int32} 31{C:int8=31/int8})"},
        {"big == 9223372036854775807",
         "=={O:bool}(big{V#5:int64} 9223372036854775807{C:int64=9223372036854775807/int64})"},
        {"MAX == n", "=={O:bool}(5{C:int32=5/int8} n{V#6:int32})"},
        {"NAME == s", "=={O:bool}(\"abc\"{C:string=\"abc\"/string} s{V#3:string})"},
        {"ON && b", "&&{O:bool}(true{C:bool=true/bool} b{V#2:bool})"},
        {"foo", "foo{N}"},
        {"n = null", "={O:int32}(n{V#6:int32} null{C:int32})"},
        {"1 == s", "=={O:bool}(1{C:int8=1/int8} s{V#3:string})"},
        // folding and its types
        {"n = 1 + 2", "={O:int32}(n{V#6:int32} +{O:int8=3/int8}(1{C:int8=1/int8} 2{C:int8=2/int8}))"},
        {"big = 200 * 200",
         "={O:int64}(big{V#5:int64} *{O:int32=40000/int32}(200{C:int16=200/int16} 200{C:int16=200/int16}))"},
        {"big = 9223372036854775807 + 1",
         "={O:int64}(big{V#5:int64} +{O:int64=-9223372036854775808/int64}"
         "(9223372036854775807{C:int64=9223372036854775807/int64} 1{C:int8=1/int8}))"},
        {"big = (0 - 9223372036854775807 - 1) / -1",
         "={O:int64}(big{V#5:int64} /{O:int64=-9223372036854775808/int64}"
         "(-{O:int64=-9223372036854775808/int64}(-{O:int64=-9223372036854775807/int64}"
         "(0{C:int8=0/int8} 9223372036854775807{C:int64=9223372036854775807/int64}) 1{C:int8=1/int8})"
         " -1{C:int8=-1/int8}))"},
        {"n = 7 / 2", "={O:int32}(n{V#6:int32} /{O:int8=3/int8}(7{C:int8=7/int8} 2{C:int8=2/int8}))"},
        {"n = (0 - 7) / 2",
         "={O:int32}(n{V#6:int32} /{O:int8=-3/int8}(-{O:int8=-7/int8}(0{C:int8=0/int8} 7{C:int8=7/int8})"
         " 2{C:int8=2/int8}))"},
        {"d = 7.0 / 2", "={O:double}(d{V#7:double} /{O:float=3.5/float}(7.0{C:double=7/float} 2{C:int8=2/int8}))"},
        {"n = (n + 1) / 0",
         "={O:int32}(n{V#6:int32} /{O:int32}(+{O:int32}(n{V#6:int32} 1{C:int8=1/int8}) 0{C:int8=0/int8}))"},
        {"300 == 1", "=={O:bool=false/bool}(300{C:int16=300/int16} 1{C:int8=1/int8})"},
        {"1 < 1.5", "<{O:bool=true/bool}(1{C:int8=1/int8} 1.5{C:double=1.5/float})"},
        {"2 > 1.5", ">{O:bool=true/bool}(2{C:int8=2/int8} 1.5{C:double=1.5/float})"},
        {"\"a\" == \"a\"", "=={O:bool=true/bool}(\"a\"{C:string=\"a\"/string} \"a\"{C:string=\"a\"/string})"},
        {"\"a\" != \"b\"", "!={O:bool=true/bool}(\"a\"{C:string=\"a\"/string} \"b\"{C:string=\"b\"/string})"},
        {"true && false", "&&{O:bool=false/bool}(true{C:bool=true/bool} false{C:bool=false/bool})"},
        {"b && true", "&&{O:bool}(b{V#2:bool} true{C:bool=true/bool})"},
        // calls: overload choice, coercion, aliases
        {"f(light)", "f{F#0:bool}(light{V#0:int32})"},
        {"f(1.5)", "f{F#1:bool}(1.5{C:double=1.5/double})"},
        {"f(big)", "f{F#1:bool}(big{V#5:double})"},
        {"h(1, 2)", "h{F#3:int32}(1{C:int8=1/int8} 2{C:int8=2/int8})"},
        {"g()", "g{F#2:int32}"},
        {"str(null)", "str{F#6:bool}(null{C:string})"},
        {"sw(开)", "sw{F#4:void}(1{C:int8=1/int8})"},
        {"range(light)", "range{F#5:bool}(light{V#0:int16})"},
        // overloads of other argument counts do not stand against a value description
        {"q(1)", "q{F#13:bool}(1{C:int8=1/int8})"},
        {"q(1, 2)", "q{F#14:bool}(1{C:int8=1/int8} 2{C:int8=2/int8})"},
    };
    // A new pipeline per case keeps one condition's error or table state out of the next.
    for (const Case& c : cases) {
        PassPipeline run;
        // Parse must succeed first; a failure here means a broken case rather than a check result,
        // and ErrorLine gives the reason.
        ASSERT_TRUE(run.Parse({Statement(c.condition)})) << c.condition << ": " << run.ErrorLine();
        EXPECT_TRUE(run.Check()) << c.condition << ": " << run.ErrorLine();
        // trees[0] is the root of the single statement, and child 0 of that root is its condition.
        EXPECT_EQ(Dump(run.trees[0]->GetChilds()[0]), c.expected) << c.condition;
    }
}

TEST(SenseCheck, ReportsTheFirstErrorOfAStatement)
{
    // The number before Error is the character position of the token the check blames: in "level
    // == 开" the == starts at 6, in "big == 9223372036854775808" the literal at 7, in "sw(半)" the 半
    // at 3. A folded integer division by zero names the operator under the key "/", the other
    // cases under "operator".
    const Case cases[] = {
        {"开 == light", "0: Error(4100) tokenValue:开; 未声明的标识符"},
        {"foo == 1", "0: Error(4100) tokenValue:foo; 未声明的标识符"},
        {"level == 开",
         "6: Error(4300) dataTypeLeft:level;dataTypeRight:开;operator:==; 关系运算符左右的数据无法进行比较"},
        {"light == 半",
         "6: Error(4300) dataTypeLeft:light;dataTypeRight:半;operator:==; 关系运算符左右的数据无法进行比较"},
        {"big == 9223372036854775808", "7: Error(6001) tokenValue:9223372036854775808; 数据超范围"},
        {"big == 0x1FFFFFFFFFFFFFFFF", "7: Error(6001) tokenValue:0x1FFFFFFFFFFFFFFFF; 数据超范围"},
        {"big == 0x8000000000000000", "7: Error(3801) tokenValue:0x8000000000000000; 附近出现语法错误"},
        {"n = 5 / 0", "6: Error(4200) /:除数为0; 除数为0"},
        {"d = 5.0 / 0", "8: Error(4200) operator:/; 除数为0"},
        {"n = n / 0", "6: Error(4200) operator:/; 除数为0"},
        {"s = \"a\" + \"b\"", "8: Error(4201) operator:+; 算术运算符左右的数据无法进行运算"},
        {"n = n + \"a\"",
         "6: Error(4201) dataTypeLeft:n;dataTypeRight:\"a\";operator:+; 算术运算符左右的数据无法进行运算"},
        {"1 == 300", "2: Error(4300) dataTypeLeft:1;dataTypeRight:300;operator:==; 关系运算符左右的数据无法进行比较"},
        {"s == 1", "2: Error(4300) dataTypeLeft:s;dataTypeRight:1;operator:==; 关系运算符左右的数据无法进行比较"},
        {"1 && true", "2: Error(4400) dataTypeLeft:1;dataTypeRight:true;operator:&&; 逻辑运算符左右的数据无法进行运算"},
        {"MAX = 1", "4: Error(4500) dataTypeLeft:5;dataTypeRight:1;operator:=; 赋值运算符左侧为非变量词素"},
        {"b = 1", "2: Error(4501) dataTypeLeft:b;dataTypeRight:1;operator:=; 赋值运算左右操作数数据类型不兼容"},
        {"nofn(1)", "0: Error(4000) tokenValue:nofn; 未声明可兼容的函数"},
        {"f(1, 2)", "0: Error(4000) tokenValue:f; 未声明可兼容的函数"},
        {"str(5)", "0: Error(4000) tokenValue:str; 未声明可兼容的函数"},
        {"h(1, s)", "0: Error(4000) tokenValue:h; 未声明可兼容的函数"},
        {"h(开, 1)", "0: Error(3041) tokenValue:h; 函数入参不能值描述的别名和字面量混用"},
        {"sw(半)", "3: Error(4100) tokenValue:半; 未声明的标识符"},
        {"p(1)", "0: Error(3039) 函数名:p; 参数值描述与函数重载功能的互斥"},
        {"z()", "0: Error(4005) tokenValue:z; 同名函数重定义"},
    };
    for (const Case& c : cases) {
        PassPipeline run;
        ASSERT_TRUE(run.Parse({Statement(c.condition)})) << c.condition << ": " << run.ErrorLine();
        EXPECT_FALSE(run.Check()) << c.condition;
        // The prefix joins the module name and the row PassPipeline assigns to statement 0.
        std::string row = std::to_string(PassPipeline::StatementRow(0));
        EXPECT_EQ(run.ErrorLine(), "SenseCheck:" + row + ":" + c.expected) << c.condition;
    }
}

TEST(SenseCheck, StopsAtTheFirstFailingTree)
{
    PassPipeline run;
    // Both statements fail, yet one error record and a GetErr naming foo show that the check stops
    // at the first failing tree.
    ASSERT_TRUE(run.Parse({Statement("foo == 1"), Statement("bar == 1")}));
    EXPECT_FALSE(run.Check());
    EXPECT_EQ(run.log.Of(MODULE_SENSECHECK, LEVEL_ERROR).size(), 1u);
    ASSERT_NE(run.data.GetErr(), nullptr);
    EXPECT_EQ(run.data.GetErr()->GetKeywords().at("tokenValue"), "foo");
}

// A caller may edit the table between two runs of one check: the second run
// reads the table as it is then, not as the first run found it.
TEST(SenseCheck, ARunReadsTheTableAsItIsThen)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("level == 1"), Statement("level == 1")}));
    // One checker is reused; the second Analyze can miss level only by reading the table anew.
    CSenseCheck check(&run.data);
    std::vector<CSyntaxTreeNode*> first = {run.trees[0]};
    std::vector<CSyntaxTreeNode*> second = {run.trees[1]};
    ASSERT_TRUE(check.Analyze(first)) << run.ErrorLine();
    // GetBasicObjects returns the live map by reference, so the erase below changes what the
    // checker sees.
    std::map<std::string, CBasicObject*>& objects = run.data.GetBasicObjects();
    CBasicObject* level = objects.at("level");
    objects.erase("level");
    EXPECT_FALSE(check.Analyze(second));
    // The saved pointer goes back under the same key, leaving the table as Parse built it.
    objects.emplace("level", level);
    ASSERT_NE(run.data.GetErr(), nullptr);
    EXPECT_EQ(run.data.GetErr()->GetCode(), ErrorCode::UndeclaredIdentifier);
    EXPECT_EQ(run.data.GetErr()->GetKeywords().at("tokenValue"), "level");
}

TEST(SenseCheck, TreesOfALoneLeafAndMissingTrees)
{
    PassPipeline run;
    ASSERT_TRUE(run.Parse({Statement("n == 1")}));
    // Row of the parsed statement, reused for the hand-made tokens so the error prefix matches it.
    int row = PassPipeline::StatementRow(0);

    // A constant standing alone as a tree, and a lone undeclared name.
    struct Lone {
        const char* text;
        TokenTypeE type;
        const char* expected;
    } lones[] = {
        {"1", TOKEN_CONST, ":0: Error(3801) tokenValue:1; 附近出现语法错误"},
        {"foo", TOKEN_NAME, ":0: Error(4100) tokenValue:foo; 未声明的标识符"},
    };
    for (const Lone& lone : lones) {
        PassPipeline fresh;
        // Each lone tree gets its own freshly parsed pipeline, whose data the checker reads and
        // whose error the case compares.
        ASSERT_TRUE(fresh.Parse({Statement("n == 1")}));
        std::vector<CSyntaxTreeNode*> trees = {
            new CSyntaxTreeNode(new CToken(lone.text, 0, row, row, lone.type), nullptr, nullptr)};
        CSenseCheck check(&fresh.data);
        EXPECT_FALSE(check.Analyze(trees));
        EXPECT_EQ(fresh.ErrorLine(), "SenseCheck:" + std::to_string(row) + lone.expected);
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    }

    // A statement the parser rejected leaves a null root, which is passed over.
    std::vector<CSyntaxTreeNode*> trees = {nullptr, run.trees[0]};
    CSenseCheck check(&run.data);
    EXPECT_TRUE(check.Analyze(trees));
    EXPECT_EQ(Dump(run.trees[0]->GetChilds()[0]), "=={O:bool}(n{V#6:int32} 1{C:int8=1/int8})");
}

TEST(SenseCheck, ListsTheTreesAfterTheLastOneAtDebugLevel)
{
    PassPipeline run(LEVEL_DEBUG);
    ASSERT_TRUE(run.Parse({"n == 1 @ n = 1 !", "b @ s = \"x\" !"}));
    ASSERT_TRUE(run.Check());
    std::vector<LoggedRecord> lines = run.log.Of(MODULE_SENSECHECK, LEVEL_DEBUG);
    // One heading, then one line per tree tagged with its row; each token is padded by spaces on
    // both sides and the closing ! is left out.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "代码优化分析：");
    EXPECT_EQ(lines[1].message,
              "逻辑编号=" + std::to_string(PassPipeline::StatementRow(0)) + " -->  n  ==  1  @  n  =  1 ");
    EXPECT_EQ(lines[2].message,
              "逻辑编号=" + std::to_string(PassPipeline::StatementRow(1)) + " -->  b  @  s  =  \"x\" ");
}

TEST(SenseCheck, AnEmptyTreeListIsAnError)
{
    PassPipeline run(LEVEL_DEBUG);
    ASSERT_TRUE(run.Parse({Statement("n == 1")}));
    std::vector<CSyntaxTreeNode*> none;
    CSenseCheck check(&run.data);
    // An empty list fails with one OtherError record whose reason key names the null input, and no
    // listing is written.
    EXPECT_FALSE(check.Analyze(none));
    std::vector<LoggedRecord> errors = run.log.Of(MODULE_SENSECHECK, LEVEL_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, ErrorCode::OtherError);
    EXPECT_EQ(errors[0].message, "其它错误");
    EXPECT_EQ(errors[0].keywords, (std::map<std::string, std::string>{{kReasonKey, "Analyze node is null "}}));
    EXPECT_TRUE(run.log.Of(MODULE_SENSECHECK, LEVEL_DEBUG).empty());
}

namespace {

// A tree "<op>(left, right)" whose tokens carry source row 5 and row number 9.
CSyntaxTreeNode* HandBuilt(const char* op, const char* left, TokenTypeE leftType, const char* right,
                           TokenTypeE rightType)
{
    // Positions 0, 2 and 4 lay the tokens out as in "a == b"; each expected error gives the blamed
    // token's position after its row.
    CSyntaxTreeNode* root = new CSyntaxTreeNode(new CToken(op, 2, 5, 9, TOKEN_OPERATOR), nullptr, nullptr);
    root->Add(new CSyntaxTreeNode(new CToken(left, 0, 5, 9, leftType), nullptr, nullptr));
    root->Add(new CSyntaxTreeNode(new CToken(right, 4, 5, 9, rightType), nullptr, nullptr));
    return root;
}

} // namespace

TEST(SenseCheck, HandBuiltTreesOfLiteralsAndDivisors)
{
    struct Tree {
        const char* op;
        const char* left;
        TokenTypeE leftType;
        const char* right;
        TokenTypeE rightType;
        const char* dump;  // when the tree passes
        const char* error; // else
    } trees[] = {
        // a "0x" number the parser left as a literal
        {"==", "n", TOKEN_NAME, "0x1F", TOKEN_CONST, "=={O:bool}(n{V#6:int32} 31{C:int8=31/int8})", ""},
        {"==", "n", TOKEN_NAME, "0x1FFFFFFFFFFFFFFFF", TOKEN_CONST, "",
         "SenseCheck:5:4: Error(6001) tokenValue:0x1FFFFFFFFFFFFFFFF; 数据超范围"},
        // integer folding reports a zero divisor at the row number, the other rules at the source row
        {"/", "5", TOKEN_CONST, "0", TOKEN_CONST, "", "SenseCheck:9:2: Error(4200) /:除数为0; 除数为0"},
        {"/", "5.0", TOKEN_CONST, "0", TOKEN_CONST, "", "SenseCheck:5:2: Error(4200) operator:/; 除数为0"},
        {"/", "n", TOKEN_NAME, "0", TOKEN_CONST, "", "SenseCheck:5:2: Error(4200) operator:/; 除数为0"},
    };
    for (const Tree& t : trees) {
        PassPipeline run;
        ASSERT_TRUE(run.Parse({Statement("n == 1")}));
        std::vector<CSyntaxTreeNode*> built = {HandBuilt(t.op, t.left, t.leftType, t.right, t.rightType)};
        CSenseCheck check(&run.data);
        EXPECT_EQ(check.Analyze(built), *t.error == 0) << t.op << " " << t.left << " " << t.right;
        EXPECT_EQ(run.ErrorLine(), t.error) << t.op << " " << t.left << " " << t.right;
        // The dump is compared only for a passing tree, whose nodes the check has annotated.
        if (*t.dump) {
            EXPECT_EQ(Dump(built[0]), t.dump);
        }
        CSyntaxTreeNode::ReleaseSyntaxNode(built);
    }
}
