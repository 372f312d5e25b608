// The checks the guide gives a host that takes system files from others, the C function
// (docs/script_inline.c, which a C++ host calls as it is) and the shell check before
// qxCLI (docs/script_inline.sh), take a system file only where the compile opens no
// script by a path. Each case is also compiled: its "data" names a script that says
// so when it runs, and a path that names nothing is told as "cannot open".
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "docs/script_inline.h"
#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using namespace QuixaLanugage;

const char kLuaData[] = R"("LuaData": {"type": 0, "data": "examples/home/convert.lua"},)";
const char kGlossaryInfo[] = R"("GlossaryInfo": {)";
const char kOpened[] = "opened by its path";

void DropRecord(const std::string&, QXCompileLogInfo*, void*) {}

class ScriptInlineTest : public testing::Test {
protected:
    ScriptInlineTest() : folder(fs::temp_directory_path() / ("qx-script-inline-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
        WriteFile(folder / "opened.lua", std::string("error(\"") + kOpened + "\")\n");
    }
    ~ScriptInlineTest() override { fs::remove_all(folder); }

    // The example's system text with one piece changed; PATH stands for the script.
    std::string System(const char* from, const std::string& to) const
    {
        std::string changed = to;
        for (size_t at = changed.find("PATH"); at != std::string::npos; at = changed.find("PATH"))
            changed.replace(at, 4, (folder / "opened.lua").string());
        return Replaced(ReadFile(fs::path(QX_SOURCE_DIR) / "examples/home/system.json"), from, changed);
    }

    // The Error record of the example home compiled with that system text, in a folder
    // of its own, where "./lua/GlossaryCover.lua" names nothing.
    std::string CompileError(const std::string& system) const
    {
        const fs::path home = fs::path(QX_SOURCE_DIR) / "examples/home";
        QXCompiler compiler;
        compiler.SetLogout("host", DropRecord, nullptr);
        QxOutFiles files;
        const fs::path before = fs::current_path();
        fs::current_path(folder);
        compiler.QXCompile({{QX_FILE_TYPE_USER, ReadFile(home / "user.txt")},
                            {QX_FILE_TYPE_PROJECT, ReadFile(home / "project.json")},
                            {QX_FILE_TYPE_SYSTEM, system}},
                           files.Map());
        fs::current_path(before);
        return compiler.GetErr() ? compiler.GetErr()->LogToString() : "";
    }

    bool OpensAScriptByPath(const std::string& system) const
    {
        const std::string error = CompileError(system);
        return error.find(kOpened) != std::string::npos || error.find("cannot open") != std::string::npos;
    }

    // Whether the shell check before qxCLI takes the system text.
    bool ShellCheckTakes(const std::string& system) const
    {
        WriteFile(folder / "system.json", system);
        const std::string command =
            "'" + std::string(QX_SOURCE_DIR) + "/docs/script_inline.sh' '" + (folder / "system.json").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    const fs::path folder;
};

TEST_F(ScriptInlineTest, TakesOnlyASystemFileWhoseScriptTheCompileOpensByNoPath)
{
    const struct {
        const char* name;
        const char* from;
        std::string to;
        bool taken;
        bool opens; // the compile opens a script by a path
    } cases[] = {
        {"type 1: the data is the script in Base64", kLuaData, R"("LuaData": {"type": 1, "data": "PATH"},)", true,
         false},
        {"type 1 written 1.0", kLuaData, R"("LuaData": {"type": 1.0, "data": "PATH"},)", true, false},
        {"type 0", kLuaData, R"("LuaData": {"type": 0, "data": "PATH"},)", false, true},
        {"type 1 as a text reads as 0", kLuaData, R"("LuaData": {"type": "1", "data": "PATH"},)", false, true},
        {"a fraction below 1 reads as 0", kLuaData, R"("LuaData": {"type": 0.5, "data": "PATH"},)", false, true},
        {"type null", kLuaData, R"("LuaData": {"type": null, "data": "PATH"},)", false, true},
        {"no type: the empty path", kLuaData, R"("LuaData": {"data": "PATH"},)", false, true},
        {"a LuaData that is no object", kLuaData, R"("LuaData": "PATH",)", false, true},
        {"no LuaData: ./lua/GlossaryCover.lua", kLuaData, "", false, true},
        {"LuaData in other letters is none", kLuaData, R"("luaData": {"type": 1, "data": "PATH"},)", false, true},
        {"no GlossaryInfo", kGlossaryInfo, R"("glossaryInfo": {)", false, true},
        {"a GlossaryInfo that is no object", kGlossaryInfo, R"("GlossaryInfo": [], "Glossary": {)", false, true},
        // Taken inline by the compile, but not by the checks, which take only the number 1.
        {"type true", kLuaData, R"("LuaData": {"type": true, "data": "PATH"},)", false, false},
        {"type 2", kLuaData, R"("LuaData": {"type": 2, "data": "PATH"},)", false, false},
        {"no JSON", kGlossaryInfo, R"("GlossaryInfo": {,)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string system = System(c.from, c.to);
        EXPECT_EQ(ScriptGivenInline(system.c_str()), c.taken);
        EXPECT_EQ(ShellCheckTakes(system), c.taken);
        EXPECT_EQ(OpensAScriptByPath(system), c.opens);
    }
}

// A name given twice is refused by the compile before any script, whichever of the two
// a check reads.
TEST_F(ScriptInlineTest, ANameGivenTwiceOpensNothingWhicheverACheckReads)
{
    const std::string system = System(kLuaData,
                                      R"("LuaData": {"type": 0, "data": "PATH"},)"
                                      R"("LuaData": {"type": 1, "data": "PATH"},)");
    EXPECT_FALSE(ScriptGivenInline(system.c_str()));
    EXPECT_TRUE(ShellCheckTakes(system));
    EXPECT_NE(CompileError(system).find(";错误码:103;"), std::string::npos);
}

} // namespace
