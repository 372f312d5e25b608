#ifndef QXCOMPILER_DATA_YLCFILEINFO_H
#define QXCOMPILER_DATA_YLCFILEINFO_H

#include <string>
#include <vector>

#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/data/YlcFileInfoData.h"

namespace QuixaLanugage {

// "YlcFileInfo" of the project file: the output groups in file order.
class YlcFileInfo {
public:
    YlcFileInfo() = default;
    YlcFileInfo(const YlcFileInfo&) = delete;
    YlcFileInfo& operator=(const YlcFileInfo&) = delete;
    virtual ~YlcFileInfo();

    // Appends the groups; "" when all were read, else the key the first bad group
    // lacks ("ylcId", also when it is no text, or "logicNoList"). Groups before it stay.
    std::string SetYlcFileInfoConfig(ZK_cJSON* groups);

    std::vector<YlcFileInfoData*> fileInfoList;
};

} // namespace QuixaLanugage

#endif
