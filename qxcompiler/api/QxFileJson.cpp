/*
 * Builds the JSON lists in which the front ends hand out produced files: AddBase64Lists walks the
 * output kinds in table order, adds one array per kind to the answer and fills it with one Entry
 * per non-null file, whose content is that file's bytes in Base64.
 */
#include "qxcompiler/api/QxFileJson.h"

#include "qxcompiler/text/CommonMethod.h"
#include "termweave/CheckedJson.h"

namespace QuixaLanugage {

namespace {

using TERMWEAVE::CheckedJson;

std::string Base64Of(const QXFileInfo& file)
{
    return CCommonMethod::Base64Encode(reinterpret_cast<const unsigned char*>(file.getData()),
                                       static_cast<unsigned int>(file.getDataSize()));
}

} // namespace

ZK_cJSON* QxFileJson::Entry(QXFileInfo& file, const std::string& content)
{
    // The entry is owned until every member is added, so leaving early releases it; release then
    // hands it to the caller, who appends it to a list.
    OwnedJson entry(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    CheckedJson::AddString(entry.get(), "ylcId", file.getName());
    ZK_cJSON* numbers = CheckedJson::Add(entry.get(), "logicNoList", cJSON_CreateArray());
    for (const int number : file.getNoVec())
        CheckedJson::Append(numbers, cJSON_CreateNumber(number));
    CheckedJson::AddString(entry.get(), "content", content);
    return entry.release();
}

void QxFileJson::AddBase64Lists(ZK_cJSON* answer, const QxOutFiles& files)
{
    for (const QxOutFileKind& kind : kOutFileKinds) {
        ZK_cJSON* list = CheckedJson::Add(answer, kind.name, cJSON_CreateArray());
        for (QXFileInfo* file : files.Of(kind.type))
            if (file)
                CheckedJson::Append(list, Entry(*file, Base64Of(*file)));
    }
}

} // namespace QuixaLanugage
