/*
 * Tests COperatorData, the table of operator symbols, and COperator's static classifiers. Each of
 * the 22 symbols is found by its exact text with its code, priority, mesh number and condition
 * flag. GetOperatorStartWith returns a symbol that begins with the given text, preferring the
 * two-character one. FindOperator scans forward from a byte position to the next symbol, and
 * HoldsOperator reports whether any symbol stands in a text.
 */
#include <gtest/gtest.h>

#include <set>

#include "language/Operator.h"

using namespace LanugageV4;

TEST(Operator, TableHoldsEveryRowWithItsCodeAndPriority)
{
    struct Row {
        const char* symbol;
        int code, priority, meshNum;
        bool isCondition;
    };
    // Rows follow the table's order, and codes do not: '=' has code 6 but comes after the
    // relational rows, and '<=' and '>=' come before '<' and '>'.
    const Row rows[] = {
        {"@", 1, 1, 2, false},    {":", 2, 2, 2, false},   {"?", 3, 2, 2, true},    {",", 4, 3, 2, false},
        {";", 5, 4, 2, false},    {"||", 7, 6, 2, false},  {"&&", 8, 7, 2, false},  {"==", 9, 8, 2, false},
        {"!=", 10, 8, 2, false},  {"<=", 13, 9, 2, false}, {">=", 14, 9, 2, false}, {"<", 11, 9, 2, false},
        {">", 12, 9, 2, false},   {"=", 6, 5, 2, false},   {"+", 15, 10, 0, true},  {"-", 16, 10, 0, true},
        {"*", 17, 11, 0, true},   {"/", 18, 11, 0, true},  {"(", 19, 12, 0, true},  {")", 20, 12, 0, true},
        {"\"", 21, -1, 0, false}, {"!", 22, -1, 2, false},
    };
    COperatorData table;
    std::set<const COperator*> distinct;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbol);
        const COperator* op = table.GetOperator(row.symbol);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->GetName(), row.symbol);
        EXPECT_EQ(op->GetCodeValue(), row.code);
        EXPECT_EQ(op->GetPriority(), row.priority);
        EXPECT_EQ(op->GetMeshNum(), row.meshNum);
        EXPECT_EQ(op->IsCondition(), row.isCondition);
        distinct.insert(op);
    }
    // Each symbol maps to its own COperator, and opLinesStr holds one line per symbol.
    EXPECT_EQ(distinct.size(), 22u);
    EXPECT_EQ(std::size(OperatorDefine::opLinesStr), 22u);
}

namespace {

std::string nameOf(const COperator* op)
{
    return op ? op->GetName() : "<none>";
}

} // namespace

TEST(Operator, LookupsFindTwoCharacterSymbolsFirst)
{
    struct Case {
        const char* text;
        const char* exact;
        const char* prefix;
    };
    // '|' and '&' are no symbol alone but begin '||' and '&&'. '===', '<>' and '|x' match no
    // symbol exactly and begin none. The empty text matches nothing exactly but begins every
    // symbol, and the lookup gives '@', the first row.
    const Case cases[] = {
        {"<", "<", "<="},
        {">", ">", ">="},
        {"=", "=", "=="},
        {"!", "!", "!="},
        {"|", "<none>", "||"},
        {"&", "<none>", "&&"},
        {"+", "+", "+"},
        {"==", "==", "=="},
        {"a", "<none>", "<none>"},
        {"===", "<none>", "<none>"},
        {"", "<none>", "@"},
        {"<=", "<=", "<="},
        {"<>", "<none>", "<none>"},
        {"|x", "<none>", "<none>"},
        {"中", "<none>", "<none>"},
    };
    COperatorData table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nameOf(table.GetOperator(c.text)), c.exact);
        EXPECT_EQ(nameOf(table.GetOperatorStartWith(c.text)), c.prefix);
    }
    // '=' is looked up directly to pin its code and priority, since the prefix lookup for '='
    // gives '=='.
    EXPECT_EQ(table.GetOperator("=")->GetCodeValue(), 6);
    EXPECT_EQ(table.GetOperator("=")->GetPriority(), 5);
    EXPECT_EQ(table.GetOperator(">")->GetCodeValue(), 12);
}

TEST(Operator, SymbolClassesCompareWholeText)
{
    struct Case {
        const char* text;
        bool arithmetic, assign, relational, logic, binary;
    };
    // Each classifier compares the whole text, so '+ ' with a trailing space is in no class. '-'
    // counts as both arithmetic and logic. ',', '(', '!', '@' and '|' are in no class, and binary
    // covers every arithmetic, assign, relational and logic symbol.
    const Case cases[] = {
        {"+", true, false, false, false, true},    {"-", true, false, false, true, true},
        {"*", true, false, false, false, true},    {"/", true, false, false, false, true},
        {"=", false, true, false, false, true},    {"==", false, false, true, false, true},
        {"!=", false, false, true, false, true},   {">", false, false, true, false, true},
        {"<", false, false, true, false, true},    {">=", false, false, true, false, true},
        {"<=", false, false, true, false, true},   {"||", false, false, false, true, true},
        {"&&", false, false, false, true, true},   {",", false, false, false, false, false},
        {"(", false, false, false, false, false},  {"!", false, false, false, false, false},
        {"@", false, false, false, false, false},  {"|", false, false, false, false, false},
        {"+ ", false, false, false, false, false}, {"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(COperator::IsArithmeticOperator(c.text), c.arithmetic);
        EXPECT_EQ(COperator::IsAssignOperator(c.text), c.assign);
        EXPECT_EQ(COperator::IsRelationalOperator(c.text), c.relational);
        EXPECT_EQ(COperator::IsLogicOperator(c.text), c.logic);
        EXPECT_EQ(COperator::IsBinaryOperator(c.text), c.binary);
    }
}

TEST(Operator, FindsTheNextSymbolStandingInTheText)
{
    struct Case {
        const char* text;
        size_t from;
        const char* found;
        size_t at;
    };
    // at starts at from and ends at the found symbol's byte offset, or at the text's length when
    // none is found. '中=1' finds '=' at 3 because the character before it takes three bytes in
    // UTF-8. In 'a|b&c==' the lone '|' and '&' are passed over for '==' at 5. 'ab' searched from
    // 5, past its end, stays at 5.
    const Case cases[] = {
        {"a<=b", 0, "<=", 1}, {"a<b", 1, "<", 1},     {"a<", 0, "<", 1},  {"a|b", 0, "<none>", 3}, {"x||y", 0, "||", 1},
        {"中=1", 0, "=", 3},  {"ab", 5, "<none>", 5}, {"!=!", 2, "!", 2}, {"a|b&c==", 0, "==", 5}, {"", 0, "<none>", 0},
    };
    COperatorData table;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        size_t at = c.from;
        EXPECT_EQ(nameOf(table.FindOperator(c.text, at)), c.found);
        EXPECT_EQ(at, c.at);
    }
    // A single symbol anywhere is enough; lone '|' and '&' do not count.
    EXPECT_TRUE(table.HoldsOperator("温度>"));
    EXPECT_FALSE(table.HoldsOperator("a|b&c"));
}
