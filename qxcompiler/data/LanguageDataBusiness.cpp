// The data object's private part: the business data for the conversion script and the engine start.
#include "qxcompiler/data/LanguageDataPrivate.h"

#include <unordered_map>

#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/VariableInfo.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/CheckedJson.h"
#include "termweave/GlossaryCover.h"
#include "termweave/GlossaryText.h"
#include "termweave/RecordText.h"

namespace QuixaLanugage {

namespace {

using TERMWEAVE::CheckedJson;

const char kValueDes[] = "值描述";

// The value descriptions the variables carry, in text ceilings. Each variable
// carries its product attribute's description, which the system text holds once,
// into the business data (a list of aliases: 40 to 60 bytes of memory, the script's
// and the compiler's, for each byte) and into every group text. An ordinary
// description is shorter than a variable's row in the user text, so a home carries
// less than its user text holds; twice the ceiling leaves room for long ones, and at
// the default ceiling keeps the business data within what the script's memory
// ceiling lets it read.
constexpr size_t kValueDescriptionsInCeilings = 2;
// What the record of that budget names.
const char kCarriedDescriptions[] = "变量携带的值描述";
// The keyword of the record of an engine that did not start.
const char kGlossaryStartKey[] = "术语库初始化";

// One list of name pairs: the entries of a text map in map order, each as
// {keyName: key, valueName: value}.
struct PairTable {
    const char* table;
    std::map<std::string, std::string> QXLanguageData::QXLanguageDataPrivate::*map;
    const char* keyName;
    const char* valueName;
};

const PairTable kPairTables[] = {
    {"sceneTable", &QXLanguageData::QXLanguageDataPrivate::scenes, "name", "no"},
    {"areaTable", &QXLanguageData::QXLanguageDataPrivate::areas, "no", "name"},
    {"timeRangeTable", &QXLanguageData::QXLanguageDataPrivate::timeRanges, "name", "value"},
};

// A list of the business data, filled by the caller: each item joins it before it
// is filled, so that memory that runs out leaves nothing unowned.
OwnedJson NewList()
{
    return OwnedJson(CheckedJson::Made(cJSON_CreateArray()), cJSON_Delete);
}

ZK_cJSON* NewItem(ZK_cJSON* list)
{
    return CheckedJson::Append(list, cJSON_CreateObject());
}

ZK_cJSON* PairList(const std::map<std::string, std::string>& map, const char* keyName, const char* valueName)
{
    OwnedJson list = NewList();
    for (const auto& [key, value] : map) {
        ZK_cJSON* item = NewItem(list.get());
        CheckedJson::AddString(item, keyName, key);
        CheckedJson::AddString(item, valueName, value);
    }
    return list.release();
}

// A constant as the script sees it; null for a type that has no JSON form.
ZK_cJSON* ConstantValue(const CBasicData& value)
{
    switch (value.GetDataType()) {
    case TYPE_BOOL:
        return CheckedJson::Made(cJSON_CreateBool(value.GetBool()));
    case TYPE_INT8:
        return CheckedJson::Made(cJSON_CreateNumber(value.GetInt8()));
    case TYPE_INT16:
        return CheckedJson::Made(cJSON_CreateNumber(value.GetInt16()));
    case TYPE_INT32:
        return CheckedJson::Made(cJSON_CreateNumber(value.GetInt32()));
    case TYPE_INT64:
        return CheckedJson::Made(cJSON_CreateNumber(static_cast<double>(value.GetInt64())));
    case TYPE_FLOAT:
        return CheckedJson::Made(cJSON_CreateNumber(value.GetFloat32()));
    case TYPE_DOUBLE:
        return CheckedJson::Made(cJSON_CreateNumber(value.GetDouble64()));
    case TYPE_STRING:
        return CheckedJson::Made(cJSON_CreateString(value.GetString().c_str()));
    default:
        return nullptr;
    }
}

// The text between the braces of "{...}" when nothing in it is white space.
bool BracedWord(const std::string& text, std::string* inner)
{
    if (text.size() < 3 || text.front() != '{' || text.back() != '}' ||
        text.find_first_of(" \t\n\v\f\r") != std::string::npos)
        return false;
    *inner = text.substr(1, text.size() - 2);
    return true;
}

} // namespace

void QXLanguageData::QXLanguageDataPrivate::GloosaryInit()
{
    OwnedJson business(GetQxBusinessData(), cJSON_Delete);
    if (!business)
        return;
    std::string printed = JsonView::Print(business.get());
    business.reset();
    std::map<TERMWEAVE::DataSource, std::string> data;
    data.emplace(TERMWEAVE::GLOSSARY_DEFINE, systemDefine->glossaryInfo->DefineText());
    data.emplace(TERMWEAVE::GLOSSARY_BUSINESS_DATA, std::move(printed));
    std::map<TERMWEAVE::LUATYPE, std::string> script;
    if (!luaConfig.empty())
        script.emplace(static_cast<TERMWEAVE::LUATYPE>(luaConfig.begin()->first), luaConfig.begin()->second);
    glossaryModule = QXELanguageData;
    glossaryLogicNo = -1;
    const bool started = glossary->Init(data, script);
    LogScriptOutput();
    if (started)
        return;
    // The engine's words say what failed (a script that did not load, a limit it
    // broke); the code says that the glossary failed, as for a phrase.
    const TERMWEAVE::GlossaryErrInfo* reason = glossary->GetErrorInfo();
    Logout(Error, QXELanguageData, QXError::GlossaryFailed, -1, -1,
           {{kGlossaryStartKey, std::string(TERMWEAVE::RecordText::withoutLineEnd(reason ? reason->getMsg() : ""))}},
           -1);
}

void QXLanguageData::QXLanguageDataPrivate::LogScriptOutput()
{
    for (const std::string& line : glossary->takeScriptOutput())
        Logout(Debug, glossaryModule, line, glossaryLogicNo);
}

// The engine ends some messages with a line break, for standard output; a
// record is one line, and what the script wrote in a message is shown as the
// script's text always is.
void QXLanguageData::QXLanguageDataPrivate::GlossaryMessage(const std::string&, const std::string& message, void* user)
{
    auto* self = static_cast<QXLanguageDataPrivate*>(user);
    if (self->logLevel > Debug) // dropped anyway: spare the copy
        return;
    const std::string_view line(message.data(), message.find_last_not_of("\r\n") + 1);
    self->Logout(Debug, self->glossaryModule, TERMWEAVE::GlossaryText::forRecord(line), self->glossaryLogicNo);
}

ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::GetQxBusinessData()
{
    OwnedJson business(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    for (const PairTable& table : kPairTables)
        CheckedJson::Add(business.get(), table.table, PairList(this->*table.map, table.keyName, table.valueName));
    CheckedJson::Add(business.get(), "adaptSceneTable", CreateAdaptSceneTable());
    ZK_cJSON* variableTable = CreateVariableTable();
    if (!variableTable)
        return nullptr;
    CheckedJson::Add(business.get(), "variableTable", variableTable);
    CheckedJson::Add(business.get(), "constTable", CreateConstTable());
    CheckedJson::Add(business.get(), "deviceTable", CreateDeviceTable());
    return business.release();
}

ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::CreateVariableTable()
{
    std::vector<VariableAttribute> carried;
    if (!FindAttributes(carried) || !CarriedWithinBudget(carried))
        return nullptr;
    OwnedJson list = NewList();
    for (const auto& [id, variable, property] : carried) {
        ZK_cJSON* item = NewItem(list.get());
        CheckedJson::AddString(item, "name", variable->getValueName());
        CheckedJson::AddNumber(item, "id", id);
        CheckedJson::AddString(item, "key", variable->getValueKey());
        CheckedJson::AddString(item, "loadType", variable->getLoad());
        CheckedJson::AddString(item, "dataType", property->dataType);
        CheckedJson::Add(item, "valueDes",
                         GetValueDes(CCommonMethod::isDataType(property->dataType), property->valueDescription));
        CheckedJson::AddString(item, "areaNo", variable->getArea());
    }
    return list.release();
}

bool QXLanguageData::QXLanguageDataPrivate::FindAttributes(std::vector<VariableAttribute>& carried)
{
    carried.reserve(variables.size());
    for (const auto& [id, variable] : variables) {
        const std::string& productName = variable->getProductName();
        const auto product = systemDefine->productAttributes.find(productName);
        if (product == systemDefine->productAttributes.end())
            return LoadError(QXError::SystemDataUndefined, variable->getValueName(), productName);
        const auto& attributes = product->second->attributes;
        const auto attribute = attributes.find(variable->getProductProperty());
        if (attribute == attributes.end())
            return LoadError(QXError::SystemDataUndefined, productName, variable->getProductProperty());
        carried.push_back({id, variable, attribute->second});
    }
    return true;
}

// A request is refused before its business data is made when its variables would
// carry more than the budget; the record blames the attribute they carry most of.
bool QXLanguageData::QXLanguageDataPrivate::CarriedWithinBudget(const std::vector<VariableAttribute>& carried)
{
    const size_t budget = kValueDescriptionsInCeilings * textCeiling;
    std::unordered_map<const productAttributeInfo*, size_t> perAttribute;
    size_t total = 0;
    size_t most = 0;
    const CVariableInfo* blamed = nullptr;
    for (const VariableAttribute& each : carried) {
        const size_t bytes = each.attribute->valueDescription.size();
        total += bytes;
        size_t& own = perAttribute[each.attribute];
        own += bytes;
        if (own > most) {
            most = own;
            blamed = each.variable;
        }
    }
    if (total <= budget)
        return true;
    Logout(Error, QXELanguageData, QXError::DataOutOfRange, -1, -1,
           {{"产品名称", blamed->getProductName()},
            {"产品内属性名称", blamed->getProductProperty()},
            {"名称", kCarriedDescriptions},
            {"字节数", std::to_string(total)},
            {"最大字节数", std::to_string(budget)}},
           -1);
    return false;
}

// Only "{name=value,...}" gives aliases; intervals, plain value lists and texts
// with blanks give none and are no error.
ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::GetValueDes(DataType type, const std::string& valueDescription)
{
    OwnedJson aliases = NewList();
    if (valueDescription.empty())
        return aliases.release();
    if (type == TYPE_BOOL || type == TYPE_STRING) {
        LoadError(QXError::StringOrBoolUnsupported, kValueDes, valueDescription);
        return aliases.release();
    }
    std::string inner;
    if (!BracedWord(valueDescription, &inner) || inner.find('=') == std::string::npos)
        return aliases.release();
    std::vector<std::string> pieces;
    CStringUtil::SplitString(inner, pieces, ",");
    std::set<std::string> names;
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        CStringUtil::SplitString(piece, parts, "=");
        if (parts.size() != 2) {
            LoadError(QXError::ValueDesFormatError, kValueDes, valueDescription);
            break;
        }
        if (!names.insert(parts[0]).second) {
            LoadError(QXError::ValueAliasRedefined, valueDescription, parts[0]);
            break;
        }
        ZK_cJSON* alias = NewItem(aliases.get());
        CheckedJson::AddString(alias, "name", parts[0]);
        CheckedJson::AddString(alias, "value", parts[1]);
    }
    return aliases.release();
}

ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::CreateConstTable()
{
    OwnedJson list = NewList();
    for (const auto& [name, value] : constants) {
        ZK_cJSON* item = NewItem(list.get());
        CheckedJson::AddString(item, "name", name);
        OwnedJson json(ConstantValue(*value), cJSON_Delete);
        if (json) {
            CheckedJson::AddString(item, "type", CCommonMethod::dataTypeToString(value->GetDataType()));
            CheckedJson::Add(item, "value", json.release());
        }
    }
    return list.release();
}

ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::CreateDeviceTable()
{
    OwnedJson list = NewList();
    for (const CDeviceTable* device : systemDefine->deviceTables) {
        ZK_cJSON* item = NewItem(list.get());
        CheckedJson::AddString(item, "deviceName", device->GetDeviceName());
        CheckedJson::AddNumber(item, "nodeNo", device->GetNodeNo());
        CheckedJson::AddNumber(item, "nodeInnerProductNo", device->GetNodeInnerProductNo());
        CheckedJson::AddNumber(item, "channelNo", device->GetChannelNo());
        CheckedJson::AddNumber(item, "hostNo", device->GetHostNo());
    }
    return list.release();
}

ZK_cJSON* QXLanguageData::QXLanguageDataPrivate::CreateAdaptSceneTable()
{
    OwnedJson list = NewList();
    for (const CAdaptSceneInfo* scene : adaptScenes) {
        ZK_cJSON* item = NewItem(list.get());
        CheckedJson::AddString(item, "adaptSceneName", scene->GetAdaptSceneName());
        CheckedJson::AddNumber(item, "adaptSceneNo", scene->GetAdaptSceneNo());
        CheckedJson::AddString(item, "adaptSceneRowName", scene->GetAdaptSceneRowName());
        CheckedJson::AddNumber(item, "adaptSceneRowNo", scene->GetAdaptSceneRowNo());
    }
    return list.release();
}

} // namespace QuixaLanugage
