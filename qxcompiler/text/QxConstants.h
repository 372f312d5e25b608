#ifndef QXCOMPILER_TEXT_QXCONSTANTS_H
#define QXCOMPILER_TEXT_QXCONSTANTS_H

namespace QuixaLanugage {

namespace Version {
constexpr char CORE_VERION[] = "4.01.01.14";
} // namespace Version

// The characters that compose a statement of four parts.
namespace OperatorDefine {
constexpr char At[] = "@";
constexpr char ConditionSplit[] = "?";
constexpr char LeftParenthesis[] = "(";
constexpr char RightParenthesis[] = ")";
constexpr char Quotes[] = "\"";
constexpr char Tailed[] = "!";
// Stands for an empty part, so that a composed statement always has its shape.
constexpr char Placeholder[] = "zkToken1997";
} // namespace OperatorDefine

} // namespace QuixaLanugage

#endif
