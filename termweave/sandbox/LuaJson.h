#ifndef TERMWEAVE_SANDBOX_LUAJSON_H
#define TERMWEAVE_SANDBOX_LUAJSON_H

struct lua_State;

namespace TERMWEAVE {

// The conversion script's cjson: the functions, fields and settings of
// lua-cjson 2.1.0 with the same results, built for the sandbox. Every byte it
// makes is the script's memory, under its ceiling and freed by the collector
// whatever error ends a call; its work is charged to the budget; it keeps no
// state outside the interpreter, so interpreters on many threads may use it
// at once; and no nesting costs C stack. A script may lower the depth
// settings but not raise them above kJsonMaxDepth.
class LuaJson {
public:
    // Pushes a new module with settings of its own; also the module's `new`.
    static int open(lua_State* L);
    // lua-cjson's cjson.safe: a new module whose encode and decode answer nil
    // and the message where cjson's raise the error; also its `new`.
    static int openSafe(lua_State* L);
};

} // namespace TERMWEAVE

#endif
