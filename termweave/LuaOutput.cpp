#include "termweave/LuaOutput.h"

#include <cstdio>
#include <exception>

#include "termweave/GlossaryText.h"

namespace TERMWEAVE {

namespace {

const char kLineBreak = '\n';

// A control character but the tab as \xHH, so no line of the script can move
// the cursor of a terminal or begin a line of its own.
std::string visible(const std::string& line)
{
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7f) || c == '\t') {
            out += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out += escaped;
    }
    return out;
}

} // namespace

LuaOutput::LuaOutput() : kept(0), dropping(false) {}

void LuaOutput::print(const char* text, size_t length) noexcept
{
    if (dropping)
        return;
    try {
        std::string lines(text, length);
        lines += kLineBreak;
        for (const std::string& line : GlossaryText::split(lines, std::string(1, kLineBreak)))
            addLine(line);
    } catch (const std::exception&) {
        // Out of memory for a line the script printed: it is lost, nothing else.
    }
}

void LuaOutput::addLine(const std::string& line)
{
    if (dropping)
        return;
    std::string shown = visible(line);
    if (shown.size() > kScriptOutputCap - kept) {
        dropping = true;
        lines.push_back("script output beyond " + std::to_string(kScriptOutputCap) + " bytes dropped");
        return;
    }
    kept += shown.size();
    lines.push_back(shown);
}

std::vector<std::string> LuaOutput::take()
{
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
}

void LuaOutput::clear()
{
    lines.clear();
    kept = 0;
    dropping = false;
}

} // namespace TERMWEAVE
