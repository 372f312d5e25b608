#ifndef LANGUAGE_OPERATOR_H
#define LANGUAGE_OPERATOR_H

#include <string>

namespace LanugageV4 {

// The operator symbols of the rule language and the rows of the operator table.
// Each library that includes this header holds its own copy.
namespace OperatorDefine {
const std::string At = "@";
const std::string TrueFalseSplit = ":";
const std::string ConditionSplit = "?";
const std::string FuntioncParamSplit = ",";
const std::string ResultSplit = ";";
const std::string Assign = "=";
const std::string Or = "||";
const std::string And = "&&";
const std::string Equal = "==";
const std::string NotEqual = "!=";
const std::string NotLess = ">=";
const std::string NotGreater = "<=";
const std::string Greater = ">";
const std::string Less = "<";
const std::string Add = "+";
const std::string SUB = "-";
const std::string MUL = "*";
const std::string DIV = "/";
const std::string LeftParenthesis = "(";
const std::string RightParenthesis = ")";
const std::string Quotes = "\"";
const std::string Tailed = "!";

const int OperatorCount = 22;

// symbol code priority meshNum isCondition description. The row order is the
// lookup order: a two-character symbol stands before its one-character prefix.
const std::string opLinesStr[OperatorCount] = {
    "@ 1 1 2 0 statement",
    ": 2 2 2 0 truefalse",
    "? 3 2 2 1 condition",
    ", 4 3 2 0 param",
    "; 5 4 2 0 result",
    "|| 7 6 2 0 or",
    "&& 8 7 2 0 and",
    "== 9 8 2 0 equal",
    "!= 10 8 2 0 notequal",
    "<= 13 9 2 0 notgreater",
    ">= 14 9 2 0 notless",
    "< 11 9 2 0 less",
    "> 12 9 2 0 greater",
    "= 6 5 2 0 assign",
    "+ 15 10 0 1 add",
    "- 16 10 0 1 sub",
    "* 17 11 0 1 mul",
    "/ 18 11 0 1 div",
    "( 19 12 0 1 leftparenthesis",
    ") 20 12 0 1 rightparenthesis",
    "\" 21 -1 0 0 quotes",
    "! 22 -1 2 0 tailed",
};
} // namespace OperatorDefine

class COperatorPrivate;

// One operator of the table.
class COperator {
public:
    COperator(const std::string& name, unsigned char code, signed char priority, bool isCondition,
              unsigned char meshNum);
    virtual ~COperator();
    COperator(const COperator&) = delete;
    COperator& operator=(const COperator&) = delete;

    const std::string& GetName() const;
    unsigned char GetCodeValue() const;
    // Higher binds tighter; the double quote and "!" have -1.
    signed char GetPriority() const;
    unsigned char GetMeshNum() const;
    bool IsCondition() const;

    // Whole-text tests against the symbols; they need no table.
    static bool IsArithmeticOperator(const std::string& text);
    static bool IsAssignOperator(const std::string& text);
    static bool IsRelationalOperator(const std::string& text);
    // Holds "-" as well; callers test the arithmetic set first.
    static bool IsLogicOperator(const std::string& text);
    static bool IsBinaryOperator(const std::string& text);

private:
    COperatorPrivate* d;
};

class COperatorDataPrivate;

// The operator table, built from the rows of OperatorDefine in row order.
class COperatorData {
public:
    COperatorData();
    virtual ~COperatorData();
    COperatorData(const COperatorData&) = delete;
    COperatorData& operator=(const COperatorData&) = delete;

    // The first operator whose symbol equals the text, or null; owned by the table.
    COperator* GetOperator(const std::string& text) const;
    // The first operator whose symbol starts with the text, or null; owned by the table.
    COperator* GetOperatorStartWith(const std::string& text) const;

private:
    COperatorDataPrivate* d;
};

} // namespace LanugageV4

#endif
