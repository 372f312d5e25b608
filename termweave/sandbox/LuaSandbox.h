#ifndef TERMWEAVE_SANDBOX_LUASANDBOX_H
#define TERMWEAVE_SANDBOX_LUASANDBOX_H

struct lua_State;

namespace TERMWEAVE {

// What a conversion script may use. The script can come with a request, so it
// gets no file, process or module loading, its output goes to the engine, not
// to the host's, and every library function whose work the instruction count
// cannot see is charged to the budget or bounded.
class LuaSandbox {
public:
    // Opens the libraries into a new interpreter; runs in protected mode.
    static int open(lua_State* L);
};

} // namespace TERMWEAVE

#endif
