#ifndef QXCOMPILER_MODEL_BASICDATA_H
#define QXCOMPILER_MODEL_BASICDATA_H

#include <string>
#include <vector>

#include "qxcompiler/text/CommonMethod.h"

namespace QuixaLanugage {

// One typed value: a validity flag, a type, one 8-byte slot shared by every scalar
// type, a text and a byte array. Setters write only their own member (a scalar
// only its own width of the slot) and getters never convert.
class CBasicData {
public:
    CBasicData();
    explicit CBasicData(bool value);
    explicit CBasicData(signed char value);
    explicit CBasicData(short value);
    explicit CBasicData(int value);
    explicit CBasicData(long value);
    explicit CBasicData(float value);
    explicit CBasicData(double value);
    explicit CBasicData(const std::string& value);
    // A literal would otherwise choose the bool form.
    explicit CBasicData(const char* value);
    CBasicData(const CBasicData& other);
    CBasicData& operator=(const CBasicData& other);
    virtual ~CBasicData();

    // A new deep copy; the caller owns it.
    CBasicData* Copy() const;

    bool IsVaild() const;
    DataType GetDataType() const;
    bool GetBool() const;
    signed char GetInt8() const;
    short GetInt16() const;
    int GetInt32() const;
    long GetInt64() const;
    float GetFloat32() const;
    double GetDouble64() const;
    const std::string& GetString() const;
    std::vector<unsigned char> GetArray() const;

    void SetBool(bool value);
    void SetInt8(signed char value);
    void SetInt16(short value);
    void SetInt32(int value);
    void SetInt64(long value);
    void SetFloat32(float value);
    void SetDouble64(double value);
    void SetString(const std::string& value);
    void SetArray(std::vector<unsigned char>& value);

    // A bool prints "1" or "0", numbers in decimal, floats through do_fraction; any
    // other type prints its text.
    std::string ToString() const;
    // Same flag, type and text, and the same printed value; the bytes do not count.
    bool equal(const CBasicData& other) const;
    bool operator==(const CBasicData& other) const;

private:
    class CBasicDataPrivate;
    CBasicDataPrivate* d;
};

} // namespace QuixaLanugage

#endif
