/*
 * Tests the project-file loader of QXLanguageDataPrivate directly: the settings an empty text or
 * object leaves, the defaults an empty QxConfig brings and hands to BasicConfig, a full project
 * read section by section, numbers read through their integer view, each kind of fault as exactly
 * one Error record, and the devices and groups read before a fault kept. The fixture sends records
 * to a LogCapture in SetUp and reaches the loaded settings through systemDefine and its
 * configInfo; the tests that need a clean log for each input build a fresh private object of their
 * own.
 */
#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qxcompiler/LogCapture.h"

using namespace QuixaLanugage;

namespace {

class QxProjectLoad : public testing::Test {
protected:
    void SetUp() override { data.SetLogout("p", LogCapture::Collect, &log); }

    // These follow systemDefine's pointers without a check, so they rely on the private object
    // having built configInfo and its two configs.
    SystemDefine& define() { return *data.systemDefine; }
    QxConfig& qx() { return *data.systemDefine->configInfo->qxConfig; }
    BasicConfig& basic() { return *data.systemDefine->configInfo->basicConfig; }

    QXLanguageData::QXLanguageDataPrivate data;
    LogCapture log;
};

TEST_F(QxProjectLoad, EmptyTextAndEmptyObjectRunUnlimitedAtWarning)
{
    // The text is a copy for each input: no text, an empty object, a lone UTF-8 byte order mark
    // and an object among white space all load as a project with no settings.
    for (const std::string text : {"", "{}", "\xEF\xBB\xBF", " {} \n"}) {
        QXLanguageData::QXLanguageDataPrivate fresh;
        ASSERT_TRUE(fresh.LoadProjectData(text)) << text;
        const QxConfig& config = *fresh.systemDefine->configInfo->qxConfig;
        const BasicConfig& lower = *fresh.systemDefine->configInfo->basicConfig;
        EXPECT_EQ(config.logLevel, 2);
        // With no QxConfig the segment and trigger limits are 0, while an empty QxConfig in the
        // next test gives 3072 and 500; maxLogicCount is 500 in both.
        EXPECT_EQ(config.maxLogicSegBytes, 0);
        EXPECT_EQ(config.maxLogicTriggered, 0);
        EXPECT_EQ(config.maxLogicCount, 500);
        EXPECT_EQ(config.model, QX_MODEL_RELEASE);
        EXPECT_EQ(lower.logLevel, 2);
        EXPECT_EQ(lower.maxLogicSegBytes, 0);
        EXPECT_EQ(lower.vmFileVersion, "4.1");
        EXPECT_EQ(lower.vmFileVar, "0");
        EXPECT_TRUE(fresh.systemDefine->ylcFileInfo->fileInfoList.empty());
        EXPECT_TRUE(fresh.systemDefine->deviceTables.empty());
        EXPECT_FALSE(fresh.lastError);
    }
}

TEST_F(QxProjectLoad, SettingsTakeTheirDefaultsAndAreHandedDown)
{
    // An empty QxConfig object takes every default, and BasicConfig receives the same log level
    // and limits.
    ASSERT_TRUE(data.LoadProjectData(R"({"ConfigInfo":{"QxConfig":{}}})"));
    EXPECT_EQ(qx().logLevel, 2);
    EXPECT_EQ(qx().maxLogicSegBytes, 3072);
    EXPECT_EQ(qx().maxLogicTriggered, 500);
    EXPECT_EQ(qx().maxYlcSegBytes, 262144);
    EXPECT_EQ(qx().maxAllYlcSegBytes, 262144);
    EXPECT_EQ(qx().maxLogicCount, 500);
    EXPECT_EQ(qx().model, QX_MODEL_RELEASE);
    EXPECT_EQ(basic().logLevel, 2);
    EXPECT_EQ(basic().maxLogicSegBytes, 3072);
    EXPECT_EQ(basic().maxLogicTriggered, 500);
    EXPECT_EQ(basic().vmFileVar, "0");
    EXPECT_EQ(basic().vmFileFun, "0");
}

TEST_F(QxProjectLoad, ReadsEverySectionOfAFullProject)
{
    ASSERT_TRUE(data.LoadProjectData(R"({
        "ConfigInfo": {
            "BasicConfig": {"Y_CONFIG_VM_FILE_TYPE": 3, "Y_CONFIG_VM_FILE_VERSION": "4.2",
                            "Y_CONFIG_VM_FILE_VAR": "1", "Y_CONFIG_VM_FILE_FUN": "1", "Y_CONFIG_LOGIC_NO": "9"},
            "QxConfig": {"QX_CONFIG_NOEMBEDDED": 1, "QX_CONFIG_LOGOUT_LEVEL": 3.9, "QX_CONFIG_MAX_LOGICCOUNT": 20,
                         "QX_CONFIG_MAX_YLCSEGBYTES": 1000, "QX_CONFIG_MODEL": "Debug"}},
        "YlcFileInfo": [{"ylcId": "A", "logicNoList": [1, 2.0, true]}, {"ylcId": "B", "logicNoList": []}],
        "DeviceTable": [{"deviceName": "灯\t1", "nodeNo": 1, "nodeInnerProductNo": 2, "channelNo": 3, "hostNo": 4}]
    })"));
    EXPECT_EQ(basic().vmFileType, 3);
    EXPECT_EQ(basic().vmFileVersion, "4.2");
    EXPECT_EQ(basic().logicNo, "9");
    // QX_CONFIG_NOEMBEDDED of 1 sets vmFileVar and vmFileFun to "2" though BasicConfig gives "1".
    EXPECT_EQ(basic().vmFileVar, "2") << "QX_CONFIG_NOEMBEDDED overrides the file settings";
    EXPECT_EQ(basic().vmFileFun, "2");
    // The log level 3.9 is read as 3, and BasicConfig takes it too.
    EXPECT_EQ(qx().logLevel, 3);
    EXPECT_EQ(basic().logLevel, 3);
    EXPECT_EQ(qx().maxLogicCount, 20);
    EXPECT_EQ(qx().maxYlcSegBytes, 1000);
    EXPECT_EQ(qx().model, QX_MODEL_DEBUG);

    const std::vector<YlcFileInfoData*>& groups = define().ylcFileInfo->fileInfoList;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->ylcId, "A");
    // [1, 2.0, true] reads as {1, 2, 1}: a whole 2.0 is taken as 2 and true as 1, whereas 2.5 is
    // refused in the fault cases.
    EXPECT_EQ(groups[0]->logicNoList, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(groups[1]->logicNoList.empty());

    ASSERT_EQ(define().deviceTables.size(), 1u);
    const CDeviceTable& device = *define().deviceTables[0];
    // A tab in a device name is kept, while a blank, as in "a b", is refused among the fault
    // cases.
    EXPECT_EQ(device.GetDeviceName(), "灯\t1");
    EXPECT_EQ(device.GetNodeNo(), 1);
    EXPECT_EQ(device.GetNodeInnerProductNo(), 2);
    EXPECT_EQ(device.GetChannelNo(), 3);
    EXPECT_EQ(device.GetHostNo(), 4);
    // A valid full project delivers no record at all.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QxProjectLoad, NumbersAreReadThroughTheirIntegerView)
{
    ASSERT_TRUE(data.LoadProjectData(R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_LOGOUT_LEVEL":"3",
        "QX_CONFIG_MAX_LOGICCOUNT":1e12,"QX_CONFIG_MAX_YLCSEGBYTES":-1e12,"QX_CONFIG_NOEMBEDDED":true}}})"));
    // The string "3" is no number and reads as 0; 1e12 and -1e12 are clamped to the int range, and
    // true reads as 1.
    EXPECT_EQ(qx().logLevel, 0);
    EXPECT_EQ(qx().maxLogicCount, 2147483647);
    EXPECT_EQ(qx().maxYlcSegBytes, -2147483647 - 1);
    EXPECT_EQ(qx().noEmbedded, 1);
}

TEST_F(QxProjectLoad, EachFaultIsOneErrorRecord)
{
    const std::string device = R"("nodeNo":1,"nodeInnerProductNo":2,"channelNo":3,"hostNo":4)";
    // Each case pairs a project text with the one record its load must deliver.
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"{", LoadErrorLine(103, "json字段名称:projectFile;json解析错误")},
        {"[1]", LoadErrorLine(103, "json字段名称:projectFile;json解析错误")},
        {"{} x", LoadErrorLine(103, "json字段名称:projectFile;json解析错误")},
        {R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_MODEL":"debug"}}})",
         LoadErrorLine(124, "ConfigInfo:QX_CONFIG_MODEL:debug;数据内容错误")},
        {R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_MODEL":0}}})",
         LoadErrorLine(124, "ConfigInfo:QX_CONFIG_MODEL:0;数据内容错误")},
        {R"({"ConfigInfo":{"BasicConfig":{"Y_CONFIG_VM_FILE_VERSION":4.1}}})",
         LoadErrorLine(124, "ConfigInfo:Y_CONFIG_VM_FILE_VERSION:4.1;数据内容错误")},
        {R"({"YlcFileInfo":[{"ylcId":"1","logicNoList":[1]},{"logicNoList":[]}]})",
         LoadErrorLine(103, "YlcFileInfo:ylcId;json解析错误")},
        {R"({"YlcFileInfo":[{"ylcId":2,"logicNoList":[]}]})", LoadErrorLine(103, "YlcFileInfo:ylcId;json解析错误")},
        {R"({"YlcFileInfo":[{"ylcId":"1"}]})", LoadErrorLine(103, "YlcFileInfo:logicNoList;json解析错误")},
        // 2.5 names no statement: read as 2 it would pack another one.
        {R"({"YlcFileInfo":[{"ylcId":"1","logicNoList":[1,2.5]}]})",
         LoadErrorLine(124, "YlcFileInfo:logicNoList:2.5;数据内容错误")},
        {R"({"YlcFileInfo":[{"ylcId":"1","logicNoList":[-0.001]}]})",
         LoadErrorLine(124, "YlcFileInfo:logicNoList:-0.001;数据内容错误")},
        {R"({"DeviceTable":[{)" + device + "}]}", LoadErrorLine(103, "DeviceTable:deviceName不存在;json解析错误")},
        {R"({"DeviceTable":[{"deviceName":5,)" + device + "}]}",
         LoadErrorLine(103, "DeviceTable:deviceName;json解析错误")},
        {R"({"DeviceTable":[{"deviceName":"123",)" + device + "}]}",
         LoadErrorLine(124, "DeviceTable:deviceName不能纯数字;数据内容错误")},
        {R"({"DeviceTable":[{"deviceName":"a b",)" + device + "}]}",
         LoadErrorLine(124, "DeviceTable:deviceName不能包含空字符;数据内容错误")},
        {R"({"DeviceTable":[{"deviceName":"",)" + device + "}]}",
         LoadErrorLine(124, "DeviceTable:deviceName不能为空;数据内容错误")},
        {R"({"DeviceTable":[{"deviceName":"d","nodeInnerProductNo":2,"channelNo":3,"hostNo":4}]})",
         LoadErrorLine(103, "DeviceTable:nodeNo字段不存在;json解析错误")},
        {R"({"DeviceTable":[{"deviceName":"d","nodeNo":1,"nodeInnerProductNo":2,"channelNo":3,"hostNo":"1"}]})",
         LoadErrorLine(103, "DeviceTable:hostNo数据类型错误;json解析错误")},
        {std::string("{\"a\":1}\0{", 9), LoadErrorLine(124, "名称:项目文件;零字节偏移:7;数据内容错误")},
        // A group id "a\u0000b" would be read, and written, as "a".
        {R"({"YlcFileInfo":[{"ylcId":"a\u0000b","logicNoList":[1]}]})",
         LoadErrorLine(124, "名称:项目文件;零字符偏移:27;数据内容错误")},
        {"\xEF\xBB\xBF{\"\\u0000\":1}", LoadErrorLine(124, "名称:项目文件;零字符偏移:5;数据内容错误")},
        // The groups of a second "YlcFileInfo" would be lost; a name twice anywhere is refused.
        {R"({"YlcFileInfo":[{"ylcId":"1","logicNoList":[1]}],"YlcFileInfo":[{"ylcId":"2","logicNoList":[2]}]})",
         LoadErrorLine(103, "json字段名称重复:YlcFileInfo;名称:项目文件;json解析错误")},
        {R"({"ConfigInfo":{"QxConfig":{"QX_CONFIG_MODEL":"Debug","QX_CONFIG_MODEL":"Release"}}})",
         LoadErrorLine(103, "json字段名称重复:QX_CONFIG_MODEL;名称:项目文件;json解析错误")},
        {R"({"DeviceTable":[{"deviceName":"d",)" + device + R"(,"hostNo":5}]})",
         LoadErrorLine(103, "json字段名称重复:hostNo;名称:项目文件;json解析错误")},
    };
    // Every case loads into a fresh object with its own capture, so records never mix between
    // cases. The zero-byte case is built with its length of 9 so that the byte at offset 7 reaches
    // the loader.
    for (const auto& c : cases) {
        QXLanguageData::QXLanguageDataPrivate fresh;
        LogCapture capture;
        fresh.SetLogout("p", LogCapture::Collect, &capture);
        EXPECT_FALSE(fresh.LoadProjectData(c.text)) << c.text;
        EXPECT_EQ(capture.lines, std::vector<std::string>{c.line}) << c.text;
        // A failed load also leaves lastError set, besides its one record.
        EXPECT_NE(fresh.lastError, nullptr);
    }
}

TEST_F(QxProjectLoad, DevicesAndGroupsBeforeAFaultStay)
{
    // The second device's name "12.5" counts as purely numeric, so the load fails at that device.
    EXPECT_FALSE(data.LoadProjectData(R"({
        "YlcFileInfo": [{"ylcId": "1", "logicNoList": [3]}],
        "DeviceTable": [{"deviceName": "d1", "nodeNo": 1, "nodeInnerProductNo": 2, "channelNo": 3, "hostNo": 4},
                        {"deviceName": "12.5", "nodeNo": 1, "nodeInnerProductNo": 2, "channelNo": 3, "hostNo": 4}]
    })"));
    // The group and the first device, read before the fault, stay in the definition.
    EXPECT_EQ(define().ylcFileInfo->fileInfoList.size(), 1u);
    ASSERT_EQ(define().deviceTables.size(), 1u);
    EXPECT_EQ(define().deviceTables[0]->GetDeviceName(), "d1");
    EXPECT_EQ(log.lines, std::vector<std::string>{LoadErrorLine(124, "DeviceTable:deviceName不能纯数字;数据内容错误")});
}

} // namespace
