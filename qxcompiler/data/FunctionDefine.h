#ifndef QXCOMPILER_DATA_FUNCTIONDEFINE_H
#define QXCOMPILER_DATA_FUNCTIONDEFINE_H

#include <string>
#include <vector>

#include "qxcompiler/data/FunctionParameter.h"

namespace QuixaLanugage {

// One function of the system file, its texts as written.
class FunctionDefine {
public:
    FunctionDefine() = default;
    FunctionDefine(const FunctionDefine&) = delete;
    FunctionDefine& operator=(const FunctionDefine&) = delete;
    virtual ~FunctionDefine();

    std::string funKey;
    std::string funName;
    std::string returnDataType;
    std::string description;
    std::vector<FunctionParameter*> parasList;
};

} // namespace QuixaLanugage

#endif
