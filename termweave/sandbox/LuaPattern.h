#ifndef TERMWEAVE_SANDBOX_LUAPATTERN_H
#define TERMWEAVE_SANDBOX_LUAPATTERN_H

#include <cstddef>

namespace TERMWEAVE {

// Lua's pattern language, matched the way Lua's own string functions match it
// (same results, same order of trying, same errors and limits), except that
// every step is counted against an allowance: a backtracking pattern from a
// script cannot hold the host for longer than the script's budget allows.
//
// It calls nothing of Lua and owns nothing to release, so the Lua functions
// around it may raise errors (which unwind past it) at any time.
class LuaPattern {
public:
    static const int MAX_CAPTURES = 32;
    // Nested alternatives Lua keeps open before it calls a pattern too complex.
    static const int MAX_DEPTH = 200;
    // A capture's length while its ')' is not reached, and the length that
    // marks a position capture.
    static const ptrdiff_t UNFINISHED = -1;
    static const ptrdiff_t POSITION = -2;

    enum Outcome { MATCHED, NOT_MATCHED, MALFORMED, SPENT };

    struct Capture {
        const char* start;
        ptrdiff_t length;
    };

    // The pattern without the '^' that anchors it: anchoring is the caller's.
    LuaPattern(const char* subject, size_t subjectLength, const char* pattern, size_t patternLength,
               long long allowance);

    // Tries the whole pattern at `start` only. After MATCHED, end() and the
    // captures describe the match; after MALFORMED, error() tells why; after
    // SPENT, the allowance is used up.
    Outcome matchAt(const char* start);

    const char* end() const { return matchEnd; }
    int captureCount() const { return level; }
    const Capture& capture(int index) const { return captures[index]; }
    const char* error() const { return message; }

    long long stepsTaken() const { return stepsGiven - stepsLeft; }
    // Starts a new count of steps against a new allowance.
    void allow(long long allowance);

private:
    struct Stop {
        Outcome outcome;
    };

    const char* match(const char* s, const char* p);
    const char* matchItems(const char* s, const char* p);
    const char* matchEscape(const char* s, const char*& p);
    const char* openCapture(const char* s, const char* p, ptrdiff_t length);
    const char* closeCapture(const char* s, const char* p);
    const char* balanced(const char* s, const char* p);
    const char* frontier(const char* s, const char*& p);
    const char* backReference(const char* s, char digit);
    const char* longest(const char* s, const char* p, const char* itemEnd);
    const char* shortest(const char* s, const char* p, const char* itemEnd);
    bool matchesOne(const char* s, const char* p, const char* itemEnd);
    const char* endOfItem(const char* p);
    char at(const char* p) const { return p < patternEnd ? *p : '\0'; }
    void step(long long count = 1)
    {
        stepsLeft -= count;
        if (stepsLeft < 0)
            spent();
    }
    [[noreturn]] void spent();
    [[noreturn]] void malformed(const char* text);
    [[noreturn]] void badCaptureIndex(int index);

    const char* subjectStart;
    const char* subjectEnd;
    const char* patternStart;
    const char* patternEnd;
    const char* matchEnd;
    long long stepsLeft;
    long long stepsGiven;
    int depthLeft;
    int level;
    Capture captures[MAX_CAPTURES];
    char message[64];
};

} // namespace TERMWEAVE

#endif
