#ifndef TERMWEAVE_SANDBOX_LUALOADER_H
#define TERMWEAVE_SANDBOX_LUALOADER_H

#include <cstddef>

#include "termweave/sandbox/ScriptLimits.h"

struct lua_State;

namespace TERMWEAVE {

// Lua text turned into functions for the sandbox. Lua's parser runs in C, where
// no hook fires, and some of its work grows faster than the text (each label is
// compared with the earlier ones of its block, each jump walks the list it
// joins), so it gets the text in small slices: before each one the slice is
// charged, and the budget, the CPU ceiling and the C stack are checked.
// Precompiled chunks are refused, since they skip the checks of Lua's parser.
class LuaLoader {
public:
    // Lua's `load` for scripts: a text, or a reader function giving the text
    // piece by piece, of at most kScriptChunkCeiling bytes. A mode without "t"
    // refuses it with Lua's message; no mode lets a binary chunk through.
    static int load(lua_State* L);
    // Loads `text` as a chunk named `chunkName` of at most `ceiling` bytes and
    // leaves its function, or the error, on the stack; Lua's status.
    static int loadText(lua_State* L, const char* text, size_t length, const char* chunkName, size_t ceiling);
};

} // namespace TERMWEAVE

#endif
