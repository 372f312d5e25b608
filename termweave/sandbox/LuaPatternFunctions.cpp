#include "termweave/sandbox/LuaPatternFunctions.h"

#include <cstring>

#include <lua5.3/lua.hpp>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaCharges.h"
#include "termweave/sandbox/LuaPattern.h"

// Lua raises its errors with a long jump, which would skip destructors: the
// functions below keep nothing alive that needs one.
namespace TERMWEAVE {

namespace {

const char* const kSpecials = "^$*+?.([%-";
// Needles up to this length keep their borders on the stack.
const size_t kShortNeedle = 64;

struct Subject {
    const char* text;
    size_t length;
    const char* end() const { return text + length; }
};

Subject checkText(lua_State* L, int arg)
{
    Subject subject;
    subject.text = luaL_checklstring(L, arg, &subject.length);
    return subject;
}

bool hasSpecials(const Subject& pattern)
{
    for (size_t i = 0; i < pattern.length; ++i)
        if (pattern.text[i] != '\0' && std::strchr(kSpecials, pattern.text[i]) != nullptr)
            return true;
    return false;
}

// A start position counted from 1, or back from the end when negative.
lua_Integer startIndex(lua_Integer position, size_t length)
{
    if (position >= 0)
        return position;
    if (0u - static_cast<size_t>(position) > length)
        return 0;
    return static_cast<lua_Integer>(length) + position + 1;
}

LuaPattern newMatcher(lua_State* L, const Subject& subject, const Subject& pattern, bool anchored)
{
    return LuaPattern(subject.text, subject.length, pattern.text + anchored, pattern.length - anchored,
                      LuaBudget::instructionsLeft(L));
}

bool isAnchored(const Subject& pattern)
{
    return pattern.length > 0 && pattern.text[0] == '^';
}

// Charges the steps so far to the call (which raises once its budget is
// spent), raises a malformed pattern's error, and lets the matcher go on with
// what is left: script code run in between has spent some of it.
void settle(lua_State* L, LuaPattern& matcher, LuaPattern::Outcome outcome)
{
    LuaBudget::charge(L, matcher.stepsTaken());
    if (outcome == LuaPattern::MALFORMED)
        luaL_error(L, "%s", matcher.error());
    matcher.allow(LuaBudget::instructionsLeft(L));
}

void pushCapture(lua_State* L, const LuaPattern& matcher, const Subject& subject, int index, const char* start)
{
    if (index >= matcher.captureCount()) {
        if (index != 0)
            luaL_error(L, "invalid capture index %%%d", index + 1);
        lua_pushlstring(L, start, static_cast<size_t>(matcher.end() - start));
        return;
    }
    const LuaPattern::Capture& capture = matcher.capture(index);
    if (capture.length == LuaPattern::UNFINISHED)
        luaL_error(L, "unfinished capture");
    if (capture.length == LuaPattern::POSITION)
        lua_pushinteger(L, capture.start - subject.text + 1);
    else
        lua_pushlstring(L, capture.start, static_cast<size_t>(capture.length));
}

// The captures, or the whole match when there are none and `start` is given.
int pushCaptures(lua_State* L, const LuaPattern& matcher, const Subject& subject, const char* start)
{
    int count = matcher.captureCount() == 0 && start != nullptr ? 1 : matcher.captureCount();
    luaL_checkstack(L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(L, matcher, subject, i, start);
    return count;
}

// Knuth, Morris and Pratt: the needle's borders let the search go on without
// stepping back in the haystack, so a long near match costs no more than a
// miss. Returns the offset of the first occurrence, or the haystack's length.
size_t searchPlain(const Subject& haystack, const Subject& needle, size_t* border, long long& steps)
{
    const char* p = needle.text;
    border[0] = 0;
    for (size_t i = 1, k = 0; i < needle.length; ++i) {
        while (k > 0 && p[i] != p[k])
            k = border[k - 1];
        k += p[i] == p[k];
        border[i] = k;
    }
    const char* s = haystack.text;
    size_t i = 0;
    for (size_t k = 0; i < haystack.length; ++i) {
        if (k == 0) { // nothing matched yet: skip to the needle's first byte
            const void* next = std::memchr(s + i, p[0], haystack.length - i);
            if (next == nullptr) {
                i = haystack.length;
                break;
            }
            i = static_cast<size_t>(static_cast<const char*>(next) - s);
        }
        while (k > 0 && s[i] != p[k])
            k = border[k - 1];
        k += s[i] == p[k];
        if (k == needle.length) {
            steps = static_cast<long long>(needle.length + i);
            return i + 1 - k;
        }
    }
    steps = static_cast<long long>(needle.length + i);
    return haystack.length;
}

int findPlain(lua_State* L, const Subject& subject, const Subject& needle, lua_Integer init)
{
    Subject haystack{subject.text + init - 1, subject.length - static_cast<size_t>(init - 1)};
    size_t offset = 0;
    if (needle.length > haystack.length) {
        offset = haystack.length;
    } else if (needle.length > 0) {
        size_t onStack[kShortNeedle];
        size_t* border = needle.length <= kShortNeedle
            ? onStack
            : static_cast<size_t*>(lua_newuserdata(L, needle.length * sizeof(size_t)));
        long long steps = 0;
        offset = searchPlain(haystack, needle, border, steps);
        LuaBudget::charge(L, steps);
    }
    if (offset == haystack.length && needle.length > 0) {
        lua_pushnil(L);
        return 1;
    }
    lua_Integer start = init + static_cast<lua_Integer>(offset);
    lua_pushinteger(L, start);
    lua_pushinteger(L, start + static_cast<lua_Integer>(needle.length) - 1);
    return 2;
}

int findOrMatch(lua_State* L, bool find)
{
    Subject subject = checkText(L, 1);
    Subject pattern = checkText(L, 2);
    lua_Integer init = startIndex(luaL_optinteger(L, 3, 1), subject.length);
    if (init < 1)
        init = 1;
    if (init > static_cast<lua_Integer>(subject.length) + 1) {
        lua_pushnil(L);
        return 1;
    }
    if (find && (lua_toboolean(L, 4) || !hasSpecials(pattern)))
        return findPlain(L, subject, pattern, init);
    bool anchored = isAnchored(pattern);
    LuaPattern matcher = newMatcher(L, subject, pattern, anchored);
    const char* start = subject.text + init - 1;
    LuaPattern::Outcome outcome = matcher.matchAt(start);
    while (outcome == LuaPattern::NOT_MATCHED && !anchored && start < subject.end())
        outcome = matcher.matchAt(++start);
    settle(L, matcher, outcome);
    if (outcome != LuaPattern::MATCHED) {
        lua_pushnil(L);
        return 1;
    }
    if (!find)
        return pushCaptures(L, matcher, subject, start);
    lua_pushinteger(L, start - subject.text + 1);
    lua_pushinteger(L, matcher.end() - subject.text);
    return 2 + pushCaptures(L, matcher, subject, nullptr);
}

int find(lua_State* L)
{
    return findOrMatch(L, true);
}

int match(lua_State* L)
{
    return findOrMatch(L, false);
}

// Where the next gmatch step starts, and where the last match ended: an
// empty match there would repeat it.
struct GmatchState {
    size_t next;
    size_t lastEnd;
    bool matched;
};

int gmatchStep(lua_State* L)
{
    Subject subject;
    subject.text = lua_tolstring(L, lua_upvalueindex(1), &subject.length);
    Subject pattern;
    pattern.text = lua_tolstring(L, lua_upvalueindex(2), &pattern.length);
    GmatchState* state = static_cast<GmatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // A '^' anchors nothing here: the steps would stop after the first match.
    LuaPattern matcher = newMatcher(L, subject, pattern, false);
    for (size_t at = state->next; at <= subject.length; ++at) {
        const char* start = subject.text + at;
        LuaPattern::Outcome outcome = matcher.matchAt(start);
        if (outcome == LuaPattern::NOT_MATCHED ||
            (outcome == LuaPattern::MATCHED && state->matched && matcher.end() == subject.text + state->lastEnd))
            continue;
        settle(L, matcher, outcome);
        state->next = state->lastEnd = static_cast<size_t>(matcher.end() - subject.text);
        state->matched = true;
        return pushCaptures(L, matcher, subject, start);
    }
    settle(L, matcher, LuaPattern::NOT_MATCHED);
    return 0;
}

int gmatch(lua_State* L)
{
    checkText(L, 1);
    checkText(L, 2);
    lua_settop(L, 2);
    GmatchState* state = static_cast<GmatchState*>(lua_newuserdata(L, sizeof(GmatchState)));
    *state = GmatchState{0, 0, false};
    lua_pushcclosure(L, gmatchStep, 3);
    return 1;
}

// A replacement string: `%0` the match, `%1`..`%9` its captures, `%%` a '%'.
void addTemplate(lua_State* L, luaL_Buffer* out, const LuaPattern& matcher, const Subject& subject, const char* start)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, 3, &length);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            luaL_addchar(out, text[i]);
            continue;
        }
        char next = ++i < length ? text[i] : '\0';
        if (next == '0') {
            luaL_addlstring(out, start, static_cast<size_t>(matcher.end() - start));
        } else if (next >= '1' && next <= '9') {
            pushCapture(L, matcher, subject, next - '1', start);
            luaL_tolstring(L, -1, nullptr);
            lua_remove(L, -2);
            luaL_addvalue(out);
        } else if (next == '%') {
            luaL_addchar(out, '%');
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", '%');
        }
    }
}

// What a table or a function gives for the match; false or nil keep the match.
// A lookup in the table is an access of LuaCharges' rule.
void addLookedUp(lua_State* L, luaL_Buffer* out, LuaPattern& matcher, const Subject& subject, const char* start,
                 int kind, LuaCharges::Access& lookup)
{
    // Script code may run from here on: the steps so far are charged first.
    settle(L, matcher, LuaPattern::MATCHED);
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        int count = pushCaptures(L, matcher, subject, start);
        lua_call(L, count, 1);
    } else {
        lookup.charge(L);
        pushCapture(L, matcher, subject, 0, start);
        lua_gettable(L, 3);
    }
    matcher.allow(LuaBudget::instructionsLeft(L));
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, start, static_cast<size_t>(matcher.end() - start));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(out);
}

int gsub(lua_State* L)
{
    Subject subject = checkText(L, 1);
    Subject pattern = checkText(L, 2);
    int kind = lua_type(L, 3);
    lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(subject.length) + 1);
    luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                  "string/function/table expected");
    luaL_Buffer out;
    luaL_buffinit(L, &out);
    bool anchored = isAnchored(pattern);
    LuaPattern matcher = newMatcher(L, subject, pattern, anchored);
    const char* start = subject.text;
    const char* lastEnd = nullptr;
    lua_Integer count = 0;
    LuaCharges::Access lookup(3, LuaCharges::kReadEvent);
    while (count < most) {
        LuaPattern::Outcome outcome = matcher.matchAt(start);
        if (outcome == LuaPattern::MALFORMED || outcome == LuaPattern::SPENT)
            settle(L, matcher, outcome);
        if (outcome == LuaPattern::MATCHED && matcher.end() != lastEnd) {
            ++count;
            if (kind == LUA_TFUNCTION || kind == LUA_TTABLE)
                addLookedUp(L, &out, matcher, subject, start, kind, lookup);
            else
                addTemplate(L, &out, matcher, subject, start);
            start = lastEnd = matcher.end();
        } else if (start < subject.end()) {
            luaL_addchar(&out, *start++);
        } else {
            break;
        }
        if (anchored)
            break;
    }
    settle(L, matcher, LuaPattern::NOT_MATCHED);
    luaL_addlstring(&out, start, static_cast<size_t>(subject.end() - start));
    luaL_pushresult(&out);
    lua_pushinteger(L, count);
    return 2;
}

} // namespace

const luaL_Reg LuaPatternFunctions::kFunctions[] = {
    {"find", find}, {"match", match}, {"gmatch", gmatch}, {"gsub", gsub}, {nullptr, nullptr}};

} // namespace TERMWEAVE
