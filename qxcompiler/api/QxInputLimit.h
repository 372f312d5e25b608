#ifndef QXCOMPILER_API_QXINPUTLIMIT_H
#define QXCOMPILER_API_QXINPUTLIMIT_H

#include <cstddef>

#include "termweave/sandbox/ScriptLimits.h"

namespace QuixaLanugage {

// The ceiling on a text's size on every road (the class, the C interface, the Java
// bridge, a file of qxCLI) until the host sets another: a text above it is refused
// before it is read. A compile's memory grows with its texts, the user text's the
// most; at this ceiling none needs more than about 2 GB (docs/safety.md, "What a
// request costs", measured by bench/qxcompiler/RequestCost_bench.cpp).
constexpr size_t kDefaultTextCeiling = 4u * 1024u * 1024u;

// The highest ceiling a host may set: the texts' sizes and the positions in them
// stay far within the int that the interfaces count them in.
constexpr size_t kMaxInputTextBytes = 256u * 1024u * 1024u;

// Whether a host may set that ceiling: from one byte up to kMaxInputTextBytes.
constexpr bool IsTextCeiling(size_t bytes)
{
    return bytes > 0 && bytes <= kMaxInputTextBytes;
}

// The longest statement part a token list takes, whatever the project's own limit
// says (none at all, or more): cutting a part into tokens costs many times its size,
// and no statement an editor shows comes near it.
constexpr size_t kMaxStatementPartBytes = 64u * 1024u;

// The C stack a compile or a token list needs left where it starts: the reserve
// that the conversion script's sandbox keeps free below its every check, and what
// the data load, the engine's start and the script's first calls take above it
// (about 20 KiB for the example home), with room for a script that calls a little
// deeper as it starts. A thread with less gets the stack record before anything of
// the request runs, where the script would fail later with "C stack overflow".
constexpr size_t kRequestStackNeed = TERMWEAVE::kScriptStackReserve + 32u * 1024u;

// Whether the calling thread has less than kRequestStackNeed left: the compiler asks
// where a compile or token list starts, and the reader of a front end's JSON before
// it reads, for cJSON reads by recursion.
bool RequestStackShort();

} // namespace QuixaLanugage

#endif
