// The data object's private part: the project and system loaders.
#include "qxcompiler/data/LanguageDataPrivate.h"

#include <memory>

#include "language/StringUtil.h"
#include "qxcompiler/data/JsonFields.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"

namespace QuixaLanugage {

namespace {

// These texts are only keywords and names carried in log records; kProjectFile and kSystemFile
// name the file a record is about, and the others key the field or rule that failed.
const char kProjectFile[] = "项目文件";
const char kSystemFile[] = "系统文件";
const char kFieldName[] = "json字段名称";
const char kDuplicateFieldName[] = "json字段名称重复";
const char kGlossarySection[] = "GlossaryInfo";
const char kRuleName[] = "规则";

// The log level named by a configured text; any other text means Error.
const std::pair<const char*, QXCompileLogLevel> kLogLevels[] = {{"0", Debug}, {"1", Info}, {"2", Warning}};

// The whole text as one JSON object; anything else is no project or system file.
OwnedJson ParseObject(const char* body)
{
    // The tree is owned with cJSON_Delete, so it is freed on every return path; a failed parse
    // (null) and a root that is not an object both leave the result empty, so callers need test
    // only for null.
    OwnedJson root(JsonView::Parse(body), cJSON_Delete);
    if (!cJSON_IsObject(root.get()))
        root.reset();
    return root;
}

// The key of a function: the decimal value of its text, which may carry a sign
// ("|" reads as none, so "|12" is 0, as is a text without digits). False for a
// number out of the int range.
bool FunctionKeyOf(const std::string& funKey, int* key)
{
    bool inRange = false;
    *key = LanugageV4::CStringUtil::ToInt32(funKey, &inRange);
    // Only an integer text whose conversion left inRange false is refused, e.g. "99999999999"; for
    // a text that is no integer, inRange is ignored and the converted value is kept.
    return inRange || !LanugageV4::CStringUtil::IsIntegerNumber(funKey);
}

// Reads one function behind its key; the first key it lacks, or nullptr.
const char* ReadFunction(const ZK_cJSON* element, FunctionDefine& function)
{
    JsonFields fields(element);
    // parasList need only be present here; each of its elements is checked on its own below.
    if (const char* missing = fields.Text("funName", function.funName)
                                  .Text("returnDataType", function.returnDataType)
                                  .Present("parasList")
                                  .Missing())
        return missing;
    const ZK_cJSON* parameter = nullptr;
    cJSON_ArrayForEach(parameter, JsonView::Item(element, "parasList"))
    {
        // Each parameter is held by unique_ptr until it is stored, so one with a missing key is
        // freed on the early return, while those already pushed stay in function.parasList.
        auto read = std::make_unique<FunctionParameter>();
        if (const char* missing = JsonFields(parameter)
                                      .Text("dataType", read->dataType)
                                      .Text("parasDescription", read->parasDescription)
                                      .Missing())
            return missing;
        function.parasList.push_back(read.release());
    }
    // The same fields object is reused, so description is checked only after every parameter has
    // been read.
    return fields.Text("description", function.description).Missing();
}

const char* ReadAttribute(const ZK_cJSON* element, productAttributeInfo& attribute)
{
    // An attribute needs all four keys; attributeType is read through Number, the others as text.
    return JsonFields(element)
        .Text("attributeName", attribute.attributeName)
        .Number("attributeType", attribute.attributeType)
        .Text("dataType", attribute.dataType)
        .Text("valueDescription", attribute.valueDescription)
        .Missing();
}

} // namespace

bool QXLanguageData::QXLanguageDataPrivate::LoadProjectData(const std::string& text)
{
    const char* body = nullptr;
    if (!AcceptJsonText(text, kProjectFile, &body))
        return false;
    // Unlike the system file, an empty project text (or one that is only a byte-order mark) is
    // accepted: SetConfigInfoField gets nullptr instead of a section, and nothing else is read.
    if (*body == '\0') {
        systemDefine->SetConfigInfoField(nullptr);
        return true;
    }
    const OwnedJson root = ParseObject(body);
    if (!root)
        return LoadError(QXError::JsonParseError, kFieldName, "projectFile");
    // Duplicate names are refused before any section is read, so no setting comes from an object
    // that has two members with one name.
    if (!UniqueKeys(root.get(), kProjectFile))
        return false;
    const std::map<std::string, std::string>& settings =
        systemDefine->SetConfigInfoField(JsonView::Item(root.get(), "ConfigInfo"));
    // Only the first problem in key order is reported, as "key:value".
    if (!settings.empty())
        return LoadError(QXError::DataContentError, "ConfigInfo",
                         settings.begin()->first + ":" + settings.begin()->second);
    // The && short-circuits: DeviceTable is read only if YlcFileInfo gave no problem.
    return SectionRead("YlcFileInfo", systemDefine->SetYlcFileInfo(JsonView::Item(root.get(), "YlcFileInfo"))) &&
        SectionRead("DeviceTable", systemDefine->SetDeviceTable(JsonView::Item(root.get(), "DeviceTable")));
}

bool QXLanguageData::QXLanguageDataPrivate::SectionRead(const char* section,
                                                        const std::map<std::string, std::string>& problems)
{
    if (problems.empty())
        return true;
    const auto& [kind, message] = *problems.begin();
    // Any kind other than "format" gives DataContentError. Since "data" sorts before "format", a
    // map holding both reports the data problem.
    return LoadError(kind == "format" ? QXError::JsonParseError : QXError::DataContentError, section, message);
}

bool QXLanguageData::QXLanguageDataPrivate::LoadSystemData(const std::string& text)
{
    const char* body = nullptr;
    if (!AcceptJsonText(text, kSystemFile, &body))
        return false;
    // An empty system text is an error, because functions, products and the glossary all come from
    // it.
    if (*body == '\0')
        return LoadError(QXError::FileEmpty, "名称", kSystemFile);
    const OwnedJson root = ParseObject(body);
    if (!root)
        return LoadError(QXError::JsonParseError, kFieldName, "systemDataFile");
    if (!UniqueKeys(root.get(), kSystemFile))
        return false;
    // The glossary is read first, and its script is stored further down, only after functions and
    // products have loaded.
    if (!GlossaryRulesRead(systemDefine->SetGlossayInfoField(JsonView::Item(root.get(), "GlossaryInfo"))))
        return false;
    // QxInfo itself is required here; a missing FunctionDefine or ProductAttributeDefine inside it
    // is reported by the analyser it is handed to.
    ZK_cJSON* qxInfo = JsonView::Item(root.get(), "QxInfo");
    if (!qxInfo)
        return LoadError(QXError::JsonParseError, kFieldName, "QxInfo");
    if (!analysisFunc(JsonView::Item(qxInfo, "FunctionDefine")) ||
        !analysisProductData(JsonView::Item(qxInfo, "ProductAttributeDefine")))
        return false;
    // Precondition: luaData is set whenever the glossary read reported no bad rule, since it is
    // dereferenced without a check.
    const LuaData& lua = *systemDefine->glossaryInfo->luaData;
    // emplace keeps an existing entry of the same type, so a second load does not replace a stored
    // script.
    luaConfig.emplace(lua.type, lua.data);
    if (!setLanguageConfig(systemDefine->configInfo->qxConfig))
        return false;
    // The engine keeps the first rule of a level without a word; told once the
    // project's log level holds, which may hold the Warnings back.
    for (const GlossaryInfoField::RepeatedLevel& repeated : systemDefine->glossaryInfo->repeatedLevels)
        Logout(Warning, QXELanguageData, QXError::GlossaryLevelRepeated, -1, -1,
               {{"等级", std::to_string(repeated.level)},
                {"保留的规则", repeated.kept},
                {"未使用的规则", repeated.dropped}},
               -1);
    return true;
}

bool QXLanguageData::QXLanguageDataPrivate::GlossaryRulesRead(const GlossaryInfoField::BadRule& bad)
{
    // An empty key means every rule was read.
    if (bad.key.empty())
        return true;
    if (bad.value.empty())
        return LoadError(QXError::JsonParseError, kGlossarySection, bad.key);
    // A rule with a value is a data problem: key and value are joined as "key:value", and the rule
    // is named alongside.
    Logout(Error, QXELanguageData, QXError::DataContentError, -1, -1,
           {{kGlossarySection, bad.key + ":" + bad.value}, {kRuleName, bad.rule}}, -1);
    return false;
}

bool QXLanguageData::QXLanguageDataPrivate::AcceptJsonText(const std::string& text, const std::string& fileName,
                                                           const char** body)
{
    if (!AcceptText(text, fileName, body))
        return false;
    // The scan starts at the body's offset in text: 3 after a UTF-8 byte-order mark, otherwise 0.
    const size_t zero = JsonView::ZeroEscapeAt(text, static_cast<size_t>(*body - text.c_str()));
    if (zero == std::string::npos)
        return true;
    Logout(Error, QXELanguageData, QXError::DataContentError, -1, -1,
           {{"名称", fileName}, {"零字符偏移", std::to_string(zero)}}, -1);
    return false;
}

bool QXLanguageData::QXLanguageDataPrivate::UniqueKeys(const ZK_cJSON* root, const std::string& fileName)
{
    const char* duplicate = JsonView::DuplicateKey(root);
    if (!duplicate)
        return true;
    Logout(Error, QXELanguageData, QXError::JsonParseError, -1, -1,
           {{"名称", fileName}, {kDuplicateFieldName, duplicate}}, -1);
    return false;
}

bool QXLanguageData::QXLanguageDataPrivate::analysisFunc(ZK_cJSON* functionDefine)
{
    if (!functionDefine)
        return LoadError(QXError::JsonParseError, kFieldName, "FunctionDefine");
    const ZK_cJSON* element = nullptr;
    cJSON_ArrayForEach(element, functionDefine)
    {
        // A funKey for which JsonView::Text yields no text is reported as a missing field.
        const char* funKey = JsonView::Text(JsonView::Item(element, "funKey"));
        if (!funKey)
            return LoadError(QXError::JsonParseError, kFieldName, "funKey");
        // The errors come in a fixed order: first the pattern check, then the other fields, then
        // the int range, then duplicates.
        if (!CCommonMethod::isRegexNum(funKey))
            return LoadError(QXError::NamingRuleBroken, "funKey", funKey);
        // The unique_ptr frees the function on every error return below, including after a
        // duplicate key.
        auto function = std::make_unique<FunctionDefine>();
        function->funKey = funKey;
        if (const char* absent = ReadFunction(element, *function))
            return LoadError(QXError::JsonParseError, kFieldName, absent);
        int key = 0;
        if (!FunctionKeyOf(funKey, &key))
            return LoadError(QXError::NamingRuleBroken, "funKey", funKey);
        // Keys are compared as ints after conversion, so two different texts with the same value
        // count as a redefinition.
        if (!systemDefine->functionDefines.emplace(key, function.get()).second)
            return LoadError(QXError::NameRedefined, "json字段名称funKey", funKey);
        // The pointer is released only once the map holds it; from here functionDefines owns it.
        function.release();
    }
    // Embedded function tables are indexed by key.
    return systemDefine->configInfo->qxConfig->noEmbedded != 0 ||
        KeysRunFromZero(systemDefine->functionDefines, "函数funKey");
}

bool QXLanguageData::QXLanguageDataPrivate::analysisProductData(ZK_cJSON* productAttributeDefine)
{
    if (!productAttributeDefine)
        return LoadError(QXError::JsonParseError, kFieldName, "ProductAttributeDefine");
    const ZK_cJSON* element = nullptr;
    cJSON_ArrayForEach(element, productAttributeDefine)
    {
        const char* name = JsonView::Text(JsonView::Item(element, "productName"));
        if (!name)
            return LoadError(QXError::JsonParseError, kFieldName, "productName");
        const ZK_cJSON* attributes = JsonView::Item(element, "productAttributeInfo");
        if (!attributes)
            return LoadError(QXError::JsonParseError, kFieldName, "productAttributeInfo");
        // The product is held until the map takes it, so an attribute error frees it. Products
        // stored before it remain stored.
        auto product = std::make_unique<DeviceProductAttribute>();
        product->productName = name;
        const ZK_cJSON* attributeItem = nullptr;
        cJSON_ArrayForEach(attributeItem, attributes)
        {
            auto attribute = std::make_unique<productAttributeInfo>();
            if (const char* absent = ReadAttribute(attributeItem, *attribute))
                return LoadError(QXError::JsonParseError, kFieldName, absent);
            // A repeated attributeName within one product is dropped without a record: the first
            // is kept and the later one freed.
            if (product->attributes.emplace(attribute->attributeName, attribute.get()).second)
                attribute.release();
        }
        // The same holds for a repeated productName: the later product and all its attributes are
        // freed without a record.
        if (systemDefine->productAttributes.emplace(product->productName, product.get()).second)
            product.release();
    }
    return true;
}

bool QXLanguageData::QXLanguageDataPrivate::setLanguageConfig(QxConfig* config)
{
    // emplace does not overwrite, so a level text already in languageConfig decides the level, not
    // config->logLevel.
    const std::string& level =
        languageConfig.emplace(QX_CONFIG_LOG_LEVEL, std::to_string(config->logLevel)).first->second;
    logLevel = Error;
    // Only "0", "1" and "2" map to a named level. A logLevel of 1 gives Info, and 3 gives Error,
    // the default set above.
    for (const auto& [text, named] : kLogLevels) {
        if (level == text)
            logLevel = named;
    }
    return true;
}

} // namespace QuixaLanugage
