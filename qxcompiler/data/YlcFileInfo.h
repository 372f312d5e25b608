#ifndef QXCOMPILER_DATA_YLCFILEINFO_H
#define QXCOMPILER_DATA_YLCFILEINFO_H

#include <string>
#include <utility>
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

    // Appends the groups up to the first bad one, whose problem it answers as
    // {"format", the key it lacks ("ylcId", also when it is no text, or
    // "logicNoList")} or {"data", "logicNoList:" and a statement number that is no
    // whole number}; two empty texts when every group was read. Groups before it stay.
    std::pair<std::string, std::string> SetYlcFileInfoConfig(ZK_cJSON* groups);

    std::vector<YlcFileInfoData*> fileInfoList;
};

} // namespace QuixaLanugage

#endif
