/*
 * Holds one adaptive-scene entry exactly as given and hands each part back unchanged; the names
 * are returned by reference and stay valid while the object lives.
 */
#include "qxcompiler/model/AdaptSceneInfo.h"

namespace QuixaLanugage {

// Arguments come as table name, table number, row name, row number, unlike the field order.
CAdaptSceneInfo::CAdaptSceneInfo(const std::string& tableName, int tableNo, const std::string& rowName, int rowNo)
    : tableName(tableName),
      rowName(rowName),
      rowNo(rowNo),
      tableNo(tableNo)
{
}

const std::string& CAdaptSceneInfo::GetAdaptSceneName() const
{
    return tableName;
}

const std::string& CAdaptSceneInfo::GetAdaptSceneRowName() const
{
    return rowName;
}

int CAdaptSceneInfo::GetAdaptSceneRowNo() const
{
    return rowNo;
}

int CAdaptSceneInfo::GetAdaptSceneNo() const
{
    return tableNo;
}

} // namespace QuixaLanugage
