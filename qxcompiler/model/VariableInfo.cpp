/*
 * Holds one row of the variable table. The constructor copies all eight values, and nothing
 * changes them afterwards. Getters return the id by value and each text by const reference into
 * the object.
 */
#include "qxcompiler/model/VariableInfo.h"

namespace QuixaLanugage {

CVariableInfo::CVariableInfo(int id, const std::string& valueName, const std::string& deviceName,
                             const std::string& productName, const std::string& productProperty,
                             const std::string& valueKey, const std::string& area, const std::string& load)
    : id(id),
      valueName(valueName),
      deviceName(deviceName),
      productName(productName),
      productProperty(productProperty),
      valueKey(valueKey),
      area(area),
      load(load)
{
}

int CVariableInfo::getID() const
{
    return id;
}

// The returned reference is valid only while this object lives; a caller that keeps the text
// longer needs its own copy.
const std::string& CVariableInfo::getValueName() const
{
    return valueName;
}

const std::string& CVariableInfo::getDeviceName() const
{
    return deviceName;
}

const std::string& CVariableInfo::getProductName() const
{
    return productName;
}

const std::string& CVariableInfo::getProductProperty() const
{
    return productProperty;
}

const std::string& CVariableInfo::getValueKey() const
{
    return valueKey;
}

const std::string& CVariableInfo::getArea() const
{
    return area;
}

const std::string& CVariableInfo::getLoad() const
{
    return load;
}

} // namespace QuixaLanugage
