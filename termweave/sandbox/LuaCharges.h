#ifndef TERMWEAVE_SANDBOX_LUACHARGES_H
#define TERMWEAVE_SANDBOX_LUACHARGES_H

#include <cstddef>

#include "termweave/sandbox/LuaBudget.h"
#include "termweave/sandbox/LuaGuard.h"

namespace TERMWEAVE {

// What work done in C costs the script, in instructions of Lua code: the rates,
// and the rules every library function of the sandbox charges by. Library
// functions run in C, where the count hook sees nothing, so each one whose
// work grows with its input is charged in proportion to the elements or bytes
// it handles, as it goes; work that makes memory is charged where the memory
// is made, by the budget's allocator at the bytes rate. Lua's own functions of
// that kind are charged by a check before they run, listed below by library.
class LuaCharges {
public:
    // Copying, scanning or allocating this many bytes in C costs about what one
    // instruction of Lua code costs.
    static constexpr size_t kBytesPerInstruction = 8;
    // A full collection walks the heap: one instruction per this many bytes in
    // use, about what a collection costs next to running Lua code.
    static constexpr size_t kCollectedBytesPerInstruction = 4;
    // Comparing texts in C costs up to an instruction per byte: texts with zero
    // bytes are compared piece by piece, each piece a call of its own.
    static constexpr long long kComparedBytesPerInstruction = 1;
    // os.date formats each conversion of its format on its own, about a
    // microsecond for every two bytes.
    static constexpr long long kInstructionsPerDateFormatByte = 64;
    // Lua's sort reads or writes at most this many elements between two of its
    // comparisons, and at most two before the first and two after the last: a
    // charge of this many accesses with each comparison covers them all.
    static constexpr long long kAccessesPerComparison = 7;

    // What work over `bytes` in C costs.
    static long long forBytes(size_t bytes) { return static_cast<long long>(bytes / kBytesPerInstruction); }
    // Charges work over `bytes` in C.
    static void chargeBytes(lua_State* L, size_t bytes);
    // Charges a full collection, in proportion to the memory in use.
    static void chargeCollection(lua_State* L);
    // Charges a new thread, which runs up to one hook step before its first count.
    static void chargeNewThread(lua_State* L);
    // Charges a comparison of the values at `a` and `b` before it is made.
    static void chargeComparison(lua_State* L, int a, int b);

    // The metamethods an access walks: to read an element, and to write one.
    static constexpr char kReadEvent[] = "__index";
    static constexpr char kWriteEvent[] = "__newindex";

    // The rule for an access to the value at `index` through its chain of
    // `event` tables (kReadEvent or kWriteEvent): one
    // instruction, and one more for each table of the chain it may walk, which
    // costs Lua about as much. The chain ends in a value without one, or in a
    // function, whose own work the count hook or its own charge sees. It is
    // measured at the first access, so that a call that makes none pays
    // nothing for it; every later access of the call costs the same.
    class Access {
    public:
        Access(int index, const char* event) : index(index), event(event), length(kUnmeasured) {}
        // Charges one access.
        void charge(lua_State* L) { LuaBudget::charge(L, 1 + chainLength(L)); }
        // The tables of the chain.
        long long chainLength(lua_State* L) { return length != kUnmeasured ? length : measure(L); }

    private:
        static constexpr long long kUnmeasured = -1;

        long long measure(lua_State* L);

        int index;
        const char* event;
        long long length;
    };
    // What the accesses of Lua's sort around one comparison cost.
    static long long sortAccesses(lua_State* L, int table);
    // Charges the access of one ipairs step to the value at `index`.
    static void chargeIpairsAccess(lua_State* L, int index);

    // Lua's own functions charged by a check before they run, by library.
    static const LuaGuard::Check kBaseChecks[];
    static const LuaGuard::Check kStringChecks[];
    static const LuaGuard::Check kUtf8Checks[];
    static const LuaGuard::Check kOsChecks[];
    static const LuaGuard::Check kCoroutineChecks[];
    // Charges the work of Lua's own functions of the library at `table` that
    // no check before them can measure: string.byte's results, made one by one
    // in C; likewise utf8.codepoint's, and the bytes utf8.codes' steps skip.
    static void setUpString(lua_State* L, int table);
    static void setUpUtf8(lua_State* L, int table);
};

} // namespace TERMWEAVE

#endif
