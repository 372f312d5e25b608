#ifndef FUZZ_QXCOMPILER_FUZZHOME_H
#define FUZZ_QXCOMPILER_FUZZHOME_H

#include <cstdlib>
#include <map>
#include <string>

#include <cjson/cJSON.h>

#include "FuzzSource.h"
#include "GlossaryCover.h"
#include "QXFileType.h"
#include "data/LanguageData.h"
#include "model/SLogInfo.h"

// The small home of the compiler's test fixtures, as the upper-layer fuzz targets
// load it, and what they hold every load to.
namespace fuzz_home {

using namespace QuixaLanugage;

// The fixture's system text with its "GlossaryInfo" taken from `glossaryFile` when
// one is given, and the script path made absolute, so that a target runs from any
// folder.
inline std::string SystemText(const std::string& glossaryFile = std::string())
{
    cJSON* root = cJSON_Parse(ReadSource("tests/qxcompiler/fixtures/system.json").c_str());
    if (!glossaryFile.empty())
        cJSON_ReplaceItemInObject(root, "GlossaryInfo", cJSON_Parse(ReadSource(glossaryFile).c_str()));
    cJSON* luaData = cJSON_GetObjectItem(cJSON_GetObjectItem(root, "GlossaryInfo"), "LuaData");
    cJSON* script = cJSON_GetObjectItem(luaData, "data");
    if (!cJSON_IsString(script))
        std::abort();
    cJSON_ReplaceItemInObject(luaData, "data",
                              cJSON_CreateString((std::string(QX_SOURCE_DIR) + "/" + script->valuestring).c_str()));
    char* printed = cJSON_PrintUnformatted(root);
    const std::string text(printed);
    cJSON_free(printed);
    cJSON_Delete(root);
    return text;
}

inline const std::map<QX_INTFILE_TYPE, std::string>& HomeRequest()
{
    static const std::map<QX_INTFILE_TYPE, std::string> request = {
        {QX_FILE_TYPE_USER, ReadSource("tests/qxcompiler/fixtures/user.txt")},
        {QX_FILE_TYPE_PROJECT, ReadSource("tests/qxcompiler/fixtures/project.json")},
        {QX_FILE_TYPE_SYSTEM, SystemText()}};
    return request;
}

inline void DropGlossaryMessage(const std::string&, const std::string&) {}

// Every record is formatted, as a caller's log formats it, then dropped; so are
// the engine's messages, which would otherwise fill standard output.
inline void Quiet(QXLanguageData& data)
{
    data.SetLogout(
        "fuzz", [](const std::string&, QXCompileLogInfo* record, void*) { (void)record->LogToString(); }, nullptr);
    data.getGlossary()->setLogout("fuzz", DropGlossaryMessage);
}

// A load ends in true with no Error record (and, for a compile, with statements),
// or in false with the Error record that tells the user why. A zero byte in the
// fuzzed text would cut it short unseen, so it must fail the load.
inline bool LoadKeepsContract(QXLanguageData& data, bool compileMode,
                              const std::map<QX_INTFILE_TYPE, std::string>& request, QX_INTFILE_TYPE fuzzed)
{
    const bool loaded = data.LoadData(compileMode, request);
    if (!loaded)
        return data.GetErr() != nullptr;
    return data.GetErr() == nullptr && (!compileMode || !data.GetLogics().empty()) &&
        request.at(fuzzed).find('\0') == std::string::npos;
}

} // namespace fuzz_home

#endif
