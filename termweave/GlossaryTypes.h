#ifndef TERMWEAVE_GLOSSARYTYPES_H
#define TERMWEAVE_GLOSSARYTYPES_H

#include <string>

namespace TERMWEAVE {

// Key of Init's data map. 0 is the rule table; every other key is a data table
// handed to the script. A fixed underlying type lets a caller use any key.
enum DataSource : int { GLOSSARY_DEFINE = 0, GLOSSARY_BUSINESS_DATA = 1 };

// Key of Init's script map: 0 names a script file, every other key carries the
// script itself in base64.
enum LUATYPE : int { SCRIPT_FILE_PATH = 0, SCRIPT_BASE64_TEXT = 1 };

// Warnings are only logged; errors are logged and kept as the last error.
enum GlossaryErrorLevel : int { GLOSSARY_WARNING = 2, GLOSSARY_ERROR = 3 };

typedef void (*GlossaryLogCallBack)(const std::string& name, const std::string& message);
// The same with the pointer its host gave with it: a host that runs several
// engines at once, on threads of their own, finds whose message it is.
typedef void (*GlossaryLogCallBackWithUser)(const std::string& name, const std::string& message, void* user);

} // namespace TERMWEAVE

#endif
