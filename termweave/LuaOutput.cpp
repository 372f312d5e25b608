/*
 * Splits each printed text at line breaks, shows each line through GlossaryText::forRecord and
 * keeps the lines until the host takes them. Once a line would pass kScriptOutputCap, one notice
 * line is added and all later output is dropped until clear.
 */
#include "termweave/LuaOutput.h"

#include <exception>

#include "termweave/GlossaryText.h"

namespace TERMWEAVE {

namespace {

const char kLineBreak = '\n';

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
    std::string shown = GlossaryText::forRecord(line);
    // kept never exceeds the cap, so this subtraction cannot wrap. For example, with 65,530 bytes
    // kept, a 10-byte line is over the cap and starts dropping.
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
