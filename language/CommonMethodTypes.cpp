// CCommonMethod, its type part: type rules, literal conversion, names and codes of types and operators.
#include "language/CommonMethod.h"

#include "language/BasicData.h"
#include "language/DataTypeTable.h"
#include "language/Operator.h"
#include "language/StringUtil.h"

namespace LanugageV4 {

namespace {

// Which source types a storable target accepts; unknow fits every target. A numeric
// target takes the numeric types up to its own number, except that a float takes no
// int64.
bool targetAccepts(DataType target, DataType source)
{
    // A numeric rule compares type numbers, which run int8, int16, int32, int64, float, double:
    // int8 into int16 passes, int32 into int16 fails, int32 into float passes.
    const bool untyped = source == TYPE_UNKNOW;
    switch (CDataTypeTable::KindOf(target)) {
    case KIND_BOOL:
    case KIND_STRING:
        return untyped || source == target;
    case KIND_INTEGER:
    case KIND_REAL:
        // int64 stands below float in that order, so it is refused by name.
        if (target == TYPE_FLOAT && source == TYPE_INT64)
            return false;
        return untyped || (CDataTypeTable::IsNumeric(source) && source <= target);
    default:
        return false;
    }
}

std::string lowerAscii(std::string text)
{
    // Only A to Z change; other bytes, UTF-8 ones included, stay as they are.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Whether the literal reads as a finite value of the real type.
bool readsAsReal(DataType type, const std::string& literal)
{
    // A float target parses as float and is checked against FLT_MAX, a double one as double
    // against DBL_MAX.
    if (type == TYPE_FLOAT) {
        float number = 0;
        return CStringUtil::strToFloat(literal, &number) && CDataTypeTable::HoldsReal(type, number);
    }
    double number = 0;
    return CStringUtil::strToDouble(literal, &number) && CDataTypeTable::HoldsReal(type, number);
}

} // namespace

bool CCommonMethod::CheckBool8Compatibility(DataType source)
{
    // Each Check...Compatibility wrapper fixes the target of targetAccepts; an unknown source
    // passes every one.
    return targetAccepts(TYPE_BOOL, source);
}

bool CCommonMethod::CheckInt8Compatibility(DataType source)
{
    return targetAccepts(TYPE_INT8, source);
}

bool CCommonMethod::CheckInt16Compatibility(DataType source)
{
    return targetAccepts(TYPE_INT16, source);
}

bool CCommonMethod::CheckInt32Compatibility(DataType source)
{
    return targetAccepts(TYPE_INT32, source);
}

bool CCommonMethod::CheckInt64Compatibility(DataType source)
{
    return targetAccepts(TYPE_INT64, source);
}

bool CCommonMethod::CheckFloat32Compatibility(DataType source)
{
    return targetAccepts(TYPE_FLOAT, source);
}

bool CCommonMethod::CheckDouble64Compatibility(DataType source)
{
    return targetAccepts(TYPE_DOUBLE, source);
}

bool CCommonMethod::CheckStringCompatibility(DataType source)
{
    return targetAccepts(TYPE_STRING, source);
}

bool CCommonMethod::CheckDataTypeCompatibility(DataType target, DataType source)
{
    return targetAccepts(target, source);
}

// So an int64 argument fits a float parameter here although CheckFloat32Compatibility refuses it.
bool CCommonMethod::CheckDataTypeFunc(DataType parameter, DataType argument)
{
    // A float parameter takes every numeric argument, as a double one does.
    return targetAccepts(parameter == TYPE_FLOAT ? TYPE_DOUBLE : parameter, argument);
}

bool CCommonMethod::CheckRelationOperatorDataType(DataType left, DataType right)
{
    // Equal types, or any two numeric types: int8 against double passes, string against int32
    // fails.
    return left == right || CheckRelationOperatorDataType2(left, right);
}

bool CCommonMethod::CheckRelationOperatorDataType2(DataType left, DataType right)
{
    return CDataTypeTable::IsNumeric(left) && CDataTypeTable::IsNumeric(right);
}

bool CCommonMethod::CheckassignOperatorDataType(DataType left, DataType right)
{
    // Assignment uses the relation rule, so widths are not compared: int64 into int8 passes.
    return CheckRelationOperatorDataType(left, right);
}

CBasicData* CCommonMethod::ConvertToConstValue(const std::string& literal, DataType* type)
{
    // Returns a new object the caller must delete, never null; an unrecognised literal yields a
    // default CBasicData with type unknown. Booleans are tested before numbers.
    DataType natural = TYPE_UNKNOW;
    CBasicData* value = nullptr;
    bool ok = false;
    if (CStringUtil::IsBoolean(literal)) {
        value = new CBasicData(CStringUtil::toBoolean(literal));
        natural = TYPE_BOOL;
    } else if (CStringUtil::IsOXNumber(literal)) {
        // Hex digits after the 0x prefix are read as a 64-bit value, and CBasicData's text of that
        // value is converted again so it goes through the decimal rules.
        const long long bits = CStringUtil::ToInt64(literal.substr(2), &ok, 16);
        if (ok)
            return ConvertToConstValue(CBasicData(bits).ToString(), type);
        // Digits worth more than 64 bits: out of range, never a silent 0.
        natural = TYPE_EOVERRANGE;
    } else if (CStringUtil::IsIntegerNumber(literal)) {
        // Widths are tried narrowest first: "300" fails int8 and becomes int16; past int64 the
        // type stays unknown.
        if (signed char v8 = CStringUtil::ToInt8(literal, &ok, 10); ok) {
            value = new CBasicData(v8);
            natural = TYPE_INT8;
        } else if (short v16 = CStringUtil::ToInt16(literal, &ok, 10); ok) {
            value = new CBasicData(v16);
            natural = TYPE_INT16;
        } else if (int v32 = CStringUtil::ToInt32(literal, &ok, 10); ok) {
            value = new CBasicData(v32);
            natural = TYPE_INT32;
        } else if (long long v64 = CStringUtil::ToInt64(literal, &ok, 10); ok) {
            value = new CBasicData(v64);
            natural = TYPE_INT64;
        }
    } else if (CStringUtil::IsFloatNumber(literal)) {
        // Double is tried only when the literal does not read as a float.
        if (float f = CStringUtil::ToFloat32(literal, &ok); ok) {
            value = new CBasicData(f);
            natural = TYPE_FLOAT;
        } else if (double d = CStringUtil::ToDouble64(literal, &ok); ok) {
            value = new CBasicData(d);
            natural = TYPE_DOUBLE;
        }
    } else if (CStringUtil::IsString(literal)) {
        value = new CBasicData(literal);
        natural = TYPE_STRING;
    }
    if (type)
        *type = natural;
    return value ? value : new CBasicData();
}

CBasicData* CCommonMethod::ConvertToCBasicData(DataType wanted, const std::string& literal)
{
    DataType natural = TYPE_UNKNOW;
    CBasicData* value = ConvertToConstValue(literal, &natural);
    // Keeps the value only if its type number is at most wanted: "300" (int16) survives for int32
    // but is deleted for int8, returning null.
    if (natural != TYPE_UNKNOW && natural <= wanted)
        return value;
    delete value;
    return nullptr;
}

CBasicData* CCommonMethod::ConvertToIntValue(long long value)
{
    CBasicData* number = new CBasicData();
    // e.g. 200 becomes int16, -128 int8.
    number->SetInteger(CDataTypeTable::NarrowestInteger(value), value);
    return number;
}

// Not even a double holds an infinite or undefined result: it stays a float.
CBasicData* CCommonMethod::ConvertToFloatValue(double value)
{
    // A finite value beyond FLT_MAX, such as 1e300, becomes a double; everything else, float-range
    // values included, becomes a float.
    if (!CDataTypeTable::HoldsReal(TYPE_FLOAT, value) && CDataTypeTable::HoldsReal(TYPE_DOUBLE, value))
        return new CBasicData(value);
    return new CBasicData(static_cast<float>(value));
}

DataType CCommonMethod::dataRangeToType(const std::string& literal)
{
    // Integer text comes before the boolean test; an integer that does not read gives EOVERRANGE,
    // and 70000 gives int32.
    if (CStringUtil::IsIntegerNumber(literal)) {
        long long number = 0;
        if (!CStringUtil::strToInt(literal, &number))
            return TYPE_EOVERRANGE;
        return CDataTypeTable::NarrowestInteger(number);
    }
    if (CStringUtil::IsBoolean(literal))
        return TYPE_BOOL;
    if (CStringUtil::IsFloatNumber(literal)) {
        double number = 0;
        const bool read = CStringUtil::strToDouble(literal, &number);
        // A real literal is reported as double, never float, or unknown when it does not read as a
        // finite double.
        return read && CDataTypeTable::HoldsReal(TYPE_DOUBLE, number) ? TYPE_DOUBLE : TYPE_UNKNOW;
    }
    if (CStringUtil::IsString(literal))
        return TYPE_STRING;
    // Hex text is reported as int8 whatever its digits.
    if (CStringUtil::IsOXNumber(literal))
        return TYPE_INT8;
    return TYPE_UNKNOW;
}

bool CCommonMethod::isDataRange(DataType type, const std::string& literal)
{
    // Later tests overwrite the answer: a string type takes only the quote check, and a null
    // literal is in range for any type. "200" is out of range for int8 and in range for int16.
    bool answer = false;
    if (CStringUtil::IsIntegerNumber(literal) && CDataTypeTable::IsInteger(type)) {
        long long number = 0;
        if (!CStringUtil::strToInt(literal, &number) || !CDataTypeTable::HoldsInteger(type, number))
            return false;
        answer = true;
    }
    if (CStringUtil::IsFloatNumber(literal) && CDataTypeTable::IsReal(type)) {
        if (!readsAsReal(type, literal))
            return answer;
        answer = true;
    }
    if (type == TYPE_STRING)
        answer = CStringUtil::CheckStringRemoveOuterDoubleQuates(literal);
    if (type == TYPE_BOOL) {
        bool isBooleanText = false;
        CStringUtil::toBoolean(literal, &isBooleanText);
        answer = isBooleanText;
    }
    if (CStringUtil::IsNullLiteral(literal))
        answer = true;
    return answer;
}

long long CCommonMethod::coverBasicDataIntData(CBasicData* value)
{
    // A null value reads as 0.
    return value ? value->GetInteger() : 0;
}

double CCommonMethod::coverBasicDataDoubleData(CBasicData* value)
{
    return value ? value->GetReal() : 0;
}

// Any type that holds values reads the literal; void and the marks read nothing.
long long CCommonMethod::coverIntData(DataType type, const std::string& literal)
{
    long long number = 0;
    // Unreadable text also gives 0, so 0 does not show whether the read succeeded.
    if (CDataTypeTable::KindOf(type) == KIND_NONE || !CStringUtil::strToInt(literal, &number))
        return 0;
    return number;
}

double CCommonMethod::coverDoubleData(DataType type, const std::string& literal)
{
    // Reals parse as double, integers parse as integer and widen; bool, string and the rest give
    // 0.
    if (CDataTypeTable::IsReal(type)) {
        double number = 0;
        return CStringUtil::strToDouble(literal, &number) ? number : 0;
    }
    if (CDataTypeTable::IsInteger(type)) {
        long long number = 0;
        return CStringUtil::strToInt(literal, &number) ? static_cast<double>(number) : 0;
    }
    return 0;
}

// True marks a name that cannot serve: one holding an operator symbol, the null literal, a number,
// one starting with a digit, or true or false in any letter case, so "TRUE" counts too.
bool CCommonMethod::isRegex(const std::string& name)
{
    // No operator symbol may stand in a name ("|" or "&" alone is none). UTF-8 never
    // hides an ASCII byte inside a multibyte character, so searching the bytes finds
    // what a search of the wide text would.
    if (COperatorData::Shared().HoldsOperator(name) || CStringUtil::IsNullLiteral(name) || CStringUtil::IsNumber(name))
        return true;
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        return true;
    const std::string lower = lowerAscii(name);
    return lower == "true" || lower == "false";
}

std::string CCommonMethod::dataTypeToString(DataType type)
{
    const DataTypeRow* row = CDataTypeTable::Find(type);
    // Empty for a number outside the table; EOVERRANGE gives "EOVERRANGE".
    return row ? row->name : std::string();
}

VMFILE_YLC_Datatype CCommonMethod::DataTypeToYLCDataType(DataType type)
{
    const DataTypeRow* row = CDataTypeTable::Find(type);
    // unknow, array and EOVERRANGE map to YLC_DATATYPE_OTHER, as numbers outside the table do.
    return row ? row->outputCode : YLC_DATATYPE_OTHER;
}

VMFILE_YLC_OperatorCode CCommonMethod::StrToYLCOperatorCode(const std::string& op)
{
    const COperator* found = COperatorData::Shared().GetOperator(op);
    // An operator not in the shared operator table gives YLC_OP_OTHER.
    return found ? found->GetOutputCode() : YLC_OP_OTHER;
}

} // namespace LanugageV4
