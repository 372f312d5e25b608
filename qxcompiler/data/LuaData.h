#ifndef QXCOMPILER_DATA_LUADATA_H
#define QXCOMPILER_DATA_LUADATA_H

#include <string>

#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// The conversion script setting: type 0 names a script file by `data`, any other
// type carries the script itself in base64.
class LuaData {
public:
    virtual ~LuaData() = default;

    // Reads "type", then "data"; false at the first key absent (or, for "data",
    // not a text), leaving what was not read.
    bool SetLuaData(ZK_cJSON* luaData);

    int type = 0;
    std::string data;
};

} // namespace QuixaLanugage

#endif
