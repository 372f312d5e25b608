#include <gtest/gtest.h>

#include <memory>

#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "tests/ylanguagefeatures/ProviderFixture.h"
#include "ylanguagefeatures/SemanticTokenProviderPrivate.h"

using namespace providertest;

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The tables without their last line feed.
std::string TablesUnended()
{
    return Tables().substr(0, Tables().size() - 1);
}

} // namespace

// Every call announces its stages through the data object, at Info level and
// module Global; a higher configured level keeps them all back.
TEST(SemanticTokenProvider, ProgressTextsFollowTheConfiguredLevel)
{
    LogRecorder info;
    std::unique_ptr<CSemanticTokenProvider> provider(BuildProvider(info, "1"));
    ASSERT_NE(provider->GetSemanticTokens("a==1@b=2!"), nullptr);
    const std::vector<std::string> expected = {"compiler core version: 4.00.04.30",
                                               "开始预编译!",
                                               "开始词法分析!",
                                               "开始语法分析!",
                                               "开始语义分析!",
                                               "语言特性转换成功!"};
    EXPECT_EQ(info.MessagesOf(MODULE_GLOBAL), expected);
    for (const LoggedRecord& record : info.records) {
        EXPECT_EQ(record.sourceId, "editor");
        EXPECT_EQ(record.userData, &info);
    }

    LogRecorder warning;
    provider.reset(BuildProvider(warning, "2"));
    ASSERT_NE(provider->GetSemanticTokens("a==1@b=2!"), nullptr);
    EXPECT_TRUE(warning.records.empty());
}

// A provider copies the builder's settings when it is built.
TEST(SemanticTokenProvider, LaterBuilderChangesDoNotReachABuiltProvider)
{
    LogRecorder first;
    LogRecorder second;
    CSemanticTokenProviderBuilder builder;
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, "1"}};
    builder.SetConfig(config);
    builder.SetLogout("first", &LogRecorder::Record, &first);
    std::unique_ptr<CSemanticTokenProvider> provider(builder.Build());
    config[Y_CONFIG_LOGOUT_LEVEL] = "3";
    builder.SetConfig(config);
    builder.SetLogout("second", &LogRecorder::Record, &second);

    provider->SetPartiallnputTxt(Tables());
    ASSERT_NE(provider->GetSemanticTokens("a==1@b=2!"), nullptr);
    EXPECT_FALSE(first.MessagesOf(MODULE_GLOBAL).empty());
    EXPECT_TRUE(second.records.empty());
    EXPECT_EQ(builder.GetLogCtx(), "second");
    EXPECT_EQ(builder.GetUserData(), &second);
    EXPECT_EQ(builder.GetConfig().at(Y_CONFIG_LOGOUT_LEVEL), "3");
}

// A failure returns null and leaves the Error record that the callback received.
TEST(SemanticTokenProvider, FailuresReturnNullWithTheirRecord)
{
    struct Failure {
        const char* name;
        std::string tables;
        std::string statement;
        std::string level;
        int code;
        CompileModule module;
        int row;
        std::map<std::string, std::string> keywords;
    };
    const int row = StatementRow(Tables());
    const Failure failures[] = {
        {"undeclared name", Tables(), "x==1@c=1!", "3", 4100, MODULE_SENSECHECK, row, {{"tokenValue", "x"}}},
        {"syntax error", Tables(), "a==1@c=!", "3", 3801, MODULE_PARSER, row, {{"tokenValue", "!"}}},
        {"rejected configuration",
         Tables(),
         "a==1@b=2!",
         "4",
         6001,
         MODULE_LANGUAGEDATA,
         -1,
         {{"Y_CONFIG_LOGOUT_LEVEL", "4"}}},
        {"no variable table", "", "a==1@b=2!", "3", 3090, MODULE_LANGUAGEDATA, -1, {}},
        {"empty statement", Tables(), "", "3", 3300, MODULE_LANGUAGEDATA, 0, {}},
        {"zero byte", Tables(), std::string("a==1@\0b=2!", 10), "3", 3500, MODULE_LANGUAGEDATA, row, {{"字符", "\\0"}}},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        LogRecorder collector;
        std::unique_ptr<CSemanticTokenProvider> provider(BuildProvider(collector, failure.level, failure.tables));
        EXPECT_EQ(provider->GetSemanticTokens(failure.statement), nullptr);
        CCompileLogInfo* err = provider->SemanticTokenProviderGetErr();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->GetCode(), failure.code);
        EXPECT_EQ(err->GetModule(), failure.module);
        EXPECT_EQ(err->GetRowNo(), failure.row);
        EXPECT_EQ(err->GetKeywords(), failure.keywords);
        ASSERT_FALSE(collector.records.empty());
        EXPECT_EQ(collector.records.back().code, failure.code);
    }
}

// Texts as an editor may hand them over: a byte-order mark in front, tables
// whose last line has no line feed. The statement's positions stay its own.
TEST(SemanticTokenProvider, TextInputsAreReadAsWritten)
{
    const std::pair<std::string, std::string> inputs[] = {
        {kByteOrderMark + Tables(), "a==1@b=2!"},
        {Tables(), kByteOrderMark + "a==1@b=2!"},
        {TablesUnended(), "a==1@b=2!"},
    };
    for (const auto& input : inputs) {
        LogRecorder collector;
        std::unique_ptr<CSemanticTokenProvider> provider(BuildProvider(collector, "3", input.first));
        CSemanticTokens* tokens = provider->GetSemanticTokens(input.second);
        ASSERT_NE(tokens, nullptr);
        EXPECT_EQ(Dump(tokens->GetEventCondition()), "255.1@0'a==1'(1.2@0'a' 3.3@1'==' 2.2@3'1')");
        EXPECT_EQ(provider->SemanticTokenProviderGetErr(), nullptr);
    }
}

// Each call reads only the tables it is given, keeps its result beside the
// earlier ones and forgets the earlier call's error.
TEST(SemanticTokenProvider, ReusedProviderStartsEachCallAfresh)
{
    LogRecorder collector;
    std::unique_ptr<CSemanticTokenProvider> provider(BuildProvider(collector));
    EXPECT_EQ(provider->SemanticTokenProviderGetErr(), nullptr);
    EXPECT_EQ(provider->GetSemanticTokens("x==1@c=1!"), nullptr);
    EXPECT_NE(provider->SemanticTokenProviderGetErr(), nullptr);

    CSemanticTokens* first = provider->GetSemanticTokens("a==1@b=2!");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(provider->SemanticTokenProviderGetErr(), nullptr);
    CSemanticTokens* second = provider->GetSemanticTokens("a == 1 @ b = 2 !");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetTrueAction()->GetSrcValue(), "b=2");
    EXPECT_EQ(second->GetTrueAction()->GetSrcValue(), "b = 2");

    provider->SetPartiallnputTxt("<<变量表>>\n变量名称|数据类型|唯一标识\nx|int8|k_x\n");
    EXPECT_NE(provider->GetSemanticTokens("x==1@x=2!"), nullptr);
    EXPECT_EQ(provider->GetSemanticTokens("a==1@b=2!"), nullptr);
    ASSERT_NE(provider->SemanticTokenProviderGetErr(), nullptr);
    EXPECT_EQ(provider->SemanticTokenProviderGetErr()->GetCode(), 4100);
}

// Without a builder there is no callback: records are printed, with the source id "".
TEST(SemanticTokenProvider, WithoutBuilderRecordsGoToStandardOutput)
{
    CSemanticTokenProvider provider;
    provider.SetPartiallnputTxt(Tables());
    testing::internal::CaptureStdout();
    EXPECT_EQ(provider.GetSemanticTokens("x==1@c=1!"), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "SenseCheck:" + std::to_string(StatementRow(Tables())) +
                  ":0: Error(4100) tokenValue:x; 未声明的标识符\n");
}

// A loaded statement always gives a token row and a tree; these guards keep the
// provider whole should a pass ever hand back less. Each is a null result
// without an Error record; only an empty first row is announced as a failure.
TEST(SemanticTokenProvider, NothingToConvertIsNullWithoutRecord)
{
    LogRecorder collector;
    CSemanticTokenProviderBuilder builder;
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, "1"}};
    builder.SetConfig(config);
    builder.SetLogout("editor", &LogRecorder::Record, &collector);
    CSemanticTokenProvider::CSemanticTokenProviderPrivate work(&builder, Tables());
    ASSERT_NE(work.GetSemanticTokens("a==1@b=2!"), nullptr);
    const size_t announced = collector.MessagesOf(MODULE_GLOBAL).size();

    std::vector<CSyntaxTreeNode*> noTree;
    EXPECT_EQ(work.TokensOfFirstStatement(noTree), nullptr);
    std::vector<CSyntaxTreeNode*> nullTree{nullptr};
    EXPECT_EQ(work.TokensOfFirstStatement(nullTree), nullptr);
    std::vector<CSyntaxTreeNode*> oneTree{new CSyntaxTreeNode(new CToken("@"), nullptr, nullptr)};
    CToken::ReleaseTokens(work.tokenRows);
    work.positionMap.clear();
    EXPECT_EQ(work.TokensOfFirstStatement(oneTree), nullptr);
    EXPECT_EQ(collector.MessagesOf(MODULE_GLOBAL).size(), announced);

    work.tokenRows.emplace_back();
    EXPECT_EQ(work.TokensOfFirstStatement(oneTree), nullptr);
    EXPECT_EQ(collector.MessagesOf(MODULE_GLOBAL).back(), "语言特性转换失败!");
    EXPECT_EQ(work.GetErr(), nullptr);
    CSyntaxTreeNode::ReleaseSyntaxNode(oneTree);
}
