#ifndef QXCOMPILER_DATA_SYSTEMDEFINE_H
#define QXCOMPILER_DATA_SYSTEMDEFINE_H

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "qxcompiler/data/ConfigInfoField.h"
#include "qxcompiler/data/DeviceProductAttribute.h"
#include "qxcompiler/data/DeviceTable.h"
#include "qxcompiler/data/FunctionDefine.h"
#include "qxcompiler/data/GlossaryInfoField.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/data/YlcFileInfo.h"

namespace QuixaLanugage {

// Everything read from the project and system files. The readers here log
// nothing: they answer what they found wrong, and the loaders make the records.
class SystemDefine {
public:
    SystemDefine();
    SystemDefine(const SystemDefine&) = delete;
    SystemDefine& operator=(const SystemDefine&) = delete;
    virtual ~SystemDefine();

    // Applies "ConfigInfo" (the fixed settings of a project without one when null)
    // and hands the shared settings down to BasicConfig. The map holds the rejected
    // settings as {key: value}.
    std::map<std::string, std::string>& SetConfigInfoField(ZK_cJSON* configInfo);
    // Appends the groups up to the first bad one, whose problem the map holds as
    // {"format": the key it lacks} or {"data": "logicNoList:" and the number}.
    std::map<std::string, std::string>& SetYlcFileInfo(ZK_cJSON* groups);
    // Appends the devices up to the first bad one, whose problem the map holds as
    // {"format": message} or {"data": message}.
    std::map<std::string, std::string>& SetDeviceTable(ZK_cJSON* devices);
    // Applies "GlossaryInfo"; an empty key when fine, else the first bad rule.
    GlossaryInfoField::BadRule SetGlossayInfoField(ZK_cJSON* glossaryInfo);

    GlossaryInfoField* glossaryInfo;
    ConfigInfoField* configInfo;
    YlcFileInfo* ylcFileInfo;
    std::vector<CDeviceTable*> deviceTables;
    std::map<int, FunctionDefine*> functionDefines;
    std::unordered_map<std::string, DeviceProductAttribute*> productAttributes;
    std::map<std::string, std::string> errorMap;
};

} // namespace QuixaLanugage

#endif
