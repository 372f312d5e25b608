#ifndef TERMWEAVE_SANDBOX_SCRIPTLIMITS_H
#define TERMWEAVE_SANDBOX_SCRIPTLIMITS_H

#include <cstddef>

namespace TERMWEAVE {

// Every limit of the conversion script, as docs/safety.md's table lists them. The
// script may come with the request, so no call into it may run or grow without
// bound: the host can be a Java VM that must outlive any script.

// Instructions of one call into the script; work done in C is charged as instructions.
const long long kScriptInstructionBudget = 100000000;
// CPU time spent in the script over the whole request, a backstop for work the count misjudges.
const double kScriptCpuCeilingSeconds = 10.0;
// The script's memory over the whole request.
const size_t kScriptMemoryCeiling = 256u * 1024u * 1024u;
// The script a system file names or carries.
const size_t kScriptSizeCeiling = 16u * 1024u * 1024u;
// A chunk the script hands to `load`.
const size_t kScriptChunkCeiling = 4u * 1024u * 1024u;
// C stack kept free below every library function that may call back into the script.
const size_t kScriptStackReserve = 192u * 1024u;
// Any one text the script hands back: a result, a global read or an error text.
const size_t kScriptTextCeiling = 1024u * 1024u;
// All the texts the script hands back in one request together.
const size_t kScriptRequestTextsCeiling = 4u * 1024u * 1024u;
// Printed output of one request, in bytes as shown and in lines, an empty one included.
const size_t kScriptOutputCap = 64u * 1024u;
const size_t kScriptOutputLineCap = 1024;
// The most of one script text a log record shows, counted as shown.
const size_t kScriptTextInRecord = 4u * 1024u;
// Any one field of any record (its message, a key, a value), whatever made it: a
// quoted text of kScriptTextInRecord with room for the message's words around it.
const size_t kRecordFieldCeiling = kScriptTextInRecord + 1024u;
// The deepest nesting of JSON that cjson reads or writes, and the default of its depth settings.
const int kJsonMaxDepth = 1000;

} // namespace TERMWEAVE

#endif
