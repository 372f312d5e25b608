#include "qxcompiler/QXCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "tests/qxcompiler/Fixtures.h"
#include "tests/support/Repeated.h"
#include "tests/qxcompiler/LogCapture.h"
#include "tests/support/ChildPeak.h"
#include "tests/support/RecordLine.h"
#include "tests/support/YlcReader.h"

using namespace QuixaLanugage;

namespace {

using Request = std::map<QX_INTFILE_TYPE, std::string>;
using Outputs = QxOutFiles::Lists;

// The first occurrence of `from` becomes `to`.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The example's request with one text changed.
Request Changed(QX_INTFILE_TYPE key, const std::string& from, const std::string& to)
{
    Request request = HomeRequest();
    Replace(request[key], from, to);
    return request;
}

// The example's request with one number of its project settings changed.
Request WithSetting(const std::string& key, const std::string& value)
{
    Request request = HomeRequest();
    std::string& project = request[QX_FILE_TYPE_PROJECT];
    const std::string name = "\"" + key + "\": ";
    const size_t at = project.find(name);
    EXPECT_NE(at, std::string::npos) << key;
    if (at != std::string::npos)
        project.replace(at + name.size(), project.find_first_of(",\n", at) - at - name.size(), value);
    return request;
}

// One compile on a compiler of its own, with every record it delivered.
class Compile {
public:
    explicit Compile(const Request& request)
    {
        compiler.SetLogout("home", LogCapture::Collect, &log);
        result = compiler.QXCompile(request, out);
    }
    std::string FirstError() const
    {
        for (const std::string& line : log.lines)
            if (line.find(";日志等级:Error;") != std::string::npos)
                return line;
        return "";
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> warnings;
        for (const std::string& line : log.lines)
            if (line.find(";日志等级:Warning;") != std::string::npos)
                warnings.push_back(line);
        return warnings;
    }

    // The group names of one list, "null" for a failed group.
    std::vector<std::string> Names(QX_OUTFILE_TYPE type) const
    {
        std::vector<std::string> names;
        for (const QXFileInfo* file : out.at(type))
            names.push_back(file ? file->getName() : "null");
        return names;
    }

    QXCompiler compiler;
    LogCapture log;
    QxOutFiles delivered;
    Outputs& out = delivered.Map();
    bool result = false;
};

std::string Text(const QXFileInfo* file)
{
    return std::string(file->getData(), file->getDataSize());
}

// Packed sizes of the example's two groups, as a plain compile makes them.
std::vector<int> HomeYlcSizes()
{
    Compile home(HomeRequest());
    std::vector<int> sizes;
    for (const QXFileInfo* file : home.out.at(QX_FILE_TYPE_YLC))
        sizes.push_back(file->getDataSize());
    return sizes;
}

TEST(QXCompilerTest, HomeCompilesIntoTheFilesOfBothGroups)
{
    testing::internal::CaptureStdout();
    Compile home(HomeRequest());
    const std::string printed = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(home.result) << home.FirstError();
    EXPECT_EQ(home.compiler.GetErr(), nullptr);
    ASSERT_EQ(home.out.size(), 3u);
    const std::vector<std::string> groups{"living", "bedroom"};
    const std::vector<std::vector<int>> numbers{{2, 3, 4, 5, 8}, {1, 6, 7}};
    for (QX_OUTFILE_TYPE type : {QX_FILE_TYPE_YLC, QX_FILE_TYPE_TXT, QX_FILE_TYPE_MONI}) {
        ASSERT_EQ(home.Names(type), groups);
        for (size_t i = 0; i < groups.size(); ++i)
            EXPECT_EQ(home.out[type][i]->getNoVec(), numbers[i]);
    }

    const std::string moni = ReadFile("tests/qxcompiler/golden/home_moni.json");
    for (size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(groups[i]);
        EXPECT_EQ(Text(home.out[QX_FILE_TYPE_TXT][i]), ReadFile("tests/qxcompiler/golden/home_" + groups[i] + ".txt"));
        // The list carries the lower compiler's terminating zero byte.
        EXPECT_EQ(Text(home.out[QX_FILE_TYPE_MONI][i]), moni + '\0');

        const QXFileInfo* ylc = home.out[QX_FILE_TYPE_YLC][i];
        ylctest::YlcFile file;
        ASSERT_EQ(ylctest::ReadYlc(ylc->getData(), ylc->getDataSize(), file), "");
        EXPECT_EQ(file.crc, ylctest::Crc16(file.bytes.data() + 2, file.bytes.size() - 2));
        EXPECT_EQ(file.totalLength, file.bytes.size());
        EXPECT_EQ(file.encryption, 0);
        EXPECT_EQ(file.checkValue, 0x594C);
        EXPECT_EQ(file.vmFileType, 0);
        // Without QX_CONFIG_NOEMBEDDED only the events, their index and the
        // logic data are packed.
        std::vector<int> types;
        for (const ylctest::TableEntry& table : file.tables) {
            types.push_back(table.type);
            size_t values = 0;
            EXPECT_TRUE(ylctest::DecodesExactly(file.Table(table.type), values)) << "table " << table.type;
        }
        EXPECT_EQ(types, (std::vector<int>{4, 5, 6}));
    }

    // The lower compiler's progress reaches the callback under the source id.
    ASSERT_FALSE(home.log.lines.empty());
    EXPECT_EQ(home.log.lines.front(),
              "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;qxcompiler version: 4.01.01.14");
    EXPECT_EQ(home.log.lines.back(),
              "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;家居编译结束!");
    const std::string done = "语句编号:-1;模块名:QXECompiler;行号:-1;位置:-1;日志等级:Info;错误码:0; "
                             "Compiler(Global:-1:-1: Info(0)  编译完成)";
    EXPECT_EQ(std::count(home.log.lines.begin(), home.log.lines.end(), done), 2);
    EXPECT_EQ(home.log.sources, std::vector<std::string>(home.log.lines.size(), "home"));

#ifdef QX_STAGE_TIMING
    for (const char* label :
         {"qxcompiler loadData time:", "qxcompiler time:", "qxcompiler transferTxt time:", "baseCompiler Time:"})
        EXPECT_NE(printed.find(label), std::string::npos) << label;
#else
    // A library inside a host process leaves its standard output alone.
    EXPECT_EQ(printed, "");
#endif
}

// The phrase 窗帘是开 the given number of times, joined by 且.
std::string PhraseChain(int phrases)
{
    return Joined("窗帘是开", "且", static_cast<size_t>(phrases));
}

// One fault each; the first Error record names its statement and source row
// where it has one.
TEST(QXCompilerTest, BrokenRequestsReportTheirFirstError)
{
    const struct {
        const char* name;
        Request request;
        std::string error;
    } cases[] = {
        {"user table: a scene named by a number", Changed(QX_FILE_TYPE_USER, "离家|2", "123|2"),
         "语句编号:-1;模块名:QXELanguageData;行号:20;位置:-1;日志等级:Error;错误码:109;场景表的名称:123;"
         "不符合命名规则"},
        {"project value: an unknown model",
         Changed(QX_FILE_TYPE_PROJECT, R"("QX_CONFIG_MODEL": "Debug")", R"("QX_CONFIG_MODEL": "Test")"),
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:124;ConfigInfo:QX_CONFIG_MODEL:Test;"
         "数据内容错误"},
        {"system definition: a variable's product is missing",
         Changed(QX_FILE_TYPE_SYSTEM, R"("productName": "场景面板")", R"("productName": "面板")"),
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:122;当前场景:场景面板;"
         "系统数据未定义"},
        {"glossary phrase that does not convert", Changed(QX_FILE_TYPE_USER, "把灯光调到柔和", "把灯光调到温暖"),
         "语句编号:8;模块名:QXESenseCheck;行号:48;位置:-1;日志等级:Error;错误码:104;把灯光调到温暖:"
         "自适应场景灯光没有温暖;"
         "术语库报错"},
        {"lower-layer error in the second group",
         Changed(QX_FILE_TYPE_USER, "6|室温低于16|把空调设为制热同时通知室温过低", "6|湿度<16|空调=2"),
         "语句编号:6;模块名:QXECompiler;行号:46;位置:-1;日志等级:Error;错误码:4100;tokenValue:湿度;未声明的标识符"},
        {"lower-layer text left open by its quote",
         Changed(QX_FILE_TYPE_USER, "5|室温>=30|空调=制冷", "5|室温>=30|通知(\"热)"),
         "语句编号:5;模块名:QXECompiler;行号:45;位置:-1;日志等级:Error;错误码:3801;tokenValue:\";附近出现语法错误"},
        {"glossary statement of a thousand phrases, deeper than the parser takes",
         Changed(QX_FILE_TYPE_USER, "1|卧室人感是有人且夜间时段|", "1|" + PhraseChain(1000) + "|"),
         "语句编号:1;模块名:QXEParser;行号:41;位置:-1;日志等级:Error;错误码:300;nestingLimit:1000;tokenValue:@;"
         "语法错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compile broken(c.request);
        EXPECT_FALSE(broken.result);
        EXPECT_EQ(broken.FirstError(), c.error);
        ASSERT_NE(broken.compiler.GetErr(), nullptr);
        EXPECT_EQ(broken.compiler.GetErr()->LogToString(), c.error);
        // A caller that checks the code never takes a failure for a success.
        for (const std::string& line : broken.log.lines)
            EXPECT_EQ(line.find("日志等级:Error;错误码:0;"), std::string::npos) << line;
    }
}

// A glossary statement far deeper than the parser takes is cut into a token for
// each phrase and each 且 before the parser refuses it at its nesting limit: a
// chain of 100,000 phrases must cost the request little for each, so that a
// request refused for its depth stays within a small budget (32 MiB in qxCLI).
TEST(QXCompilerTest, AChainOfAHundredThousandPhrasesIsRefusedWithinASmallBudget)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is measured in the plain build";
#endif
    const Request request =
        Changed(QX_FILE_TYPE_USER, "1|卧室人感是有人且夜间时段|", "1|" + PhraseChain(100000) + "|");
    const ChildPeak chain = PeakInChild([] { Compile warm(HomeRequest()); },
                                        [&request] { return Compile(request).FirstError(); });
    EXPECT_EQ(chain.answer,
              "语句编号:1;模块名:QXEParser;行号:41;位置:-1;日志等级:Error;错误码:300;nestingLimit:1000;tokenValue:且;"
              "语法错误");
    EXPECT_GE(chain.addedKilobytes, 0);
    EXPECT_LT(chain.addedKilobytes, 24 * 1024) << "KiB added";
}

// A request that leaves out the user text has nothing to compile: it fails as an
// empty user text does, whatever else it holds.
// Every text a record quotes, the user's or the script's, is shown as the script's
// text always is: a control character as its escape, and a long text cut, so that a
// record is one line of a few KiB that moves no terminal.
TEST(QXCompilerTest, EveryTextARecordQuotesIsEscapedAndCut)
{
    const std::string escape = "\x1b[2J";
    std::string longPhrase = escape;
    for (int character = 0; character < 5000; ++character)
        longPhrase += "跳";
    // Worked out by hand: 7 bytes of escape, then as many 3-byte characters as fit
    // 4096 bytes. The phrase is quoted once: the engine's reason quotes it no more.
    std::string shownKey = "\\x1B[2J";
    for (int character = 0; character < 1363; ++character)
        shownKey += "跳";
    const std::string failed = "语句编号:8;模块名:QXESenseCheck;行号:48;位置:-1;日志等级:Error;错误码:104;";
    const struct {
        const char* name;
        Request request;
        std::string error;
    } cases[] = {
        {"a cell of the user file", Changed(QX_FILE_TYPE_USER, "|开关|2|1|", "|开关|2" + escape + "|1|"),
         "语句编号:-1;模块名:QXELanguageData;行号:9;位置:-1;日志等级:Error;错误码:109;唯一标识:2\\x1B[2J;"
         "不符合命名规则"},
        {"a phrase no rule converts", Changed(QX_FILE_TYPE_USER, "把灯光调到柔和", escape + "跳舞"),
         failed + "\\x1B[2J跳舞:匹配失败;术语库报错"},
        {"a long phrase no rule converts", Changed(QX_FILE_TYPE_USER, "把灯光调到柔和", longPhrase),
         failed + shownKey + "…(cut):匹配失败;术语库报错"},
        // The lower compiler's progress, relayed, quotes the statement too.
        {"a statement in the rule language", Changed(QX_FILE_TYPE_USER, "5|室温>=30|", "5|室温>=30" + escape + "|"),
         "语句编号:5;模块名:QXECompiler;行号:45;位置:-1;日志等级:Error;错误码:4300;dataTypeLeft:室温;"
         "dataTypeRight:30\\x1B[2J;operator:>=;关系运算符左右的数据无法进行比较"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request request = c.request;
        Replace(request[QX_FILE_TYPE_PROJECT], "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 1024",
                "\"QX_CONFIG_MAX_LOGIC_SEG_BYTES\": 0");
        Compile compile(request);
        EXPECT_FALSE(compile.result);
        EXPECT_EQ(compile.FirstError(), c.error);
        for (const std::string& line : compile.log.lines)
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line.substr(0, 200);
    }
}

TEST(QXCompilerTest, RequestWithoutUserTextFailsWithItsRecord)
{
    Request withoutUser = HomeRequest();
    withoutUser.erase(QX_FILE_TYPE_USER);
    const Request cases[] = {withoutUser, {}, {{static_cast<QX_INTFILE_TYPE>(5), "x"}}};
    for (const Request& request : cases) {
        Compile broken(request);
        EXPECT_FALSE(broken.result);
        EXPECT_EQ(broken.FirstError(),
                  "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:100;"
                  "名称:用户文件;文件内容为空");
    }
}

// The group that fails keeps its place in every list; the groups after it are
// not compiled.
TEST(QXCompilerTest, FailedGroupLeavesNullEntriesAndStopsTheLaterGroups)
{
    for (const std::string model : {"Debug", "Release"}) {
        SCOPED_TRACE(model);
        Request request = Changed(QX_FILE_TYPE_PROJECT, R"("QX_CONFIG_MODEL": "Debug",)",
                                  R"("QX_CONFIG_MODEL": ")" + model + R"(",)");
        Replace(request[QX_FILE_TYPE_PROJECT], R"({"ylcId": "bedroom", "logicNoList": [1, 6, 7]})",
                R"({"ylcId": "bedroom", "logicNoList": [1, 6, 7]}, {"ylcId": "extra", "logicNoList": [5]})");
        Replace(request[QX_FILE_TYPE_USER], "6|室温低于16|把空调设为制热同时通知室温过低", "6|湿度<16|空调=2");
        Compile broken(request);
        EXPECT_FALSE(broken.result);
        EXPECT_EQ(broken.Names(QX_FILE_TYPE_YLC), (std::vector<std::string>{"living", "null"}));
        if (model == "Release") {
            EXPECT_EQ(broken.out.size(), 1u);
            continue;
        }
        EXPECT_EQ(broken.Names(QX_FILE_TYPE_TXT), (std::vector<std::string>{"living", "bedroom"}));
        EXPECT_EQ(broken.Names(QX_FILE_TYPE_MONI), (std::vector<std::string>{"living", "null"}));
        // The failed group's text is what the lower compiler was given.
        EXPECT_NE(Text(broken.out[QX_FILE_TYPE_TXT][1]).find("\n湿度<16 @ 空调=2!\n"), std::string::npos);
    }
}

// Limits on the statement count and on the packed sizes, with the model.
TEST(QXCompilerTest, ProjectLimitsAndModelDecideWhatIsDelivered)
{
    const std::vector<int> sizes = HomeYlcSizes();
    ASSERT_EQ(sizes.size(), 2u);
    const int living = sizes[0];
    const int sum = sizes[0] + sizes[1];
    const std::string sizeError =
        "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:114;QX_CONFIG_MAX_YLCSEGBYTES:设置为";
    const std::string countError =
        "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:113;QX_CONFIG_MAX_LOGICCOUNT:";
    const struct {
        const char* key;
        std::string value;
        bool result;
        std::vector<std::string> ylc; // empty: nothing delivered
        std::string error;
    } cases[] = {
        {"QX_CONFIG_MAX_LOGICCOUNT", "8", true, {"living", "bedroom"}, ""},
        {"QX_CONFIG_MAX_LOGICCOUNT", "0", true, {"living", "bedroom"}, ""},
        {"QX_CONFIG_MAX_LOGICCOUNT", "7", false, {}, countError + "7;语句总数超范围"},
        {"QX_CONFIG_MAX_LOGICCOUNT", "501", false, {}, countError + "501;语句总数超范围"},
        {"QX_CONFIG_MAX_LOGICCOUNT", "-1", false, {}, countError + "-1;语句总数超范围"},
        {"QX_CONFIG_MAX_YLCSEGBYTES", std::to_string(living), true, {"living", "bedroom"}, ""},
        {"QX_CONFIG_MAX_YLCSEGBYTES",
         std::to_string(living - 1),
         false,
         {"null"},
         sizeError + std::to_string(living - 1) + ",当前为" + std::to_string(living) + ";YLC文件大小超范围"},
        {"QX_CONFIG_MAX_YLCSEGBYTES",
         "262145",
         false,
         {"null"},
         sizeError + "262145,当前为" + std::to_string(living) + ";YLC文件大小超范围"},
        {"QX_CONFIG_MAX_YLCSEGBYTES", "-5", true, {"living", "bedroom"}, ""},
        {"QX_CONFIG_MAX_ALL_YLCSEGBYTES", std::to_string(sum), true, {"living", "bedroom"}, ""},
        {"QX_CONFIG_MAX_ALL_YLCSEGBYTES",
         std::to_string(sum - 1),
         false,
         {},
         "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:114;QX_CONFIG_MAX_ALL_YLCSEGBYTES:设置为" +
             std::to_string(sum - 1) + ",当前为" + std::to_string(sum) + ";YLC文件大小超范围"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        Compile home(WithSetting(c.key, c.value));
        EXPECT_EQ(home.result, c.result);
        EXPECT_EQ(home.FirstError(), c.error);
        if (c.ylc.empty()) {
            EXPECT_TRUE(home.out.empty());
            continue;
        }
        EXPECT_EQ(home.Names(QX_FILE_TYPE_YLC), c.ylc);
        EXPECT_EQ(home.out.size(), 3u);
    }

    Compile release(Changed(QX_FILE_TYPE_PROJECT, R"("QX_CONFIG_MODEL": "Debug")", R"("QX_CONFIG_MODEL": "Release")"));
    EXPECT_TRUE(release.result);
    ASSERT_EQ(release.out.size(), 1u);
    EXPECT_EQ(release.Names(QX_FILE_TYPE_YLC), (std::vector<std::string>{"living", "bedroom"}));
}

TEST(QXCompilerTest, GroupsDecideWhichStatementsAreCompiled)
{
    // Without groups every statement goes into one group "1", in number order.
    Request ungrouped = HomeRequest();
    std::string& project = ungrouped[QX_FILE_TYPE_PROJECT];
    project.erase(project.find(R"("YlcFileInfo")"),
                  project.find(R"("DeviceTable")") - project.find(R"("YlcFileInfo")"));
    Compile all(ungrouped);
    ASSERT_TRUE(all.result) << all.FirstError();
    EXPECT_EQ(all.Names(QX_FILE_TYPE_YLC), std::vector<std::string>{"1"});
    EXPECT_EQ(all.out[QX_FILE_TYPE_TXT][0]->getNoVec(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const std::string text = Text(all.out[QX_FILE_TYPE_TXT][0]);
    EXPECT_LT(text.find("卧室人感==1?"), text.find("室温>28@"));

    // A statement no group lists is not even converted: its phrase may be broken.
    Request leftOut = Changed(QX_FILE_TYPE_USER, "把灯光调到柔和", "把灯光调到温暖");
    Replace(leftOut[QX_FILE_TYPE_PROJECT], "[2, 3, 4, 5, 8]", "[2, 3, 4, 5]");
    Compile left(leftOut);
    EXPECT_TRUE(left.result) << left.FirstError();
    EXPECT_EQ(Text(left.out[QX_FILE_TYPE_TXT][0]).find("自适应(1,2)"), std::string::npos);

    // A group naming a statement that does not exist is not written, and the
    // compile fails although the group before it was delivered.
    Compile unknown(Changed(QX_FILE_TYPE_PROJECT, "[1, 6, 7]", "[1, 6, 7, 99]"));
    EXPECT_FALSE(unknown.result);
    EXPECT_EQ(
        unknown.FirstError(),
        "语句编号:-1;模块名:QXETransferTxt;行号:-1;位置:-1;日志等级:Error;错误码:120;YlcFileInfo:99;语句编号不存在");
    EXPECT_EQ(unknown.Names(QX_FILE_TYPE_YLC), std::vector<std::string>{"living"});
}

// An action that is neither an assignment nor a call compiles as it did, and a
// Warning names it against the user statement, its row and the action's first
// character in the statement's line of the TXT file.
TEST(QXCompilerTest, AnActionThatChangesNothingIsAWarning)
{
    const auto warning = [](int pos, const std::string& action) {
        return "语句编号:5;模块名:QXECompiler;行号:45;位置:" + std::to_string(pos) +
            ";日志等级:Warning;错误码:4600;tokenValue:" + action + ";动作不改变任何值,应为赋值或函数调用";
    };
    const struct {
        const char* result;
        std::vector<std::string> warnings;
    } cases[] = {
        {"空调=制冷", {}},
        {"客厅灯==开", {warning(9, "客厅灯==开")}},
        {"120;空调=制冷", {warning(9, "120")}},
        {"空调=制冷;室温+1;窗帘", {warning(15, "室温+1"), warning(20, "窗帘")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Compile run(Changed(QX_FILE_TYPE_USER, "5|室温>=30|空调=制冷", std::string("5|室温>=30|") + c.result));
        ASSERT_TRUE(run.result) << run.FirstError();
        EXPECT_EQ(run.compiler.GetErr(), nullptr);
        EXPECT_EQ(run.Warnings(), c.warnings);
        const std::string text = Text(run.out[QX_FILE_TYPE_TXT][0]);
        EXPECT_NE(text.find(std::string("室温>=30 @ ") + c.result + "!\n"), std::string::npos) << text;
    }
}

// A statement that no group names is a draft, left uncompiled; one Warning names
// every draft, unless the project's log level holds Warnings back.
TEST(QXCompilerTest, StatementsNoGroupNamesAreNamedInOneWarning)
{
    const std::string drafts = "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Warning;错误码:128;"
                               "语句表的语句编号:5,8;语句不在任何输出组中,未编译";
    Request quiet = WithSetting("QX_CONFIG_LOGOUT_LEVEL", "3");
    Replace(quiet[QX_FILE_TYPE_PROJECT], "[2, 3, 4, 5, 8]", "[2, 3, 4]");
    Request noGroups = HomeRequest();
    std::string& project = noGroups[QX_FILE_TYPE_PROJECT];
    project.erase(project.find(R"("YlcFileInfo")"),
                  project.find(R"("DeviceTable")") - project.find(R"("YlcFileInfo")"));
    const struct {
        const char* name;
        Request request;
        std::vector<std::string> warnings;
    } cases[] = {
        {"two drafts", Changed(QX_FILE_TYPE_PROJECT, "[2, 3, 4, 5, 8]", "[2, 3, 4]"), {drafts}},
        {"every statement in a group", HomeRequest(), {}},
        {"no groups: one group of all", noGroups, {}},
        {"Warnings held back", quiet, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compile run(c.request);
        ASSERT_TRUE(run.result) << run.FirstError();
        EXPECT_EQ(run.Warnings(), c.warnings);
    }
}

// A handler whose answer is no text fails its phrase, and the Error record names
// the rule whose handler it is, where it read only "匹配失败" once no rule was left.
TEST(QXCompilerTest, AHandlerThatAnswersNoTextIsNamed)
{
    const auto failed = [](int logicNo, const std::string& phrase, const std::string& rule) {
        return "语句编号:" + std::to_string(logicNo) + ";模块名:QXESenseCheck;行号:" + std::to_string(40 + logicNo) +
            ";位置:-1;日志等级:Error;错误码:104;" + phrase + ":术语规则的处理函数没有返回文本：" + rule + ";术语库报错";
    };
    const struct {
        const char* handler;
        std::string error;
    } cases[] = {
        {"function handlers.delay(caps) end", failed(7, "延时300秒", "延时")},
        {"function handlers.notify(caps) return {} end", failed(6, "通知室温过低", "通知")},
        {"function handlers.scene_is(caps) return true end", failed(3, "离家场景生效", "场景生效")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        Request request = HomeRequest();
        request[QX_FILE_TYPE_SYSTEM] =
            CarryingScript(request[QX_FILE_TYPE_SYSTEM], "examples/home/convert.lua", c.handler);
        Compile run(request);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.FirstError(), c.error);
    }
}

// The glossary engine ends some of its messages with a line break, meant for its own
// output. A 104 that carries such a message under its phrase is one line all the same,
// the break left out as it is of any message: here rules placed before the example's
// own, whose expressions fail every phrase that meets them.
TEST(QXCompilerTest, AnEngineMessageUnderItsPhraseLeavesOutTheLineBreakThatEndsIt)
{
    const std::string failed = "语句编号:1;模块名:QXESenseCheck;行号:41;位置:-1;日志等级:Error;错误码:104;"
                               "卧室人感是有人:术语转换匹配异常: ";
    const struct {
        const char* what;
        std::string expression;
        std::string record;
    } cases[] = {
        {"too long", std::string(64 * 1024 + 1, 'a'), failed + "正则表达式超过上限(字节):65536;术语库报错"},
        {"calls a group of its own", "(a(?1)?)", failed + "正则表达式不可调用自身的子表达式:(a(?1)?);术语库报错"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string rule = R"({"level": 0, "category": 2, "type": "condition", "name": "r", "logicRegularMatch": ")" +
            c.expression + R"(", "logicConversionRules": "during", "tokenRegularMatch": "a", )"
                           R"("tokenConversionRules": "token 条件"},)";
        Compile run(Changed(QX_FILE_TYPE_SYSTEM, "\"GlossaryDefine\": [", "\"GlossaryDefine\": [" + rule));
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.FirstError(), c.record);
    }
}

// A statement listed twice in a group is packed twice, as listed: the output stays,
// and a Warning names the group and the number, once for each number repeated.
TEST(QXCompilerTest, AStatementListedTwiceInAGroupIsAWarning)
{
    const auto repeated = [](const std::string& group, int logicNo) {
        return "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Warning;错误码:134;logicNoList:" +
            std::to_string(logicNo) + ";ylcId:" + group + ";输出组中的语句编号重复,每次都打包";
    };
    Request twice = Changed(QX_FILE_TYPE_PROJECT, "[2, 3, 4, 5, 8]", "[2, 3, 2, 4, 5, 8, 3, 2]");
    Replace(twice[QX_FILE_TYPE_PROJECT], "[1, 6, 7]", "[6, 1, 6, 7]");
    Compile run(twice);
    ASSERT_TRUE(run.result) << run.FirstError();
    EXPECT_EQ(run.Warnings(),
              (std::vector<std::string>{repeated("living", 2), repeated("living", 3), repeated("bedroom", 6)}));
    EXPECT_EQ(run.out[QX_FILE_TYPE_TXT][0]->getNoVec(), (std::vector<int>{2, 3, 2, 4, 5, 8, 3, 2}));
    const std::string text = Text(run.out[QX_FILE_TYPE_TXT][0]);
    size_t copies = 0;
    for (size_t at = text.find("室温>28@"); at != std::string::npos; at = text.find("室温>28@", at + 1))
        ++copies;
    EXPECT_EQ(copies, 3u) << text;
}

// Each text of a request is held to the ceiling before it is read: 4 MiB until the host
// sets another, from one byte to 256 MiB. A compile and a token list refuse a text above
// it alike, naming it.
TEST(QXCompilerTest, EachTextIsHeldToTheCeilingBeforeItIsRead)
{
    const auto refused = [](const std::string& name, size_t size, size_t ceiling) {
        return "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:123;名称:" + name +
            ";字节数:" + std::to_string(size) + ";最大字节数:" + std::to_string(ceiling) + ";数据超范围";
    };
    Request big = HomeRequest();
    big[QX_FILE_TYPE_USER] += std::string(kDefaultTextCeiling + 1 - big[QX_FILE_TYPE_USER].size(), '\n');
    Compile defaulted(big);
    EXPECT_FALSE(defaulted.result);
    EXPECT_EQ(defaulted.FirstError(), refused("用户文件", kDefaultTextCeiling + 1, kDefaultTextCeiling));

    QXCompiler compiler;
    EXPECT_FALSE(compiler.SetTextCeiling(0));
    EXPECT_FALSE(compiler.SetTextCeiling(kMaxInputTextBytes + 1));
    EXPECT_TRUE(compiler.SetTextCeiling(kMaxInputTextBytes));
    const Request home = HomeRequest();
    const size_t user = home.at(QX_FILE_TYPE_USER).size();
    for (const bool tokenList : {false, true}) {
        SCOPED_TRACE(tokenList ? "token list" : "compile");
        QXCompiler lower;
        LogCapture log;
        lower.SetLogout("home", LogCapture::Collect, &log);
        ASSERT_TRUE(lower.SetTextCeiling(user - 1));
        QxOutFiles out;
        EXPECT_FALSE(tokenList ? !lower.GetTokenList(home, "窗帘是开", "", "", "").empty()
                               : lower.QXCompile(home, out.Map()));
        ASSERT_NE(lower.GetErr(), nullptr);
        EXPECT_EQ(lower.GetErr()->LogToString(), refused("用户文件", user, user - 1));
    }
    QXCompiler exact;
    LogCapture log;
    exact.SetLogout("home", LogCapture::Collect, &log);
    ASSERT_TRUE(exact.SetTextCeiling(std::max({user, home.at(QX_FILE_TYPE_PROJECT).size(),
                                               home.at(QX_FILE_TYPE_SYSTEM).size()})));
    QxOutFiles out;
    EXPECT_TRUE(exact.QXCompile(home, out.Map()));
}

// What a request makes from its texts is bounded in proportion to the ceiling, here
// 8,192 bytes, which the example home's texts stay within: a request that would make
// more is refused before any group is compiled, with a record that names what grew,
// its limit and the part of the request that made it.
TEST(QXCompilerTest, WhatARequestMakesFromItsTextsIsBoundedByTheCeiling)
{
    const auto groups = [](const std::string& list) {
        return Changed(QX_FILE_TYPE_PROJECT,
                       "{\"ylcId\": \"living\", \"logicNoList\": [2, 3, 4, 5, 8]},\n"
                       "        {\"ylcId\": \"bedroom\", \"logicNoList\": [1, 6, 7]}",
                       list);
    };
    const auto listing = [](const std::string& id, const std::string& number, int times) {
        std::string list = "{\"ylcId\": \"" + id + "\", \"logicNoList\": [" + number;
        for (int i = 1; i < times; ++i)
            list += "," + number;
        return list + "]}";
    };
    const auto writerRefused = [](const std::string& group, const std::string& budget, int limit) {
        return "语句编号:-1;模块名:QXETransferTxt;行号:-1;位置:-1;日志等级:Error;错误码:123;ylcId:" + group +
            ";名称:" + budget + ";最大字节数:" + std::to_string(limit) + ";数据超范围";
    };
    // Statement 2 is "室温>28@空调=1;窗帘=0!", 29 bytes with its line break; each group
    // text holds 1,236 bytes of declarations and 27 of a table's title and columns.
    std::string spread = listing("living", "2", 1);
    for (const char* id : {"a1", "a2", "a3"})
        spread += "," + listing(id, "2", 200);
    std::string many;
    for (int i = 0; i < 102; ++i)
        many += (i ? "," : "") + listing("g" + std::to_string(i), "5", 1);
    // 24 panels carry a description of 701 bytes; the home's own nine variables 120.
    std::string aliases;
    for (int i = 0; i < 100; ++i)
        aliases += (i ? ",a" : "a") + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "=0";
    Request panels = Changed(QX_FILE_TYPE_SYSTEM, "\"ProductAttributeDefine\": [",
                             "\"ProductAttributeDefine\": [{\"productName\": \"面板\", \"productAttributeInfo\": "
                             "[{\"attributeName\": \"键\", \"attributeType\": 1, \"dataType\": \"int16\", "
                             "\"valueDescription\": \"{" +
                                 aliases + "}\"}]},");
    std::string panelRows;
    for (int i = 0; i < 24; ++i)
        panelRows += "面板" + std::to_string(i) + "|面板|面板|键|" + std::to_string(9 + i) + "|-1|场景\n";
    Replace(panels[QX_FILE_TYPE_USER], "当前场景|场景面板|场景面板|场景号|8|-1|场景\n",
            "当前场景|场景面板|场景面板|场景号|8|-1|场景\n" + panelRows);

    const struct {
        const char* name;
        Request request;
        std::string refused; // empty: compiled
    } cases[] = {
        {"the example home", HomeRequest(), ""},
        {"a statement listed 300 times in a group: 8,727 bytes",
         groups(listing("living", "2", 300) + "," + listing("bedroom", "1", 1)),
         writerRefused("living", "输出组的语句表", 8192)},
        {"a statement in several groups: 17,510 bytes", groups(spread),
         writerRefused("a3", "全部输出组的语句表", 16384)},
        {"102 groups of 1,291 bytes", groups(many), writerRefused("g101", "全部输出组的文本", 131072)},
        {"24 panels", panels,
         "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:123;产品内属性名称:键;"
         "产品名称:面板;名称:变量携带的值描述;字节数:16944;最大字节数:16384;数据超范围"},
    };
    for (const auto& c : cases) {
        for (const auto& [key, text] : c.request)
            ASSERT_LE(text.size(), 8192u) << c.name;
        QXCompiler compiler;
        LogCapture log;
        compiler.SetLogout("home", LogCapture::Collect, &log);
        ASSERT_TRUE(compiler.SetTextCeiling(8192));
        QxOutFiles out;
        EXPECT_EQ(compiler.QXCompile(c.request, out.Map()), c.refused.empty()) << c.name;
        if (c.refused.empty())
            continue;
        ASSERT_NE(compiler.GetErr(), nullptr) << c.name;
        EXPECT_EQ(compiler.GetErr()->LogToString(), c.refused) << c.name;
        EXPECT_TRUE(out.Map().empty()) << c.name << ": no group compiled";
    }
    // A token list carries the value descriptions too.
    QXCompiler tokenList;
    LogCapture log;
    tokenList.SetLogout("home", LogCapture::Collect, &log);
    ASSERT_TRUE(tokenList.SetTextCeiling(8192));
    EXPECT_EQ(tokenList.GetTokenList(panels, "窗帘是开", "", "", ""), "");
    ASSERT_NE(tokenList.GetErr(), nullptr);
    EXPECT_EQ(tokenList.GetErr()->LogToString(), cases[4].refused);
}

// Every road makes file names of the group ids: an id that cannot name a file of its
// own refuses the compile before any work, with the id shown as a record shows a name
// and the rule it breaks, the first group first.
TEST(QXCompilerTest, GroupIdsThatCannotNameAFileRefuseTheCompile)
{
    const struct {
        std::string id; // in place of "living", as JSON text
        std::string refused;
    } cases[] = {
        {"", R"("";原因:为空)"},
        {"../living", R"("../living";原因:含有路径分隔符)"},
        {"out/living", R"("out/living";原因:含有路径分隔符)"},
        {R"(out\\living)", R"("out\living";原因:含有路径分隔符)"},
        {"..", R"("..";原因:含有..)"},
        {"living..", R"("living..";原因:含有..)"},
        // Characters a terminal acts on, that turn the name around, or that show
        // nothing, so that two ids look alike.
        {R"(living\n)", R"("living\x0A";原因:含有无法显示的字符)"},
        {R"(living\u007f)", R"("living\x7F";原因:含有无法显示的字符)"},
        {R"(living\u0085)", R"("living\xC2\x85";原因:含有无法显示的字符)"},
        {R"(living\u009b)", R"("living\xC2\x9B";原因:含有无法显示的字符)"},
        {R"(living\u202etxt.gpj)", R"("living\xE2\x80\xAEtxt.gpj";原因:含有无法显示的字符)"},
        {"living\xE2\x80\xAEtxt.gpj", R"("living\xE2\x80\xAEtxt.gpj";原因:含有无法显示的字符)"},
        {R"(\u202aliving)", R"("\xE2\x80\xAAliving";原因:含有无法显示的字符)"},
        {R"(\u202dliving)", R"("\xE2\x80\xADliving";原因:含有无法显示的字符)"},
        {R"(living\u2066)", R"("living\xE2\x81\xA6";原因:含有无法显示的字符)"},
        {R"(living\u2069)", R"("living\xE2\x81\xA9";原因:含有无法显示的字符)"},
        {R"(living\u200e)", R"("living\xE2\x80\x8E";原因:含有无法显示的字符)"},
        {R"(living\u200f)", R"("living\xE2\x80\x8F";原因:含有无法显示的字符)"},
        {R"(living\u061c)", R"("living\xD8\x9C";原因:含有无法显示的字符)"},
        {R"(living\u200b)", R"("living\xE2\x80\x8B";原因:含有无法显示的字符)"},
        {R"(\ufeffliving)", R"("\xEF\xBB\xBFliving";原因:含有无法显示的字符)"},
        {R"(living\u2028)", R"("living\xE2\x80\xA8";原因:含有无法显示的字符)"},
        {R"(living\u2029)", R"("living\xE2\x80\xA9";原因:含有无法显示的字符)"},
        {R"(living\u2060)", R"("living\xE2\x81\xA0";原因:含有无法显示的字符)"},
        {R"(living\u2065)", R"("living\xE2\x81\xA5";原因:含有无法显示的字符)"},
        // Characters that show nothing: "liv\u00ading" shows as "living".
        {R"(liv\u00ading)", R"("liv\xC2\xADing";原因:含有无法显示的字符)"},
        {R"(liv\u034fing)", R"("liv\xCD\x8Fing";原因:含有无法显示的字符)"},
        {R"(liv\u115fing)", R"("liv\xE1\x85\x9Fing";原因:含有无法显示的字符)"},
        {R"(liv\u17b4ing)", R"("liv\xE1\x9E\xB4ing";原因:含有无法显示的字符)"},
        {R"(liv\u180eing)", R"("liv\xE1\xA0\x8Eing";原因:含有无法显示的字符)"},
        {R"(liv\u206aing)", R"("liv\xE2\x81\xAAing";原因:含有无法显示的字符)"},
        {R"(liv\u2800ing)", R"("liv\xE2\xA0\x80ing";原因:含有无法显示的字符)"},
        {R"(liv\u3164ing)", R"("liv\xE3\x85\xA4ing";原因:含有无法显示的字符)"},
        {R"(liv\ufe0fing)", R"("liv\xEF\xB8\x8Fing";原因:含有无法显示的字符)"},
        {R"(liv\ufff9ing)", R"("liv\xEF\xBF\xB9ing";原因:含有无法显示的字符)"},
        {R"(liv\ud834\udd73ing)", R"("liv\xF0\x9D\x85\xB3ing";原因:含有无法显示的字符)"},
        {R"(liv\udb40\udc41ing)", R"("liv\xF3\xA0\x81\x81ing";原因:含有无法显示的字符)"},
        // Bytes that are no UTF-8; an overlong "/" among them.
        {"living\xFF", R"("living\xFF";原因:不是有效的UTF-8文本)"},
        {"\xC0\xAFliving", R"("\xC0\xAFliving";原因:不是有效的UTF-8文本)"},
        // The second group of an id is the one refused.
        {"bedroom", R"("bedroom";原因:重复)"},
        // A long id is cut so that it fits a record's value with its mark and quotes.
        {std::string(5000, 'a') + "/", "\"" + std::string(4086, 'a') + "…(cut)\";原因:含有路径分隔符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.id));
        Compile run(Changed(QX_FILE_TYPE_PROJECT, R"("ylcId": "living")", R"("ylcId": ")" + c.id + "\""));
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.FirstError(),
                  "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;ylcId:" + c.refused +
                      ";输出组编号不能用作文件名");
        ASSERT_NE(run.compiler.GetErr(), nullptr);
        EXPECT_EQ(run.compiler.GetErr()->LogToString(), run.FirstError());
        EXPECT_TRUE(run.out.empty());
    }
}

// An id is refused as repeated wherever its repeat stands, also behind another id.
TEST(QXCompilerTest, AGroupIdRepeatedBehindAnotherIsRefused)
{
    const std::string bedroom = R"({"ylcId": "bedroom", "logicNoList": [1, 6, 7]})";
    Compile run(Changed(QX_FILE_TYPE_PROJECT, bedroom, bedroom + R"(, {"ylcId": "living", "logicNoList": [1]})"));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.FirstError(), "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;"
                                "ylcId:\"living\";原因:重复;输出组编号不能用作文件名");
    EXPECT_TRUE(run.out.empty());
}

// The rule-language compiler finds an empty group's statement table empty without
// knowing the group; the record names it.
TEST(QXCompilerTest, AnEmptyGroupIsNamed)
{
    Compile run(Changed(QX_FILE_TYPE_PROJECT, "[1, 6, 7]", "[]"));
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.FirstError(),
              "语句编号:-1;模块名:QXECompiler;行号:-1;位置:-1;日志等级:Error;错误码:3300;"
              "ylcId:bedroom;语句表内容为空");
    ASSERT_NE(run.compiler.GetErr(), nullptr);
    EXPECT_EQ(run.compiler.GetErr()->LogToString(), run.FirstError());
}

TEST(QXCompilerTest, OneCompilerServesOneRequest)
{
    Compile home(HomeRequest());
    ASSERT_TRUE(home.result);
    // The tables of the first load are still there: the variables clash.
    Outputs again;
    EXPECT_FALSE(home.compiler.QXCompile(HomeRequest(), again));
    EXPECT_TRUE(again.empty());
    ASSERT_NE(home.compiler.GetErr(), nullptr);
    EXPECT_EQ(home.compiler.GetErr()->GetCode(), 116);
}

// A host that reads its request as JSON names the members it did not read: each is a
// Warning where the compile or token list starts, its name shown as a record shows a
// quoted text, and the request goes on as it would without them.
TEST(QXCompilerTest, EachMemberTheHostDidNotReadIsAWarningWhereTheRequestStarts)
{
    const auto ignored = [](const std::string& shown) {
        return "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Warning;错误码:138;成员:" + shown +
            ";请求中的成员名称未知,已忽略";
    };
    const std::vector<std::string> names = {"QX_FILE_TYPE_PROJET", "k\x1b[31m\u202e", std::string(5000, 'k')};
    const std::vector<std::string> warnings = {ignored("QX_FILE_TYPE_PROJET"), ignored("k\\x1B[31m\\xE2\\x80\\xAE"),
                                               ignored(std::string(4096, 'k') + "…(cut)")};

    QXCompiler compiler;
    LogCapture log;
    compiler.SetLogout("home", LogCapture::Collect, &log);
    compiler.SetIgnoredMembers(names);
    QxOutFiles files;
    ASSERT_TRUE(compiler.QXCompile(HomeRequest(), files.Map()));
    ASSERT_GT(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[1], "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;开始家居编译!");
    EXPECT_EQ(std::vector<std::string>(log.lines.begin() + 2, log.lines.begin() + 5), warnings);
    EXPECT_EQ(files.Of(QX_FILE_TYPE_YLC).size(), 2u);
    EXPECT_EQ(compiler.GetErr(), nullptr);

    const auto tokens = [&](QXCompiler& lister) {
        return lister.GetTokenList(HomeRequest(), "卧室人感是有人", "", "打开卧室灯", "");
    };
    QXCompiler plain;
    QXCompiler lister;
    LogCapture listed;
    lister.SetLogout("editor", LogCapture::Collect, &listed);
    lister.SetIgnoredMembers(names);
    EXPECT_EQ(tokens(lister), tokens(plain));
    ASSERT_GT(listed.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(listed.lines.begin(), listed.lines.begin() + 3), warnings);
}

// Whatever a request holds, each record reaches the callback as one line of bounded
// length that moves no terminal: a group's id, the script's path, and at level 0 each
// group's whole text (a string literal with a terminal's escape in it) and each tree.
TEST(QXCompilerTest, EveryRecordIsOneShownLineWhateverTheRequestHolds)
{
    const std::string controls = R"(\u001b[2J\u0007\r\u202e)";
    const std::string shown = "\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAE";
    const std::string big(1 << 20, 'a');
    Request level0 = WithSetting("QX_CONFIG_LOGOUT_LEVEL", "0");
    Replace(level0[QX_FILE_TYPE_PROJECT], R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": 1024)",
            R"("QX_CONFIG_MAX_LOGIC_SEG_BYTES": 0)");
    // A group id may hold no control character (error 135): a long one is shown cut.
    Replace(level0[QX_FILE_TYPE_PROJECT], R"("ylcId": "living")", R"("ylcId": ")" + big + "\"");
    Replace(level0[QX_FILE_TYPE_USER], "5|室温>=30|空调=制冷", "5|室温>=30|空调=制冷;通知(\"热\x1b[2J" + big + "\")");
    Request badScript = Changed(QX_FILE_TYPE_SYSTEM, "examples/home/convert.lua", "examples/" + controls + big);

    const struct {
        const char* what;
        Request request;
        std::vector<std::string> seen; // each in some line
    } cases[] = {
        {"level 0",
         level0,
         {"错误码:0;标准输入文件idaaaa",
          "模块名:QXETransferTxt;行号:-1;位置:-1;日志等级:Debug;错误码:0;\\x0A标准输入文件id:aaaa",
          "模块名:QXEParser;行号:-1;位置:-1;日志等级:Debug;错误码:0;\\x0D树层序0:", "通知(\"热\\x1B[2Jaaaa"}},
        {"script path",
         badScript,
         {"日志等级:Error;错误码:104;术语库初始化:调用lua脚本的lua_pcall failed:cannot open examples/" + shown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Compile compile(c.request);
        for (const std::string& line : compile.log.lines) {
            EXPECT_EQ(RawControlIn(line), "") << line.substr(0, 200);
            EXPECT_LE(line.size(), kOneFieldRecordLine) << line.substr(0, 200);
        }
        for (const std::string& part : c.seen)
            EXPECT_TRUE(std::any_of(compile.log.lines.begin(), compile.log.lines.end(), [&](const std::string& line) {
                return line.find(part) != std::string::npos;
            })) << part;
    }
}

} // namespace
