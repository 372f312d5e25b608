#ifndef TERMWEAVE_LUAOUTPUT_H
#define TERMWEAVE_LUAOUTPUT_H

#include <cstddef>
#include <string>
#include <vector>

namespace TERMWEAVE {

// What the script printed in one request, at most this much; the host takes it
// into its own log.
const size_t kScriptOutputCap = 64u * 1024u;

// The script's printed lines, kept for the host to take. A script must not
// reach the host's standard output, fill its log or forge its lines: each line
// stands alone, with its control characters made visible, and past the cap the
// rest of the request's output is dropped with one line saying so.
class LuaOutput {
public:
    LuaOutput();

    // One printed text; a line break in it begins a new line. Throws nothing:
    // it is called from the interpreter, past which no exception may pass.
    void print(const char* text, size_t length) noexcept;
    // The lines printed since the last take.
    std::vector<std::string> take();
    // Forgets everything, for a new request.
    void clear();

private:
    void addLine(const std::string& line);

    std::vector<std::string> lines;
    size_t kept;
    bool dropping;
};

} // namespace TERMWEAVE

#endif
