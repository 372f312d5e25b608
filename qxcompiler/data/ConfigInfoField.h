#ifndef QXCOMPILER_DATA_CONFIGINFOFIELD_H
#define QXCOMPILER_DATA_CONFIGINFOFIELD_H

#include "qxcompiler/data/BasicConfig.h"
#include "qxcompiler/data/QxConfig.h"

namespace QuixaLanugage {

// "ConfigInfo" of the project file: the settings of both compiler layers.
class ConfigInfoField {
public:
    ConfigInfoField();
    ConfigInfoField(const ConfigInfoField&) = delete;
    ConfigInfoField& operator=(const ConfigInfoField&) = delete;
    virtual ~ConfigInfoField();

    BasicConfig* basicConfig;
    QxConfig* qxConfig;
};

} // namespace QuixaLanugage

#endif
