#include "qxcompiler/api/QxFileJson.h"

#include "qxcompiler/text/CommonMethod.h"

namespace QuixaLanugage {

namespace {

std::string Base64Of(const QXFileInfo& file)
{
    return CCommonMethod::Base64Encode(reinterpret_cast<const unsigned char*>(file.getData()),
                                       static_cast<unsigned int>(file.getDataSize()));
}

} // namespace

ZK_cJSON* QxFileJson::Entry(QXFileInfo& file, const std::string& content)
{
    ZK_cJSON* entry = cJSON_CreateObject();
    cJSON_AddStringToObject(entry, "ylcId", file.getName().c_str());
    ZK_cJSON* numbers = cJSON_AddArrayToObject(entry, "logicNoList");
    for (const int number : file.getNoVec())
        cJSON_AddItemToArray(numbers, cJSON_CreateNumber(number));
    cJSON_AddStringToObject(entry, "content", content.c_str());
    return entry;
}

void QxFileJson::AddBase64Lists(ZK_cJSON* answer, const QxOutFiles& files)
{
    for (const QxOutFileKind& kind : kOutFileKinds) {
        ZK_cJSON* list = cJSON_AddArrayToObject(answer, kind.name);
        for (QXFileInfo* file : files.Of(kind.type))
            if (file)
                cJSON_AddItemToArray(list, Entry(*file, Base64Of(*file)));
    }
}

} // namespace QuixaLanugage
