#ifndef QXCOMPILER_API_QXFILEJSON_H
#define QXCOMPILER_API_QXFILEJSON_H

#include <string>

#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// How the front ends list a produced file in their JSON answers.
class QxFileJson {
public:
    QxFileJson() = delete;

    // {"ylcId": the group, "logicNoList": its statement numbers, "content": content}
    static ZK_cJSON* Entry(QXFileInfo& file, const std::string& content);
    // "QX_FILE_TYPE_YLC", "QX_FILE_TYPE_TXT" and "QX_FILE_TYPE_MONI" added to the
    // answer in this order, each the list of that kind's files with their bytes in
    // standard Base64 as content; a group that failed has no file and adds nothing.
    static void AddBase64Lists(ZK_cJSON* answer, const QxOutFiles& files);
};

} // namespace QuixaLanugage

#endif
