#ifndef TESTS_SUPPORT_RECORDLINE_H
#define TESTS_SUPPORT_RECORDLINE_H

#include <algorithm>
#include <string>

// What a record's line must never hold, whatever the request held: a control byte
// but the tab (a line break, a terminal's escape), or the override that shows a
// line in another order than it is written. Empty when the line holds none.
inline std::string RawControlIn(const std::string& line)
{
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
    if (control != line.end())
        return "control byte " + std::to_string(static_cast<unsigned char>(*control)) + " at " +
            std::to_string(control - line.begin());
    return line.find("\xE2\x80\xAE") == std::string::npos ? "" : "U+202E";
}

// The longest line a record of one quoted field may take: its numbers and names, and
// the field of 5 KiB with its cut mark. A line of the whole text quoted would be
// far longer in every case that uses it.
constexpr size_t kOneFieldRecordLine = 6 * 1024;

#endif
