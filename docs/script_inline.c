/* Whether a system file carries its conversion script itself. A host that takes system
 * files from others compiles one only when it does: a script given by a path is a file
 * of the host's, which the compile opens and runs, and whose words its Error record
 * quotes. Any other "type" than the number 1 (0, the text "1"), and a "LuaData" or
 * "GlossaryInfo" left out, name a script by a path. */
#include "docs/script_inline.h"

#include <cjson/cJSON.h>
#include <stddef.h>

/* The member of exactly that name, or null. The compiler reads names as they are
 * written, where cJSON_GetObjectItem would take "luadata" for "LuaData". */
static const cJSON* Member(const cJSON* object, const char* name)
{
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, name) : NULL;
}

bool ScriptGivenInline(const char* systemText)
{
    cJSON* system = cJSON_Parse(systemText);
    const cJSON* type = Member(Member(Member(system, "GlossaryInfo"), "LuaData"), "type");
    const bool given = cJSON_IsNumber(type) && type->valuedouble == 1;
    cJSON_Delete(system);
    return given;
}
