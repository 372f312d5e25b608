#ifndef QXCOMPILER_TEXT_COMMONMETHOD_H
#define QXCOMPILER_TEXT_COMMONMETHOD_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/CommonMethod.h"

namespace QuixaLanugage {

// Value types are the rule language's own: both layers number them alike.
using LanugageV4::DataType;
using LanugageV4::TYPE_ARRAY;
using LanugageV4::TYPE_BOOL;
using LanugageV4::TYPE_DOUBLE;
using LanugageV4::TYPE_EOVERRANGE;
using LanugageV4::TYPE_FLOAT;
using LanugageV4::TYPE_INT16;
using LanugageV4::TYPE_INT32;
using LanugageV4::TYPE_INT64;
using LanugageV4::TYPE_INT8;
using LanugageV4::TYPE_STRING;
using LanugageV4::TYPE_UNKNOW;
using LanugageV4::TYPE_VOID;

// Static helpers of the home-automation layer: messages of the error codes, type
// names, number texts, Base64, byte vectors, the tests that decide whether a table
// cell may serve as a name or a number, the CPU clock and the working directory.
class CCommonMethod {
public:
    CCommonMethod() = delete;

    // The message of a code of this layer's table, or of its copy of the lower
    // table; the empty text for any other code.
    static std::string errorString(int code);
    static std::string errorStringBasic(int code);

    // "unknow" to "EOVERRANGE"; the empty text outside 0 to 11.
    static std::string dataTypeToString(DataType type);
    // The names "void" to "string" in any ASCII case; anything else is 0.
    static DataType StringTodataType(const std::string& text);
    // The same names, case-sensitive.
    static DataType isDataType(const std::string& text);

    // The rule language's printf-style formatting.
    template <typename... Args>
    static std::string StdFormat(const char* format, Args... args)
    {
        return LanugageV4::CCommonMethod::StdFormat(format, args...);
    }
    // 18 significant digits, cut (not rounded) after nine fraction digits.
    static std::string do_fraction(long double value);

    static std::string Base64Encode(const unsigned char* data, unsigned int length);
    // A new buffer (delete[]) with the bytes; null for a null text or a length
    // below 2 or not a multiple of 4, and then outLength is left as it was.
    static unsigned char* Base64Decode(const char* text, unsigned int length, unsigned int* outLength);
    // Decodes the text up to its first zero byte in place; false leaves it unchanged.
    static bool Base64Decode(std::string& text);

    static bool PushBackBuffer2Vector(unsigned char* buf, unsigned long length, std::vector<unsigned char>& out);
    static bool Array2Vector(unsigned char* buf, unsigned long length, std::vector<unsigned char>& out);

    // True when the text cannot serve as a name.
    static bool isRegex(const std::string& text);
    // An optional sign ('-', '|' or '+') and decimal digits only; "" and a lone sign pass.
    static bool isRegexNum(const std::string& text);
    // Decimal digits only; "" passes.
    static bool isRegexNumPlus(const std::string& text);
    // Holds an operator or structural character of a statement.
    static bool isRegexKey(const std::string& text);
    // Holds the full-width comma.
    static bool isRegexDot(const std::string& text);
    // The whole text is 延时 and a word without white space; the text then becomes
    // that word.
    static bool isHaveDelay(std::string& text);

    // Processor time of the process in milliseconds.
    static long GetCpuTime();
    // The working directory; empty when it cannot be read or is 1024 bytes or longer.
    static std::string GetCurrentDir();
};

} // namespace QuixaLanugage

#endif
