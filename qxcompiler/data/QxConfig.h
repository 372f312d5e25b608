#ifndef QXCOMPILER_DATA_QXCONFIG_H
#define QXCOMPILER_DATA_QXCONFIG_H

#include <map>
#include <string>

#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// Values of QX_CONFIG_MODEL: Debug also produces the TXT and MONI files.
enum QxModel : int { QX_MODEL_DEBUG = 0, QX_MODEL_RELEASE = 1 };

// The setting of a statement part's longest length, which a refusal names.
constexpr char kMaxLogicSegBytesKey[] = "QX_CONFIG_MAX_LOGIC_SEG_BYTES";

// The home-automation compiler's settings ("QxConfig" of the project file).
class QxConfig {
public:
    QxConfig();
    virtual ~QxConfig() = default;

    // Every key present sets its field and every key absent restores its default;
    // a model that is neither "Debug" nor "Release" is kept out and noted in the
    // error map, which is never cleared. A null item changes nothing.
    std::map<std::string, std::string>& SetConfig(ZK_cJSON* qxConfig);

    int logLevel;
    int maxLogicSegBytes;
    int maxLogicTriggered;
    int maxYlcSegBytes;
    int maxAllYlcSegBytes;
    int maxLogicCount;
    int model;
    int noEmbedded;
    // Rejected model texts: {"QX_CONFIG_MODEL": text}.
    std::map<std::string, std::string> errorMap;
};

} // namespace QuixaLanugage

#endif
