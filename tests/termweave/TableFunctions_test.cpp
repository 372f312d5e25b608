// The sandbox's table functions and math.max/math.min against Lua's own, call
// by call: generated tables with __index and __newindex chains and functions,
// __len of every kind, positions and ranges at the ends of the integers, and
// bad arguments. Each call shows its results or error, every element access
// that reached a metamethod, in order, and the tables' contents afterwards.
// The base functions of our own, load and coroutine.resume, likewise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/termweave/GlossaryFixture.h"
#include "tests/termweave/LuaOracle.h"

using lua_oracle::Differences;
using lua_oracle::Interpreter;

namespace {

// The probe that both interpreters run each call through.
std::string harness()
{
    // Both interpreters get the same probe text, read from disk once for each interpreter, so any
    // difference between their results comes from the interpreters and not from the harness.
    return glossary_fixture::readFile("tests/termweave/TableHarness.lua");
}

// Compares one call in Lua and in the sandbox; `setup` returns the tables t
// and d that `call` gets.
void compare(Interpreter& lua, Interpreter& ours, Differences& differences, const std::string& setup,
             const std::string& call)
{
    // Setup and call become two Lua functions handed to probe. For example, setup "return T('t',
    // {1,})" with call "table.remove(t)" gives "return probe(function() return T('t', {1,}) end,
    // function(t, d) return table.remove(t) end)". The second string, setup and call on two lines,
    // is the label passed to Differences.
    differences.compare(lua, ours, "return probe(function() " + setup + " end, function(t, d) return " + call + " end)",
                        setup + "\n  " + call);
}

// A generated table: the Lua expression that makes it, and whether a loop
// that reads or writes elements it does not hold reaches a noting metamethod,
// which ends the loop.
struct Made {
    // Lua source that calls T with the table's name and its own elements, and, for every kind but
    // 0, a spec table of index, newindex and len entries.
    std::string expression;
    // True exactly when the spec has an index entry.
    bool readsNoted;
    // True exactly when the spec has a newindex entry.
    bool writesNoted;
    // Either kind of noting access is enough to end an unbounded loop, so callers pick positions
    // by this.
    bool noted() const { return readsNoted || writesNoted; }
};

// Every random choice comes from the one mt19937, in call order, so a fixed seed replays the same
// generated calls.
class Generator {
public:
    // The vectors below are members declared before random, so they are built before it is seeded.
    explicit Generator(unsigned seed) : random(seed) {}

    // Lua's sort picks pivots at random in long ranges it has partitioned
    // once: a table to be sorted is long only where reading it notes.
    Made table(const std::string& name, bool sorted = false)
    {
        // The own elements are zero to five picks from ELEMENTS, each followed by a comma, e.g.
        // "{1,'a',}". Nil picks leave holes.
        std::string own = "{";
        for (int n = below(6); n > 0; --n)
            own += pick(ELEMENTS) + ",";
        own += "}";
        // Kind 0 gives no spec and kind 1 gives a length only. Kind 2 gives index, kind 3
        // newindex, and kind 4 both.
        int kind = below(5);
        Made made{"T('" + name + "', " + own, kind == 2 || kind == 4, kind == 3 || kind == 4};
        // With no spec the call to T is closed at once, and neither kind of access is noted.
        if (kind == 0)
            return Made{made.expression + ")", false, false};
        std::string spec = "{";
        // The index and newindex values are drawn from 0 to 3 and passed through to T.
        if (made.readsNoted)
            spec += "index = " + std::to_string(below(4)) + ",";
        if (made.writesNoted)
            spec += "newindex = " + std::to_string(below(4)) + ",";
        // Kind 1 always gets a length and the others get one half the time. Large lengths go only
        // where a loop is ended by a note. For a table to be sorted only reads count, so a kind-3
        // table draws from SMALL_LENGTHS when sorted but may draw from LARGE_LENGTHS otherwise.
        if (kind == 1 || oneIn(2))
            spec += "len = " + pick((sorted ? made.readsNoted : made.noted()) ? LARGE_LENGTHS : SMALL_LENGTHS) + ",";
        // The result reads, for example, "T('t', {1,}, {index = 2,len = 5,})".
        made.expression += ", " + spec + "})";
        return made;
    }

    std::string element() { return pick(ELEMENTS); }
    // Three elements to sort, of one kind but now and then.
    std::string sortedElements()
    {
        // The kind is chosen once, so the first two elements compare with each other. One time in
        // six the third is drawn from ELEMENTS, which can mix kinds or bring nil.
        const std::vector<std::string>& kind = oneIn(2) ? NUMBERS : TEXTS;
        return pick(kind) + ", " + pick(kind) + ", " + (oneIn(6) ? pick(ELEMENTS) : pick(kind));
    }
    std::string order() { return pick(ORDERS); }
    std::string separator() { return pick(SEPARATORS); }
    // A position or range end; only small ones where a loop over them would
    // not reach a noting metamethod.
    std::string position(bool noted) { return pick(noted && oneIn(2) ? LARGE_POSITIONS : SMALL_POSITIONS); }
    std::string extreme() { return pick(EXTREMES); }
    // Draws uniformly from 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // True with chance 1 in n.
    bool oneIn(int n) { return below(n) == 0; }

private:
    // The list must not be empty; every list below has entries.
    std::string pick(const std::vector<std::string>& from) { return from[below(static_cast<int>(from.size()))]; }

    // Values of several types, nil among them, so tables get holes and values that concat and sort
    // cannot take as they stand.
    const std::vector<std::string> ELEMENTS = {"1",   "2",    "3",    "'a'", "'b'", "''",
                                               "2.5", "-0.0", "true", "{}",  "nil", "'10'"};
    // Integers beside floats of equal or fractional value, such as 3 and 3.0, test comparisons
    // across number subtypes.
    const std::vector<std::string> NUMBERS = {"1", "2", "3", "2.5", "-1", "0", "3.0"};
    // Texts with embedded zero bytes and an upper-case letter test byte-wise string ordering.
    const std::vector<std::string> TEXTS = {"'a'", "'b'", "''", "'ab'", "'a\\0b'", "'a\\0a'", "'B'"};
    // Negative, float and string lengths sit beside small counts. Any of them may be used on a
    // table whose loops would not stop early.
    const std::vector<std::string> SMALL_LENGTHS = {"0", "1", "3", "5", "6", "-1", "2.0", "'3'", "2.5"};
    // Lengths at the integer limits and around 2^31, given only to tables where noting ends the
    // loop.
    const std::vector<std::string> LARGE_LENGTHS = {"0",
                                                    "2",
                                                    "4",
                                                    "-3",
                                                    "2.5",
                                                    "'2'",
                                                    "math.maxinteger",
                                                    "math.mininteger",
                                                    "math.maxinteger - 1",
                                                    "(1 << 31) - 1",
                                                    "1 << 31",
                                                    "1e6",
                                                    "2^53",
                                                    "5",
                                                    "7"};
    // Non-integer, string, nil and boolean arguments beside small integers.
    const std::vector<std::string> SMALL_POSITIONS = {"-1", "0",   "1",   "2",   "3",   "4",   "5",
                                                      "7",  "2.0", "2.5", "'3'", "'x'", "nil", "true"};
    // Positions at and near both integer ends, past 32 bits, and floats too large for an integer.
    const std::vector<std::string> LARGE_POSITIONS = {"math.maxinteger",
                                                      "math.mininteger",
                                                      "math.maxinteger - 1",
                                                      "math.mininteger + 1",
                                                      "(1 << 31) - 1",
                                                      "1 << 31",
                                                      "(1 << 32) + 3",
                                                      "-(1 << 31)",
                                                      "1e6",
                                                      "2^53",
                                                      "1e100",
                                                      "-5",
                                                      "math.maxinteger - 3",
                                                      "math.mininteger + 3"};
    // Each entry but the first begins with ", " so it can follow "t" directly. The comparators
    // note each call, and the last entries are functions of other kinds or values that are no
    // function.
    const std::vector<std::string> ORDERS = {"",
                                             ", nil",
                                             ", function(a, b) note('<') return a < b end",
                                             ", function(a, b) note('>') return a > b end",
                                             ", function(a, b) note('?') return true end",
                                             ", math.max",
                                             ", rawequal",
                                             ", 5",
                                             ", {}"};
    // Separators follow the same ", " form: absent, nil, empty, text, a number, a table, a zero
    // byte.
    const std::vector<std::string> SEPARATORS = {"", ", nil", ", ''", ", ','", ", 7", ", {}", ", '\\0'"};
    // NaN, infinities, signed zero, texts, uncomparable values, Ordered values and both integer
    // ends with the float 2^63, in mixed pairs for max and min.
    const std::vector<std::string> EXTREMES = {"1",
                                               "2",
                                               "2.0",
                                               "-0.0",
                                               "0",
                                               "0/0",
                                               "math.huge",
                                               "-math.huge",
                                               "'a'",
                                               "'b'",
                                               "'10'",
                                               "'9'",
                                               "''",
                                               "'a\\0b'",
                                               "'a\\0c'",
                                               "{}",
                                               "true",
                                               "nil",
                                               "Ordered('x', 1)",
                                               "Ordered('y', 2)",
                                               "math.maxinteger",
                                               "math.mininteger",
                                               "2^63"};

    std::mt19937 random;
};

// One generated call of each function on fresh tables.
void compareGenerated(Interpreter& lua, Interpreter& ours, Generator& generate, Differences& differences)
{
    Made t = generate.table("t");
    Made d = generate.table("d");
    std::string setup = "return " + t.expression + ", " + d.expression;
    // The lambda captures noted by reference, so each later assignment to noted changes what later
    // at() calls draw.
    bool noted = t.noted();
    auto at = [&generate, &noted]() { return generate.position(noted); };
    // All five inserts are built before one is chosen, so the number of draws from generate is the
    // same whichever call is picked.
    const std::string inserted = generate.element();
    // The insert with no value and the one with an extra argument test wrong argument counts.
    const std::string insertCalls[] = {
        "table.insert(t, " + inserted + ")", "table.insert(t, " + at() + ", " + inserted + ")",
        "table.insert(t, " + at() + ", " + inserted + ")", "table.insert(t)", "table.insert(t, " + at() + ", 1, 2)"};
    compare(lua, ours, differences, setup, insertCalls[generate.below(5)]);
    const std::string removeCalls[] = {"table.remove(t)", "table.remove(t, " + at() + ")",
                                       "table.remove(t, " + at() + ", 9)"};
    // The third form passes an argument beyond what table.remove takes.
    compare(lua, ours, differences, setup, removeCalls[generate.below(3)]);
    // concat ends at the first element that is no text, and unpack's loop is
    // bounded by the stack: they may take any range.
    noted = true;
    const std::string concatCalls[] = {"table.concat(t" + generate.separator() + ")",
                                       "table.concat(t" + generate.separator() + ", " + at() + ")",
                                       "table.concat(t, '-', " + at() + ", " + at() + ")"};
    // The two at() draws in the third form may run in either order; both come from the same lists.
    compare(lua, ours, differences, setup, concatCalls[generate.below(3)]);
    const std::string unpackCalls[] = {"table.unpack(t)", "table.unpack(t, " + at() + ")",
                                       "table.unpack(t, " + at() + ", " + at() + ")"};
    compare(lua, ours, differences, setup, unpackCalls[generate.below(3)]);
    // A move reads one table and writes the other: either noting ends it. A
    // destination that is no table ends it before the loop.
    const struct {
        // Lua text appended after the three positions, either nothing or ", " and a destination.
        const char* argument;
        // Whether the move writes into a table whose writes are noted. With no destination or nil,
        // t is written.
        bool writesNoted;
    } into[] = {{"", t.writesNoted},      {", d", d.writesNoted}, {", t", t.writesNoted},
                {", nil", t.writesNoted}, {", 5", true},          {", 'abc'", true}};
    int destination = generate.below(6);
    // The positions for the move are drawn from LARGE_POSITIONS only when reading t or writing the
    // destination is noted.
    noted = t.readsNoted || into[destination].writesNoted;
    // The three positions are the first and last source indices and the target index.
    compare(lua, ours, differences, setup,
            "table.move(t, " + at() + ", " + at() + ", " + at() + into[destination].argument + ")");
}

void compareSort(Interpreter& lua, Interpreter& ours, Generator& generate, Differences& differences)
{
    // Passing true makes a large length possible only where reading t is noted.
    Made t = generate.table("t", true);
    // Zero to eight slots are filled with rawset, so filling reaches no __newindex. They cycle
    // through the three elements by i % 3 + 1. Four slots with "1, 2, 3" give t[1]=2, t[2]=3,
    // t[3]=1, t[4]=2. Own elements past the filled slots stay.
    std::string fill = "local t = " + t.expression + " for i = 1, " + std::to_string(generate.below(9)) +
        " do rawset(t, i, ({" + generate.sortedElements() + "})[i % 3 + 1]) end return t";
    // The setup returns one table, which the call receives as t.
    compare(lua, ours, differences, fill, "table.sort(t" + generate.order() + ")");
}

void compareExtremes(Interpreter& lua, Interpreter& ours, Generator& generate, Differences& differences)
{
    std::string arguments;
    // Zero to four arguments joined by ", ". Zero gives "math.max()", an error case.
    for (int n = generate.below(5); n > 0; --n)
        arguments += (arguments.empty() ? "" : ", ") + generate.extreme();
    // Both functions get the same argument text, and the setup is empty.
    for (const char* function : {"math.max(", "math.min("})
        compare(lua, ours, differences, "", function + arguments + ")");
}

TEST(TermweaveTableFunctions, GeneratedCallsGiveWhatLuaGives)
{
    // The interpreter named lua is built with false and the one named ours with true, both on the
    // same harness.
    Interpreter lua(false, harness());
    Interpreter ours(true, harness());
    // A fixed seed makes a failing run repeat the same calls.
    Generator generate(20261214);
    Differences differences;
    // Each round compares eight calls: five from compareGenerated, one sort and two extremes. The
    // 4000 rounds make 32000 calls.
    for (int i = 0; i < 4000; ++i) {
        compareGenerated(lua, ours, generate, differences);
        compareSort(lua, ours, generate, differences);
        compareExtremes(lua, ours, generate, differences);
    }
    // The test asserts once, on the total, and the message gives how many calls were compared.
    EXPECT_EQ(differences.count, 0) << "of " << differences.calls << " calls";
}

// Calls at the ends of the integers, through the ways a script names a
// function, and on values that are not tables.
TEST(TermweaveTableFunctions, CallsAtTheLimitsGiveWhatLuaGives)
{
    // A three-element table whose reads and writes are noted, with its len left open. Each use
    // appends a length and "})", and some add a second table d.
    const std::string noted = "return T('t', {1, 2, 3}, {index = 0, newindex = 0, len = ";
    // Entries with an empty setup build their arguments inside the call itself.
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"", "table.move({}, 0, math.maxinteger, 1)"},
        {"", "table.move({}, math.mininteger, -1, 1)"},
        {"", "table.move({1, 2}, 1, 2, math.maxinteger)"},
        {"", "table.move({1, 2}, 1, 2, math.maxinteger - 1)"},
        {"", "table.move({}, 1, math.maxinteger, 2)"},
        {"", "table.move({1, 2, 3}, 1, 3, 2)"},
        {"", "table.move({1, 2, 3}, 2, 3, 1)"},
        {"", "table.move({1, 2, 3}, 1, 0, 1)"},
        {"", "table.move('abc', 1, 3, 1, {})"},
        {"", "table.move({}, 1, 2, 1, 'abc')"},
        {"", "table.move({}, 1, 2)"},
        {noted + "0}), T('d', {}, {newindex = 1})", "table.move(t, math.mininteger, -2, 1, d)"},
        {noted + "0}), T('d', {}, {newindex = 2})", "table.move(t, math.maxinteger - 2, math.maxinteger, 1, d)"},
        {noted + "math.maxinteger})", "table.sort(t)"},
        {noted + "(1 << 31) - 2})", "table.sort(t)"},
        {noted + "(1 << 31) - 1})", "table.sort(t)"},
        {noted + "math.maxinteger})", "table.insert(t, 'x')"},
        {noted + "math.maxinteger})", "table.insert(t, 5, 'x')"},
        {noted + "math.maxinteger - 1})", "table.insert(t, math.maxinteger, 'x')"},
        {noted + "math.mininteger})", "table.insert(t, 'x')"},
        {noted + "1e12})", "table.insert(t, 1, 'x')"},
        {noted + "math.maxinteger})", "table.remove(t)"},
        {noted + "math.maxinteger})", "table.remove(t, 5)"},
        {noted + "math.mininteger})", "table.remove(t)"},
        {noted + "1e12})", "table.remove(t, 1)"},
        {noted + "0})", "table.concat(t, '', math.maxinteger - 1, math.maxinteger)"},
        {noted + "0})", "table.concat(t, '', (1 << 32) + 3, (1 << 32) + 3)"},
        {noted + "1e12})", "table.concat(t)"},
        {noted + "1e12})", "table.unpack(t)"},
        {noted + "0})", "table.unpack(t, math.maxinteger - 1, math.maxinteger)"},
        {noted + "0})", "table.unpack(t, math.mininteger, math.mininteger + 1)"},
        {"", "table.unpack({}, math.mininteger, math.maxinteger)"},
        {"", "table.unpack({}, 1, 1e6)"},
        {"", "select('#', table.unpack({}, 1, 100000))"},
        {"", "table.unpack(nil, 1, 2)"},
        {"", "table.unpack('abc')"},
        {"", "table.unpack(5)"},
        {"", "table.concat({1, 2, 3}, ', ', 2)"},
        {"", "table.concat({'a', {}, 'c'})"},
        {"", "table.concat('abc')"},
        {"", "table.sort({3, 1, 2}, 5)"},
        {"", "table.sort({'b', 'a', 'c'}, math.floor)"},
        {"", "table.sort()"},
        {"", "table.sort({3, 2, 1}, nil, 'extra')"},
        {"", "table.sort({2, 1}, function(a, b) error('mine', 0) end)"},
        {"", "table.sort({2, 1}, function(a, b) error('mine') end)"},
        {"", "table.sort({2, 1}, coroutine.yield)"},
        {"", "table.sort({1, 'a'})"},
        {"", "table.insert()"},
        {"", "table.insert(nil, 1)"},
        {"", "table.insert({}, 'a', 1)"},
        {"", "table.remove({})"},
        {"", "table.remove({}, 0)"},
        {"", "table.remove({1, 2, 3}, 7)"},
        {"", "pcall(table.insert, {1, 2, 3}, 7, 1)"},
        {"", "pcall(table.remove, {1, 2, 3}, 7)"},
        {"", "pcall(table.move, {}, 0, math.maxinteger, 1)"},
        {"", "pcall(table.sort, {3, 2, 1}, 5)"},
        {"", "pcall(math.max)"},
        {"", "setmetatable({}, {__index = table}):insert(5, 2)"},
        {"", "setmetatable({}, {__index = table}):remove(5)"},
        {"", "setmetatable({}, {__index = table}):concat({})"},
        {"", "math.max()"},
        {"", "math.min(1, 'b')"},
        {"", "math.max(setmetatable({}, {__lt = function() error('lt', 0) end}), {})"},
        {"", "table.unpack({1, 2, 3}, -1, 1)"},
        {"return T('t', {'a', 'b'}, {index = 3, newindex = 2, len = 6})", "table.insert(t, 2, 'x')"},
        {"return T('t', {'a', 'b'}, {index = 3, newindex = 2, len = 6})", "table.remove(t, 2)"},
        {"return T('t', {'a', 'b'}, {index = 3, newindex = 2, len = 6})", "table.concat(t, '', 1, 5)"},
        {"return T('t', {5, 1, 4}, {index = 2, newindex = 2, len = 6})",
         "table.sort(t, function(a, b) "
         "note('<') return (a or 0) < (b or 0) end)"},
    };
    Interpreter lua(false, harness());
    Interpreter ours(true, harness());
    Differences differences;
    // Each pair is compared as it stands, its setup first and its call second.
    for (const auto& call : calls)
        compare(lua, ours, differences, call.first, call.second);
}

// load's mode and resume's arguments; binary chunks, which the sandbox refuses
// whatever the mode, are left out.
TEST(TermweaveBaseFunctions, LoadAndResumeGiveWhatLuaGives)
{
    // The reader yields "return " and then "7", so load sees the chunk "return 7" in two pieces.
    const std::string reader = "coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('7') end)";
    // A binary chunk, loaded here only under modes that refuse binary chunks.
    const std::string dumped = "string.dump(function() end)";
    // Valid, invalid and non-string modes, with text chunks, reader functions and reader errors.
    const std::vector<std::string> calls = {
        "load('return 1', 'x', 'b')",
        "load('return 1', 'x', 'q')",
        "load('return 1', 'x', '')",
        "load('return 1', 'x', 5)",
        "load('return 1', 'x', {})",
        "load('', 'x', 'b')",
        "load('return 1', 'x', 'bt')()",
        "load('return 1', 'x', 'tb')()",
        "load('return 1', nil, 'xt')()",
        "load('return 1', 'x', nil)()",
        "load('syntax error', 'x', 'b')",
        "load(" + reader + ", 'r', 'b')",
        "load(" + reader + ", 'r', 't')()",
        "load(function() return nil end, 'r', 'b')",
        "load(function() return '' end, 'r', 'q')",
        "load(function() return {} end, 'r', 'b')",
        "load(function() error('reader', 0) end, 'r', 'b')",
        "load(" + dumped + ", 'd', 't')",
        "load(" + dumped + ", 'd', 'q')",
        "coroutine.resume(5)",
        "coroutine.resume()",
        "coroutine.resume({})",
        "pcall(coroutine.resume, 5)",
        "coroutine.resume(coroutine.running())",
        "coroutine.resume(coroutine.create(function(...) return ... end), 1, 2)",
        "coroutine.wrap(5)",
    };
    Interpreter lua(false, harness());
    Interpreter ours(true, harness());
    Differences differences;
    // Every call runs with an empty setup, so t and d carry nothing from one call to the next.
    for (const std::string& call : calls)
        compare(lua, ours, differences, "", call);
}

} // namespace
