#ifndef LANGUAGE_STACKGUARD_H
#define LANGUAGE_STACKGUARD_H

#include <cstddef>

namespace LanugageV4 {

// The C stack a compile or a token list keeps free below each of its checks:
// what may run below a check without one of its own, and what a host keeps
// for itself at the end of its threads' stacks.
// - A JSON text of the request nests up to cJSON's limit of 1,000 levels, and
//   cJSON reads it, and releases it, by recursion: 56 KiB at the most.
// - Below a parser's check: one more level of its rules, and a record with
//   its host callback, cJSON and a Boost.Regex match (whose backtracking is on
//   the heap): 12 KiB measured.
// - A glossary-engine call before the conversion script's sandbox checks the
//   stack itself (the sandbox keeps its own reserve, and fails with "C stack
//   overflow" when it does not have it).
// - A Java VM keeps yellow, red and reserved pages at the end of each of its
//   threads' stacks (16 KiB with 4 KiB pages), inside the stack the system
//   reports: native code that runs into them ends the VM.
// 84 KiB, doubled for the larger frames of other compilers and builds.
const size_t kCompileStackReserve = 160u * 1024u;

// Measures the stack left on the calling thread, as each recursion over a
// statement's depth does before it goes one level deeper: a statement nested
// deeper than the thread's stack allows then fails with an Error record
// instead of ending the process. A guard follows the thread that made it.
class CStackGuard {
public:
    CStackGuard();

    // True when less than the reserve is left below the caller; never when the
    // system cannot tell where the thread's stack ends.
    bool IsLow() const
    {
        const char* here = static_cast<const char*>(__builtin_frame_address(0));
        return here < limit;
    }

private:
    // The lowest frame address that still leaves the reserve free; null when
    // the end of the stack is unknown.
    const char* limit;
};

} // namespace LanugageV4

#endif
