#ifndef QXCOMPILER_TEXT_ERRORCODE_H
#define QXCOMPILER_TEXT_ERRORCODE_H

#include <string>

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
    X(SyntaxError, 300, "语法错误")

// The rule-language compiler's codes as this layer shows them when it reports a
// lower record again: two of the lower codes are never reported from here, and
// 6002 carries this layer's wording.
#define QX_BASIC_ERROR_CODES(X)                                                                                        \
    X(VariableNameEmpty, 3000, "变量名为空")                                                                           \
    X(VariableNameInvalid, 3001, "变量名不符合命名规则")                                                               \
    X(VariableNameRedefined, 3002, "变量名或常量名重定义")                                                             \
    X(VariableKeyEmpty, 3010, "变量的唯一标识为空")                                                                    \
    X(VariableKeyRedefined, 3011, "变量的唯一标识重定义")                                                              \
    X(VariableTypeEmpty, 3020, "变量表数据类型空")                                                                     \
    X(VariableTypeInvalid, 3021, "变量表数据类型错误")                                                                 \
    X(VariableNameColumnMissing, 3030, "变量表的变量名称未定义")                                                       \
    X(VariableTypeColumnMissing, 3031, "变量表的数据类型未定义")                                                       \
    X(VariableKeyColumnMissing, 3032, "变量表的唯一标识未定义")                                                        \
    X(VariableTableEmpty, 3033, "变量表内容为空")                                                                      \
    X(VariableValueDesColumnMissing, 3034, "变量表的值描述未定义")                                                     \
    X(ValueAliasRedefined, 3035, "值描述别名重定义")                                                                   \
    X(ValueDesTypeMismatch, 3036, "值描述的数据与数据类型不一致")                                                      \
    X(ValueDesFormatError, 3037, "值描述的数据格式错误")                                                               \
    X(ParameterDesCountMismatch, 3038, "参数值描述的个数与函数参数列表个数不一致")                                     \
    X(ParameterDesWithOverload, 3039, "参数值描述与函数重载功能的互斥")                                                \
    X(ValueOutOfDesRange, 3040, "不在值描述的数据范围内")                                                              \
    X(AliasAndLiteralMixed, 3041, "函数入参不能值描述的别名和字面量混用")                                              \
    X(ValueAliasInvalid, 3042, "值描述别名不符合命名规则")                                                             \
    X(ValueDesTypeUnsupported, 3043, "值描述的数据类型,不支持字符串或布尔类型")                                        \
    X(ValueDesRangeReversed, 3044, "值描述的起始值不能大于结束值")                                                     \
    X(ValueAliasClashesName, 3045, "值描述的别名与变量名或常量名重复")                                                 \
    X(VariableTableMissing, 3090, "变量表不存在")                                                                      \
    X(VariableTableFormatError, 3091, "变量表数据格式错误")                                                            \
    X(VariableTableRedefined, 3092, "存在重复定义的变量表")                                                            \
    X(FunctionNameEmpty, 3100, "函数名为空")                                                                           \
    X(FunctionNameInvalid, 3101, "函数名不符合命名规则")                                                               \
    X(FunctionKeyEmpty, 3110, "函数的唯一标识为空")                                                                    \
    X(FunctionKeyRedefined, 3111, "函数的唯一标识重定义")                                                              \
    X(ParameterTypeInvalid, 3120, "函数参数列表数据类型错误")                                                          \
    X(FunctionRedefined, 3121, "函数重定义")                                                                           \
    X(FunctionOverloaded, 3122, "存在重载函数")                                                                        \
    X(ReturnTypeEmpty, 3130, "函数返回值数据类型为空")                                                                 \
    X(ReturnTypeInvalid, 3131, "函数返回值数据类型错误")                                                               \
    X(FunctionNameColumnMissing, 3132, "函数表的函数名称未定义")                                                       \
    X(ParameterColumnMissing, 3133, "函数表的参数列表未定义")                                                          \
    X(ReturnTypeColumnMissing, 3134, "函数表的返回值类型未定义")                                                       \
    X(FunctionKeyColumnMissing, 3135, "函数表的唯一标识未定义")                                                        \
    X(FunctionValueDesColumnMissing, 3136, "函数表的值描述未定义")                                                     \
    X(FunctionTableMissing, 3190, "函数表不存在")                                                                      \
    X(FunctionTableFormatError, 3191, "函数表数据格式错误")                                                            \
    X(FunctionTableRedefined, 3192, "存在重复定义的函数表")                                                            \
    X(ConstNameEmpty, 3200, "常量名为空")                                                                              \
    X(ConstNameInvalid, 3201, "常量名不符合命名规则")                                                                  \
    X(ConstNameRedefined, 3202, "变量名或常量名重定义")                                                                \
    X(ConstValueEmpty, 3210, "常量值为空")                                                                             \
    X(ConstValueTypeMismatch, 3211, "常量值与数据类型不符")                                                            \
    X(ConstTypeEmpty, 3220, "常量表数据类型为空")                                                                      \
    X(ConstTypeInvalid, 3221, "常量表数据类型错误")                                                                    \
    X(ConstNameColumnMissing, 3230, "常量表的常量名称未定义")                                                          \
    X(ConstTypeColumnMissing, 3231, "常量表的数据类型未定义")                                                          \
    X(ConstValueColumnMissing, 3232, "常量表的常量值未定义")                                                           \
    X(ConstTableMissing, 3290, "常量表不存在")                                                                         \
    X(ConstTableFormatError, 3291, "常量表数据格式错误")                                                               \
    X(ConstTableRedefined, 3292, "存在重复定义的常量表")                                                               \
    X(LogicTableEmpty, 3300, "语句表内容为空")                                                                         \
    X(LogicTableMissing, 3301, "语句表不存在")                                                                         \
    X(LogicTableRedefined, 3302, "存在重复定义的语句表")                                                               \
    X(LogicTableFormatError, 3303, "语句表数据格式错误")                                                               \
    X(LogicRowUndefined, 3304, "语句内容该行未定义")                                                                   \
    X(ConfigValueOutOfRange, 3400, "配置的值超出可识别的范围")                                                         \
    X(ConfigTableMissing, 3490, "配置表不存在")                                                                        \
    X(ConfigTableFormatError, 3491, "配置表数据格式错误")                                                              \
    X(TxtFileInvalid, 3500, "TXT文件不符合规范")                                                                       \
    X(InputDataEmpty, 3501, "数据文件输入数据为空")                                                                    \
    X(QuoteUnmatched, 3700, "找不到匹配的双引号")                                                                      \
    X(TerminatorExpected, 3800, "期望终结符")                                                                          \
    X(SyntaxErrorNear, 3801, "附近出现语法错误")                                                                       \
    X(AssignTargetNotIdentifier, 3802, "赋值运算符左侧不是标识符")                                                     \
    X(NoCompatibleFunction, 4000, "未声明可兼容的函数")                                                                \
    X(SameNameFunctionRedefined, 4005, "同名函数重定义")                                                               \
    X(UndeclaredIdentifier, 4100, "未声明的标识符")                                                                    \
    X(DivisionByZero, 4200, "除数为0")                                                                                 \
    X(ArithmeticOperandsInvalid, 4201, "算术运算符左右的数据无法进行运算")                                             \
    X(RelationalOperandsInvalid, 4300, "关系运算符左右的数据无法进行比较")                                             \
    X(LogicalOperandsInvalid, 4400, "逻辑运算符左右的数据无法进行运算")                                                \
    X(AssignTargetNotVariable, 4500, "赋值运算符左侧为非变量词素")                                                     \
    X(AssignTypesIncompatible, 4501, "赋值运算左右操作数数据类型不兼容")                                               \
    X(AssignDataLoss, 4502, "赋值运算数据丢失")                                                                        \
    X(EventTriggerLimitExceeded, 5000, "事件超出配置限制的触发语句上限")                                               \
    X(LogicLengthLimitExceeded, 5001, "超出配置限制最长语句长度")                                                      \
    X(YlcSizeLimitExceeded, 5002, "YLC文件大小超出配置上限")                                                           \
    X(TriggerVariableMissing, 5003, "触发条件中不存在触发事件的变量")                                                  \
    X(VariableTablePackFailed, 5004, "变量表打包失败")                                                                 \
    X(FunctionTablePackFailed, 5005, "函数表打包失败")                                                                 \
    X(EventTablePackFailed, 5006, "事件表打包失败")                                                                    \
    X(LogicLinkTablePackFailed, 5007, "语句关联表打包失败")                                                            \
    X(LogicDataTablePackFailed, 5008, "逻辑数据表打包失败")                                                            \
    X(VariableConfigPackFailed, 5009, "变量配置表打包失败")                                                            \
    X(FunctionConfigPackFailed, 5010, "函数配置表打包失败")                                                            \
    X(FunctionIndexPackFailed, 5011, "函数索引表打包失败")                                                             \
    X(EventIndexPackFailed, 5012, "事件索引表打包失败")                                                                \
    X(VariableValueDesPackFailed, 5013, "变量值描述表打包失败")                                                        \
    X(FunctionValueDesPackFailed, 5014, "函数值描述表打包失败")                                                        \
    X(OtherError, 6000, "其它错误")                                                                                    \
    X(DataOutOfRange, 6001, "数据超范围")                                                                              \
    X(BlankInsideText, 6002, "字符串中间不能有空格")

#define QX_ERROR_CODE_ENUM_ROW(name, code, message) name = code,
#define QX_ERROR_CODE_COUNT_ROW(name, code, message) +1

namespace QXError {
enum Code : int { QX_ERROR_CODES(QX_ERROR_CODE_ENUM_ROW) };
} // namespace QXError

namespace QXBasicError {
enum Code : int { QX_BASIC_ERROR_CODES(QX_ERROR_CODE_ENUM_ROW) };
} // namespace QXBasicError

// One row of a message table: a code and its message.
struct TableErrorCodeRow {
    int code;
    std::string message;
};

constexpr int TableErrorCodeCount = 0 QX_ERROR_CODES(QX_ERROR_CODE_COUNT_ROW);
constexpr int TableErrorCodeBasicCount = 0 QX_BASIC_ERROR_CODES(QX_ERROR_CODE_COUNT_ROW);

#undef QX_ERROR_CODE_ENUM_ROW
#undef QX_ERROR_CODE_COUNT_ROW

// This layer's own codes, in table order.
extern const TableErrorCodeRow TableErrorCode[TableErrorCodeCount];
// The lower codes this layer can show, in the lower table's order.
extern const TableErrorCodeRow TableErrorCodeBasic[TableErrorCodeBasicCount];

} // namespace QuixaLanugage

#endif
