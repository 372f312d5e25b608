/* The check a host makes of a system file it takes from others, for C and C++. */
#ifndef DOCS_SCRIPT_INLINE_H
#define DOCS_SCRIPT_INLINE_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* True only when the system text carries its conversion script itself: a JSON object
 * whose "GlossaryInfo" is an object whose "LuaData" is an object whose "type" is the
 * number 1 ("data" is then the script in Base64). */
bool ScriptGivenInline(const char* systemText);

#ifdef __cplusplus
}
#endif

#endif
