#ifndef QXCOMPILER_DATA_DEVICEPRODUCTATTRIBUTE_H
#define QXCOMPILER_DATA_DEVICEPRODUCTATTRIBUTE_H

#include <string>
#include <unordered_map>

#include "qxcompiler/data/ProductAttributeInfo.h"

namespace QuixaLanugage {

// One product of the system file with its properties by name.
class DeviceProductAttribute {
public:
    DeviceProductAttribute() = default;
    DeviceProductAttribute(const DeviceProductAttribute&) = delete;
    DeviceProductAttribute& operator=(const DeviceProductAttribute&) = delete;
    virtual ~DeviceProductAttribute();

    std::string productName;
    std::unordered_map<std::string, productAttributeInfo*> attributes;
};

} // namespace QuixaLanugage

#endif
