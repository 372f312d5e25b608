/* The home-automation compiler for callers that cannot use its classes: JSON text
 * in, JSON text out.
 *
 * Every call works on one compiler that the process shares, created on first use.
 * Its data is never cleared, so one compiler serves one request: call
 * FreeCqxQXCompile after each request to start the next one fresh. There is no
 * locking: never call the interface from several threads at once.
 *
 * A request is one JSON object whose members are JSON strings holding whole file
 * texts: "QX_FILE_TYPE_USER" (required), "QX_FILE_TYPE_PROJECT" (optional, an
 * empty project when absent) and "QX_FILE_TYPE_SYSTEM" (required). Every text the
 * interface returns is the caller's and is released with FreeCqxData. */
#ifndef QXCOMPILER_CQXCOMPILER_H
#define QXCOMPILER_CQXCOMPILER_H

#include <stdbool.h>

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
 * false and *length 0, for a request that is no such JSON object, or whose texts
 * hold a zero character; *length is the answer's length in bytes. */
const char* CqxCompile(const char* request, bool* ok, int* length);

/* The token trees of one statement given as its four parts (empty texts for parts
 * it does not have): {"eventCondition", "partCondition", "trueResult",
 * "falseResult"}. An empty text, with *length 0, when the statement cannot be
 * read (the reason is logged); null for a refused request as in CqxCompile. */
const char* CqxGetTokenList(const char* request, const char* eventCondition, const char* partCondition,
                            const char* trueResult, const char* falseResult, int* length);

/* Where log records go from now on, also after FreeCqxQXCompile. A null callback
 * prints each record on standard output. */
void CqxSetLogout(const char* sourceId, CqxLogCallBack callback, void* user);

/* The text of the last Error record, or null when there is none (*length is then
 * left as it is). */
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
