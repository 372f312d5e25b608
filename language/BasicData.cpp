/*
 * Implements the compile-time value: a type tag, a validity flag, one scalar union shared by the
 * numeric and truth types, and a Parts record for text and bytes that is made on first use,
 * deep-copied with the value and freed in its destructor. Each setter marks the value valid and
 * retypes it. SetValue first stores the literal as text, then parses it by the kind CDataTypeTable
 * gives the type, with readers that ignore the locale. ToString formats by kind, and equality
 * compares validity, type, text and that formatted form.
 */
#include "language/BasicData.h"

#include <charconv>
#include <utility>

#include "language/BlockPool.h"
#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/StringUtil.h"

namespace LanugageV4 {

// The members a value has only once they are set; from a pool of their own.
struct CBasicData::Parts : CPooled<CBasicData::Parts> {
    std::string text;
    std::vector<unsigned char> bytes;
};

namespace {

// A static empty vector, so that GetArray can return a reference while no Parts exist.
const std::vector<unsigned char>& NoBytes()
{
    static const std::vector<unsigned char> none;
    return none;
}

// Reads an optional sign and decimal digits, stopping at the first other character;
// the number saturates at the given bounds. Independent of the locale.
long long readDecimal(const std::string& text, long long lowest, long long highest)
{
    // Only spaces are skipped: a tab or any other leading character ends the read at once with 0.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulate towards the sign's side so that the lowest value is reachable.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // The bound is checked before each step, so the sum never overflows; with bounds
            // -2147483648 and 2147483647, "-2147483648" reaches -214748364, compares equal to
            // (lowest + 8) / 10 and becomes exactly the lowest, while "-2147483649" finds
            // -214748364 below -214748363 and saturates.
            if (value < (lowest + digit) / 10)
                return lowest;
            value = value * 10 - digit;
        } else {
            if (value > (highest - digit) / 10)
                return highest;
            value = value * 10 + digit;
        }
    }
    // Reading stops at the first non-digit, so "12ab" gives 12, and an empty text or a lone sign
    // gives 0.
    return value;
}

// Reads a decimal floating literal; 0 when the text holds none.
template <typename T>
T readFloating(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    if (first < last && *first == '+')
        ++first;
    T value = 0;
    // On a parse error or an out-of-range literal from_chars leaves value untouched, so the result
    // is 0.
    std::from_chars(first, last, value);
    return value;
}

} // namespace

CBasicData::CBasicData() = default;

// A request whose size differs from CBasicData, as from a derived class, goes to the global heap
// inside the pool.
void* CBasicData::operator new(std::size_t size)
{
    return CBlockPool::For<CBasicData>().Allocate(size);
}

void CBasicData::operator delete(void* object, std::size_t size) noexcept
{
    CBlockPool::For<CBasicData>().Release(object, size);
}

CBasicData::CBasicData(const std::string& value) : CBasicData()
{
    SetString(value);
}

CBasicData::CBasicData(const char* value) : CBasicData()
{
    SetString(value ? value : "");
}

CBasicData::CBasicData(signed char value) : CBasicData()
{
    SetInt8(value);
}

CBasicData::CBasicData(short value) : CBasicData()
{
    SetInt16(value);
}

CBasicData::CBasicData(int value) : CBasicData()
{
    SetInt32(value);
}

CBasicData::CBasicData(long long value) : CBasicData()
{
    SetInt64(value);
}

CBasicData::CBasicData(float value) : CBasicData()
{
    SetFloat32(value);
}

CBasicData::CBasicData(double value) : CBasicData()
{
    SetDouble64(value);
}

CBasicData::CBasicData(bool value) : CBasicData()
{
    SetBool(value);
}

// The copy gets a Parts of its own, so the two values never share text or bytes.
CBasicData::CBasicData(const CBasicData& other)
    : type(other.type),
      valid(other.valid),
      scalar(other.scalar),
      parts(other.parts ? new Parts(*other.parts) : nullptr)
{
}

CBasicData& CBasicData::operator=(const CBasicData& other)
{
    if (this != &other) {
        // The copy is made before this value changes, so a failed allocation leaves it intact; the
        // swap hands this value's old Parts to the copy, which frees them when it goes out of
        // scope.
        CBasicData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Swapping every member makes a self-move leave the value unchanged.
CBasicData& CBasicData::operator=(CBasicData&& other) noexcept
{
    std::swap(type, other.type);
    std::swap(valid, other.valid);
    std::swap(scalar, other.scalar);
    std::swap(parts, other.parts);
    return *this;
}

CBasicData::~CBasicData()
{
    delete parts;
}

// Creates Parts on first use only, so values without text or bytes cost no second allocation.
CBasicData::Parts& CBasicData::OwnParts()
{
    if (!parts)
        parts = new Parts;
    return *parts;
}

CBasicData* CBasicData::Copy() const
{
    return new CBasicData(*this);
}

bool CBasicData::IsVaild() const
{
    return valid;
}

DataType CBasicData::GetDataType() const
{
    return type;
}

bool CBasicData::GetBool() const
{
    return scalar.b;
}

signed char CBasicData::GetInt8() const
{
    return scalar.i8;
}

short CBasicData::GetInt16() const
{
    return scalar.i16;
}

int CBasicData::GetInt32() const
{
    return scalar.i32;
}

long long CBasicData::GetInt64() const
{
    return scalar.i64;
}

float CBasicData::GetFloat32() const
{
    return scalar.f32;
}

double CBasicData::GetDouble64() const
{
    return scalar.f64;
}

// Without Parts the text reads as empty, shared through CStringUtil::Empty.
const std::string& CBasicData::GetString() const
{
    return parts ? parts->text : CStringUtil::Empty();
}

const std::vector<unsigned char>& CBasicData::GetArray() const
{
    return parts ? parts->bytes : NoBytes();
}

void CBasicData::SetBool(bool value)
{
    valid = true;
    type = TYPE_BOOL;
    scalar.b = value;
}

void CBasicData::SetInt8(signed char value)
{
    valid = true;
    type = TYPE_INT8;
    scalar.i8 = value;
}

void CBasicData::SetInt16(short value)
{
    valid = true;
    type = TYPE_INT16;
    scalar.i16 = value;
}

void CBasicData::SetInt32(int value)
{
    valid = true;
    type = TYPE_INT32;
    scalar.i32 = value;
}

void CBasicData::SetInt64(long long value)
{
    valid = true;
    type = TYPE_INT64;
    scalar.i64 = value;
}

void CBasicData::SetFloat32(float value)
{
    valid = true;
    type = TYPE_FLOAT;
    scalar.f32 = value;
}

void CBasicData::SetDouble64(double value)
{
    valid = true;
    type = TYPE_DOUBLE;
    scalar.f64 = value;
}

void CBasicData::SetString(const std::string& value)
{
    valid = true;
    type = TYPE_STRING;
    OwnParts().text = value;
}

void CBasicData::SetArray(const std::vector<unsigned char>& value)
{
    valid = true;
    type = TYPE_ARRAY;
    OwnParts().bytes = value;
}

void CBasicData::SetValue(DataType valueType, const std::string& literal)
{
    SetString(literal);
    // A null literal keeps its text and gets the requested type, but its scalar slot is left as it
    // was.
    if (CStringUtil::IsNullLiteral(literal)) {
        type = valueType;
        return;
    }
    switch (CDataTypeTable::KindOf(valueType)) {
    case KIND_BOOL:
        SetBool(CStringUtil::toBoolean(literal, nullptr));
        break;
    case KIND_INTEGER: {
        // Types narrower than int32 read the literal as an int32 and keep its low bits.
        const DataTypeRow& read = *CDataTypeTable::Find(valueType == TYPE_INT64 ? TYPE_INT64 : TYPE_INT32);
        // For TYPE_INT8 the literal "300" stays within the int32 bounds and reads as 300, which
        // SetInteger then cuts to a signed char.
        SetInteger(valueType, readDecimal(literal, read.lowest, read.highest));
        break;
    }
    case KIND_REAL:
        if (valueType == TYPE_FLOAT)
            SetFloat32(readFloating<float>(literal));
        else
            SetDouble64(readFloating<double>(literal));
        break;
    default:
        // string keeps the literal as set above; the other types stay a string.
        break;
    }
}

// The one place that knows which slot holds which integer width.
void CBasicData::SetInteger(DataType integerType, long long value)
{
    // Any type not matched below, integer or not, is stored as int64.
    switch (integerType) {
    case TYPE_INT8:
        SetInt8(static_cast<signed char>(value));
        break;
    case TYPE_INT16:
        SetInt16(static_cast<short>(value));
        break;
    case TYPE_INT32:
        SetInt32(static_cast<int>(value));
        break;
    default:
        SetInt64(value);
        break;
    }
}

// Each width is sign-extended to long long; bool, real, text and unknown types read as 0.
long long CBasicData::GetInteger() const
{
    switch (type) {
    case TYPE_INT8:
        return scalar.i8;
    case TYPE_INT16:
        return scalar.i16;
    case TYPE_INT32:
        return scalar.i32;
    case TYPE_INT64:
        return scalar.i64;
    default:
        return 0;
    }
}

// Integers convert to double, so an int64 beyond 2^53 can lose its low digits.
double CBasicData::GetReal() const
{
    if (type == TYPE_FLOAT)
        return scalar.f32;
    if (type == TYPE_DOUBLE)
        return scalar.f64;
    return static_cast<double>(GetInteger());
}

std::string CBasicData::ToString() const
{
    // Text, array and other kinds print their stored text; a real goes through do_fraction.
    switch (CDataTypeTable::KindOf(type)) {
    case KIND_BOOL:
        return scalar.b ? "true" : "false";
    case KIND_INTEGER:
        return std::to_string(GetInteger());
    case KIND_REAL:
        return CCommonMethod::do_fraction(GetReal());
    default:
        return GetString();
    }
}

bool CBasicData::equal(const CBasicData& other) const
{
    if (this == &other)
        return true;
    // Text counts as well as the formatted form, so int32 5 read from the literal "5" differs from
    // CBasicData(5), whose text is empty.
    return valid == other.valid && type == other.type && GetString() == other.GetString() && ToString() == other.ToString();
}

bool CBasicData::operator==(const CBasicData& other) const
{
    return equal(other);
}

} // namespace LanugageV4
