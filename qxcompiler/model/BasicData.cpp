/*
 * Wraps the rule language's value in a private object so that it can be copied deeply, printed in
 * this library's form and compared by that print. Each typed constructor delegates to the default
 * one and then stores its argument through the matching setter. Every getter and setter passes
 * straight through, so type tags and slots behave as in the rule language's value.
 */
#include "qxcompiler/model/BasicData.h"

#include "language/BasicData.h"

namespace QuixaLanugage {

// The slot rules (one slot shared by every scalar, each setter writing only its
// own width and tag, getters reading without conversion) are the rule language's;
// this value differs only in how it prints and compares.
class CBasicData::CBasicDataPrivate {
public:
    virtual ~CBasicDataPrivate() = default;

    // The only state; each accessor below reads or writes it without conversion.
    LanugageV4::CBasicData value;
};

// Every other constructor delegates here, so d is never null in a constructed value.
CBasicData::CBasicData() : d(new CBasicDataPrivate) {}

CBasicData::CBasicData(bool value) : CBasicData()
{
    SetBool(value);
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

CBasicData::CBasicData(long value) : CBasicData()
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

CBasicData::CBasicData(const std::string& value) : CBasicData()
{
    SetString(value);
}

// A null pointer becomes an empty string rather than reaching the std::string constructor.
CBasicData::CBasicData(const char* value) : CBasicData(std::string(value ? value : "")) {}

// Each value owns its own private object, which the destructor deletes, so copies never share one.
CBasicData::CBasicData(const CBasicData& other) : d(new CBasicDataPrivate(*other.d)) {}

CBasicData& CBasicData::operator=(const CBasicData& other)
{
    if (d != other.d) {
        // The copy is made before the old object is deleted: if making it throws, this value keeps
        // its old content.
        CBasicDataPrivate* copy = new CBasicDataPrivate(*other.d);
        delete d;
        d = copy;
    }
    return *this;
}

CBasicData::~CBasicData()
{
    delete d;
}

// The caller owns and deletes the returned value.
CBasicData* CBasicData::Copy() const
{
    return new CBasicData(*this);
}

bool CBasicData::IsVaild() const
{
    return d->value.IsVaild();
}

DataType CBasicData::GetDataType() const
{
    return d->value.GetDataType();
}

bool CBasicData::GetBool() const
{
    return d->value.GetBool();
}

signed char CBasicData::GetInt8() const
{
    return d->value.GetInt8();
}

short CBasicData::GetInt16() const
{
    return d->value.GetInt16();
}

int CBasicData::GetInt32() const
{
    return d->value.GetInt32();
}

long CBasicData::GetInt64() const
{
    return d->value.GetInt64();
}

float CBasicData::GetFloat32() const
{
    return d->value.GetFloat32();
}

double CBasicData::GetDouble64() const
{
    return d->value.GetDouble64();
}

const std::string& CBasicData::GetString() const
{
    return d->value.GetString();
}

std::vector<unsigned char> CBasicData::GetArray() const
{
    return d->value.GetArray();
}

void CBasicData::SetBool(bool value)
{
    d->value.SetBool(value);
}

void CBasicData::SetInt8(signed char value)
{
    d->value.SetInt8(value);
}

void CBasicData::SetInt16(short value)
{
    d->value.SetInt16(value);
}

void CBasicData::SetInt32(int value)
{
    d->value.SetInt32(value);
}

void CBasicData::SetInt64(long value)
{
    d->value.SetInt64(value);
}

void CBasicData::SetFloat32(float value)
{
    d->value.SetFloat32(value);
}

void CBasicData::SetDouble64(double value)
{
    d->value.SetDouble64(value);
}

void CBasicData::SetString(const std::string& value)
{
    d->value.SetString(value);
}

void CBasicData::SetArray(std::vector<unsigned char>& value)
{
    d->value.SetArray(value);
}

// A bool prints as 1 or 0, unlike the true and false that constant declarations write. Any type
// not listed prints as its string slot.
std::string CBasicData::ToString() const
{
    switch (GetDataType()) {
    case TYPE_BOOL:
        return GetBool() ? "1" : "0";
    case TYPE_INT8:
        // Printed through %d as a number, so -5 gives "-5", not a character.
        return CCommonMethod::StdFormat("%d", GetInt8());
    case TYPE_INT16:
        return std::to_string(GetInt16());
    case TYPE_INT32:
        return std::to_string(GetInt32());
    case TYPE_INT64:
        return std::to_string(GetInt64());
    case TYPE_FLOAT:
        return CCommonMethod::do_fraction(GetFloat32());
    case TYPE_DOUBLE:
        return CCommonMethod::do_fraction(GetDouble64());
    default:
        return GetString();
    }
}

bool CBasicData::equal(const CBasicData& other) const
{
    if (this == &other || d == other.d)
        return true;
    // The string slot is compared for every type, scalars too; only values that pass these cheaper
    // checks are printed.
    if (IsVaild() != other.IsVaild() || GetDataType() != other.GetDataType() || GetString() != other.GetString())
        return false;
    // Scalars then compare by printed text, so two floats that do_fraction prints alike count as
    // equal.
    return ToString() == other.ToString();
}

bool CBasicData::operator==(const CBasicData& other) const
{
    return equal(other);
}

} // namespace QuixaLanugage
