/*
 * Stores a table field's data type, constant flag, key and value description. The field owns the
 * CValueDesObject and deletes it together with itself.
 */
#include "language/LanguageField.h"

namespace LanugageV4 {

class CLanguageFieldPrivate {
public:
    CLanguageFieldPrivate(DataType type, bool isConst, const std::string& key, CValueDesObject* valueDes)
        : type(type),
          isConst(isConst),
          key(key),
          valueDes(valueDes)
    {
    }
    ~CLanguageFieldPrivate() { delete valueDes; }

    // No code of this class ever sets this flag, so IsBasicDataType always answers true.
    bool isBasicDataType = true;
    DataType type;
    bool isConst;
    std::string key;
    CValueDesObject* valueDes;
};

CLanguageField::CLanguageField(DataType type, bool isConst, const std::string& key, CValueDesObject* valueDes)
    : d(new CLanguageFieldPrivate(type, isConst, key, valueDes))
{
}

CLanguageField::~CLanguageField()
{
    delete d;
}

DataType CLanguageField::GetDataType()
{
    return d->type;
}
bool CLanguageField::IsConst()
{
    return d->isConst;
}
bool CLanguageField::IsBasicDataType()
{
    return d->isBasicDataType;
}
const std::string& CLanguageField::GetKey()
{
    return d->key;
}
CValueDesObject* CLanguageField::GetValueDes()
{
    return d->valueDes;
}

} // namespace LanugageV4
