// The sandbox's find, match, gmatch and gsub against Lua's own, call by call:
// generated patterns and subjects over a small alphabet, with every feature of
// the pattern language, malformed patterns and bad arguments among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/termweave/LuaOracle.h"

using lua_oracle::Differences;
using lua_oracle::Interpreter;

namespace {

// Prints what a call gave (or its error) as text both interpreters can compare.
const char* const kHarness = R"(
local function show(ok, ...)
  local out = {tostring(ok)}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[#out + 1] = (math.type(v) or type(v)) .. ':' .. tostring(v)
  end
  return table.concat(out, '|')
end
local function all(iterator)
  local out = {}
  for a, b in iterator do
    out[#out + 1] = tostring(a) .. ',' .. tostring(b)
    if #out > 40 then break end
  end
  return table.concat(out, ';')
end
lookup = {a = 'T', b = false, ab = 7, ['('] = {}}
function replace(first, ...)
  if first == 'b' then return false end
  if first == '(' then return {} end
  return '<' .. table.concat({tostring(first), ...}, ',') .. '>'
end
function run(call) return show(pcall(call)) end
function runAll(call) return show(pcall(function() return all(call()) end)) end
)";

// A Lua string literal holding any bytes.
std::string quoted(const std::string& bytes)
{
    // Every byte but a letter becomes a three-digit decimal escape. Quotes, backslashes, '%' and
    // control bytes therefore reach Lua literally, whatever the generator produced. For example,
    // '%' (37) becomes \037.
    std::string out = "\"";
    char escaped[5];
    for (unsigned char c : bytes) {
        // Three digits plus the backslash and the terminating NUL fill the five bytes exactly, for
        // any byte up to 255.
        std::snprintf(escaped, sizeof escaped, "\\%03u", c);
        out += std::isalpha(c) ? std::string(1, static_cast<char>(c)) : escaped;
    }
    return out + "\"";
}

// Draws random calls from a fixed seed, so every run compares the same calls on the same standard
// library.
class Generator {
public:
    explicit Generator(unsigned seed) : random(seed) {}

    // Up to ten bytes. 'a' is three of the eleven letters of the alphabet and 'b' is two, so runs
    // of them are common. Parentheses, a digit, a space, '.' and '%' give the classes, the %b
    // pairs and the escapes something to match.
    std::string subject()
    {
        static const std::string alphabet = "aaabb()1 .%";
        std::string text;
        for (int n = below(11); n > 0; --n)
            text += alphabet[below(static_cast<int>(alphabet.size()))];
        return text;
    }

    // An anchor one time in four, zero to four items nested at most two groups deep, a trailing
    // '$' one time in six, and a malformed tail one time in eight, so pattern errors are compared
    // too.
    std::string pattern()
    {
        std::string text = below(4) == 0 ? "^" : "";
        text += items(below(5), 2);
        if (below(6) == 0)
            text += "$";
        if (below(8) == 0)
            text += pick(MALFORMED);
        return text;
    }

    std::string replacement() { return pick(REPLACEMENTS); }
    std::string count() { return pick(COUNTS); }
    std::string start() { return pick(STARTS); }
    bool oneIn(int n) { return below(n) == 0; }

private:
    // With nesting left, one item in five becomes a group of zero to two items one level
    // shallower. An empty group is "()". Any other item is an atom followed by a quantifier.
    std::string items(int n, int nesting)
    {
        std::string text;
        for (; n > 0; --n) {
            if (nesting > 0 && below(5) == 0)
                text += "(" + items(below(3), nesting - 1) + ")";
            else
                text += pick(ATOMS) + pick(QUANTIFIERS);
        }
        return text;
    }
    // Uniform over 0 to n-1, so n must be at least 1. Every caller passes a size or a constant
    // that is positive.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // The vector must not be empty. All of the tables below have entries.
    std::string pick(const std::vector<std::string>& from) { return from[below(static_cast<int>(from.size()))]; }

    // Besides the classes, sets and frontier and balance items, these atoms include
    // back-references, a lone '(', and '$', '^' and '-', so these characters also land in the
    // middle of a pattern.
    const std::vector<std::string> ATOMS = {
        "a",     "b",      ".",      "%a",    "%d",  "%s",   "%W",   "%p",   "%.",   "%%",
        "[ab]",  "[^a]",   "[a-c]",  "[%a.]", "[]]", "[^]]", "[a-]", "%b()", "%bab", "%baa",
        "%f[a]", "%f[%s]", "%f[^a]", "%1",    "%2",  "()",   "(",    "$",    "^",    "-",
    };
    // Three empty entries out of seven leave an atom unquantified three times in seven.
    const std::vector<std::string> QUANTIFIERS = {"", "", "", "*", "+", "-", "?"};
    // Appended only at the end of a pattern, after any '$'.
    const std::vector<std::string> MALFORMED = {"%",   "[a", "[^", "[%", "%b", "%ba", "%f",
                                                "%fa", ")",  "(",  "%0", "%9", "(()"};
    // Lua source text, not passed through quoted. The entries are strings, including percent
    // escapes gsub may refuse, a number, and the harness's lookup table and replace function.
    // replace is listed twice, so it is drawn two times in twelve.
    const std::vector<std::string> REPLACEMENTS = {"\"x\"",  "\"%0\"", "\"%1\"", "\"<%1%2>\"", "\"%%\"",  "\"%\"",
                                                   "\"%a\"", "\"\"",   "5",      "lookup",     "replace", "replace"};
    // Each entry carries its own leading comma, so an empty one leaves the count out of the call.
    // Three of the seven entries are empty.
    const std::vector<std::string> COUNTS = {"", "", "", ", 0", ", 1", ", 2", ", -1"};
    // Start positions before, inside and past subjects of at most ten bytes, negative ones and
    // zero included.
    const std::vector<std::string> STARTS = {"", ", 1", ", 2", ", 5", ", 12", ", -1", ", -3", ", -20", ", 0"};

    std::mt19937 random;
};

// Compares one call, or the loop it iterates, in Lua and in the sandbox.
void compare(Interpreter& lua, Interpreter& ours, Differences& differences, const std::string& call,
             bool iterated = false)
{
    // The call text is both the body of the wrapped function and the name in a report. runAll
    // drives the returned iterator in a for loop and shows at most 41 pairs of its first two
    // values. Errors raised while iterating are caught by the same pcall.
    differences.compare(lua, ours,
                        std::string("return ") + (iterated ? "runAll" : "run") + "(function() return " + call + " end)",
                        call);
}

// 6000 patterns, each with three subjects and four calls, make 72000 comparisons.
TEST(TermweavePattern, GeneratedCallsGiveWhatLuaGives)
{
    Interpreter lua(false, kHarness);
    Interpreter ours(true, kHarness);
    // Each oneIn and start drawn below also uses up the sequence, so adding or reordering a draw
    // changes every later call.
    Generator generate(20261213);
    Differences differences;
    for (int i = 0; i < 6000; ++i) {
        std::string pattern = quoted(generate.pattern());
        for (int j = 0; j < 3; ++j) {
            std::string subject = quoted(generate.subject());
            std::string start = generate.start();
            // find's plain flag is its fourth argument. When no start was drawn, ", 1, true"
            // supplies the start in front of the flag; otherwise ", true" follows the drawn start.
            compare(lua, ours, differences,
                    "string.find(" + subject + ", " + pattern + start +
                        (generate.oneIn(4) ? start.empty() ? ", 1, true" : ", true" : "") + ")");
            compare(lua, ours, differences, "string.match(" + subject + ", " + pattern + start + ")");
            // gmatch gets no start. Its pairs are read through runAll.
            compare(lua, ours, differences, "string.gmatch(" + subject + ", " + pattern + ")", true);
            compare(lua, ours, differences,
                    "string.gsub(" + subject + ", " + pattern + ", " + generate.replacement() + generate.count() + ")");
        }
    }
    // Differences reports only the first 20 differences by name. This check fails on any
    // difference and gives the total number of calls.
    EXPECT_EQ(differences.count, 0) << "of " << differences.calls << " calls";
}

// Calls at the limits of captures and nesting, with other argument types, and
// on subjects too long for the generator.
TEST(TermweavePattern, CallsAtTheLimitsGiveWhatLuaGives)
{
    // The repeat counts either side of 200 and of 32 probe the matcher's nesting limit and its
    // capture limit. The rest pass numbers, floats, nil, tables and missing arguments where
    // strings are expected. Subjects with zero bytes are written as \\0 in C++ so that Lua reads
    // \0. Subjects of thousands of bytes go far beyond the generator's ten.
    const std::vector<std::string> calls = {
        "string.find(string.rep('a', 300), string.rep('a?', 199))",
        "string.find(string.rep('a', 300), string.rep('a?', 200))",
        "string.find(string.rep('a', 300), string.rep('a?', 201))",
        "string.find(string.rep('a', 300), string.rep('a*', 250))",
        "string.match('ab', string.rep('(', 32) .. 'a' .. string.rep(')', 32))",
        "string.match('ab', string.rep('(', 33) .. 'a' .. string.rep(')', 33))",
        "string.match('ab', string.rep('()', 32))",
        "string.match('ab', string.rep('()', 33))",
        "string.gsub('abc', '%w', '%2')",
        "string.gsub('abc', '(%w)', '%2')",
        "string.gsub('abc', '', '-')",
        "string.gsub('abc', '%w*', '-')",
        "string.gsub('hello world', '(o)', '[%1]', 1)",
        "string.gsub('abc', '%w', {a = 1, b = true})",
        "string.gsub('abc', '%w', function() return 1.5 end)",
        "string.gsub('a\\0b', '%z', 'Z')",
        "string.gsub('a\\0b', '\\0', 'Z')",
        "string.find('a\\0b', 'b\\0?')",
        "string.find('a\\0b.c', '\\0b.', 1, true)",
        "string.find(string.rep('aab', 30) .. 'aabaac', 'aabaabaac')",
        "string.find(string.rep('ab', 100) .. 'abc' .. string.rep('ab', 50), string.rep('ab', 40) .. 'abc', 7, true)",
        "string.find(string.rep('ab', 100), string.rep('ab', 40) .. 'abc', 1, true)",
        "string.find('a\\0b.c', '[\\0]')",
        "string.match('\\200\\255x', '[\\128-\\255]+')",
        "string.match('caf\\195\\169 x', '%a+')",
        "string.match(' \\t\\n\\v\\f\\rx', '%s*()')",
        "string.match('THE (quick) fox', '%f[%a]%a+%f[%A]')",
        "string.match('[[x]]', '%[(%b[])%]')",
        "string.find(12345, 34)",
        "string.find(12345, '3(4)')",
        "string.gsub(12345, 3, 9.5)",
        "string.find('abc', 'b', 2.0)",
        "string.find('abc', 'b', 2.5)",
        "string.find(nil, 'a')",
        "string.find('a', {})",
        "string.gsub('a', 'a')",
        "string.gsub('a', 'a', 'b', 'many')",
        "string.gsub('a', 'a', 'b', 1.5)",
        "string.gsub('a', 'a', true)",
        "string.gmatch('a')",
        "('x'):find('x', 1, nil)",
        "('abc'):match('^(a)(b)()')",
        "string.rep('a', 5000):find('.-b')",
        "string.rep('ab', 3000):gsub('(a)(b)', '%2%1')",
    };
    // Fresh interpreters, separate from the generated test's.
    Interpreter lua(false, kHarness);
    Interpreter ours(true, kHarness);
    Differences differences;
    for (const std::string& call : calls)
        compare(lua, ours, differences, call);
    // An anchored pattern, empty matches, a position capture and a malformed pattern, all run
    // through gmatch's iteration rather than a single call.
    for (const char* iterated : {"string.gmatch('abc', '^a')", "string.gmatch('a,b,,c', '([^,]*)')",
                                 "string.gmatch('one two', '()(%a+)')", "string.gmatch('x', '(')"})
        compare(lua, ours, differences, iterated, true);
}

} // namespace
