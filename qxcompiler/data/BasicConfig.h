#ifndef QXCOMPILER_DATA_BASICCONFIG_H
#define QXCOMPILER_DATA_BASICCONFIG_H

#include <map>
#include <string>

#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// The settings handed to the rule-language compiler ("BasicConfig" of the project
// file). The log level, the two statement limits and the variable and function
// file settings are handed down from QxConfig after every project load.
class BasicConfig {
public:
    virtual ~BasicConfig() = default;

    // Reads the keys present; absent keys leave their fields. A text setting given
    // as another JSON kind is left too and noted in the error map as {key: value
    // as written}; the answer is then false.
    bool SetConfig(ZK_cJSON* basicConfig);

    int vmFileType = 0;
    std::string vmFileVersion = "4.1";
    int logLevel = 0;
    int maxLogicSegBytes = 0;
    int maxLogicTriggered = 0;
    std::string vmFileVar = "0";
    std::string vmFileFun = "0";
    std::string logicNo = "0";
    // Settings of the last SetConfig that were not texts.
    std::map<std::string, std::string> errorMap;
};

} // namespace QuixaLanugage

#endif
