#ifndef FUZZ_QXCOMPILER_FUZZHOME_H
#define FUZZ_QXCOMPILER_FUZZHOME_H

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "fuzz/FuzzSource.h"
#include "qxcompiler/QXFileType.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/model/SLogInfo.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/GlossaryCover.h"

// The homes the upper-layer fuzz targets load (the small one of the compiler's test
// fixtures and the example project), and what they hold every load to.
namespace fuzz_home {

using namespace QuixaLanugage;

const char* const kFixtureHome = "tests/qxcompiler/fixtures";
const char* const kExampleHome = "examples/home";

// The system text of the home in `folder` with its "GlossaryInfo" taken from
// `glossaryFile` when one is given, and the script path made absolute, so that a
// target runs from any folder.
inline std::string SystemText(const std::string& folder, const std::string& glossaryFile = std::string())
{
    cJSON* root = cJSON_Parse(ReadSource(folder + "/system.json").c_str());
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

inline std::map<QX_INTFILE_TYPE, std::string> HomeFiles(const std::string& folder)
{
    return {{QX_FILE_TYPE_USER, ReadSource(folder + "/user.txt")},
            {QX_FILE_TYPE_PROJECT, ReadSource(folder + "/project.json")},
            {QX_FILE_TYPE_SYSTEM, SystemText(folder)}};
}

inline const std::map<QX_INTFILE_TYPE, std::string>& HomeRequest()
{
    static const std::map<QX_INTFILE_TYPE, std::string> request = HomeFiles(kFixtureHome);
    return request;
}

inline const std::map<QX_INTFILE_TYPE, std::string>& ExampleRequest()
{
    static const std::map<QX_INTFILE_TYPE, std::string> request = HomeFiles(kExampleHome);
    return request;
}

// Every record is formatted, as a caller's log formats it, then dropped; the
// glossary engine's messages are records of the data object's log too.
inline void FormatRecord(const std::string&, QXCompileLogInfo* record, void*)
{
    (void)record->LogToString();
}

inline void Quiet(QXLanguageData& data)
{
    data.SetLogout("fuzz", FormatRecord, nullptr);
}

// A home's project text with its log level set, so that the Debug listings run too.
inline void SetLogLevel(std::string& project, unsigned level)
{
    cJSON* root = cJSON_Parse(project.c_str());
    cJSON* qxConfig = cJSON_GetObjectItem(cJSON_GetObjectItem(root, "ConfigInfo"), "QxConfig");
    if (!cJSON_ReplaceItemInObject(qxConfig, "QX_CONFIG_LOGOUT_LEVEL", cJSON_CreateNumber(level)))
        std::abort();
    char* printed = cJSON_PrintUnformatted(root);
    project = printed;
    cJSON_free(printed);
    cJSON_Delete(root);
}

// The four parts of a token list's statement, one per line; missing ones are empty.
inline std::vector<std::string> StatementParts(const std::string& text)
{
    std::vector<std::string> parts(4);
    size_t start = 0;
    for (std::string& part : parts) {
        const size_t end = text.find('\n', start);
        part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// A zero byte would cut a part short unseen wherever it reaches a C string, so a
// statement with one is refused.
inline bool HasZeroByte(const std::vector<std::string>& parts)
{
    for (const std::string& part : parts)
        if (part.find('\0') != std::string::npos)
            return true;
    return false;
}

// Bytes that are no UTF-8 would reach the outputs as they stand, so a statement with
// them is refused.
inline bool HasNonUtf8(const std::vector<std::string>& parts)
{
    for (const std::string& part : parts)
        if (!CStringUtil::IsUtf8(part))
            return true;
    return false;
}

// A part longer than the project's longest statement (none for a limit of 0) is
// refused before it is cut into tokens.
inline bool HasPartLongerThan(const std::vector<std::string>& parts, int limit)
{
    for (const std::string& part : parts)
        if (limit > 0 && part.size() > static_cast<size_t>(limit))
            return true;
    return false;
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
