#ifndef TESTS_QXCOMPILER_FIXTURES_H
#define TESTS_QXCOMPILER_FIXTURES_H

#include <cjson/cJSON.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "qxcompiler/QXFileType.h"
#include "qxcompiler/text/CommonMethod.h"

// A file of the source tree, by its path from the root.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example home of examples/home: statements 2, 3, 4, 5 and 8 in group
// "living", 1, 6 and 7 in group "bedroom"; statement 4 generates two statements.
inline std::map<QuixaLanugage::QX_INTFILE_TYPE, std::string> HomeRequest()
{
    return {{QuixaLanugage::QX_FILE_TYPE_USER, ReadFile("examples/home/user.txt")},
            {QuixaLanugage::QX_FILE_TYPE_PROJECT, ReadFile("examples/home/project.json")},
            {QuixaLanugage::QX_FILE_TYPE_SYSTEM, ReadFile("examples/home/system.json")}};
}

// A request as the C interface takes it: one JSON object of the texts.
inline std::string RequestJson(const std::map<QuixaLanugage::QX_INTFILE_TYPE, std::string>& request)
{
    cJSON* json = cJSON_CreateObject();
    for (const auto& [type, text] : request)
        cJSON_AddStringToObject(json, QuixaLanugage::QxInFileName(type), text.c_str());
    char* printed = cJSON_PrintUnformatted(json);
    std::string text = printed;
    cJSON_free(printed);
    cJSON_Delete(json);
    return text;
}

// The small home of tests/qxcompiler/fixtures: three variables, scenes, a time
// range, areas, adaptive scenes, three statements in two output groups, and a
// system file whose conversion script is fixtures/convert.lua.
inline std::string ReadFixture(const std::string& name)
{
    return ReadFile("tests/qxcompiler/fixtures/" + name);
}

inline std::map<QuixaLanugage::QX_INTFILE_TYPE, std::string> FixtureRequest()
{
    return {{QuixaLanugage::QX_FILE_TYPE_USER, ReadFixture("user.txt")},
            {QuixaLanugage::QX_FILE_TYPE_PROJECT, ReadFixture("project.json")},
            {QuixaLanugage::QX_FILE_TYPE_SYSTEM, ReadFixture("system.json")}};
}

// A system text whose "LuaData" names the script at `path` (from the source
// root), made to carry that script with `more` behind it as base64 text instead.
inline std::string CarryingScript(std::string system, const std::string& path, const std::string& more)
{
    const std::string named = R"("LuaData": {"type": 0, "data": ")" + path + "\"}";
    const std::string script = ReadFile(path) + "\n" + more;
    const std::string encoded = QuixaLanugage::CCommonMethod::Base64Encode(
        reinterpret_cast<const unsigned char*>(script.data()), script.size());
    system.replace(system.find(named), named.size(), R"("LuaData": {"type": 1, "data": ")" + encoded + "\"}");
    return system;
}

// "GlossaryInfo" naming the fixture's script, for system texts built in a test.
inline std::string FixtureGlossaryInfo(const std::string& rules = "[]")
{
    return R"("GlossaryInfo":{"LuaData":{"type":0,"data":"tests/qxcompiler/fixtures/convert.lua"},"GlossaryDefine":)" +
        rules + "},";
}

#endif
