#include "termweave/sandbox/LuaOutput.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "termweave/GlossaryText.h"
#include "termweave/HostMemory.h"
#include "termweave/sandbox/ScriptLimits.h"

namespace TERMWEAVE {

namespace {

// One byte more than a record shows of a line: a longer line is shown cut.
const size_t kPendingRoom = kScriptTextInRecord + 1;

std::string droppedLine()
{
    return "script output beyond " + std::to_string(kScriptOutputCap) + " bytes or " +
        std::to_string(kScriptOutputLineCap) + " lines dropped";
}

} // namespace

LuaOutput::LuaOutput() : keptBytes(0), keptLines(0), dropping(false) {}

size_t LuaOutput::add(const char* text, size_t length) noexcept
{
    size_t at = 0;
    try {
        while (at < length && !dropping) {
            const void* lineBreak = std::memchr(text + at, '\n', length - at);
            size_t end = lineBreak != nullptr ? static_cast<const char*>(lineBreak) - text : length;
            pending.append(text + at, std::min(end - at, kPendingRoom - pending.size()));
            at = end;
            if (lineBreak == nullptr)
                break;
            endLine();
            ++at;
        }
    } catch (const std::exception&) {
        // Out of memory for a line the script printed: it is lost, and the
        // request ends on it as on a block the script was refused.
        pending.clear();
        HostMemory::refused();
    }
    return at;
}

void LuaOutput::endLine() noexcept
{
    if (dropping)
        return;
    try {
        std::string shown = GlossaryText::forRecord(pending);
        pending.clear();
        if (keptLines == kScriptOutputLineCap || shown.size() > kScriptOutputCap - keptBytes) {
            dropping = true;
            lines.push_back(droppedLine());
            return;
        }
        keptBytes += shown.size();
        ++keptLines;
        lines.push_back(std::move(shown));
    } catch (const std::exception&) {
        pending.clear();
        HostMemory::refused();
    }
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
    pending.clear();
    keptBytes = 0;
    keptLines = 0;
    dropping = false;
}

} // namespace TERMWEAVE
