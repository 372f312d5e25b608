#ifndef LANGUAGE_LANGUAGEOBJECT_H
#define LANGUAGE_LANGUAGEOBJECT_H

#include <string>

namespace LanugageV4 {

class CLanguageField;
class CLanguageObjectPrivate;

// A named object of the language tables; owns its field description.
class CLanguageObject {
public:
    CLanguageObject(const std::string& name, CLanguageField* lf);
    virtual ~CLanguageObject();

    CLanguageObject(const CLanguageObject&) = delete;
    CLanguageObject& operator=(const CLanguageObject&) = delete;

    const std::string& GetName();
    CLanguageField* GetLf();

private:
    CLanguageObjectPrivate* d;
};

} // namespace LanugageV4

// Every table object and value description comes with this header.
#include "language/BasicObject.h"
#include "language/Function.h"
#include "language/LanguageField.h"

#endif
