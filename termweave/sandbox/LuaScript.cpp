#include "termweave/sandbox/LuaScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <lua5.3/lua.hpp>

#include "termweave/GlossaryText.h"
#include "termweave/HostMemory.h"
#include "termweave/sandbox/LuaLoader.h"
#include "termweave/sandbox/LuaSandbox.h"
#include "termweave/sandbox/ScriptLimits.h"

namespace TERMWEAVE {

namespace {

const char* const kResultTooLarge = "script result exceeded its size limit";
const char* const kErrorTooLarge = "script error message exceeded its size limit";
const char* const kScriptTooLarge = "script exceeded its size limit";
const char* const kByteOrderMark = "\xEF\xBB\xBF";
const size_t kReadBlock = 8 * 1024;

struct Request;
typedef int (*Step)(lua_State* L, Request& request);

// Everything one protected touch needs; filled outside, read inside the
// protected step, which allocates nothing of C++.
struct Request {
    Step step;
    const std::string* name; // global, file path or chunk name
    const std::string* text; // argument or chunk
    const std::vector<std::string>* list;
    bool wantResult; // one text is read back
    bool missing;
    bool notText;
    bool oversized;
    // A global read from the global table itself, as a string: no script code ran.
    bool plainRead;
    int keptRef = LUA_NOREF; // where a name was kept in the registry
};

// Leaves a string or number result on top as a string (the conversion of a
// number happens here, still protected).
int textResult(lua_State* L, Request& request)
{
    int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
        request.notText = true;
        return 0;
    }
    size_t length = 0;
    lua_tolstring(L, -1, &length);
    request.oversized = length > kScriptTextCeiling;
    return request.oversized ? 0 : 1;
}

bool pushGlobal(lua_State* L, Request& request)
{
    lua_getglobal(L, request.name->c_str());
    request.missing = lua_isnil(L, -1);
    return !request.missing;
}

int openLibraries(lua_State* L, Request&)
{
    return LuaSandbox::open(L);
}

int loadAndRun(lua_State* L, Request& request)
{
    const std::string& chunk = *request.text;
    if (LuaLoader::loadText(L, chunk.data(), chunk.size(), request.name->c_str(), kScriptSizeCeiling) != LUA_OK)
        return lua_error(L);
    lua_call(L, 0, 0);
    return 0;
}

// A string that the global table holds itself is read without its metatable,
// which only a missing global would consult; anything else is read as the script
// would read it.
int readGlobalText(lua_State* L, Request& request)
{
    lua_pushglobaltable(L);
    lua_pushlstring(L, request.name->data(), request.name->size());
    request.plainRead = lua_rawget(L, -2) == LUA_TSTRING;
    if (request.plainRead)
        return textResult(L, request);
    lua_pop(L, 2);
    return pushGlobal(L, request) ? textResult(L, request) : 0;
}

int keepNameString(lua_State* L, Request& request)
{
    lua_pushlstring(L, request.name->data(), request.name->size());
    request.keptRef = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

int callGlobal(lua_State* L, Request& request)
{
    if (!pushGlobal(L, request))
        return 0;
    lua_pushlstring(L, request.text->data(), request.text->size());
    int arguments = 1;
    if (request.list != nullptr) {
        const std::vector<std::string>& list = *request.list;
        lua_createtable(L, static_cast<int>(list.size()), 0);
        for (size_t i = 0; i < list.size(); ++i) {
            lua_pushlstring(L, list[i].data(), list[i].size());
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        ++arguments;
    }
    lua_call(L, arguments, request.wantResult ? 1 : 0);
    return request.wantResult ? textResult(L, request) : 0;
}

int protectedStep(lua_State* L)
{
    auto* request = static_cast<Request*>(lua_touserdata(L, 1));
    return request->step(L, *request);
}

std::string textAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING)
        return std::string();
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
}

// An error object as text: a string or number as it reads, anything else
// through its __tostring, else its type name (a table's address tells nobody
// anything).
int describeError(lua_State* L)
{
    if (lua_type(L, 1) == LUA_TNUMBER || luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL)
        luaL_tolstring(L, 1, nullptr);
    else
        lua_pushstring(L, luaL_typename(L, 1));
    return 1;
}

// The error text at the index, a string, as the host's records may show it;
// false when it is too long to take at all. It counts as handed back whole.
bool takeErrorText(lua_State* L, int index, LuaBudget& budget, std::string& text)
{
    size_t length = 0;
    const char* error = lua_tolstring(L, index, &length);
    if (length > kScriptTextCeiling)
        return false;
    budget.handBack(length);
    text = GlossaryText::forRecord(std::string_view(error, length));
    return true;
}

// The script's own error, whose object is on top, as text; false when that
// text is too long to hand on. Describing it may run script code, which spends
// the same budget.
bool describeFailure(lua_State* L, LuaBudget& budget, std::string& text)
{
    if (lua_type(L, -1) == LUA_TSTRING)
        return takeErrorText(L, -1, budget, text);
    lua_pushcfunction(L, describeError);
    lua_pushvalue(L, -2);
    bool fits = true;
    if (lua_pcall(L, 1, 1, 0) == LUA_OK)
        fits = takeErrorText(L, -1, budget, text);
    else
        text = lua_typename(L, lua_type(L, -2));
    lua_pop(L, 1);
    return fits;
}

// What became of a touch once its protected call returned with this code.
LuaScript::Status outcome(lua_State* L, LuaBudget& budget, int code, const Request& request, std::string& message)
{
    bool ownError = code != LUA_OK && budget.limitOfFailure(L, code).empty();
    bool errorFits = !ownError || describeFailure(L, budget, message);
    budget.endCall();
    if (!budget.ended().empty()) {
        message = budget.ended();
        return LuaScript::LIMIT;
    }
    if (!errorFits) {
        message = kErrorTooLarge;
        return LuaScript::LIMIT;
    }
    if (code != LUA_OK)
        return LuaScript::FAILED;
    if (request.missing)
        return LuaScript::MISSING;
    if (request.notText)
        return LuaScript::NOT_TEXT;
    if (request.oversized) {
        message = kResultTooLarge;
        return LuaScript::LIMIT;
    }
    if (request.wantResult && !budget.handBack(lua_rawlen(L, -1))) {
        message = budget.ended();
        return LuaScript::LIMIT;
    }
    return LuaScript::OK;
}

// One protected touch of the interpreter, a call with a budget of its own;
// the stack is left as it was found. Once a limit has ended the request the
// interpreter is not touched again. Memory that the host refused on the way ends
// the request with std::bad_alloc, whatever the script made of the refusal.
LuaScript::Status touch(lua_State* L, LuaBudget& budget, Request& request, std::string* value, std::string& message)
{
    if (L == nullptr)
        return LuaScript::MISSING;
    if (!budget.ended().empty()) {
        message = budget.ended();
        return LuaScript::LIMIT;
    }
    int base = lua_gettop(L);
    const HostMemory::Watch memory;
    budget.startCall(L);
    // Pushing a light C function and a light userdata allocates nothing, so
    // nothing here can raise an error outside the protected call.
    lua_pushcfunction(L, protectedStep);
    lua_pushlightuserdata(L, &request);
    int code = lua_pcall(L, 1, 1, 0);
    LuaScript::Status status = outcome(L, budget, code, request, message);
    if (status == LuaScript::OK && value != nullptr)
        *value = textAt(L, -1);
    lua_settop(L, base);
    memory.check();
    return status;
}

// A byte-order mark, and a first line for the shell, are no Lua: Lua skips
// them in a file, keeping the line's end so that lines keep their numbers.
void skipFileHeader(std::string& text)
{
    if (text.compare(0, std::strlen(kByteOrderMark), kByteOrderMark) == 0)
        text.erase(0, std::strlen(kByteOrderMark));
    if (!text.empty() && text[0] == '#')
        text.erase(0, std::min(text.find('\n'), text.size()));
}

// The whole file at `path`, up to the ceiling. The path comes with the request:
// a pipe or a device named there would be read until it ends, which may be
// never, and opening a pipe waits for a writer unless it is opened without
// waiting.
bool readFile(const std::string& path, std::string& text, std::string& message)
{
    int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        message = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    bool read = false;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        message = "cannot open " + path + ": not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kScriptSizeCeiling) {
        message = kScriptTooLarge;
    } else {
        read = true;
        char block[kReadBlock];
        for (ssize_t got; read && (got = ::read(file, block, sizeof block)) != 0;) {
            if (got < 0 && errno != EINTR)
                message = "cannot read " + path + ": " + std::strerror(errno);
            else if (got > 0 && text.size() + static_cast<size_t>(got) > kScriptSizeCeiling)
                message = kScriptTooLarge; // it grew while read
            else if (got > 0)
                text.append(block, static_cast<size_t>(got));
            read = message.empty();
        }
    }
    close(file);
    return read;
}

} // namespace

LuaScript::LuaScript() : state(nullptr), touches(0), keptRef(LUA_NOREF) {}

LuaScript::~LuaScript()
{
    close();
}

void LuaScript::close()
{
    if (state != nullptr)
        budget.close(state);
    state = nullptr;
    keptRef = LUA_NOREF;
}

LuaScript::Status LuaScript::start(std::string& message)
{
    close();
    state = budget.newState();
    // The host's memory ran out before the script had any: the request's failure.
    if (state == nullptr)
        throw std::bad_alloc();
    Request rq{openLibraries, nullptr, nullptr, nullptr, false, false, false, false, false};
    ++touches;
    return touch(state, budget, rq, nullptr, message);
}

LuaScript::Status LuaScript::runFile(const std::string& path, std::string& message)
{
    std::string text;
    if (!readFile(path, text, message))
        return FAILED;
    skipFileHeader(text);
    return runText(text, "@" + path, message);
}

LuaScript::Status LuaScript::runText(const std::string& chunk, const std::string& chunkName, std::string& message)
{
    if (chunk.size() > kScriptSizeCeiling) {
        message = kScriptTooLarge;
        return FAILED;
    }
    Request rq{loadAndRun, &chunkName, &chunk, nullptr, false, false, false, false, false};
    ++touches;
    return touch(state, budget, rq, nullptr, message);
}

LuaScript::Status LuaScript::call(const std::string& function, const std::string& text,
                                  const std::vector<std::string>* list, std::string* result, std::string& message)
{
    Request rq{callGlobal, &function, &text, list, result != nullptr, false, false, false, false};
    ++touches;
    return touch(state, budget, rq, result, message);
}

LuaScript::Status LuaScript::keepName(const std::string& name, std::string& message)
{
    Request rq{keepNameString, &name, nullptr, nullptr, false, false, false, false, false};
    const Status status = touch(state, budget, rq, nullptr, message);
    if (status == OK) {
        keptName = name;
        keptRef = rq.keptRef;
    }
    return status;
}

// Nothing here allocates or raises: the registry and the global table are read
// raw, the name's string is the one kept, and the stack has the room that every
// host call into Lua is given. The text stays where it is while the global table
// holds it, and nothing runs before the caller has copied it.
const char* LuaScript::readKept(const std::string& name, size_t& length)
{
    if (state == nullptr || keptRef == LUA_NOREF || name != keptName)
        return nullptr;
    const int base = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_rawgeti(state, LUA_REGISTRYINDEX, keptRef);
    const char* text = lua_rawget(state, -2) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
    lua_settop(state, base);
    return text;
}

LuaScript::Status LuaScript::readGlobal(const std::string& name, std::string& value, std::string& message)
{
    // A read of the kept name that finds a string is what the protected read
    // would be, its checks of the request's limits included.
    size_t length = 0;
    const char* kept = budget.ended().empty() ? readKept(name, length) : nullptr;
    if (kept != nullptr) {
        if (length > kScriptTextCeiling || !budget.handBack(length)) {
            message = length > kScriptTextCeiling ? kResultTooLarge : budget.ended();
            return LIMIT;
        }
        value.assign(kept, length);
        return OK;
    }
    Request rq{readGlobalText, &name, nullptr, nullptr, true, false, false, false, false};
    const Status status = touch(state, budget, rq, &value, message);
    if (!rq.plainRead)
        ++touches;
    return status;
}

} // namespace TERMWEAVE
