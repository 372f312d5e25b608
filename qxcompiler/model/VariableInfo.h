#ifndef QXCOMPILER_MODEL_VARIABLEINFO_H
#define QXCOMPILER_MODEL_VARIABLEINFO_H

#include <string>

namespace QuixaLanugage {

// One row of the user's variable table, complete once made.
class CVariableInfo {
public:
    CVariableInfo(int id, const std::string& valueName, const std::string& deviceName, const std::string& productName,
                  const std::string& productProperty, const std::string& valueKey, const std::string& area,
                  const std::string& load);

    int getID() const;
    const std::string& getValueName() const;
    const std::string& getDeviceName() const;
    const std::string& getProductName() const;
    const std::string& getProductProperty() const;
    // The unique number as written in the cell.
    const std::string& getValueKey() const;
    // "-1" for no area.
    const std::string& getArea() const;
    const std::string& getLoad() const;

private:
    int id;
    std::string valueName;
    std::string deviceName;
    std::string productName;
    std::string productProperty;
    std::string valueKey;
    std::string area;
    std::string load;
};

} // namespace QuixaLanugage

#endif
