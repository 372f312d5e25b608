#ifndef TERMWEAVE_SANDBOX_JSONENCODER_H
#define TERMWEAVE_SANDBOX_JSONENCODER_H

#include <cstddef>

#include "termweave/sandbox/JsonSettings.h"

struct lua_State;

namespace TERMWEAVE {

// Writes a Lua value as JSON text the way lua-cjson 2.1.0 does, so that
// scripts get the same text, but with every byte in the script's memory and
// without recursion in C: nested tables are walked with one frame each on
// the Lua stack, so the deepest nesting costs no C stack. Lives for one call;
// an error raised at any point leaves nothing to release.
class JsonEncoder {
public:
    JsonEncoder(lua_State* L, const JsonSettings& settings);
    JsonEncoder(const JsonEncoder&) = delete;
    JsonEncoder& operator=(const JsonEncoder&) = delete;

    // Pushes the text of the value at the index, or raises the error a script
    // can catch: the value refused, the memory or the budget spent.
    void encode(int index);

private:
    void writeTop();
    void openTable();
    int arrayLength();
    bool pushNextItem();
    void closeTable();
    void writeKey(int index);
    void writeString(int index);
    void writeNumber(double number);
    void refuse(int index, const char* reason);

    void put(char c)
    {
        if (size == capacity)
            grow(1);
        text[size++] = c;
    }
    void put(const char* bytes, size_t count);
    void grow(size_t more);

    // Small texts are built here; a longer one moves to a block of the
    // script's memory held in a stack slot, which the collector frees.
    static const size_t kLocalBytes = 1024;

    lua_State* L;
    const JsonSettings& settings;
    int depth;
    int bufferSlot;
    char* text;
    size_t size;
    size_t capacity;
    char local[kLocalBytes];
};

} // namespace TERMWEAVE

#endif
