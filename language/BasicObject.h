#ifndef LANGUAGE_BASICOBJECT_H
#define LANGUAGE_BASICOBJECT_H

#include <string>

#include "language/BasicData.h"
#include "language/LanguageObject.h"

namespace LanugageV4 {

class CBasicObjectPrivate;

// A variable or a constant of the language tables; owns its value.
class CBasicObject : public CLanguageObject {
public:
    CBasicObject(const std::string& name, CLanguageField* lf, int id, CBasicData* value);
    ~CBasicObject() override;

    int GetId();
    CBasicData* GetDataValue();

private:
    CBasicObjectPrivate* d;
};

} // namespace LanugageV4

#endif
