#include "CommonMethod.h"

#include "BasicData.h"
#include "DataTypeTable.h"
#include "Function.h"
#include "StringUtil.h"
#include "SyntaxTreeNode.h"

#include <mbedtls/sha1.h>

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <locale>
#include <sstream>

namespace LanugageV4 {

namespace {

bool isNumeric(DataType type)
{
    return CDataTypeTable::IsNumeric(type);
}

// Which source types a storable target accepts; unknow fits every target. A numeric
// target takes the numeric types up to its own number, except that a float takes no
// int64.
bool targetAccepts(DataType target, DataType source)
{
    const bool untyped = source == TYPE_UNKNOW;
    switch (CDataTypeTable::KindOf(target)) {
    case KIND_BOOL:
    case KIND_STRING:
        return untyped || source == target;
    case KIND_INTEGER:
    case KIND_REAL:
        if (target == TYPE_FLOAT && source == TYPE_INT64)
            return false;
        return untyped || (isNumeric(source) && source <= target);
    default:
        return false;
    }
}

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Index(unsigned char c)
{
    const char* at = std::strchr(kBase64Alphabet, c);
    return at ? static_cast<int>(at - kBase64Alphabet) : 0;
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A value of an integer type holding the number cut to the type's width.
CBasicData intValue(DataType type, long long value)
{
    CBasicData number;
    number.SetInteger(type, value);
    return number;
}

// Whether the literal reads as a finite value of the real type.
bool readsAsReal(DataType type, const std::string& literal)
{
    if (type == TYPE_FLOAT) {
        float number = 0;
        return CStringUtil::strToFloat(literal, &number) && CDataTypeTable::HoldsReal(type, number);
    }
    double number = 0;
    return CStringUtil::strToDouble(literal, &number) && CDataTypeTable::HoldsReal(type, number);
}

} // namespace

std::string CCommonMethod::errorString(int code)
{
    for (const TableErrorCodeRow& row : TableErrorCode) {
        if (row.code == code)
            return row.message;
    }
    return std::string();
}

bool CCommonMethod::CheckBool8Compatibility(DataType source)
{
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

bool CCommonMethod::CheckDataTypeFunc(DataType parameter, DataType argument)
{
    // A float parameter takes every numeric argument, as a double one does.
    return targetAccepts(parameter == TYPE_FLOAT ? TYPE_DOUBLE : parameter, argument);
}

bool CCommonMethod::CheckRelationOperatorDataType(DataType left, DataType right)
{
    return left == right || CheckRelationOperatorDataType2(left, right);
}

bool CCommonMethod::CheckRelationOperatorDataType2(DataType left, DataType right)
{
    return isNumeric(left) && isNumeric(right);
}

bool CCommonMethod::CheckassignOperatorDataType(DataType left, DataType right)
{
    return CheckRelationOperatorDataType(left, right);
}

CBasicData* CCommonMethod::ConvertToConstValue(const std::string& literal, DataType* type)
{
    DataType natural = TYPE_UNKNOW;
    CBasicData* value = nullptr;
    bool ok = false;
    if (CStringUtil::IsBoolean(literal)) {
        value = new CBasicData(CStringUtil::toBoolean(literal));
        natural = TYPE_BOOL;
    } else if (CStringUtil::IsOXNumber(literal)) {
        const long long bits = CStringUtil::ToInt64(literal.substr(2), &ok, 16);
        if (ok)
            return ConvertToConstValue(CBasicData(bits).ToString(), type);
        // Digits worth more than 64 bits: out of range, never a silent 0.
        natural = TYPE_EOVERRANGE;
    } else if (CStringUtil::IsIntegerNumber(literal)) {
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
    if (natural != TYPE_UNKNOW && natural <= wanted)
        return value;
    delete value;
    return nullptr;
}

CBasicData* CCommonMethod::ConvertToIntValue(long long value)
{
    CBasicData* number = new CBasicData();
    number->SetInteger(CDataTypeTable::NarrowestInteger(value), value);
    return number;
}

// Not even a double holds an infinite or undefined result: it stays a float.
CBasicData* CCommonMethod::ConvertToFloatValue(double value)
{
    if (!CDataTypeTable::HoldsReal(TYPE_FLOAT, value) && CDataTypeTable::HoldsReal(TYPE_DOUBLE, value))
        return new CBasicData(value);
    return new CBasicData(static_cast<float>(value));
}

DataType CCommonMethod::dataRangeToType(const std::string& literal)
{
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
        return read && CDataTypeTable::HoldsReal(TYPE_DOUBLE, number) ? TYPE_DOUBLE : TYPE_UNKNOW;
    }
    if (CStringUtil::IsString(literal))
        return TYPE_STRING;
    if (CStringUtil::IsOXNumber(literal))
        return TYPE_INT8;
    return TYPE_UNKNOW;
}

bool CCommonMethod::isDataRange(DataType type, const std::string& literal)
{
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
    if (literal == "null")
        answer = true;
    return answer;
}

long long CCommonMethod::coverBasicDataIntData(CBasicData* value)
{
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
    if (CDataTypeTable::KindOf(type) == KIND_NONE || !CStringUtil::strToInt(literal, &number))
        return 0;
    return number;
}

double CCommonMethod::coverDoubleData(DataType type, const std::string& literal)
{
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

bool CCommonMethod::isRegex(const std::string& name)
{
    // No operator symbol may stand in a name ("|" or "&" alone is none). UTF-8 never
    // hides an ASCII byte inside a multibyte character, so searching the bytes finds
    // what a search of the wide text would.
    if (COperatorData::Shared().HoldsOperator(name) || name == "null" || CStringUtil::IsNumber(name))
        return true;
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        return true;
    const std::string lower = lowerAscii(name);
    return lower == "true" || lower == "false";
}

std::string CCommonMethod::dataTypeToString(DataType type)
{
    const DataTypeRow* row = CDataTypeTable::Find(type);
    return row ? row->name : std::string();
}

VMFILE_YLC_Datatype CCommonMethod::DataTypeToYLCDataType(DataType type)
{
    const DataTypeRow* row = CDataTypeTable::Find(type);
    return row ? row->outputCode : YLC_DATATYPE_OTHER;
}

VMFILE_YLC_OperatorCode CCommonMethod::StrToYLCOperatorCode(const std::string& op)
{
    const COperator* found = COperatorData::Shared().GetOperator(op);
    return found ? found->GetOutputCode() : YLC_OP_OTHER;
}

bool CCommonMethod::y_int16_to_bytes_for_big_endian(short value, unsigned char* out)
{
    return y_uint32_to_bytes_for_big_endian(value, 2, out);
}

bool CCommonMethod::y_int32_to_bytes_for_big_endian(int value, unsigned char* out)
{
    return y_uint32_to_bytes_for_big_endian(value, 4, out);
}

bool CCommonMethod::y_uint32_to_bytes_for_big_endian(int value, int count, unsigned char* out)
{
    if (!out || count < 1 || count > 4)
        return false;
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * (count - 1 - i)));
    return true;
}

bool CCommonMethod::y_float_to_bytes_for_big_endian(float value, unsigned char* out)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return y_uint32_to_bytes_for_big_endian(static_cast<int>(bits), 4, out);
}

bool CCommonMethod::y_bytes_reverse(unsigned char* buffer, int count)
{
    if (count < 2)
        return true;
    if (!buffer)
        return false;
    for (int i = 0, j = count - 1; i < j; ++i, --j)
        std::swap(buffer[i], buffer[j]);
    return true;
}

bool CCommonMethod::PushBackBuffer2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out)
{
    if (count == 0)
        return true;
    if (!data)
        return false;
    out.insert(out.end(), data, data + count);
    return true;
}

bool CCommonMethod::Array2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out)
{
    out.clear();
    return PushBackBuffer2Vector(data, count, out);
}

bool CCommonMethod::Vector2Array(std::vector<unsigned char>& in, unsigned char* out, unsigned int capacity)
{
    if (in.size() > capacity) {
        std::cout << "vector2Array out of size!" << std::flush;
        return false;
    }
    if (in.empty())
        return true;
    if (!out)
        return false;
    std::memcpy(out, in.data(), in.size());
    return true;
}

std::string CCommonMethod::ToBase64String(const unsigned char* data, unsigned int count)
{
    std::string text;
    if (!data || count == 0)
        return text;
    // Every digest of a logic item passes here: the text is sized once and filled
    // in place, whole groups first, then the padded tail.
    text.resize((static_cast<size_t>(count) + 2) / 3 * 4);
    char* out = &text[0];
    unsigned int i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t group =
            static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        *out++ = kBase64Alphabet[group >> 18];
        *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
        *out++ = kBase64Alphabet[(group >> 6) & 0x3F];
        *out++ = kBase64Alphabet[group & 0x3F];
    }
    if (i < count) {
        const bool two = i + 1 < count;
        const uint32_t group =
            static_cast<uint32_t>(data[i]) << 16 | (two ? static_cast<uint32_t>(data[i + 1]) << 8 : 0);
        *out++ = kBase64Alphabet[group >> 18];
        *out++ = kBase64Alphabet[(group >> 12) & 0x3F];
        *out++ = two ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
        *out = '=';
    }
    return text;
}

std::string CCommonMethod::ToBase64String(const std::vector<unsigned char>& data)
{
    return ToBase64String(data.data(), static_cast<unsigned int>(data.size()));
}

std::vector<unsigned char> CCommonMethod::FromBase64String(const std::string& text)
{
    std::vector<unsigned char> bytes;
    uint32_t group = 0;
    int held = 0;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == '=' || !IsBase64(u))
            break;
        group = (group << 6) | static_cast<uint32_t>(base64Index(u));
        if (++held == 4) {
            bytes.push_back(static_cast<unsigned char>(group >> 16));
            bytes.push_back(static_cast<unsigned char>(group >> 8));
            bytes.push_back(static_cast<unsigned char>(group));
            group = 0;
            held = 0;
        }
    }
    // A final group of 2 or 3 characters holds 1 or 2 bytes.
    if (held >= 2) {
        group <<= 6 * (4 - held);
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (held == 3)
            bytes.push_back(static_cast<unsigned char>(group >> 8));
    }
    return bytes;
}

bool CCommonMethod::IsBase64(unsigned char c)
{
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || c == '+' || c == '/';
}

bool CCommonMethod::SHA1(const unsigned char* data, unsigned int count, unsigned char* out)
{
    if (!data || count == 0 || !out)
        return false;
    mbedtls_sha1_context context;
    mbedtls_sha1_init(&context);
    int status = mbedtls_sha1_starts_ret(&context);
    if (status >= 0)
        status = mbedtls_sha1_update_ret(&context, data, count);
    if (status >= 0)
        status = mbedtls_sha1_finish_ret(&context, out);
    mbedtls_sha1_free(&context);
    return status >= 0;
}

std::string CCommonMethod::StdFormat(const char* format, ...)
{
    if (!format)
        return std::string();
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

std::string CCommonMethod::do_fraction(long double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(15);
    stream << static_cast<double>(value);
    std::string text = stream.str();
    // Fixed notation keeps at most nine fraction digits, cut rather than rounded;
    // an exponent form is left whole so that its exponent survives.
    const size_t point = text.find('.');
    const bool fixed = text.find_first_of("eE") == std::string::npos;
    if (fixed && point != std::string::npos && text.size() - point - 1 > 9)
        text.erase(point + 10);
    return text;
}

std::string CCommonMethod::convertToString(const unsigned char* data, unsigned int count)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    if (!data)
        return text;
    text.reserve(count * 3);
    for (unsigned int i = 0; i < count; ++i) {
        text.push_back(kHex[data[i] >> 4]);
        text.push_back(kHex[data[i] & 0x0F]);
        text.push_back(' ');
    }
    return text;
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const std::string& text)
{
    return prefix + " " + text;
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const CBasicData& value)
{
    return GenerateMessage(prefix, value.ToString());
}

std::string CCommonMethod::GenerateMessage(const std::string& prefix, const CBasicData& value,
                                           std::vector<unsigned char>& bytes)
{
    std::string text = GenerateMessage(prefix, value) + "，字节流-" + "编码";
    for (size_t i = 0; i < bytes.size(); ++i)
        text += StdFormat(i == 0 ? "0x%02X" : " %02X", bytes[i]);
    return text;
}

std::string CCommonMethod::ReplaceAllword(const std::string& text, const std::string& search,
                                          const std::string& replacement)
{
    return CStringUtil::Replace(text, search, replacement);
}

long CCommonMethod::GetCpuTime()
{
    return static_cast<long>(static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC);
}

std::string CCommonMethod::GetCurrentDir()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
        if (length < 0)
            return std::string();
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

unsigned int CCommonMethod::GetFunctionDifference(std::vector<DataType> arguments, std::vector<DataType> parameters)
{
    const unsigned int noFit = static_cast<unsigned int>(-1);
    if (arguments.size() > parameters.size())
        return noFit;
    unsigned int cost = 0;
    for (size_t j = 0; j < arguments.size(); ++j) {
        const DataType argument = arguments[j];
        const DataType parameter = parameters[j];
        if (argument == TYPE_UNKNOW)
            continue;
        if (parameter == TYPE_BOOL || parameter == TYPE_STRING) {
            if (argument != parameter)
                return noFit;
            continue;
        }
        if (!isNumeric(parameter))
            return noFit;
        if (argument == parameter)
            continue;
        if (!CheckDataTypeFunc(parameter, argument))
            return noFit;
        ++cost;
    }
    return cost;
}

void CCommonMethod::InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions)
{
    if (!call)
        return;
    for (CFunction* function : functions) {
        if (!function)
            continue;
        const std::vector<DataType>& parameters = function->GetParamsList();
        std::vector<CSyntaxTreeNode*>& arguments = call->GetChilds();
        for (size_t j = 0; j < parameters.size(); ++j) {
            // A call with fewer arguments than parameters fits no further.
            CSyntaxTreeNode* argument = j < arguments.size() ? arguments[j] : nullptr;
            if (!argument)
                break;
            const bool isNull = argument->GetToken() && argument->GetToken()->GetTokenValue() == "null";
            if (parameters[j] == TYPE_STRING && !isNull && argument->GetReturnType() != TYPE_STRING)
                break;
            CBasicDataSameType(parameters[j], argument);
        }
        call->SetReturnType(function->GetReturnDT());
    }
}

bool CCommonMethod::CBasicDataSameType(DataType type, CSyntaxTreeNode* node)
{
    if (!node)
        return false;
    CBasicData* value = node->GetBasicData();
    bool answer = false;
    if (!value) {
        const bool isNull = node->GetToken() && node->GetToken()->GetTokenValue() == "null";
        answer = CheckDataTypeCompatibility(type, isNull ? type : node->GetReturnType());
    } else if (CheckDataTypeCompatibility(type, value->GetDataType())) {
        // The node keeps its value object; only its content becomes the converted value.
        answer = true;
        if (type == TYPE_BOOL)
            *value = CBasicData(value->GetDataType() == TYPE_BOOL && value->GetBool());
        else if (CDataTypeTable::IsInteger(type))
            *value = intValue(type, value->GetInteger());
        else if (type == TYPE_FLOAT)
            *value = CBasicData(static_cast<float>(coverBasicDataDoubleData(value)));
        else if (type == TYPE_DOUBLE)
            *value = CBasicData(coverBasicDataDoubleData(value));
        else
            answer = value->GetDataType() == TYPE_STRING;
    }
    node->SetReturnType(type);
    return answer;
}

} // namespace LanugageV4
