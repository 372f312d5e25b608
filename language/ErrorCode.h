#ifndef LANGUAGE_ERRORCODE_H
#define LANGUAGE_ERRORCODE_H

namespace LanugageV4 {

// Every error the compiler reports, one row each: the name the code uses, the number a
// record carries and the message it shows. The rows stand in the order of the message
// table, which keeps 3127 after 3136. A new error is one more row; the enum and the
// table below are both made from this list.
// clang-format off
#define LANGUAGE_ERROR_CODES(X) \
    X(VariableNameEmpty, 3000, "变量名为空") \
    X(VariableNameInvalid, 3001, "变量名不符合命名规则") \
    X(VariableNameRedefined, 3002, "变量名或常量名重定义") \
    X(VariableKeyEmpty, 3010, "变量的唯一标识为空") \
    X(VariableKeyRedefined, 3011, "变量的唯一标识重定义") \
    X(VariableTypeEmpty, 3020, "变量表数据类型空") \
    X(VariableTypeInvalid, 3021, "变量表数据类型错误") \
    X(VariableNameColumnMissing, 3030, "变量表的变量名称未定义") \
    X(VariableTypeColumnMissing, 3031, "变量表的数据类型未定义") \
    X(VariableKeyColumnMissing, 3032, "变量表的唯一标识未定义") \
    X(VariableTableEmpty, 3033, "变量表内容为空") \
    X(VariableDesColumnMissing, 3034, "变量表的值描述未定义") \
    X(AliasRedefined, 3035, "值描述别名重定义") \
    X(DesValueTypeMismatch, 3036, "值描述的数据与数据类型不一致") \
    X(DesFormatInvalid, 3037, "值描述的数据格式错误") \
    X(ParamDesCountMismatch, 3038, "参数值描述的个数与函数参数列表个数不一致") \
    X(ParamDesWithOverloads, 3039, "参数值描述与函数重载功能的互斥") \
    X(ValueOutsideDes, 3040, "不在值描述的数据范围内") \
    X(AliasMixedWithLiteral, 3041, "函数入参不能值描述的别名和字面量混用") \
    X(AliasNameInvalid, 3042, "值描述别名不符合命名规则") \
    X(DesTypeUnsupported, 3043, "值描述的数据类型,不支持字符串或布尔类型") \
    X(DesEndsReversed, 3044, "值描述的起始值不能大于结束值") \
    X(AliasNamesObject, 3045, "值描述的别名与变量名或常量名重复") \
    X(VariableTableMissing, 3090, "变量表不存在") \
    X(VariableRowInvalid, 3091, "变量表数据格式错误") \
    X(VariableTableRepeated, 3092, "存在重复定义的变量表") \
    X(FunctionNameEmpty, 3100, "函数名为空") \
    X(FunctionNameInvalid, 3101, "函数名不符合命名规则") \
    X(FunctionKeyEmpty, 3110, "函数的唯一标识为空") \
    X(FunctionKeyRedefined, 3111, "函数的唯一标识重定义") \
    X(FunctionParamTypeInvalid, 3120, "函数参数列表数据类型错误") \
    X(FunctionRedefined, 3121, "函数重定义") \
    X(FunctionOverloaded, 3122, "存在重载函数") \
    X(FunctionReturnTypeEmpty, 3130, "函数返回值数据类型为空") \
    X(FunctionReturnTypeInvalid, 3131, "函数返回值数据类型错误") \
    X(FunctionNameColumnMissing, 3132, "函数表的函数名称未定义") \
    X(FunctionParamColumnMissing, 3133, "函数表的参数列表未定义") \
    X(FunctionReturnColumnMissing, 3134, "函数表的返回值类型未定义") \
    X(FunctionKeyColumnMissing, 3135, "函数表的唯一标识未定义") \
    X(FunctionDesColumnMissing, 3136, "函数表的值描述未定义") \
    X(OverloadWithParamDes, 3127, "不支持特殊重载的函数") \
    X(FunctionTableMissing, 3190, "函数表不存在") \
    X(FunctionRowInvalid, 3191, "函数表数据格式错误") \
    X(FunctionTableRepeated, 3192, "存在重复定义的函数表") \
    X(ConstantNameEmpty, 3200, "常量名为空") \
    X(ConstantNameInvalid, 3201, "常量名不符合命名规则") \
    X(ConstantNameRedefined, 3202, "变量名或常量名重定义") \
    X(ConstantValueEmpty, 3210, "常量值为空") \
    X(ConstantValueMismatch, 3211, "常量值与数据类型不符") \
    X(ConstantTypeEmpty, 3220, "常量表数据类型为空") \
    X(ConstantTypeInvalid, 3221, "常量表数据类型错误") \
    X(ConstantNameColumnMissing, 3230, "常量表的常量名称未定义") \
    X(ConstantTypeColumnMissing, 3231, "常量表的数据类型未定义") \
    X(ConstantValueColumnMissing, 3232, "常量表的常量值未定义") \
    X(ConstantTableMissing, 3290, "常量表不存在") \
    X(ConstantRowInvalid, 3291, "常量表数据格式错误") \
    X(ConstantTableRepeated, 3292, "存在重复定义的常量表") \
    X(StatementTableEmpty, 3300, "语句表内容为空") \
    X(StatementTableMissing, 3301, "语句表不存在") \
    X(StatementTableRepeated, 3302, "存在重复定义的语句表") \
    X(StatementRowInvalid, 3303, "语句表数据格式错误") \
    X(StatementColumnMissing, 3304, "语句内容该行未定义") \
    X(ConfigValueUnknown, 3400, "配置的值超出可识别的范围") \
    X(ConfigTableMissing, 3490, "配置表不存在") \
    X(ConfigRowInvalid, 3491, "配置表数据格式错误") \
    X(TextFileInvalid, 3500, "TXT文件不符合规范") \
    X(InputEmpty, 3501, "数据文件输入数据为空") \
    X(QuoteUnmatched, 3700, "找不到匹配的双引号") \
    X(TerminalExpected, 3800, "期望终结符") \
    X(SyntaxError, 3801, "附近出现语法错误") \
    X(AssignTargetNotName, 3802, "赋值运算符左侧不是标识符") \
    X(NoCompatibleFunction, 4000, "未声明可兼容的函数") \
    X(FunctionNameRedefined, 4005, "同名函数重定义") \
    X(UndeclaredIdentifier, 4100, "未声明的标识符") \
    X(DivisionByZero, 4200, "除数为0") \
    X(ArithmeticOperandsInvalid, 4201, "算术运算符左右的数据无法进行运算") \
    X(RelationalOperandsInvalid, 4300, "关系运算符左右的数据无法进行比较") \
    X(LogicOperandsInvalid, 4400, "逻辑运算符左右的数据无法进行运算") \
    X(AssignTargetNotVariable, 4500, "赋值运算符左侧为非变量词素") \
    X(AssignTypesIncompatible, 4501, "赋值运算左右操作数数据类型不兼容") \
    X(AssignDataLost, 4502, "赋值运算数据丢失") \
    X(ActionChangesNothing, 4600, "动作不改变任何值,应为赋值或函数调用") \
    X(EventTriggersOverLimit, 5000, "事件超出配置限制的触发语句上限") \
    X(StatementItemTooLong, 5001, "超出配置限制最长语句长度") \
    X(YlcFileTooLarge, 5002, "YLC文件大小超出配置上限") \
    X(EventWithoutVariable, 5003, "触发条件中不存在触发事件的变量") \
    X(VariableTablePackFailed, 5004, "变量表打包失败") \
    X(FunctionTablePackFailed, 5005, "函数表打包失败") \
    X(EventTablePackFailed, 5006, "事件表打包失败") \
    X(StatementLinkTablePackFailed, 5007, "语句关联表打包失败") \
    X(LogicTablePackFailed, 5008, "逻辑数据表打包失败") \
    X(VariableConfigTablePackFailed, 5009, "变量配置表打包失败") \
    X(FunctionConfigTablePackFailed, 5010, "函数配置表打包失败") \
    X(FunctionIndexTablePackFailed, 5011, "函数索引表打包失败") \
    X(EventIndexTablePackFailed, 5012, "事件索引表打包失败") \
    X(VariableDesTablePackFailed, 5013, "变量值描述表打包失败") \
    X(FunctionDesTablePackFailed, 5014, "函数值描述表打包失败") \
    X(OtherError, 6000, "其它错误") \
    X(DataOutOfRange, 6001, "数据超范围") \
    X(InnerBlank, 6002, "中间不能有空格") \
    X(UnknownTokenType, 6003, "未识别的token类型") \
    X(StackTooSmall, 6004, "线程栈剩余空间不足以编译语句")
// clang-format on

// The codes by name: ErrorCode::VariableNameEmpty is 3000. Loggers and records take
// the plain number, to which a name converts by itself.
namespace ErrorCode {
enum Code : int {
#define LANGUAGE_ERROR_CODE_NAME(name, code, message) name = code,
    LANGUAGE_ERROR_CODES(LANGUAGE_ERROR_CODE_NAME)
#undef LANGUAGE_ERROR_CODE_NAME
};
} // namespace ErrorCode

// The keyword under which an error told in words of its own keeps them: such an
// error carries OtherError, so that every Error record has a code.
constexpr char kReasonKey[] = "原因";
// The key of the nesting limit that a statement refused for its depth names.
constexpr char kNestingLimitKey[] = "nestingLimit";
// The words under kReasonKey of an OtherError whose cause is memory that ran out: a
// host of the compiler tells it as such, and blames no part of the text.
constexpr char kOutOfMemoryReason[] = "内存不足";

// One row of the message table: a code and its message.
struct TableErrorCodeRow {
    int code;
    const char* message;
};

#define LANGUAGE_ERROR_CODE_ONE(name, code, message) +1
constexpr int TableErrorCodeCount = 0 LANGUAGE_ERROR_CODES(LANGUAGE_ERROR_CODE_ONE);
#undef LANGUAGE_ERROR_CODE_ONE

// Every code with its message, in the order of the list.
inline constexpr TableErrorCodeRow TableErrorCode[TableErrorCodeCount] = {
#define LANGUAGE_ERROR_CODE_ROW(name, code, message) {code, message},
    LANGUAGE_ERROR_CODES(LANGUAGE_ERROR_CODE_ROW)
#undef LANGUAGE_ERROR_CODE_ROW
};

} // namespace LanugageV4

#endif
