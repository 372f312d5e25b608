#ifndef QXCOMPILER_API_QXINPUTLIMIT_H
#define QXCOMPILER_API_QXINPUTLIMIT_H

#include <cstddef>

namespace QuixaLanugage {

// The largest text a front end takes in: a file of qxCLI, a text of a C or Java
// request. A project far beyond any home is refused before it is read, so that no
// request can make the process read or hold without bound.
constexpr size_t kMaxInputTextBytes = 256u * 1024u * 1024u;

// The longest statement part a token list takes, whatever the project's own limit
// says (none at all, or more): cutting a part into tokens costs many times its size,
// and no statement an editor shows comes near it.
constexpr size_t kMaxStatementPartBytes = 64u * 1024u;

} // namespace QuixaLanugage

#endif
