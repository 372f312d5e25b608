/* The home-automation compiler for callers that cannot use its classes: JSON text
 * in, JSON text out.
 *
 * Every call works on one compiler that the process shares, created on first use.
 * Its data is never cleared, so one compiler serves one request: call
 * FreeCqxQXCompile after each request to start the next one fresh. Without it the
 * next request fails however good it is: after one that failed, with that request's
 * Error record, which CqxGetErr answers again and the callback does not hear anew
 * (103 after a project that is no JSON, 130 after a token list of a glossary
 * statement with a false result); after one that succeeded, with 116 名称重定义.
 *
 * There is no locking: never call the interface from several threads at once. A
 * service thus serves one request at a time for the whole process, and a conversion
 * script that runs to its CPU time ceiling holds every other request for about 11 s.
 * One that wants several requests at once uses the class QXCompiler (QXCompiler.h),
 * one object for each request, on any thread, or runs qxCLI processes.
 *
 * A request is one JSON object whose members are JSON strings holding whole file
 * texts: "QX_FILE_TYPE_USER" (required), "QX_FILE_TYPE_PROJECT" (optional, an
 * empty project when absent) and "QX_FILE_TYPE_SYSTEM" (required). A member of any
 * other name, whatever its value (a text, a number, an object), is not read: the
 * compile or token list names each in a Warning record (code 138) where it starts,
 * and goes on without it, so that a misspelt "QX_FILE_TYPE_PROJET" is seen. Every
 * text the interface returns is the caller's and is released with FreeCqxData.
 *
 * Refused calls. A call is refused, doing nothing, when
 *  - an argument it needs is null (a text, ok, length, the source id);
 *  - a text is longer than its ceiling (CqxSetTextCeiling): each of the four
 *    statement parts of CqxGetTokenList longer than the ceiling, the request text
 *    longer than three times it (room for its three texts, each of which the
 *    compiler then holds to the ceiling, Error 123), measured without reading
 *    further than that;
 *  - the request is no JSON object, one of its three members above is no text (a
 *    number, null), it lacks the user or system text, holds a zero character
 *    (escaped as \u0000), or names one member twice at any depth;
 *  - a request is running: the log callback may not call CqxCompile,
 *    CqxGetTokenList, CqxSetLogout, CqxSetTextCeiling or FreeCqxQXCompile, which
 *    would start a request inside the running one or change or end its compiler or
 *    log under it.
 *    CqxGetErr, CqxGetVersion and FreeCqxData may be called from the callback.
 * A refused call answers null (and false), logs nothing (the callback may be the
 * caller) and leaves its reason for CqxGetErr until the next call that is not
 * refused, as "<function>被拒绝:<reason>", for instance
 *     FreeCqxQXCompile被拒绝:请求进行中,不能从日志回调调用
 *     CqxCompile被拒绝:请求QX_FILE_TYPE_USER重复
 * A member name the reason quotes is the caller's text: it is shown as a log
 * record shows a quoted text, every character unsafe to show as its \xHH bytes,
 * and cut after 4 KiB with "…(cut)", so the reason is one line of bounded length.
 * A compile or token list that fails puts its own error back in place of a
 * refusal that its log callback met on the way.
 *
 * Memory that runs out ends a request with Error 136, "内存不足", which blames no
 * part of the request: in the compile it is the request's Error record; in the
 * interface itself (reading the request, making the answer) the call answers null
 * (and false) and CqxGetErr answers that record's line.
 * What the project and system texts hold is checked by the compiler, which logs
 * an Error record instead. */
#ifndef QXCOMPILER_CQXCOMPILER_H
#define QXCOMPILER_CQXCOMPILER_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Receives every log record of the compiler as its one-line text. Both texts are
 * valid during the call only; user is the pointer given to CqxSetLogout. */
typedef void (*CqxLogCallBack)(const char* sourceId, const char* text, void* user);

/* Compiles a request. The answer holds "QX_FILE_TYPE_YLC", "QX_FILE_TYPE_TXT" and
 * "QX_FILE_TYPE_MONI", each an array of {"ylcId", "logicNoList", "content"} with
 * the file's bytes in Base64 (a MONI list ends in its zero byte). It comes back
 * also when the compile failed: *ok tells, CqxGetErr says why. Null, with *ok
 * false and *length 0, for a refused call; *length is the answer's length in
 * bytes. */
const char* CqxCompile(const char* request, bool* ok, int* length);

/* The token trees of one statement given as its four parts (empty texts for parts
 * it does not have): {"eventCondition", "partCondition", "trueResult",
 * "falseResult"}. An empty text, with *length 0, when the statement cannot be
 * read (the reason is logged; a part longer than the project's
 * QX_CONFIG_MAX_LOGIC_SEG_BYTES, or than 64 KiB whatever the project says, is one,
 * error 5001); null, with *length 0, for a refused call. */
const char* CqxGetTokenList(const char* request, const char* eventCondition, const char* partCondition,
                            const char* trueResult, const char* falseResult, int* length);

/* Where log records go from now on, also after FreeCqxQXCompile. A null callback
 * prints each record on standard output. Refused with a null source id. */
void CqxSetLogout(const char* sourceId, CqxLogCallBack callback, void* user);

/* The most bytes each text of a request may hold from now on, for the whole process
 * and also after FreeCqxQXCompile: the user, project and system texts (a larger one
 * fails the request with Error 123 naming it) and each statement part of a token
 * list; the request text itself may hold three times as much. Until set it is
 * 4194304 (4 MiB), at which no compile needs more than about 2 GB of memory (docs/safety.md,
 * "What a request costs"). Refused (false) for 0 or more than 268435456 (256 MiB). */
bool CqxSetTextCeiling(size_t bytes);

/* Why the last call was refused, when it was; otherwise the text of the last
 * Error record, or null when there is none (*length is then left as it is). After
 * a compile or token list that failed it answers why that request failed, even when
 * the log callback made a call during it that was refused. */
const char* CqxGetErr(int* length);

/* {"qxCompilerVersion", "termWeaveVersion", "compilerVersion"}. */
const char* CqxGetVersion(void);

/* Ends the shared compiler with everything its requests loaded; the next call
 * starts a new one. */
void FreeCqxQXCompile(void);

/* Releases a text returned by the interface; null is ignored. */
void FreeCqxData(const void* block);

#ifdef __cplusplus
}
#endif

#endif
