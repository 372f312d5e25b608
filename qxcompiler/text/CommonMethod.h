#ifndef QXCOMPILER_TEXT_COMMONMETHOD_H
#define QXCOMPILER_TEXT_COMMONMETHOD_H

#include <string>
#include <vector>

namespace QuixaLanugage {

// Value types, numbered as the rule language numbers them.
enum DataType : int {
    TYPE_UNKNOW = 0,
    TYPE_VOID = 1,
    TYPE_BOOL = 2,
    TYPE_INT8 = 3,
    TYPE_INT16 = 4,
    TYPE_INT32 = 5,
    TYPE_INT64 = 6,
    TYPE_FLOAT = 7,
    TYPE_DOUBLE = 8,
    TYPE_STRING = 9,
    TYPE_ARRAY = 10,
    TYPE_EOVERRANGE = 11
};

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

    static std::string StdFormat(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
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
