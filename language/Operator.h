#ifndef LANGUAGE_OPERATOR_H
#define LANGUAGE_OPERATOR_H

#include <string>
#include <string_view>

namespace LanugageV4 {

// Operator codes of the YLC file (80 and 81 are never produced).
enum VMFILE_YLC_OperatorCode {
    YLC_OP_AT = 65,            // @
    YLC_OP_COLON = 66,         // :
    YLC_OP_AND = 67,           // &&
    YLC_OP_SEMICOLON = 68,     // ;
    YLC_OP_ASSIGN = 69,        // =
    YLC_OP_EQUAL = 70,         // ==
    YLC_OP_OR = 71,            // ||
    YLC_OP_NOT_EQUAL = 72,     // !=
    YLC_OP_GREATER_EQUAL = 73, // >=
    YLC_OP_LESS_EQUAL = 74,    // <=
    YLC_OP_LESS = 75,          // <
    YLC_OP_GREATER = 76,       // >
    YLC_OP_LEFT_BRACKET = 77,  // (
    YLC_OP_RIGHT_BRACKET = 78, // )
    YLC_OP_QUOTE = 79,         // "
    YLC_OP_NOT = 82,           // !
    YLC_OP_QUESTION = 83,      // ?
    YLC_OP_PLUS = 84,          // +
    YLC_OP_MINUS = 85,         // -
    YLC_OP_MULTIPLY = 86,      // *
    YLC_OP_DIVIDE = 87,        // /
    YLC_OP_OTHER = 88          // anything else, "," included
};

// What an operator does between two operands; a symbol may have several classes.
enum OperatorClass : unsigned char {
    OPERATOR_PLAIN = 0,
    OPERATOR_ARITHMETIC = 1,
    OPERATOR_ASSIGN = 2,
    OPERATOR_RELATIONAL = 4,
    OPERATOR_LOGIC = 8,
    OPERATOR_BINARY = OPERATOR_ARITHMETIC | OPERATOR_ASSIGN | OPERATOR_RELATIONAL | OPERATOR_LOGIC
};

// Every operator of the rule language, one row each, in lookup order: a two-character
// symbol stands before its one-character prefix, so that the lexer tries it first.
// Columns: the name of its symbol constant, the symbol (ASCII), code, priority (higher
// binds tighter), meshNum, isCondition, the code it is packed as, its classes. "-" is
// logic as well as arithmetic; every caller asks about arithmetic first. A new operator
// is one more row: the lexer, the parser, the packer and the naming rule all read these.
// clang-format off
#define LANGUAGE_OPERATORS(X) \
    X(At,                 "@",  1,  1,  2, false, YLC_OP_AT,            OPERATOR_PLAIN) \
    X(TrueFalseSplit,     ":",  2,  2,  2, false, YLC_OP_COLON,         OPERATOR_PLAIN) \
    X(ConditionSplit,     "?",  3,  2,  2, true,  YLC_OP_QUESTION,      OPERATOR_PLAIN) \
    X(FuntioncParamSplit, ",",  4,  3,  2, false, YLC_OP_OTHER,         OPERATOR_PLAIN) \
    X(ResultSplit,        ";",  5,  4,  2, false, YLC_OP_SEMICOLON,     OPERATOR_PLAIN) \
    X(Or,                 "||", 7,  6,  2, false, YLC_OP_OR,            OPERATOR_LOGIC) \
    X(And,                "&&", 8,  7,  2, false, YLC_OP_AND,           OPERATOR_LOGIC) \
    X(Equal,              "==", 9,  8,  2, false, YLC_OP_EQUAL,         OPERATOR_RELATIONAL) \
    X(NotEqual,           "!=", 10, 8,  2, false, YLC_OP_NOT_EQUAL,     OPERATOR_RELATIONAL) \
    X(NotGreater,         "<=", 13, 9,  2, false, YLC_OP_LESS_EQUAL,    OPERATOR_RELATIONAL) \
    X(NotLess,            ">=", 14, 9,  2, false, YLC_OP_GREATER_EQUAL, OPERATOR_RELATIONAL) \
    X(Less,               "<",  11, 9,  2, false, YLC_OP_LESS,          OPERATOR_RELATIONAL) \
    X(Greater,            ">",  12, 9,  2, false, YLC_OP_GREATER,       OPERATOR_RELATIONAL) \
    X(Assign,             "=",  6,  5,  2, false, YLC_OP_ASSIGN,        OPERATOR_ASSIGN) \
    X(Add,                "+",  15, 10, 0, true,  YLC_OP_PLUS,          OPERATOR_ARITHMETIC) \
    X(SUB,                "-",  16, 10, 0, true,  YLC_OP_MINUS,         OPERATOR_ARITHMETIC | OPERATOR_LOGIC) \
    X(MUL,                "*",  17, 11, 0, true,  YLC_OP_MULTIPLY,      OPERATOR_ARITHMETIC) \
    X(DIV,                "/",  18, 11, 0, true,  YLC_OP_DIVIDE,        OPERATOR_ARITHMETIC) \
    X(LeftParenthesis,    "(",  19, 12, 0, true,  YLC_OP_LEFT_BRACKET,  OPERATOR_PLAIN) \
    X(RightParenthesis,   ")",  20, 12, 0, true,  YLC_OP_RIGHT_BRACKET, OPERATOR_PLAIN) \
    X(Quotes,             "\"", 21, -1, 0, false, YLC_OP_QUOTE,         OPERATOR_PLAIN) \
    X(Tailed,             "!",  22, -1, 2, false, YLC_OP_NOT,           OPERATOR_PLAIN)
// clang-format on

// The symbols by name and the rows of the operator table.
namespace OperatorDefine {

#define LANGUAGE_OPERATOR_SYMBOL(name, symbol, code, priority, meshNum, isCondition, outputCode, classes)              \
    inline constexpr char name[] = symbol;
LANGUAGE_OPERATORS(LANGUAGE_OPERATOR_SYMBOL)
#undef LANGUAGE_OPERATOR_SYMBOL

struct OperatorRow {
    const char* symbol;
    unsigned char length; // bytes, which are characters as well: every symbol is ASCII
    unsigned char code;
    signed char priority;
    unsigned char meshNum;
    bool isCondition;
    VMFILE_YLC_OperatorCode outputCode;
    unsigned char classes;
};

inline constexpr OperatorRow opLinesStr[] = {
#define LANGUAGE_OPERATOR_ROW(name, symbol, code, priority, meshNum, isCondition, outputCode, classes)                 \
    {symbol, sizeof(symbol) - 1, code, priority, meshNum, isCondition, outputCode, classes},
    LANGUAGE_OPERATORS(LANGUAGE_OPERATOR_ROW)
#undef LANGUAGE_OPERATOR_ROW
};

constexpr int OperatorCount = sizeof(opLinesStr) / sizeof(opLinesStr[0]);

} // namespace OperatorDefine

class COperatorPrivate;

// One operator of the table.
class COperator {
public:
    COperator(const std::string& name, unsigned char code, signed char priority, bool isCondition,
              unsigned char meshNum);
    explicit COperator(const OperatorDefine::OperatorRow& row);
    virtual ~COperator();
    COperator(const COperator&) = delete;
    COperator& operator=(const COperator&) = delete;

    const std::string& GetName() const;
    unsigned char GetCodeValue() const;
    // Higher binds tighter; the double quote and "!" have -1.
    signed char GetPriority() const;
    unsigned char GetMeshNum() const;
    bool IsCondition() const;
    // The code the packer writes for the symbol.
    VMFILE_YLC_OperatorCode GetOutputCode() const;
    // Whether the operator belongs to any of the classes (OperatorClass bits).
    bool HasClass(unsigned char classes) const;

    // Whole-text tests against the symbols; they need no table of the caller's.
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

// The operator table, one operator per row of OperatorDefine in row order, looked up
// through the first byte of the text.
class COperatorData {
public:
    COperatorData();
    virtual ~COperatorData();
    COperatorData(const COperatorData&) = delete;
    COperatorData& operator=(const COperatorData&) = delete;

    // One table for the whole process, for those who own none.
    static const COperatorData& Shared();

    // The first operator whose symbol equals the text, or null; owned by the table.
    COperator* GetOperator(const std::string& text) const;
    // The first operator whose symbol starts with the text, or null; owned by the table.
    COperator* GetOperatorStartWith(const std::string& text) const;
    // The first symbol standing in the text at the byte at or after it: at moves to
    // where it stands, or to the end of the text, and null is returned, when none does.
    // Of the symbols that stand at one place the first in row order is taken.
    COperator* FindOperator(std::string_view text, size_t& at) const;
    // Whether any symbol stands anywhere in the text.
    bool HoldsOperator(const std::string& text) const;

private:
    COperatorDataPrivate* d;
};

} // namespace LanugageV4

#endif
