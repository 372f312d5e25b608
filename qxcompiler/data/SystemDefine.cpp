/*
 * Reads the sections of a project's JSON into records that SystemDefine owns and deletes, and
 * answers rejected input instead of logging it. The configuration, group and device readers each
 * clear the one shared errorMap, fill it and return a reference to it, so a caller must read or
 * copy that answer before calling another of them. The group and device readers stop at the first
 * bad element and keep the elements read before it. The destructor also deletes functionDefines
 * and productAttributes, which no reader here fills.
 */
#include "qxcompiler/data/SystemDefine.h"

#include "qxcompiler/model/SLogInfo.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"

namespace QuixaLanugage {

namespace {

// The script used, with type 0, when GlossaryInfo has no "LuaData".
const char kDefaultScript[] = "./lua/GlossaryCover.lua";
// Written to both vmFileVar and vmFileFun: kNoEmbeddedFile for a nonzero noEmbedded, kEmbeddedFile
// for zero.
const char kNoEmbeddedFile[] = "2";
const char kEmbeddedFile[] = "0";

// A device problem: its kind ("format" for a key missing or of the wrong JSON
// kind, "data" for a bad name) and its message.
using DeviceProblem = std::pair<const char*, const char*>;

const DeviceProblem kNameMissing = {"format", "deviceName不存在"};
const DeviceProblem kNameNotText = {"format", "deviceName"};
const DeviceProblem kNameIsNumber = {"data", "deviceName不能纯数字"};
const DeviceProblem kNameHasBlank = {"data", "deviceName不能包含空字符"};
const DeviceProblem kNameEmpty = {"data", "deviceName不能为空"};

// The four numbers of a device, each with its problems when missing and when no number.
struct DeviceNumber {
    const char* key;
    const char* missing;
    const char* notNumber;
};

// Read in this order, so numbers[i] fills the CDeviceTable constructor arguments in this same
// order.
const DeviceNumber kDeviceNumbers[] = {
    {"nodeNo", "nodeNo字段不存在", "nodeNo数据类型错误"},
    {"nodeInnerProductNo", "nodeInnerProductNo字段不存在", "nodeInnerProductNo数据类型错误"},
    {"channelNo", "channelNo字段不存在", "channelNo数据类型错误"},
    {"hostNo", "hostNo字段不存在", "hostNo数据类型错误"},
};

// Null for an acceptable name, else the first problem in this order: missing, not text, all
// digits, holding a space, empty. Only ' ' counts as a blank here, so "a b" is rejected and a name
// holding a tab is not.
const DeviceProblem* NameProblem(const ZK_cJSON* nameItem)
{
    if (!nameItem)
        return &kNameMissing;
    const char* name = JsonView::Text(nameItem);
    if (!name)
        return &kNameNotText;
    const std::string text = name;
    if (CStringUtil::IsNumber(text))
        return &kNameIsNumber;
    if (text.find(' ') != std::string::npos)
        return &kNameHasBlank;
    if (text.empty())
        return &kNameEmpty;
    return nullptr;
}

} // namespace

SystemDefine::SystemDefine()
    : glossaryInfo(new GlossaryInfoField),
      configInfo(new ConfigInfoField),
      ylcFileInfo(new YlcFileInfo)
{
}

SystemDefine::~SystemDefine()
{
    delete glossaryInfo;
    delete configInfo;
    delete ylcFileInfo;
    for (CDeviceTable* device : deviceTables)
        delete device;
    for (const auto& entry : functionDefines)
        delete entry.second;
    for (const auto& entry : productAttributes)
        delete entry.second;
}

std::map<std::string, std::string>& SystemDefine::SetConfigInfoField(ZK_cJSON* configInfoItem)
{
    errorMap.clear();
    BasicConfig& basic = *configInfo->basicConfig;
    QxConfig& qx = *configInfo->qxConfig;
    if (configInfoItem) {
        basic.SetConfig(JsonView::Item(configInfoItem, "BasicConfig"));
        // The QxConfig problems go in first and insert never overwrites, so when both parts reject
        // the same key the QxConfig value is the one kept.
        errorMap = qx.SetConfig(JsonView::Item(configInfoItem, "QxConfig"));
        errorMap.insert(basic.errorMap.begin(), basic.errorMap.end());
    } else {
        // A project without settings runs unlimited at level Warning.
        basic = BasicConfig();
        qx.logLevel = Warning;
        qx.maxLogicSegBytes = 0;
        qx.maxLogicTriggered = 0;
    }
    // The three shared settings always come from QxConfig and overwrite whatever BasicConfig read
    // for them.
    basic.logLevel = qx.logLevel;
    basic.maxLogicSegBytes = qx.maxLogicSegBytes;
    basic.maxLogicTriggered = qx.maxLogicTriggered;
    basic.vmFileVar = basic.vmFileFun = qx.noEmbedded != 0 ? kNoEmbeddedFile : kEmbeddedFile;
    return errorMap;
}

std::map<std::string, std::string>& SystemDefine::SetYlcFileInfo(ZK_cJSON* groups)
{
    errorMap.clear();
    auto problem = ylcFileInfo->SetYlcFileInfoConfig(groups);
    if (!problem.first.empty())
        errorMap.insert(std::move(problem));
    return errorMap;
}

std::map<std::string, std::string>& SystemDefine::SetDeviceTable(ZK_cJSON* devices)
{
    errorMap.clear();
    const ZK_cJSON* element = nullptr;
    cJSON_ArrayForEach(element, devices)
    {
        const ZK_cJSON* nameItem = JsonView::Item(element, "deviceName");
        // A bad name stops the whole read: devices before this one stay appended, and none after
        // it is looked at.
        if (const DeviceProblem* problem = NameProblem(nameItem)) {
            errorMap.emplace(problem->first, problem->second);
            return errorMap;
        }
        int numbers[4] = {};
        for (size_t i = 0; i < 4; ++i) {
            const DeviceNumber& number = kDeviceNumbers[i];
            const ZK_cJSON* item = JsonView::Item(element, number.key);
            // A key present with a non-number value gets notNumber and an absent key gets missing;
            // both are reported under "format".
            if (!item || !cJSON_IsNumber(item)) {
                errorMap.emplace("format", item ? number.notNumber : number.missing);
                return errorMap;
            }
            numbers[i] = JsonView::Integer(item);
        }
        deviceTables.push_back(
            new CDeviceTable(JsonView::Text(nameItem), numbers[0], numbers[1], numbers[2], numbers[3]));
    }
    return errorMap;
}

GlossaryInfoField::BadRule SystemDefine::SetGlossayInfoField(ZK_cJSON* glossaryInfoItem)
{
    // Without the section the glossary stays untouched and the answer is an empty rule.
    if (!glossaryInfoItem)
        return {};
    LuaData& lua = *glossaryInfo->luaData;
    if (ZK_cJSON* luaItem = JsonView::Item(glossaryInfoItem, "LuaData")) {
        lua.SetLuaData(luaItem);
    } else {
        lua.type = 0;
        lua.data = kDefaultScript;
    }
    const ZK_cJSON* defines = JsonView::Item(glossaryInfoItem, "GlossaryDefine");
    if (!defines)
        return {};
    // The printed text is stored before the analysis, so it stays even when a rule is rejected.
    glossaryInfo->glossaryDefineText = TERMWEAVE::CheckedJson::Print(defines);
    return glossaryInfo->analysisGlossaryDefine();
}

} // namespace QuixaLanugage
