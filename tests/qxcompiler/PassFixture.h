/*
 * Builds the inputs and readers that the pass tests share: glossary definitions written as JSON
 * text through cJSON, a data object that knows only those definitions, a data object loaded with
 * the fixture's whole request under the semantic-check glossary, and a one-line dump of tokens.
 * Define and Defines make the array text that GlossaryData wraps under "GlossaryDefine";
 * WithOwnGlossary swaps the system text's "GlossaryInfo" before CheckData loads it. Each data
 * object sends its records to its own LogCapture, set before any load so that no record of the
 * load is missed.
 */
#ifndef TESTS_QXCOMPILER_PASSFIXTURE_H
#define TESTS_QXCOMPILER_PASSFIXTURE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/Token.h"

#include "tests/qxcompiler/Fixtures.h"
#include "tests/qxcompiler/LogCapture.h"

namespace pass_fixture {

using namespace QuixaLanugage;

// One glossary definition; the token pair repeats the logic pair.
inline std::string Define(int level, int category, const std::string& name, const std::string& match,
                          const std::string& conversion)
{
    // The deleter frees the object with cJSON_Delete on every way out, after Print has made its
    // text.
    std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)> define(cJSON_CreateObject(), cJSON_Delete);
    cJSON_AddNumberToObject(define.get(), "level", level);
    cJSON_AddNumberToObject(define.get(), "category", category);
    // The token pair takes the same match and conversion as the logic pair, so both passes read a
    // rule alike; "type" is "t" for every definition made here.
    const std::pair<const char*, std::string> texts[] = {{"type", "t"},
                                                         {"name", name},
                                                         {"logicRegularMatch", match},
                                                         {"logicConversionRules", conversion},
                                                         {"tokenRegularMatch", match},
                                                         {"tokenConversionRules", conversion}};
    for (const auto& [key, text] : texts)
        cJSON_AddStringToObject(define.get(), key, text.c_str());
    return JsonView::Print(define.get());
}

inline std::string Defines(const std::vector<std::string>& items)
{
    std::string out = "[";
    // A comma goes before every item but the first: {} gives "[]", {a, b} gives "[a,b]".
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

// A data object that knows the given glossary definitions and collects its records.
struct GlossaryData {
    explicit GlossaryData(const std::string& defines)
    {
        data.SetLogout("t", LogCapture::Collect, &log);
        const std::string info = "{\"GlossaryDefine\":" + defines + "}";
        std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)> json(JsonView::Parse(info.c_str()), cJSON_Delete);
        data.GetSystemDefine()->SetGlossayInfoField(json.get());
    }

    QXLanguageData data;
    LogCapture log;
};

// The fixture's system text with the semantic-check rules and script in place of its own.
inline std::string WithOwnGlossary(const std::string& system)
{
    using Json = std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)>;
    Json root(JsonView::Parse(system.c_str()), cJSON_Delete);
    // cJSON_ReplaceItemInObject hands the parsed fixture to root, so it is freed with root and
    // needs no owner of its own.
    cJSON_ReplaceItemInObject(root.get(), "GlossaryInfo",
                              JsonView::Parse(ReadFixture("sensecheck_glossary.json").c_str()));
    return JsonView::Print(root.get());
}

// A data object loaded with the fixture's home, and with the rules and the script
// of the semantic-check fixture; the load's own records are dropped.
struct CheckData {
    explicit CheckData(int logLevel = 2)
    {
        data.SetLogout("t", LogCapture::Collect, &log);
        std::map<QX_INTFILE_TYPE, std::string> request = FixtureRequest();
        request[QX_FILE_TYPE_SYSTEM] = WithOwnGlossary(request[QX_FILE_TYPE_SYSTEM]);
        std::string& project = request[QX_FILE_TYPE_PROJECT];
        // The fixture's project must hold this exact text; with logLevel 0 it becomes
        // "\"QX_CONFIG_LOGOUT_LEVEL\": 0". Without it find gives npos and replace throws
        // std::out_of_range.
        const std::string level = "\"QX_CONFIG_LOGOUT_LEVEL\": 2";
        project.replace(project.find(level), level.size(), "\"QX_CONFIG_LOGOUT_LEVEL\": " + std::to_string(logLevel));
        loaded = data.LoadData(true, request);
        // The load's records are cleared so that a test sees only those of its own calls.
        log.lines.clear();
    }

    QXLanguageData data;
    LogCapture log;
    bool loaded = false;
};

// "text(pos,type,class)" for each token, blank-separated.
inline std::string Dump(const std::vector<CToken*>& tokens)
{
    std::string out;
    for (const CToken* token : tokens) {
        // A blank goes before every token but the first, so two tokens read "a(0,1,2) b(1,1,2)".
        out += out.empty() ? "" : " ";
        out += token->GetTokenValue() + "(" + std::to_string(token->GetPos()) + "," +
            std::to_string(token->GetTokenType()) + "," + std::to_string(token->GetClassType()) + ")";
    }
    return out;
}

} // namespace pass_fixture

#endif
