#ifndef TERMWEAVE_SANDBOX_LUAOUTPUT_H
#define TERMWEAVE_SANDBOX_LUAOUTPUT_H

#include <cstddef>
#include <string>
#include <vector>

namespace TERMWEAVE {

// The script's printed lines, kept for the host to take into its own log, a
// record a line. A script must not reach the host's standard output, fill its
// log or forge its lines: each line stands alone, shown as every text of the
// script in a record, and once kScriptOutputCap bytes as shown or
// kScriptOutputLineCap lines are reached the rest of the request's output is
// dropped with one line saying so. Printed text is looked at once and no
// further than the caps.
class LuaOutput {
public:
    LuaOutput();

    // Adds printed text to the line being printed; a line break ends it and
    // begins the next. The number of bytes looked at, which stops where the
    // output is dropped. Throws nothing: it is called from the interpreter,
    // past which no exception may pass.
    size_t add(const char* text, size_t length) noexcept;
    // Ends the line being printed.
    void endLine() noexcept;
    // True once the rest of the request's output is dropped.
    bool full() const { return dropping; }
    // The lines printed since the last take.
    std::vector<std::string> take();
    // Forgets everything, for a new request.
    void clear();

private:
    std::vector<std::string> lines;
    // The line being printed, as written, no longer than a record shows it.
    std::string pending;
    size_t keptBytes;
    size_t keptLines;
    bool dropping;
};

} // namespace TERMWEAVE

#endif
