/*
 * Pairs a table object's name with its CLanguageField. The object owns the field and deletes it
 * together with itself; GetLf only lends it out.
 */
#include "language/LanguageObject.h"

namespace LanugageV4 {

class CLanguageObjectPrivate {
public:
    CLanguageObjectPrivate(const std::string& name, CLanguageField* lf) : name(name), lf(lf) {}
    virtual ~CLanguageObjectPrivate() { delete lf; }

    std::string name;
    CLanguageField* lf;
};

CLanguageObject::CLanguageObject(const std::string& name, CLanguageField* lf) : d(new CLanguageObjectPrivate(name, lf))
{
}

CLanguageObject::~CLanguageObject()
{
    delete d;
}

const std::string& CLanguageObject::GetName()
{
    return d->name;
}
CLanguageField* CLanguageObject::GetLf()
{
    return d->lf;
}

} // namespace LanugageV4
