#ifndef LANGUAGE_FUNCTION_H
#define LANGUAGE_FUNCTION_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/FuncDesObject.h"

namespace LanugageV4 {

class CFunctionPrivate;

// A function of the language tables (one overload); owns its parameter description.
class CFunction {
public:
    CFunction(const std::string& name, const std::string& functionKey, int id, DataType returnDT,
              const std::vector<DataType>& params, CFuncDesObject* des);
    ~CFunction();

    CFunction(const CFunction&) = delete;
    CFunction& operator=(const CFunction&) = delete;

    int GetId();
    const std::string& GetName();
    const std::string& GetFunctionKey();
    DataType GetReturnDT();
    const std::vector<DataType>& GetParamsList();
    CFuncDesObject* GetFuncDes();

    // Functions are ordered by id alone.
    bool operator<(CFunction& other) { return GetId() < other.GetId(); }
    bool operator>(CFunction& other) { return other.GetId() < GetId(); }

private:
    CFunctionPrivate* d;
};

} // namespace LanugageV4

#endif
