#ifndef LANGUAGE_STACKGUARD_H
#define LANGUAGE_STACKGUARD_H

#include <cstddef>

namespace LanugageV4 {

// The C stack a compile or a token list keeps free below each of its checks:
// what may run below a check without one of its own, and what a host keeps for
// itself at the end of its threads' stacks.
// - Right after the check at the start, cJSON reads the JSON texts of the
//   request, and releases them, by recursion down to its nesting limit of
//   1,000 levels: up to 96 KiB measured (nested arrays, with the allocator
//   below), the most that runs unchecked anywhere in a request.
// - Below a parser's or a walk's check: one more level, and a record with the
//   host's callback: a few KiB. A glossary-engine call runs the conversion
//   script in its sandbox, which checks the stack itself (keeping its own
//   reserve, kScriptStackReserve) and fails with "C stack overflow".
// - A Java VM keeps yellow, red and reserved pages at the end of each of its
//   threads' stacks, inside the stack that the system reports (16 KiB with
//   4 KiB pages): native code that runs into them ends the VM.
// 96 + 16 KiB and a few more: 128 KiB, which the sanitizer build, with its
// larger frames, needs too (96 KiB is too little there).
const size_t kCompileStackReserve = 128u * 1024u;

// Measures the stack left on the calling thread, as each recursion over a
// statement's depth does before it goes one level deeper: a statement nested
// deeper than the thread's stack allows then fails with an Error record
// instead of ending the process. A guard follows the thread that made it: a
// pass makes a new one for each statement it is handed.
class CStackGuard {
public:
    // Keeps `reserve` free below each check; a request's start asks for more.
    explicit CStackGuard(size_t reserve = kCompileStackReserve);

    // True when less than the reserve is left below the caller; never when the
    // system cannot tell where the thread's stack ends.
    bool IsLow() const
    {
        const char* here = static_cast<const char*>(__builtin_frame_address(0));
        return here < limit;
    }

    // True while the caller may go one level deeper and keep the reserve free;
    // never when the system cannot tell where the thread's stack ends, so that a
    // walk with a way that takes no stack goes that way.
    bool HasRoom() const { return limit != nullptr && !IsLow(); }

private:
    // The lowest frame address that still leaves the reserve free; null when
    // the end of the stack is unknown.
    const char* limit;
};

} // namespace LanugageV4

#endif
