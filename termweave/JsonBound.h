#ifndef TERMWEAVE_JSONBOUND_H
#define TERMWEAVE_JSONBOUND_H

#include <cstddef>

struct lua_State;

namespace TERMWEAVE {

// cjson's own nesting limit, which scripts may lower but not raise.
const long long kJsonMaxDepth = 1000;

// An upper bound of the bytes cjson writes for a Lua value. The walk stops
// once it passes the cap, so a table reached many times costs no more than
// the cap however large the text it would make.
class JsonBound {
public:
    JsonBound(lua_State* L, size_t cap);
    // The bound of the value at this index, or cap + 1 when it passes the cap.
    size_t of(int index);

private:
    bool full() const { return total > cap; }
    void add(size_t bytes);
    void value(int depth);
    void table(int depth);
    size_t keyBytesAt(int index) const;
    size_t textBytes(int index) const;
    static size_t numberBytes(double number);

    lua_State* L;
    size_t cap;
    size_t total;
};

} // namespace TERMWEAVE

#endif
