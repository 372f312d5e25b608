#ifndef LANGUAGE_FUNCDESOBJECT_H
#define LANGUAGE_FUNCDESOBJECT_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/ValueDesObject.h"

namespace LanugageV4 {

class CLanguageLogger;
class CFuncDesObjectPrivate;

// The value descriptions of a function's parameters, one per parameter,
// written as one text separated by ";".
class CFuncDesObject {
public:
    CFuncDesObject(int srcRow, int pos, CLanguageLogger* logger);
    ~CFuncDesObject();

    CFuncDesObject(const CFuncDesObject&) = delete;
    CFuncDesObject& operator=(const CFuncDesObject&) = delete;

    bool Analyze(const std::vector<DataType>& paramTypes, const std::string& text);

    std::vector<CValueDesObject*>& GetParamList();
    const std::string& GetSrcName();

private:
    CFuncDesObjectPrivate* d;
};

} // namespace LanugageV4

#endif
