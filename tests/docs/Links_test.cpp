// The README and the pages of docs/ link to one another by relative paths and heading
// anchors, as a code host renders them. Every such link must lead somewhere: to a file
// of the repository and, where it names one, to a heading of that file. A heading's
// anchor is the code host's: the heading in lower case, without the marks of ASCII
// punctuation but "-" and "_", its blanks as "-", and "-1", "-2", … behind a repeat.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = QX_SOURCE_DIR;

// The pages a reader of the README reaches; docs/ holds nothing else in Markdown.
std::vector<fs::path> Pages()
{
    std::vector<fs::path> pages = {kRoot / "README.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path());
    return pages;
}

// The lines of the text outside code blocks, fenced or indented by four blanks, with
// their line numbers.
std::vector<std::pair<int, std::string>> ProseLines(const std::string& text)
{
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(text);
    bool fenced = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("```", 0) == 0)
            fenced = !fenced;
        else if (!fenced && line.rfind("    ", 0) != 0)
            lines.emplace_back(number, line);
    }
    return lines;
}

std::string Anchor(const std::string& heading)
{
    std::string anchor;
    for (unsigned char c : heading) {
        if (c >= 0x80 || std::isalnum(c) || c == '-' || c == '_')
            anchor += static_cast<char>(std::tolower(c));
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

std::set<std::string> Anchors(const std::string& text)
{
    std::set<std::string> anchors;
    std::map<std::string, int> seen;
    for (const auto& [number, line] : ProseLines(text)) {
        const size_t marks = line.find_first_not_of('#');
        if (marks == 0 || marks == std::string::npos || marks > 6 || line[marks] != ' ')
            continue;
        const std::string anchor = Anchor(line.substr(marks + 1));
        const int repeats = seen[anchor]++;
        anchors.insert(repeats == 0 ? anchor : anchor + "-" + std::to_string(repeats));
    }
    return anchors;
}

struct Link {
    int line;
    std::string target;
};

// The targets of the links "[words](target)" outside code spans and fenced blocks.
std::vector<Link> Links(const std::string& text)
{
    std::vector<Link> links;
    for (const auto& [number, line] : ProseLines(text)) {
        bool code = false;
        for (size_t at = 0; at < line.size(); ++at) {
            if (line[at] == '`')
                code = !code;
            if (code || line.compare(at, 2, "](") != 0)
                continue;
            const size_t end = line.find(')', at + 2);
            if (end != std::string::npos)
                links.push_back({number, line.substr(at + 2, end - at - 2)});
        }
    }
    return links;
}

// Why the link from the page leads nowhere; empty when it leads somewhere.
std::string Broken(const fs::path& page, const std::string& target)
{
    if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0)
        return "";
    const size_t hash = target.find('#');
    const std::string path = target.substr(0, hash);
    const fs::path file = path.empty() ? page : (page.parent_path() / path).lexically_normal();
    if (path.rfind('/', 0) == 0)
        return "an absolute path, which a code host does not render";
    if (!fs::exists(file))
        return "no such file";
    if (hash == std::string::npos)
        return "";
    if (Anchors(ReadFile(file)).count(target.substr(hash + 1)) == 0)
        return "no such heading in " + file.lexically_relative(kRoot).string();
    return "";
}

TEST(DocsLinks, AnchorsAreTheCodeHostsOwn)
{
    const struct {
        const char* heading;
        const char* anchor;
    } cases[] = {
        {"12. The outputs and what to do with them", "12-the-outputs-and-what-to-do-with-them"},
        {"13.3 The C++ class", "133-the-c-class"},
        {"2.1 `<<变量表>>`: the device channels", "21-变量表-the-device-channels"},
        {"Running qxCLI under the system's limits", "running-qxcli-under-the-systems-limits"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Anchor(c.heading), c.anchor);
    EXPECT_EQ(Anchors("## Texts\n```\n# not a heading\n```\n### Texts\n"),
              (std::set<std::string>{"texts", "texts-1"}));
    EXPECT_EQ(Links("[a](b.md) `[c](d.md)` [e](f.md#g)\n```\n[h](i.md)\n```\n    [j](k.md)\n").size(), 2u);
}

TEST(DocsLinks, EveryLinkLeadsToAFileAndAHeading)
{
    for (const fs::path& page : Pages()) {
        SCOPED_TRACE(page.lexically_relative(kRoot).string());
        for (const Link& link : Links(ReadFile(page))) {
            const std::string why = Broken(page, link.target);
            EXPECT_TRUE(why.empty()) << "line " << link.line << ": " << link.target << ": " << why;
        }
    }
}

TEST(DocsLinks, TheReadmeLeadsToEveryPage)
{
    std::set<fs::path> linked;
    for (const Link& link : Links(ReadFile(kRoot / "README.md")))
        linked.insert((kRoot / link.target.substr(0, link.target.find('#'))).lexically_normal());
    for (const fs::path& page : Pages()) {
        if (page.filename() != "README.md") {
            EXPECT_TRUE(linked.count(page.lexically_normal())) << page.filename() << " is not linked from the README";
        }
    }
}

} // namespace
