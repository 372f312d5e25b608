#ifndef TERMWEAVE_SANDBOX_LUASCRIPT_H
#define TERMWEAVE_SANDBOX_LUASCRIPT_H

#include <cstddef>
#include <string>
#include <vector>

#include "termweave/sandbox/LuaBudget.h"

struct lua_State;

namespace TERMWEAVE {

// One Lua interpreter and every way the engine touches it. Each touch runs in
// protected mode, so no script error, however odd, reaches Lua's panic, and
// within a budget of its own and the limits of the request, so no script hangs
// or exhausts the host; every value read back is type-checked and bounded by
// kScriptTextCeiling, since the host copies each one, maybe once per phrase.
class LuaScript {
public:
    enum Status {
        OK,
        MISSING,  // the global is nil (or no interpreter runs)
        FAILED,   // loading, running or calling raised an error; see the message
        NOT_TEXT, // the value read back is neither a string nor a number
        LIMIT     // a limit refused the call or its result; see the message. A
                  // budget, memory or CPU limit ends the request: every later
                  // call is refused with it until the next start.
    };

    LuaScript();
    virtual ~LuaScript();
    LuaScript(const LuaScript&) = delete;
    LuaScript& operator=(const LuaScript&) = delete;

    // Closes the interpreter that runs and opens a new one with the sandbox's
    // libraries, LuaJson published as the global "cjson", for a new request.
    Status start(std::string& message);
    // Loads text only (never precompiled chunks) from a regular file and runs it
    // without arguments.
    Status runFile(const std::string& path, std::string& message);
    Status runText(const std::string& chunk, const std::string& chunkName, std::string& message);
    // Calls the global function with one text argument and, when given, a table
    // of texts under the keys 1 to n; with a result pointer one string or number
    // result is read back.
    Status call(const std::string& function, const std::string& text, const std::vector<std::string>* list,
                std::string* result, std::string& message);
    // Makes the name of a global that is read often once, after a start: while
    // the global table holds that global as a string, reading it then makes
    // nothing, runs no script code and needs no protected call.
    Status keepName(const std::string& name, std::string& message);
    // Reads a global that is a string or a number; the message is set for LIMIT only.
    Status readGlobal(const std::string& name, std::string& value, std::string& message);
    // The limit that ended the request, or the empty text.
    const std::string& ended() const { return budget.ended(); }
    // Grows with every touch that may have run script code: a read of a global
    // that the global table holds as a string runs none, and leaves it as it was.
    unsigned long long touchCount() const { return touches; }
    // What the script printed since the last take.
    std::vector<std::string> takeOutput() { return budget.output().take(); }
    // The watch of the request's CPU time, which the engine's own work shares.
    LuaWatchdog::Watch& cpuWatch() { return budget.cpuWatch(); }

private:
    void close();
    // The text of the kept name's global when the global table holds it as a
    // string; null for anything else.
    const char* readKept(const std::string& name, size_t& length);

    LuaBudget budget;
    lua_State* state;
    unsigned long long touches;
    std::string keptName;
    int keptRef; // the kept name's string in the registry, or LUA_NOREF
};

} // namespace TERMWEAVE

#endif
