#ifndef LANGUAGE_BASICDATA_H
#define LANGUAGE_BASICDATA_H

#include <cstddef>
#include <string>
#include <vector>

namespace LanugageV4 {

// Value types of the rule language. The numbers are part of every table text and
// file format; the numeric types are 3 to 8, narrowest first, and type rules
// compare them by number. The fixed underlying type lets any stored number be held.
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

// One compile-time value: a validity flag, a type, a scalar slot shared by the
// numeric types, a text and a byte array. Setters touch only their own member,
// so a value read from a literal keeps the literal as its text. A compile keeps
// one for every constant of every statement, nearly all of them numbers or truth
// values, so a value is a record of its own fields, 24 bytes, and the text and the
// byte array that few of them have are held apart, made when first set.
class CBasicData {
public:
    CBasicData();
    explicit CBasicData(const std::string& value);
    // Without it a text literal would convert to bool and pick the bool constructor.
    explicit CBasicData(const char* value);
    explicit CBasicData(signed char value);
    explicit CBasicData(short value);
    explicit CBasicData(int value);
    explicit CBasicData(long long value);
    explicit CBasicData(float value);
    explicit CBasicData(double value);
    explicit CBasicData(bool value);
    CBasicData(const CBasicData& other);
    CBasicData& operator=(const CBasicData& other);
    // Takes over the other value's parts without copying; the other is left
    // holding this value's former parts.
    CBasicData& operator=(CBasicData&& other) noexcept;
    ~CBasicData();
    // From a pool of their own: a compile makes them by the hundred thousand.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

    // A new heap value with its own copy of every member; the caller owns it.
    CBasicData* Copy() const;

    bool IsVaild() const;
    DataType GetDataType() const;

    bool GetBool() const;
    signed char GetInt8() const;
    short GetInt16() const;
    int GetInt32() const;
    long long GetInt64() const;
    float GetFloat32() const;
    double GetDouble64() const;
    const std::string& GetString() const;
    const std::vector<unsigned char>& GetArray() const;

    void SetBool(bool value);
    void SetInt8(signed char value);
    void SetInt16(short value);
    void SetInt32(int value);
    void SetInt64(long long value);
    void SetFloat32(float value);
    void SetDouble64(double value);
    void SetString(const std::string& value);
    void SetArray(const std::vector<unsigned char>& value);

    // Stores a literal of the table text as a value of the given type; the
    // literal stays as the text member.
    void SetValue(DataType type, const std::string& text);
    // Stores the number as a value of the integer type, cut to its width; any other
    // type stores it as int64.
    void SetInteger(DataType type, long long value);
    // The number of an integer value; 0 for any other.
    long long GetInteger() const;
    // The number of an integer or real value; 0 for any other.
    double GetReal() const;

    std::string ToString() const;

    bool equal(const CBasicData& other) const;
    bool operator==(const CBasicData& other) const;

private:
    union Scalar {
        bool b;
        signed char i8;
        short i16;
        int i32;
        long long i64;
        float f32;
        double f64;
    };

    struct Parts;
    Parts& OwnParts();

    DataType type = TYPE_UNKNOW;
    bool valid = false;
    Scalar scalar{};
    Parts* parts = nullptr; // owned; null while neither text nor bytes were set
};

} // namespace LanugageV4

#endif
