#ifndef QXCOMPILER_TEXT_ERRORCODE_H
#define QXCOMPILER_TEXT_ERRORCODE_H

#include <array>
#include <string>

#include "language/ErrorCode.h"

namespace QuixaLanugage {

// Every code this compiler reports, one row each: the name used in code, the
// number that reaches the log and its message. The enum and the message table
// below are both made from these lists, so a code is added or reworded in one row.
#define QX_ERROR_CODES(X)                                                                                              \
    X(FileEmpty, 100, "文件内容为空")                                                                                  \
    X(BlankInsideText, 101, "字符串中间不能有空格")                                                                    \
    X(JsonParseError, 103, "json解析错误")                                                                             \
    X(GlossaryFailed, 104, "术语库报错")                                                                               \
    X(SyntaxMisused, 105, "语法使用错误")                                                                              \
    X(TableRedefined, 106, "重复定义的表")                                                                             \
    X(TableMissing, 107, "表不存在")                                                                                   \
    X(TableFormatError, 108, "表的数据格式错误")                                                                       \
    X(NamingRuleBroken, 109, "不符合命名规则")                                                                         \
    X(NotDefinedInSystem, 110, "在系统文件中未找到定义")                                                               \
    X(StringOrBoolUnsupported, 111, "不支持字符串或布尔类型")                                                          \
    X(TableEmpty, 112, "表内容为空")                                                                                   \
    X(LogicCountOutOfRange, 113, "语句总数超范围")                                                                     \
    X(YlcSizeOutOfRange, 114, "YLC文件大小超范围")                                                                     \
    X(NameUndefined, 115, "名称未定义")                                                                                \
    X(NameRedefined, 116, "名称重定义")                                                                                \
    X(ContentEmpty, 117, "内容为空")                                                                                   \
    X(ValueAliasRedefined, 118, "值描述别名重定义")                                                                    \
    X(AreaUndefined, 119, "在区域表中未定义")                                                                          \
    X(LogicNoMissing, 120, "语句编号不存在")                                                                           \
    X(ValueDesFormatError, 121, "值描述数据格式错误")                                                                  \
    X(SystemDataUndefined, 122, "系统数据未定义")                                                                      \
    X(DataOutOfRange, 123, "数据超范围")                                                                               \
    X(DataContentError, 124, "数据内容错误")                                                                           \
    X(DataTypeError, 125, "数据类型错误")                                                                              \
    X(DataNotContinuous, 126, "数据内容不连续")                                                                        \
    X(UnshowableName, 127, "名称含有无法显示的字符")                                                                   \
    X(LogicsOutsideGroups, 128, "语句不在任何输出组中,未编译")                                                         \
    X(GlossaryLevelRepeated, 129, "术语规则的等级重复,只使用第一条")                                                   \
    X(GlossaryFalseResult, 130, "术语语句不能有假结果")                                                                \
    X(UnreadText, 131, "结果之后有未读的内容")                                                                         \
    X(UnbalancedConversion, 132, "转换结果的括号不成对")                                                               \
    X(AndOrMixed, 133, "且与或混用未加括号,按所示的括号分组")                                                          \
    X(LogicNoRepeated, 134, "输出组中的语句编号重复,每次都打包")                                                       \
    X(GroupIdUnusable, 135, "输出组编号不能用作文件名")                                                                \
    X(OutOfMemory, 136, "内存不足")                                                                                    \
    X(StackTooSmall, 137, "线程栈剩余空间不足以编译语句")                                                              \
    X(RequestMemberIgnored, 138, "请求中的成员名称未知,已忽略")                                                        \
    X(SyntaxError, 300, "语法错误")

#define QX_ERROR_CODE_ENUM_ROW(name, code, message) name = code,
#define QX_ERROR_CODE_COUNT_ROW(name, code, message) +1

namespace QXError {
enum Code : int { QX_ERROR_CODES(QX_ERROR_CODE_ENUM_ROW) };
} // namespace QXError

// One row of a message table: a code and its message, as the lower table has it.
using LanugageV4::TableErrorCodeRow;

constexpr int TableErrorCodeCount = 0 QX_ERROR_CODES(QX_ERROR_CODE_COUNT_ROW);
// The lower table less the two codes that no record reported again here can carry.
constexpr int TableErrorCodeBasicCount = LanugageV4::TableErrorCodeCount - 2;

#undef QX_ERROR_CODE_ENUM_ROW
#undef QX_ERROR_CODE_COUNT_ROW

// This layer's own codes, in table order.
extern const TableErrorCodeRow TableErrorCode[TableErrorCodeCount];
// The lower codes this layer shows when it reports a lower record again: the lower
// table in its order, less 3127 and 6003, with this layer's wording of 6002. It is made
// from the lower table as the library is compiled, so a lower code is written in one place.
extern const std::array<TableErrorCodeRow, TableErrorCodeBasicCount> TableErrorCodeBasic;

} // namespace QuixaLanugage

#endif
