#ifndef QXCOMPILER_API_QXINPUTLIMIT_H
#define QXCOMPILER_API_QXINPUTLIMIT_H

#include <cstddef>

#include "termweave/sandbox/ScriptLimits.h"

namespace QuixaLanugage {

// The largest text a front end takes in: a file of qxCLI, a text of a C or Java
// request. A project far beyond any home is refused before it is read, so that no
// request can make the process read or hold without bound.
constexpr size_t kMaxInputTextBytes = 256u * 1024u * 1024u;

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
