#ifndef TESTS_SUPPORT_SAFETYSTACKTABLE_H
#define TESTS_SUPPORT_SAFETYSTACKTABLE_H

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The stack figures that docs/safety.md tells a host, read from the page itself, so
// that the tests that measure them compare what they measure with what it says, and
// the page cannot go stale.
namespace safety_stack {

inline std::string page()
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/docs/safety.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cells of a table row, "\|" standing for a bar within a cell.
inline std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> found;
    std::string cell;
    for (size_t at = 1; at < row.size(); ++at) {
        if (row[at] == '\\' && at + 1 < row.size() && row[at + 1] == '|') {
            cell += "\\|";
            ++at;
        } else if (row[at] == '|') {
            found.push_back(
                cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') + 1 - cell.find_first_not_of(' ')));
            cell.clear();
        } else {
            cell += row[at];
        }
    }
    return found;
}

// The table of the smallest threads, by the first cell of a row: its compile's figure
// and its token list's, as written ("544 KiB").
inline std::map<std::string, std::vector<std::string>> table()
{
    std::istringstream lines(page());
    std::map<std::string, std::vector<std::string>> rows;
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| the deepest statement of its kind |", 0) == 0) {
            inTable = true;
        } else if (inTable && line.rfind("|", 0) != 0) {
            break;
        } else if (inTable && line.rfind("|---", 0) != 0) {
            std::vector<std::string> row = cells(line);
            const std::string name = row.front();
            row.erase(row.begin());
            rows[name] = row;
        }
    }
    return rows;
}

// The figure the page's text gives the rule-language compiler on its own for a kind:
// "<n> KiB for <kind>" in the sentence that begins "The rule-language compiler on its
// own needs"; empty when it names none.
inline std::string ownCompilerFigure(const std::string& kind)
{
    std::string text = page();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    const size_t sentence = text.find("The rule-language compiler on its own needs ");
    const size_t end = sentence == std::string::npos ? sentence : text.find(" (", sentence);
    const size_t at = end == std::string::npos ? end : text.rfind(" KiB for " + kind, end);
    if (at == std::string::npos || at < sentence)
        return "";
    const size_t number = text.find_last_not_of("0123456789", at - 1) + 1;
    return text.substr(number, at - number) + " KiB";
}

} // namespace safety_stack

#endif
