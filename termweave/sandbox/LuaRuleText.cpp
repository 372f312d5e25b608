#include "termweave/sandbox/LuaRuleText.h"

#include <algorithm>

#include "termweave/sandbox/LuaCharges.h"

namespace TERMWEAVE {

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';

// The rule language reads a quote behind a backslash as a quote of the text and
// every other backslash as itself: each quote of the words gets a backslash, and
// nothing else is escaped. Only a last backslash cannot be written, since it would
// take the closing quote for a quote of the text.
int quote(lua_State* L)
{
    size_t length = 0;
    const char* words = luaL_checklstring(L, 1, &length);
    LuaCharges::chargeBytes(L, length);
    if (length > 0 && words[length - 1] == kBackslash) {
        lua_pushnil(L);
        lua_pushliteral(L, "words that end in a backslash cannot be quoted: it would escape the closing quote");
        return 2;
    }
    const size_t quotes = static_cast<size_t>(std::count(words, words + length, kQuote));
    luaL_Buffer text;
    char* out = luaL_buffinitsize(L, &text, length + quotes + 2);
    *out++ = kQuote;
    for (const char* at = words; at < words + length; ++at) {
        if (*at == kQuote)
            *out++ = kBackslash;
        *out++ = *at;
    }
    *out = kQuote;
    luaL_pushresultsize(&text, length + quotes + 2);
    return 1;
}

const luaL_Reg kFunctions[] = {{"quote", quote}, {nullptr, nullptr}};

} // namespace

int LuaRuleText::open(lua_State* L)
{
    luaL_newlib(L, kFunctions);
    return 1;
}

} // namespace TERMWEAVE
