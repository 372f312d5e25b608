// The user's guide holds no example that the program does not bear out. Every fenced
// block of docs/guide.md carries, after its language, a word that says what it is,
// and each is compiled, run or compared in the order of the guide, in a folder laid
// out as the repository's root is (build/, examples/, docs/ and qxcompiler/ lead to
// the real ones) in which the reader's home myhome/ grows:
//
//   file=PATH        the block is saved as PATH;
//   run              the block runs in /bin/sh -e; exit=N (default 0) is its status,
//                    no-file=PATH names a file it must not leave behind;
//   expect=PATH      PATH holds the block's text; expect=stdout is what the last run
//                    printed;
//   user-table       the block is one table of the home's user.txt, which it
//                    replaces when the compile succeeds;
//   statements       rows "条件|结果" compiled as the statement table of the home's
//                    user.txt, left unchanged; project=PATH compiles them with that
//                    project file;
//   project          a project file compiled with the home's user and system files;
//   glossary-rule,   objects, one a line, added to the glossary rules, the functions
//   function,        or the products of the home's system.json;
//   product
//   handler          Lua added to the end of the home's convert.lua, behind the
//                    blocks kept as NAME when it says with=NAME;
//   program          the text of the repository's file that source=PATH names (a
//                    program of docs/, which the guide's runs build);
//   txt, record      the statement lines of the TXT file, or the last Error record,
//                    of the compile before.
//
// A block that says keep=NAME is also kept under that name, so that a later home can
// be given the very text the guide showed for an earlier one.
//
// The home is the folder myhome/, or the one a block names with home=FOLDER; its
// files are user.txt, system.json and convert.lua. A compile (user-table,
// statements, project) succeeds unless the block says error=CODE; it runs in the
// Debug model with a project of no output group, so every statement is compiled,
// unless the block is a project itself.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "tests/support/PlainProgram.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using namespace QuixaLanugage;

const char* const kDefaultHome = "myhome";
const char* const kStatementsHeader = "<<语句表>>\n条件|结果\n";
const char* const kPlainProject = R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_MODEL":"Debug"}}})";

struct Block {
    int line = 0;
    std::string kind;
    std::map<std::string, std::string> settings;
    std::string text;

    std::string Setting(const std::string& name) const
    {
        const auto found = settings.find(name);
        return found == settings.end() ? "" : found->second;
    }

    // A file of the home the block works on.
    std::string HomeFile(const char* name) const
    {
        const std::string home = Setting("home");
        return (home.empty() ? kDefaultHome : home) + "/" + name;
    }
};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The fenced blocks in order: the language is the first word of the info string, a
// word with "=" a setting, any other word the kind.
std::vector<Block> FencedBlocks(const std::string& markdown)
{
    std::vector<Block> blocks;
    std::istringstream in(markdown);
    Block* open = nullptr;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("```", 0) != 0) {
            if (open)
                open->text += line + "\n";
            continue;
        }
        if (open) {
            open = nullptr;
            continue;
        }
        blocks.push_back(Block{number, "", {}, ""});
        open = &blocks.back();
        const std::vector<std::string> words = Words(line.substr(3));
        for (size_t i = 1; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals == std::string::npos)
                open->kind = words[i];
            else
                open->settings[words[i].substr(0, equals)] = words[i].substr(equals + 1);
        }
    }
    EXPECT_EQ(open, nullptr) << "a block of the guide is not closed";
    return blocks;
}

std::string WithoutFinalNewline(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The user text with its table of that header replaced by the given one, or with
// the table added before the statement table when it has none.
std::string ReplaceTable(const std::string& user, const std::string& table)
{
    const std::string header = table.substr(0, table.find('\n') + 1);
    const size_t begin = user.find(header);
    if (begin != std::string::npos) {
        const size_t next = user.find("\n<<", begin);
        if (next == std::string::npos)
            return user.substr(0, begin) + table;
        return user.substr(0, begin) + table + "\n" + user.substr(next + 1);
    }
    const size_t statements = user.find("<<语句表>>");
    if (statements == std::string::npos)
        return user + "\n" + table;
    return user.substr(0, statements) + table + "\n" + user.substr(statements);
}

void DropRecord(const std::string&, QXCompileLogInfo*, void*) {}

struct CompileResult {
    bool ok = false;
    std::string record;
    std::string statements;
};

class Workspace {
public:
    Workspace() : root(fs::temp_directory_path() / ("qx-guide-" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::create_directory_symlink(QX_BINARY_DIR, root / "build");
        for (const char* folder : {"examples", "docs", "qxcompiler"})
            fs::create_directory_symlink(fs::path(QX_SOURCE_DIR) / folder, root / folder);
    }
    ~Workspace() { fs::remove_all(root); }

    fs::path Path(const std::string& name) const { return root / name; }

    int Run(const std::string& script)
    {
        WriteFile(Path(".step.sh"), script);
        const std::string command =
            "cd '" + root.string() + "' && " + kPlainProgramEnvironment + "/bin/sh -e .step.sh >.stdout 2>.stderr";
        const int status = std::system(command.c_str());
        lastOut = ReadFile(Path(".stdout"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A compile run from this folder, so that the script's path reads as in the guide.
    CompileResult Compile(const std::string& user, const std::string& project, const std::string& system)
    {
        const fs::path home = fs::current_path();
        fs::current_path(root);
        QXCompiler compiler;
        compiler.SetLogout("guide", DropRecord, nullptr);
        QxOutFiles files;
        CompileResult result;
        result.ok = compiler.QXCompile(
            {{QX_FILE_TYPE_USER, user}, {QX_FILE_TYPE_PROJECT, project}, {QX_FILE_TYPE_SYSTEM, system}}, files.Map());
        fs::current_path(home);
        if (compiler.GetErr())
            result.record = compiler.GetErr()->LogToString();
        const std::vector<QXFileInfo*>& texts = files.Of(QX_FILE_TYPE_TXT);
        if (!texts.empty() && texts.front() && texts.front()->getData()) {
            const std::string text = texts.front()->getData();
            const size_t start = text.find("语句内容\n");
            result.statements = start == std::string::npos ? "" : text.substr(start + std::string("语句内容\n").size());
        }
        return result;
    }

    std::string lastOut;

private:
    const fs::path root;
};

// The list of the system file that a block of each kind adds its objects to.
struct SystemList {
    const char* kind;
    const char* section;
    const char* list;
};

const SystemList kSystemLists[] = {
    {"glossary-rule", "GlossaryInfo", "GlossaryDefine"},
    {"function", "QxInfo", "FunctionDefine"},
    {"product", "QxInfo", "ProductAttributeDefine"},
};

// Appends objects, one a line, to a list of the system file.
std::string WithEntries(const std::string& system, const SystemList& where, const std::string& entries)
{
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_Parse(system.c_str()), cJSON_Delete);
    cJSON* list = cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), where.section), where.list);
    if (!cJSON_IsArray(list)) {
        ADD_FAILURE() << "the system file has no list " << where.section << "/" << where.list;
        return system;
    }
    std::istringstream in(entries);
    for (std::string line; std::getline(in, line);) {
        cJSON* entry = cJSON_Parse(line.c_str());
        EXPECT_TRUE(cJSON_IsObject(entry)) << line;
        cJSON_AddItemToArray(list, entry);
    }
    char* printed = cJSON_Print(root.get());
    const std::string text = printed;
    cJSON_free(printed);
    return text;
}

class GuideReader {
public:
    void Check(const Block& block)
    {
        SCOPED_TRACE("docs/guide.md:" + std::to_string(block.line));
        const std::string keep = block.Setting("keep");
        if (!keep.empty())
            kept[keep] += "\n" + block.text;
        const std::string file = block.Setting("file");
        const std::string expect = block.Setting("expect");
        if (!file.empty())
            WriteFile(space.Path(file), block.text);
        else if (!expect.empty())
            ExpectText(expect, block.text);
        else if (!kinds.count(block.kind))
            ADD_FAILURE() << "a block that says neither what it is nor what it shows";
        else
            kinds.at(block.kind)(block);
    }

private:
    void ExpectText(const std::string& name, const std::string& text)
    {
        const std::string actual = name == "stdout" ? space.lastOut : ReadFile(space.Path(name));
        EXPECT_EQ(WithoutFinalNewline(actual), WithoutFinalNewline(text));
    }

    void Run(const Block& block)
    {
        const std::string exit = block.Setting("exit");
        EXPECT_EQ(space.Run(block.text), exit.empty() ? 0 : std::stoi(exit)) << space.lastOut;
        const std::string absent = block.Setting("no-file");
        EXPECT_TRUE(absent.empty() || !fs::exists(space.Path(absent))) << absent;
    }

    bool Compile(const Block& block, const std::string& user, const std::string& project)
    {
        last = space.Compile(user, project, ReadFile(space.Path(block.HomeFile("system.json"))));
        const std::string code = block.Setting("error");
        if (code.empty()) {
            EXPECT_TRUE(last.ok) << last.record;
            return last.ok;
        }
        EXPECT_FALSE(last.ok);
        EXPECT_NE(last.record.find(";错误码:" + code + ";"), std::string::npos) << last.record;
        return false;
    }

    void UserTable(const Block& block)
    {
        const fs::path path = space.Path(block.HomeFile("user.txt"));
        const std::string user = ReplaceTable(ReadFile(path), block.text);
        if (Compile(block, user, kPlainProject))
            WriteFile(path, user);
    }

    void Statements(const Block& block)
    {
        const std::string project = block.Setting("project");
        Compile(block, ReplaceTable(ReadFile(space.Path(block.HomeFile("user.txt"))), kStatementsHeader + block.text),
                project.empty() ? kPlainProject : ReadFile(space.Path(project)));
    }

    void Project(const Block& block) { Compile(block, ReadFile(space.Path(block.HomeFile("user.txt"))), block.text); }

    void SystemEntries(const Block& block, const SystemList& where)
    {
        const fs::path path = space.Path(block.HomeFile("system.json"));
        WriteFile(path, WithEntries(ReadFile(path), where, block.text));
    }

    void Handler(const Block& block)
    {
        const std::string with = block.Setting("with");
        EXPECT_TRUE(with.empty() || kept.count(with)) << "no block is kept as " << with;
        const fs::path path = space.Path(block.HomeFile("convert.lua"));
        WriteFile(path, ReadFile(path) + (with.empty() ? "" : kept[with]) + "\n" + block.text);
    }

    void Program(const Block& block)
    {
        const std::string source = block.Setting("source");
        ASSERT_FALSE(source.empty()) << "a program block that names no source";
        EXPECT_EQ(block.text, ReadFile(fs::path(QX_SOURCE_DIR) / source));
    }

    using Kinds = std::map<std::string, std::function<void(const Block&)>>;

    Kinds EveryKind()
    {
        Kinds every = {
            {"run", [this](const Block& b) { Run(b); }},
            {"user-table", [this](const Block& b) { UserTable(b); }},
            {"statements", [this](const Block& b) { Statements(b); }},
            {"project", [this](const Block& b) { Project(b); }},
            {"handler", [this](const Block& b) { Handler(b); }},
            {"program", [this](const Block& b) { Program(b); }},
            {"txt", [this](const Block& b) { EXPECT_EQ(last.statements, b.text); }},
            {"record", [this](const Block& b) { EXPECT_EQ(last.record, WithoutFinalNewline(b.text)); }},
        };
        for (const SystemList& where : kSystemLists)
            every[where.kind] = [this, &where](const Block& b) { SystemEntries(b, where); };
        return every;
    }

    Workspace space;
    CompileResult last;
    // The texts of the blocks that say keep=NAME, in the guide's order, by name.
    std::map<std::string, std::string> kept;
    const Kinds kinds = EveryKind();
};

TEST(Guide, EveryExampleDoesWhatTheGuideSays)
{
    const std::vector<Block> blocks = FencedBlocks(ReadFile(fs::path(QX_SOURCE_DIR) / "docs/guide.md"));
    std::map<std::string, int> seen;
    GuideReader reader;
    for (const Block& block : blocks) {
        reader.Check(block);
        ++seen[block.kind.empty() ? (block.settings.count("file") ? "file" : "expect") : block.kind];
    }
    for (const char* kind : {"file", "expect", "run", "user-table", "statements", "project", "glossary-rule",
                             "function", "product", "handler", "program", "txt", "record"}) {
        EXPECT_GT(seen[kind], 0) << "the guide shows no block of the kind " << kind;
    }
}

} // namespace
