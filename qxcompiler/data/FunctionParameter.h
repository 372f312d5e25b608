#ifndef QXCOMPILER_DATA_FUNCTIONPARAMETER_H
#define QXCOMPILER_DATA_FUNCTIONPARAMETER_H

#include <string>

namespace QuixaLanugage {

// One parameter of a system function, as written in the file.
class FunctionParameter {
public:
    virtual ~FunctionParameter() = default;

    std::string dataType;
    std::string parasDescription;
};

} // namespace QuixaLanugage

#endif
