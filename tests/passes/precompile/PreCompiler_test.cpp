#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "language/LanguageLogger.h"
#include "passes/precompile/PreCompiler.h"
#include "seedtables/LanguageData.h"

using namespace LanugageV4;

namespace {

struct Emitted {
    CompileLogLevel level;
    CompileModule module;
    std::string message;
};

void Collect(const std::string&, const CCompileLogInfo* record, void* user)
{
    static_cast<std::vector<Emitted>*>(user)->push_back(
        {record->GetLevel(), record->GetModule(), record->GetMessageInfo()});
}

class PreCompilerTest : public ::testing::Test {
protected:
    std::vector<Emitted> emitted;
    CLanguageLogger logger{"test", LEVEL_DEBUG, &Collect, &emitted};
    CLanguageData data{&logger};
};

TEST_F(PreCompilerTest, EchoesEveryStatementInRowOrderAndChangesNothing)
{
    std::map<int, std::string> statements = {{12, "温度 > 26 @ 空调 = 1 !"},
                                             {3, "a == 1 @ b = 2 !"},
                                             {7, "  s == \"开 灯\" @ x = 1 !"}};
    const std::map<int, std::string> before = statements;

    CPreCompiler(&data).PreCompile(statements);

    ASSERT_EQ(emitted.size(), 3u);
    const char* expected[] = {"a == 1 @ b = 2 !", "  s == \"开 灯\" @ x = 1 !", "温度 > 26 @ 空调 = 1 !"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(emitted[i].level, LEVEL_DEBUG);
        EXPECT_EQ(emitted[i].module, MODULE_PRECOMPILE);
        EXPECT_EQ(emitted[i].message, expected[i]);
    }
    EXPECT_EQ(statements, before);
    EXPECT_FALSE(data.HasErr());
}

TEST_F(PreCompilerTest, EmitsNothingForNoStatementsOrAboveDebugLevel)
{
    std::map<int, std::string> none;
    CPreCompiler(&data).PreCompile(none);
    EXPECT_TRUE(emitted.empty());

    logger.SetLogLevel(LEVEL_INFO);
    std::map<int, std::string> statements = {{1, "a @ b = 1 !"}};
    CPreCompiler(&data).PreCompile(statements);
    EXPECT_TRUE(emitted.empty());
}

} // namespace
