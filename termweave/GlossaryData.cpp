#include "termweave/GlossaryData.h"

#include <cstdio>
#include <memory>

#include <cjson/cJSON.h>

#include "termweave/CheckedJson.h"
#include "termweave/GlossaryMatch.h"
#include "termweave/GlossaryText.h"

namespace TERMWEAVE {

GlossaryData::GlossaryData()
    : lastErr(nullptr),
      logName("default"),
      logCallback(nullptr),
      userLogCallback(nullptr),
      logUser(nullptr),
      glossaryTable(new GlossaryDefine()),
      matcher(new GlossaryMatch(this))
{
}

GlossaryData::~GlossaryData()
{
    delete glossaryTable;
    delete matcher;
    delete lastErr;
}

bool GlossaryData::init(const std::map<DataSource, std::string>& data, const std::map<LUATYPE, std::string>& script)
{
    // Each initialisation starts from the data tables it is given, so a reloaded
    // host never hands the script the data of an earlier load.
    matcher->clearDataTables();
    for (const auto& entry : data) {
        if (entry.first == GLOSSARY_DEFINE) {
            if (!loadRules(entry.second))
                return false;
            continue;
        }
        if (entry.second.empty()) {
            logout(GLOSSARY_ERROR, "数据表的数据不存在");
            return false;
        }
        matcher->addDataTable(entry.first, entry.second);
    }
    matcher->setScriptMap(script);
    return matcher->initLua();
}

bool GlossaryData::loadRules(const std::string& text)
{
    if (text.empty()) {
        logout(GLOSSARY_ERROR, "术语数据不存在");
        return false;
    }
    // The rules copy what they read: the tree goes within the request that parsed
    // it, with cJSON's allocator of the moment.
    const OwnedJson root(GlossaryText::parseJson(text), cJSON_Delete);
    // Made before the old table goes: memory that runs out leaves the engine whole.
    auto* fresh = new GlossaryDefine();
    delete glossaryTable;
    glossaryTable = fresh;
    return loadGlossaryDefine(root.get());
}

bool GlossaryData::loadGlossaryDefine(const cJSON* root)
{
    if (root == nullptr) {
        logout(GLOSSARY_ERROR, "术语表GlossaryInfo字段不存在");
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, root)
    {
        std::unique_ptr<GlossaryList> rule(new GlossaryList());
        if (const char* missing = rule->load(item)) {
            // The rules read before this one stay in the table.
            logout(GLOSSARY_ERROR, std::string("术语表GlossaryDefine的") + missing + "字段不存在");
            return false;
        }
        // The table owns the rule once it holds it, or has deleted it as a repeat.
        glossaryTable->add(rule.get());
        rule.release();
    }
    return true;
}

bool GlossaryData::analyze(GlossaryRoad road, const std::string& in, std::string& out)
{
    delete lastErr;
    lastErr = nullptr;
    out = matcher->analyze(road, in);
    return lastErr != nullptr;
}

bool GlossaryData::contextData(const std::string& luaFunction, const std::string& value)
{
    return matcher->contextData(luaFunction, value);
}

std::string GlossaryData::getGlobalString(const std::string& name)
{
    return matcher->getGlobalString(name);
}

std::vector<std::string> GlossaryData::takeScriptOutput()
{
    return matcher->takeScriptOutput();
}

void GlossaryData::setLogout(const std::string& name, GlossaryLogCallBack cb)
{
    logName = name;
    logCallback = cb;
    userLogCallback = nullptr;
    logUser = nullptr;
}

void GlossaryData::setLogout(const std::string& name, GlossaryLogCallBackWithUser cb, void* user)
{
    logName = name;
    logCallback = nullptr;
    userLogCallback = cb;
    logUser = user;
}

void GlossaryData::logout(GlossaryErrorLevel level, const std::string& message)
{
    logout(level, message, message);
}

// The engine ends some messages with a line break. On standard output a message
// is one line, shown as a record's text is; a host's callback gets it as made.
void GlossaryData::logout(GlossaryErrorLevel level, const std::string& message, const std::string& reason)
{
    if (userLogCallback != nullptr) {
        userLogCallback(logName, message, logUser);
    } else if (logCallback != nullptr) {
        logCallback(logName, message);
    } else {
        const std::string line = RecordText::message(message) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (level == GLOSSARY_ERROR) {
        auto* made = new GlossaryErrInfo(level, message, reason);
        delete lastErr;
        lastErr = made;
    }
}

} // namespace TERMWEAVE
