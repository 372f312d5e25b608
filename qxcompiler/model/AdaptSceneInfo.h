#ifndef QXCOMPILER_MODEL_ADAPTSCENEINFO_H
#define QXCOMPILER_MODEL_ADAPTSCENEINFO_H

#include <string>

namespace QuixaLanugage {

// One entry of an adaptive-scene table; an empty row name and row number -1 stand
// for the whole table.
class CAdaptSceneInfo {
public:
    CAdaptSceneInfo(const std::string& tableName, int tableNo, const std::string& rowName, int rowNo);

    const std::string& GetAdaptSceneName() const;
    const std::string& GetAdaptSceneRowName() const;
    int GetAdaptSceneRowNo() const;
    int GetAdaptSceneNo() const;

private:
    std::string tableName;
    std::string rowName;
    int rowNo;
    int tableNo;
};

} // namespace QuixaLanugage

#endif
