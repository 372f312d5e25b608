// The sandbox's metatables against Lua's own: no table of the script may be
// weak, so a table used as a metatable is sealed, and the metatable the script
// gives it is answered by the sandbox's guard. Scripts see the same metatables
// and get the same results and errors as in Lua.
#include <gtest/gtest.h>

#include <string>

#include "tests/termweave/LuaOracle.h"

using lua_oracle::Differences;
using lua_oracle::Interpreter;

namespace {

// Defined as a global so that every case can call it, and run as the prelude of both interpreters.
// It joins pcall's status and each value after it with '|'. select('#') keeps trailing nils, so a
// nil result still shows as 'nil'. A table shows only as 'table', so no table address, which
// differs between the two interpreters, reaches the comparison.
const char* const kHarness = R"(
function show(ok, ...)
  local out = {tostring(ok)}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = type(v) == 'table' and 'table' or tostring(v)
  end
  return table.concat(out, '|')
end
)";

// One metatable scenario. Its body runs inside a function under pcall, so the body's return values
// become the shown answer, and an error that escapes it would show as false followed by its
// message.
struct Case {
    // Names the case in a report of a difference, and in the failure of the check on Lua's answer.
    const char* what;
    const char* chunk; // a function body whose results are shown
};

// Classes, inheritance, every metamethod a class table can carry through a
// metatable of its own, and the errors without one.
const Case kCases[] = {
    {"a class and its instances",
     "local C = {} C.__index = C function C.new(v) return setmetatable({v = v}, C) end "
     "function C:get() return self.v end local a = C.new(4) "
     "function C:twice() return self.v * 2 end return a:get(), a:twice(), getmetatable(a) == C"},
    {"inheritance",
     "local Base = {} Base.__index = Base function Base:name() return 'base' end "
     "local Derived = setmetatable({}, {__index = Base}) Derived.__index = Derived "
     "local d = setmetatable({}, Derived) function Base:late() return 'late' end "
     "return d:name(), d:late(), getmetatable(Derived).__index == Base, rawget(Derived, 'name')"},
    {"a metatable given to a sealed table later",
     "local M = {} local t = setmetatable({}, M) setmetatable(M, {__index = {x = 1}, __call = function(self, a) "
     "return 'called ' .. a end}) return M.x, M(7), t.x, getmetatable(M) ~= nil"},
    {"a sealed table's metatable changed after the fact",
     "local X = {} local M = setmetatable({}, X) setmetatable({}, M) X.__index = function(t, k) return k .. '!' end "
     "X.__len = function() return 42 end return M.foo, #M"},
    {"a sealed table's metatable taken away",
     "local M = setmetatable({}, {__index = {x = 1}}) setmetatable({}, M) "
     "setmetatable(M, nil) return M.x, getmetatable(M)"},
    {"new keys through __newindex of a sealed table's metatable",
     "local store = {} local M = setmetatable({}, {__newindex = store}) setmetatable({}, M) M.a = 1 "
     "local N = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v * 2) end}) setmetatable({}, N) "
     "N.b = 2 M.plain = nil return store.a, rawget(M, 'a'), N.b"},
    {"new keys of a sealed table without a metatable",
     "local M = {} setmetatable({}, M) M.x = 1 M[1] = 2 M.x = 3 "
     "rawset(M, 'y', 4) return M.x, M[1], M.y, #M"},
    {"comparisons",
     "local X = {__eq = function() return true end, __lt = function(a, b) return true end} "
     "local A, B = setmetatable({}, X), setmetatable({}, X) setmetatable({}, A) setmetatable({}, B) "
     "return A == B, A < B, A <= B, A ~= B"},
    {"less-equal from less-than",
     "local X = {__lt = function(a, b) return rawequal(a, b) end} "
     "local A = setmetatable({}, X) setmetatable({}, A) return A <= A, A <= {}"},
    {"arithmetic and more",
     "local X = {} for _, e in ipairs({'add','sub','mul','mod','pow','div','idiv','band','bor',"
     "'bxor','shl','shr','concat'}) do X['__' .. e] = function(a, b) return e end end "
     "X.__unm = function() return 'unm' end X.__bnot = function() return 'bnot' end "
     "local A = setmetatable({}, X) setmetatable({}, A) "
     "return A + 1, 1 - A, A * A, A % 2, A ^ 2, A / 2, A // 2, A & 1, A | 1, A ~ 1, "
     "A << 1, A >> 1, A .. 'x', 'x' .. A, -A, ~A"},
    {"the other operand's metamethod",
     "local A = setmetatable({}, {}) setmetatable({}, A) "
     "local B = setmetatable({}, {__add = function() return 'b' end, "
     "__eq = function() return true end}) return A + B, B + A, A == B"},
    {"tostring, __name and pairs",
     "local A = setmetatable({}, {__tostring = function() return 'A!' end}) setmetatable({}, A) "
     "local N = setmetatable({}, {__name = 'Named'}) setmetatable({}, N) "
     "local P = setmetatable({}, {__pairs = function(t) return function(_, k) if not k then return 1, 'p' end end, t "
     "end}) setmetatable({}, P) local seen = {} for k, v in pairs(P) do seen[#seen + 1] = k .. v end "
     "local Q = setmetatable({a = 1}, {}) setmetatable({}, Q) for k, v in pairs(Q) do seen[#seen + 1] = k .. v end "
     "return tostring(A), tostring(N):match('^Named: ') ~= nil, table.concat(seen, ',')"},
    {"a protected metatable",
     "local M = setmetatable({}, {__metatable = 'mine'}) setmetatable({}, M) "
     "local t = setmetatable({}, {__metatable = false}) "
     "return getmetatable(M), getmetatable(t), pcall(setmetatable, M, {}), "
     "pcall(setmetatable, t, nil)"},
    {"a table that is its own metatable",
     "local M = {} M.__index = {x = 'inner'} setmetatable(M, M) "
     "return M.x, getmetatable(M) == M"},
    {"the string metatable as a table's metatable",
     "local t = setmetatable({}, getmetatable('')) return t.upper('a'), ('b'):upper(), getmetatable('').__index == "
     "string"},
    {"errors without the metamethod",
     "local A = setmetatable({}, {}) setmetatable({}, A) "
     "return select(2, pcall(function() return A < A end)), select(2, pcall(function() return A <= 1 end)), "
     "select(2, pcall(function() return A() end)), #A, A == setmetatable({}, {})"},
    {"metamethods that yield",
     "local X = {__index = function(t, k) return coroutine.yield(k) end, "
     "__add = function(a, b) return coroutine.yield('add') end, "
     "__newindex = function(t, k, v) coroutine.yield('set') end, "
     "__call = function(self, a) return coroutine.yield('call'), a end} "
     "local A = setmetatable({}, X) setmetatable({}, A) "
     "local co = coroutine.wrap(function() return A.key, A + 1, (function() A.k = 1 end)(), A(5) end) "
     "return co(), co('got'), co('sum'), co(), co('ret')"},
    {"ipairs through metatables",
     "local t = setmetatable({1}, {__index = function(t, i) if i < 4 then return i * 10 end "
     "end}) local u = setmetatable({}, {__index = t}) local s = '' "
     "for i, v in ipairs(u) do s = s .. i .. '=' .. v .. ' ' end "
     "local step = ipairs({}) return s, step == ipairs({5}), select('#', ipairs({})), "
     "select(2, pcall(step, {}, 'x')), select(2, pcall(ipairs))"},
    {"setmetatable's own errors",
     "return select(2, pcall(setmetatable, 1, {})), select(2, pcall(setmetatable, {}, 1)), "
     "select(2, pcall(getmetatable))"},
};

} // namespace

// Each case runs in plain Lua and in the sandbox, both with the harness as prelude, and the two
// shown answers must be alike.
TEST(TermweaveMetatables, ScriptsSeeWhatLuaGives)
{
    // Both interpreters live through the whole loop, so every case runs in a state the earlier
    // cases have used. Each body keeps its tables in locals, so no case reaches another's.
    Interpreter lua(false, kHarness);
    Interpreter ours(true, kHarness);
    // Its destructor fails the test if no case was compared. Only the first 20 differing cases are
    // reported one by one.
    Differences differences;
    for (const Case& c : kCases) {
        // A body that returns 4, 8 and true gives 'true|4|8|true'. Each value goes through
        // tostring, and a table shows as 'table'.
        const std::string chunk = std::string("return show(pcall(function() ") + c.chunk + " end))";
        // Returns Lua's answer, not the sandbox's, so the check below judges the case itself
        // rather than the agreement.
        const std::string expected = differences.compare(lua, ours, chunk, c.what);
        // Every case must succeed in plain Lua. The errors a case looks at are therefore caught by
        // a pcall inside its body. One that escaped would make the answer start with 'false', and
        // it would fail here even though both interpreters agreed.
        EXPECT_EQ(expected.substr(0, 4), "true") << c.what << ": " << expected;
    }
}
