#ifndef TERMWEAVE_GLOSSARYCOVER_H
#define TERMWEAVE_GLOSSARYCOVER_H

#include <map>
#include <string>
#include <vector>

#include "termweave/GlossaryErrInfo.h"
#include "termweave/GlossaryTypes.h"

namespace TERMWEAVE {

// The glossary engine: rewrites one glossary phrase into rule-language text
// through an ordered table of regular-expression rules whose conversions a Lua
// script performs.
class GlossaryCover {
public:
    GlossaryCover();
    virtual ~GlossaryCover();
    GlossaryCover(const GlossaryCover&) = delete;
    GlossaryCover& operator=(const GlossaryCover&) = delete;

    // Loads the rules and data tables and starts a fresh interpreter running the
    // script; false on the first failure, whose reason is the last error.
    bool Init(const std::map<DataSource, std::string>& data, const std::map<LUATYPE, std::string>& script);
    // Both conversions return true when an error was recorded during the call.
    bool GlossaryAnalyze(const std::string& in, std::string& out);
    bool GlossaryAnalyzeGetTokenList(const std::string& in, std::string& out);
    // Calls the named script function with one text; false when it is missing or fails.
    bool contextData(const std::string& luaFunction, const std::string& value);
    // A script global that is a string or a number, else the empty text.
    const std::string getGlobalString(const std::string& name);
    // A null callback sends the messages to standard output again.
    void setLogout(const std::string& name, GlossaryLogCallBack cb);
    // The callback gets the user pointer with every message.
    void setLogout(const std::string& name, GlossaryLogCallBackWithUser cb, void* user);
    // The last error or null; owned by the engine, valid until the next error,
    // the next conversion or the engine's end.
    GlossaryErrInfo* GetErrorInfo();
    // The lines the script printed since the last take, at most a capped amount
    // per initialisation; the engine writes them nowhere itself, so the host
    // decides whether they reach its log.
    std::vector<std::string> takeScriptOutput();

private:
    class GlossaryCoverPrivate;
    GlossaryCoverPrivate* d;
};

std::string GetGlossarySdkVersion();

} // namespace TERMWEAVE

#endif
