#ifndef QXCOMPILER_API_QXOUTOFMEMORY_H
#define QXCOMPILER_API_QXOUTOFMEMORY_H

#include <string>

namespace QuixaLanugage {

// Memory that runs out ends a request on every road with one record, Error 136 of no
// statement, module QXEGlobal, no row or position: it blames no part of the request,
// which the failure did not pick out. The compiler logs it where the request ran out;
// a front end that runs out itself, with the compile done or before it, tells this
// line.
std::string QxOutOfMemoryLine();

} // namespace QuixaLanugage

#endif
