#ifndef QXCOMPILER_API_QXOUTOFMEMORY_H
#define QXCOMPILER_API_QXOUTOFMEMORY_H

namespace QuixaLanugage {

// Memory that runs out ends a request on every road with one record, Error 136 of no
// statement, module QXEGlobal, no row or position: it blames no part of the request,
// which the failure did not pick out. The compiler logs it where the request ran out;
// a front end that runs out itself, with the compile done or before it, tells this
// line, the record as it writes itself, which it has without making anything.
constexpr char kOutOfMemoryLine[] = "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:136;内存不足";

} // namespace QuixaLanugage

#endif
