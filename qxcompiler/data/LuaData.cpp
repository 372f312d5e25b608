/*
 * Fills a LuaData from a JSON object's type and data fields.
 */
#include "qxcompiler/data/LuaData.h"

#include "qxcompiler/data/JsonFields.h"

namespace QuixaLanugage {

bool LuaData::SetLuaData(ZK_cJSON* luaData)
{
    return !JsonFields(luaData).Number("type", type).Text("data", data).Missing();
}

} // namespace QuixaLanugage
