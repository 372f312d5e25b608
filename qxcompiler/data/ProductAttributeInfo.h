#ifndef QXCOMPILER_DATA_PRODUCTATTRIBUTEINFO_H
#define QXCOMPILER_DATA_PRODUCTATTRIBUTEINFO_H

#include <string>

namespace QuixaLanugage {

// One property of a product: its type name and its value description as written.
class productAttributeInfo {
public:
    virtual ~productAttributeInfo() = default;

    std::string attributeName;
    int attributeType = 0;
    std::string dataType;
    std::string valueDescription;
};

} // namespace QuixaLanugage

#endif
