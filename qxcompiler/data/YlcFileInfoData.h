#ifndef QXCOMPILER_DATA_YLCFILEINFODATA_H
#define QXCOMPILER_DATA_YLCFILEINFODATA_H

#include <string>
#include <vector>

namespace QuixaLanugage {

// One output group: the name of its produced files and the statements it holds.
class YlcFileInfoData {
public:
    virtual ~YlcFileInfoData() = default;

    std::string ylcId = "1";
    std::vector<int> logicNoList;
};

} // namespace QuixaLanugage

#endif
