#ifndef TERMWEAVE_SANDBOX_LUARULETEXT_H
#define TERMWEAVE_SANDBOX_LUARULETEXT_H

#include <lua5.3/lua.hpp>

namespace TERMWEAVE {

// The library `ruletext`: texts of the rule language a conversion script writes.
// ruletext.quote(words) is the words as a quoted text that the rule language reads
// back as exactly those words, however they are made: a handler that puts a user's
// words into rule-language text puts them there as a text, never as more actions.
// Words it cannot carry give nil and the reason, as cjson.safe answers.
class LuaRuleText {
public:
    static int open(lua_State* L);
};

} // namespace TERMWEAVE

#endif
