/*
 * Keeps a table object's id and value in a private record made by the constructor; deleting the
 * object deletes that record, and the record deletes the value it was given.
 */
#include "language/BasicObject.h"

namespace LanugageV4 {

class CBasicObjectPrivate {
public:
    CBasicObjectPrivate(int id, CBasicData* value) : id(id), value(value) {}
    ~CBasicObjectPrivate() { delete value; }

    int id;
    CBasicData* value;
};

CBasicObject::CBasicObject(const std::string& name, CLanguageField* lf, int id, CBasicData* value)
    : CLanguageObject(name, lf),
      d(new CBasicObjectPrivate(id, value))
{
}

CBasicObject::~CBasicObject()
{
    delete d;
}

int CBasicObject::GetId()
{
    return d->id;
}
CBasicData* CBasicObject::GetDataValue()
{
    return d->value;
}

} // namespace LanugageV4
