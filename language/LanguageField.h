#ifndef LANGUAGE_LANGUAGEFIELD_H
#define LANGUAGE_LANGUAGEFIELD_H

#include <string>

#include "language/BasicData.h"
#include "language/ValueDesObject.h"

namespace LanugageV4 {

class CLanguageFieldPrivate;

// Field description of a table object: type, constant flag, key, value description.
class CLanguageField {
public:
    CLanguageField(DataType type, bool isConst, const std::string& key, CValueDesObject* valueDes);
    ~CLanguageField();

    CLanguageField(const CLanguageField&) = delete;
    CLanguageField& operator=(const CLanguageField&) = delete;

    DataType GetDataType();
    bool IsConst();
    bool IsBasicDataType();
    const std::string& GetKey();
    CValueDesObject* GetValueDes();

private:
    CLanguageFieldPrivate* d;
};

} // namespace LanugageV4

#endif
