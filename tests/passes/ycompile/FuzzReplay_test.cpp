// Replays every kept fuzzer input, those that once crashed included: each text
// loads or compiles to a result, and a refused one leaves an Error record.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzCompile.h"
#include "seedtables/LanguageData.h"

using namespace LanugageV4;

namespace {

std::vector<std::filesystem::path> Inputs(const std::string& target)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QX_SOURCE_DIR) + "/fuzz/corpus/" + target))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Drop(const std::string&, const CCompileLogInfo* record, void*)
{
    (void)record->ToString();
}

TEST(FuzzReplay, EveryKeptTableTextLoadsOrSaysWhy)
{
    const std::vector<std::filesystem::path> files = Inputs("loaddata");
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        CLanguageLogger logger("replay", LEVEL_DEBUG, Drop, nullptr);
        CLanguageData data(&logger);
        std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, "0"}};
        data.setLanguageConfig(config);
        if (data.LoadData(ReadBytes(file)))
            std::free(data.serialTable());
        else
            EXPECT_NE(data.GetErr(), nullptr) << file;
    }
}

// Compiles the tables text followed by each kept input of the target.
void ExpectEveryInputCompilesOrSaysWhy(const std::string& target, const std::string& tables)
{
    const std::vector<std::filesystem::path> files = Inputs(target);
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        const std::string input = ReadBytes(file);
        EXPECT_TRUE(CompileKeepsContract(tables + input, input)) << file;
    }
}

TEST(FuzzReplay, EveryKeptRuleTextCompilesOrSaysWhy)
{
    ExpectEveryInputCompilesOrSaysWhy("compile", "");
}

TEST(FuzzReplay, EveryKeptStatementListCompilesOrSaysWhy)
{
    const std::string tables = ReadBytes(std::string(QX_SOURCE_DIR) + "/fuzz/statement_tables.txt");
    ASSERT_FALSE(tables.empty());
    ExpectEveryInputCompilesOrSaysWhy("statements", tables);
}

} // namespace
