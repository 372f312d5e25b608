#ifndef QXCOMPILER_API_QXSTATEMENTPART_H
#define QXCOMPILER_API_QXSTATEMENTPART_H

#include <array>
#include <string>

namespace QuixaLanugage {

// The four parts of one statement, as an editor hands them in and gets their token
// trees back.
enum QX_STATEMENT_PART : int {
    QX_EVENT_CONDITION = 0,
    QX_PART_CONDITION = 1,
    QX_TRUE_RESULT = 2,
    QX_FALSE_RESULT = 3,
};

constexpr int kStatementPartCount = 4;

// The member name of each part in a split statement and in a token-list answer, in
// part order.
constexpr const char* kStatementPartNames[kStatementPartCount] = {
    "eventCondition",
    "partCondition",
    "trueResult",
    "falseResult",
};

// The name of each part in the log's records, in part order.
constexpr const char* kStatementPartTitles[kStatementPartCount] = {
    "事件条件",
    "参与条件",
    "真结果",
    "假结果",
};

// The texts of a statement's parts, in part order.
using QxStatementTexts = std::array<std::string, kStatementPartCount>;

} // namespace QuixaLanugage

#endif
