#ifndef LANGUAGE_COMMONMETHOD_H
#define LANGUAGE_COMMONMETHOD_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/Operator.h"

namespace LanugageV4 {

class CBasicData;
class CSyntaxTreeNode;
class CFunction;

// Static helpers shared by every rule-language library, one source per topic: type
// rules and literal conversion in CommonMethodTypes.cpp, bytes and digests in
// CommonMethodBytes.cpp, overload scoring in CommonMethodOverloads.cpp, error texts,
// formatted texts and the system in CommonMethod.cpp.
class CCommonMethod {
public:
    CCommonMethod() = delete;

    // Error codes
    static std::string errorString(int code);

    // Compatibility: may a value of the source type be stored in the target type?
    static bool CheckBool8Compatibility(DataType source);
    static bool CheckInt8Compatibility(DataType source);
    static bool CheckInt16Compatibility(DataType source);
    static bool CheckInt32Compatibility(DataType source);
    static bool CheckInt64Compatibility(DataType source);
    static bool CheckFloat32Compatibility(DataType source);
    static bool CheckDouble64Compatibility(DataType source);
    static bool CheckStringCompatibility(DataType source);
    static bool CheckDataTypeCompatibility(DataType target, DataType source);
    static bool CheckDataTypeFunc(DataType parameter, DataType argument);
    static bool CheckRelationOperatorDataType(DataType left, DataType right);
    static bool CheckRelationOperatorDataType2(DataType left, DataType right);
    static bool CheckassignOperatorDataType(DataType left, DataType right);

    // Literal conversion; a returned value is new and owned by the caller
    static CBasicData* ConvertToConstValue(const std::string& literal, DataType* type);
    static CBasicData* ConvertToCBasicData(DataType wanted, const std::string& literal);
    static CBasicData* ConvertToIntValue(long long value);
    static CBasicData* ConvertToFloatValue(double value);
    static DataType dataRangeToType(const std::string& literal);
    static bool isDataRange(DataType type, const std::string& literal);

    // Numeric reading of values and literals
    static long long coverBasicDataIntData(CBasicData* value);
    static double coverBasicDataDoubleData(CBasicData* value);
    static long long coverIntData(DataType type, const std::string& literal);
    static double coverDoubleData(DataType type, const std::string& literal);

    // Names and codes
    static bool isRegex(const std::string& name);
    static std::string dataTypeToString(DataType type);
    static VMFILE_YLC_Datatype DataTypeToYLCDataType(DataType type);
    static VMFILE_YLC_OperatorCode StrToYLCOperatorCode(const std::string& op);

    // Byte order
    static bool y_int16_to_bytes_for_big_endian(short value, unsigned char* out);
    static bool y_int32_to_bytes_for_big_endian(int value, unsigned char* out);
    static bool y_uint32_to_bytes_for_big_endian(int value, int count, unsigned char* out);
    static bool y_float_to_bytes_for_big_endian(float value, unsigned char* out);
    static bool y_bytes_reverse(unsigned char* buffer, int count);

    // Byte vectors
    static bool PushBackBuffer2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out);
    static bool Array2Vector(unsigned char* data, unsigned int count, std::vector<unsigned char>& out);
    static bool Vector2Array(std::vector<unsigned char>& in, unsigned char* out, unsigned int capacity);

    // Base64 and digest
    static std::string ToBase64String(const unsigned char* data, unsigned int count);
    static std::string ToBase64String(const std::vector<unsigned char>& data);
    static std::vector<unsigned char> FromBase64String(const std::string& text);
    static bool IsBase64(unsigned char c);
    static bool SHA1(const unsigned char* data, unsigned int count, unsigned char* out);

    // Texts
    // printf-style formatting of any length, up to the first zero byte it writes.
    static std::string StdFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
    static std::string do_fraction(long double value);
    static std::string convertToString(const unsigned char* data, unsigned int count);
    static std::string GenerateMessage(const std::string& prefix, const std::string& text);
    static std::string GenerateMessage(const std::string& prefix, const CBasicData& value);
    static std::string GenerateMessage(const std::string& prefix, const CBasicData& value,
                                       std::vector<unsigned char>& bytes);
    static std::string ReplaceAllword(const std::string& text, const std::string& search,
                                      const std::string& replacement);

    // System
    static long GetCpuTime();
    static std::string GetCurrentDir();

    // Overload scoring and call typing
    static unsigned int GetFunctionDifference(std::vector<DataType> arguments, std::vector<DataType> parameters);
    static void InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions);
    static bool CBasicDataSameType(DataType type, CSyntaxTreeNode* node);
};

} // namespace LanugageV4

#endif
