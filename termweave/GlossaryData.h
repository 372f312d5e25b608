#ifndef TERMWEAVE_GLOSSARYDATA_H
#define TERMWEAVE_GLOSSARYDATA_H

#include <map>
#include <string>
#include <vector>

#include "termweave/GlossaryDefine.h"
#include "termweave/GlossaryErrInfo.h"
#include "termweave/GlossaryTypes.h"

struct cJSON;

namespace TERMWEAVE {

class GlossaryMatch;

// The state of one engine: its log sink and last error, the rule table and the
// matcher that owns the interpreter.
class GlossaryData {
public:
    GlossaryData();
    virtual ~GlossaryData();
    GlossaryData(const GlossaryData&) = delete;
    GlossaryData& operator=(const GlossaryData&) = delete;

    bool init(const std::map<DataSource, std::string>& data, const std::map<LUATYPE, std::string>& script);
    // Converts one phrase; true when an error was recorded during the call.
    bool analyze(GlossaryRoad road, const std::string& in, std::string& out);
    bool contextData(const std::string& luaFunction, const std::string& value);
    std::string getGlobalString(const std::string& name);
    // Each setting replaces the callback of the other kind.
    void setLogout(const std::string& name, GlossaryLogCallBack cb);
    void setLogout(const std::string& name, GlossaryLogCallBackWithUser cb, void* user);
    GlossaryErrInfo* lastError() const { return lastErr; }
    std::vector<std::string> takeScriptOutput();

    // Every message of the engine goes through here; an error is also kept, with
    // its reason when the message quotes the phrase converted.
    void logout(GlossaryErrorLevel level, const std::string& message);
    void logout(GlossaryErrorLevel level, const std::string& message, const std::string& reason);
    const GlossaryDefine& rules() const { return *glossaryTable; }

private:
    bool loadRules(const std::string& text);
    bool loadGlossaryDefine(const cJSON* root);

    GlossaryErrInfo* lastErr;
    std::string logName;
    GlossaryLogCallBack logCallback;
    GlossaryLogCallBackWithUser userLogCallback;
    void* logUser;
    GlossaryDefine* glossaryTable;
    GlossaryMatch* matcher;
};

} // namespace TERMWEAVE

#endif
