/*
 * Holds one function overload's id, name, key, return type and parameter types behind a private
 * part that the getters read. The function takes ownership of the CFuncDesObject it is given and
 * deletes it together with itself.
 */
#include "language/Function.h"

namespace LanugageV4 {

class CFunctionPrivate {
public:
    CFunctionPrivate(const std::string& name, const std::string& functionKey, int id, DataType returnDT,
                     const std::vector<DataType>& params, CFuncDesObject* des)
        : id(id),
          name(name),
          functionKey(functionKey),
          returnDT(returnDT),
          params(params),
          des(des)
    {
    }
    // The description given to the constructor is deleted here, so no one else may delete it;
    // GetFuncDes only lends it out.
    ~CFunctionPrivate() { delete des; }

    int id;
    std::string name;
    std::string functionKey;
    DataType returnDT;
    // The parameter types are a copy, so the caller's vector may change or go away afterwards.
    std::vector<DataType> params;
    CFuncDesObject* des;
};

CFunction::CFunction(const std::string& name, const std::string& functionKey, int id, DataType returnDT,
                     const std::vector<DataType>& params, CFuncDesObject* des)
    : d(new CFunctionPrivate(name, functionKey, id, returnDT, params, des))
{
}

CFunction::~CFunction()
{
    delete d;
}

int CFunction::GetId()
{
    return d->id;
}
const std::string& CFunction::GetName()
{
    return d->name;
}
const std::string& CFunction::GetFunctionKey()
{
    return d->functionKey;
}
DataType CFunction::GetReturnDT()
{
    return d->returnDT;
}
const std::vector<DataType>& CFunction::GetParamsList()
{
    return d->params;
}
CFuncDesObject* CFunction::GetFuncDes()
{
    return d->des;
}

} // namespace LanugageV4
