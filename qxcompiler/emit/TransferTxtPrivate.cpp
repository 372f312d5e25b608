#include "qxcompiler/emit/TransferTxtPrivate.h"

#include <array>
#include <charconv>
#include <string_view>

#include "passes/ycompile/Compiler.h" // the words of the table text the lower compiler reads
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QxRuleText.h"
#include "qxcompiler/model/BasicData.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// Most items of a declaration line are right-aligned in fields of this many bytes.
constexpr size_t kFieldWidth = 10;
const char kSeparator[] = "|";

// The items of the longest line: five cells and the separators between them.
constexpr size_t kMaxItems = 9;
// Whether each item of a line is padded to its field; the items past its last are not.
using Padding = std::array<bool, kMaxItems>;

// How one declaration table is written. A line alternates cells and separators;
// each item is either padded to its field or written as it stands.
struct TableLayout {
    const LanugageV4::TableTextSection* words;
    const char* name;
    Padding headerPadded;
    Padding rowPadded;
};

constexpr TableLayout kVariableLayout = {&LanugageV4::kVariableTable,
                                     "Variable",
                                     {false, true, true, true, true, true, true},
                                     {false, true, true, true, true, true, true}};
constexpr TableLayout kConstLayout = {
    &LanugageV4::kConstantTable, "Const", {false, true, true, true, true}, {false, true, true, true, true}};
constexpr TableLayout kFuncLayout = {&LanugageV4::kFunctionTable,
                                 "Func",
                                 {false, true, true, true, true, false, true, true, true},
                                 {false, true, true, true, true, false, true, false, true}};

// The statement table's section and column lines.
constexpr int kLogicHeaderRows = 2;
// The output group written when the project names none.
const char kDefaultGroup[] = "1";

void AppendItem(std::string& line, const std::string& item, bool padded)
{
    if (padded && item.size() < kFieldWidth)
        line.append(kFieldWidth - item.size(), ' ');
    line += item;
}

std::string FormatLine(const std::vector<std::string>& cells, const Padding& padded)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            AppendItem(line, kSeparator, padded[2 * i - 1]);
        AppendItem(line, cells[i], padded[2 * i]);
    }
    return line;
}

std::unique_ptr<InputTxt> NewTable(const TableLayout& layout)
{
    std::vector<int> none;
    auto table = std::make_unique<InputTxt>(layout.name, none);
    const LanugageV4::TableTextSection& words = *layout.words;
    table->setTable(words.title);
    const std::vector<std::string> columns(words.columns.begin(), words.columns.begin() + words.ColumnCount());
    table->setTable(FormatLine(columns, layout.headerPadded));
    return table;
}

template <typename Item, typename Text>
std::string Join(const std::vector<Item>& items, const char* separator, Text text)
{
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i > 0 ? separator : "") + text(items[i]);
    return joined;
}

// Six decimals, as "%f" writes them, whatever the process locale says.
std::string Fixed(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

// A constant's value as the lower compiler reads literals.
std::string ConstantText(const CBasicData& value)
{
    switch (value.GetDataType()) {
    case TYPE_BOOL:
        return value.GetBool() ? "true" : "false";
    case TYPE_INT8:
        return std::to_string(value.GetInt8());
    case TYPE_INT16:
        return std::to_string(value.GetInt16());
    case TYPE_INT32:
        return std::to_string(value.GetInt32());
    case TYPE_INT64:
        return std::to_string(value.GetInt64());
    case TYPE_FLOAT:
        return Fixed(value.GetFloat32());
    case TYPE_DOUBLE:
        return Fixed(value.GetDouble64());
    case TYPE_STRING:
        return OperatorDefine::Quotes + value.GetString() + OperatorDefine::Quotes;
    default:
        return "default";
    }
}

// Stores the lines of one statement, each ending in its end mark; how many there are.
int AddStatementLines(const std::string& statement, InputTxt& table)
{
    const std::vector<std::string> pieces = QxRuleText::Lines(statement);
    const std::string_view tail = OperatorDefine::Tailed;
    for (const std::string& piece : pieces) {
        // Made with room for its end mark and line break only: a line of a statement
        // of megabytes that grew by doubling would keep twice its room to the end.
        std::string line;
        line.reserve(piece.size() + tail.size() + 1);
        line.append(piece).append(tail);
        table.setTable(std::move(line));
    }
    return static_cast<int>(pieces.size());
}

// The sizes up to a group: the groups before it, with its declarations and the
// statement table it has so far.
GroupSizes Grown(const GroupSizes& before, size_t declarationBytes, size_t tableBytes)
{
    return {tableBytes, before.tables + tableBytes, before.texts + declarationBytes + tableBytes};
}

std::unique_ptr<InputTxt> NewLogicTable(const std::string& name, std::vector<int>& numbers)
{
    auto table = std::make_unique<InputTxt>(name, numbers);
    table->setTable(LanugageV4::kStatementTable.title);
    table->setTable(LanugageV4::kStatementTable.columns[0]);
    return table;
}

// One of the sizes may grow to so many text ceilings; the record names it so.
struct GroupBudget {
    size_t GroupSizes::*size;
    size_t ceilings;
    const char* name;
};

// What the group texts may grow to, in text ceilings, each row bounding one way in
// which a project makes the compiler repeat what its texts hold once. Every group
// text is held until the last group is compiled, becomes a packed file and, in the
// Debug model, a TXT and a list file; and the rule-language compiler needs some 400
// bytes and 3 us for each byte of the costliest statements, some 20 bytes and 0.1 us
// for a byte of declarations.
const GroupBudget kGroupBudgets[] = {
    // One group's statement table. Written once, the statements of a request fit in
    // its user text, and a statement converted from phrases is mostly shorter than
    // they are; a group packs more only when it lists a statement again (Warning
    // 134). At one ceiling a group costs the rule-language compiler no more memory
    // than the costliest user text of the ceiling.
    {&GroupSizes::table, 1, "输出组的语句表"},
    // The statement tables of all groups: a statement listed in a second group is
    // packed again. Two ceilings let every statement of a user text at the ceiling
    // stand in two groups, and keep the time within twice that of one such group.
    {&GroupSizes::tables, 2, "全部输出组的语句表"},
    // All group texts, each with the declarations of every variable, constant and
    // function: sixteen ceilings hold a hundred groups over a table of some 10,000
    // variables, which cost about 100 MB and 6 s (160 MB in the Debug model).
    {&GroupSizes::texts, 16, "全部输出组的文本"},
};

} // namespace

TransferTxt::TransferTxtPrivate::TransferTxtPrivate(QXLanguageData* data) : languageData(data), logicRow(0) {}

TransferTxt::TransferTxtPrivate::~TransferTxtPrivate() = default;

std::unique_ptr<InputTxt> TransferTxt::TransferTxtPrivate::makeVariable()
{
    std::unique_ptr<InputTxt> table = NewTable(kVariableLayout);
    const auto& products = languageData->GetSystemDefine()->productAttributes;
    for (const auto& [id, variable] : languageData->GetVariableDic()) {
        const auto product = products.find(variable->getProductName());
        if (product == products.end()) {
            languageData->LogoutInfo(Error, QXETransferTxt, QXError::NotDefinedInSystem, 0, -1, "产品名称",
                                     variable->getProductName(), -1);
            break;
        }
        const auto attribute = product->second->attributes.find(variable->getProductProperty());
        if (attribute == product->second->attributes.end()) {
            languageData->LogoutInfo(Error, QXETransferTxt, QXError::NotDefinedInSystem, 0, -1, "产品内属性名称",
                                     variable->getProductProperty(), -1);
            break;
        }
        table->setTable(FormatLine({variable->getValueName(), attribute->second->dataType, variable->getValueKey(),
                                    attribute->second->valueDescription},
                                   kVariableLayout.rowPadded));
    }
    if (languageData->GetErr())
        return nullptr;
    return table;
}

std::unique_ptr<InputTxt> TransferTxt::TransferTxtPrivate::makeConst()
{
    std::unique_ptr<InputTxt> table = NewTable(kConstLayout);
    for (const auto& [name, value] : languageData->GetConstDic())
        table->setTable(FormatLine({name, CCommonMethod::dataTypeToString(value->GetDataType()), ConstantText(*value)},
                                   kConstLayout.rowPadded));
    return table;
}

std::unique_ptr<InputTxt> TransferTxt::TransferTxtPrivate::makeFunc()
{
    std::unique_ptr<InputTxt> table = NewTable(kFuncLayout);
    for (const auto& [key, function] : languageData->GetSystemDefine()->functionDefines) {
        const auto& parameters = function->parasList;
        const std::string types = Join(parameters, ",", [](const FunctionParameter* p) { return p->dataType; });
        const std::string descriptions =
            Join(parameters, ";", [](const FunctionParameter* p) { return p->parasDescription; });
        table->setTable(FormatLine({function->funName, types, function->returnDataType, function->funKey, descriptions},
                                   kFuncLayout.rowPadded));
    }
    return table;
}

bool TransferTxt::TransferTxtPrivate::MakeDeclarations(std::string& text, int* rows)
{
    std::unique_ptr<InputTxt> (TransferTxtPrivate::*const makers[])() = {
        &TransferTxtPrivate::makeVariable, &TransferTxtPrivate::makeConst, &TransferTxtPrivate::makeFunc};
    *rows = 0;
    for (auto make : makers) {
        const std::unique_ptr<InputTxt> table = (this->*make)();
        if (!table)
            return false;
        *rows += table->getRow();
        table->MoveLinesTo(text);
    }
    return true;
}

void TransferTxt::TransferTxtPrivate::UnknownStatement(int number)
{
    languageData->LogoutInfo(Error, QXETransferTxt, QXError::LogicNoMissing, -1, -1, "YlcFileInfo",
                             std::to_string(number), -1);
}

void TransferTxt::TransferTxtPrivate::makeLogics(std::map<int, std::vector<QxLogicData*>>& logicMap,
                                                 size_t declarationBytes,
                                                 std::vector<std::unique_ptr<InputTxt>>& tables)
{
    logicRow += kLogicHeaderRows;
    const auto& groups = languageData->GetSystemDefine()->ylcFileInfo->fileInfoList;
    if (groups.empty()) {
        tables.push_back(AllStatementsTable(logicMap));
        return;
    }
    const auto& logics = languageData->GetLogics();
    GroupSizes before{0, 0, 0}; // of the groups written before
    for (YlcFileInfoData* group : groups) {
        std::unique_ptr<InputTxt> table = NewLogicTable(group->ylcId, group->logicNoList);
        // Checked as the text grows, from a group's declarations on: a group that
        // lists one statement thousands of times stops at the budget, not at its
        // end; and no group is written, so that none is compiled for a refused request.
        const auto fits = [&] {
            if (WithinBudgets(*group, Grown(before, declarationBytes, table->getBytes())))
                return true;
            tables.clear();
            return false;
        };
        if (!fits())
            return;
        for (int number : group->logicNoList) {
            const auto links = logicMap.find(number);
            if (links == logicMap.end()) {
                UnknownStatement(number);
                break;
            }
            for (QxLogicData* link : links->second) {
                const auto logic = logics.find(link->logicNo);
                if (logic == logics.end()) {
                    UnknownStatement(link->logicNo);
                    break;
                }
                link->rowCount = AddStatementLines(logic->second->GetBasicLogic(), *table);
                if (!fits())
                    return;
            }
        }
        // A group written without some of its statements would compile as if
        // complete: this group and every later one are left out.
        if (languageData->GetErr())
            return;
        before = Grown(before, declarationBytes, table->getBytes());
        tables.push_back(std::move(table));
    }
}

bool TransferTxt::TransferTxtPrivate::WithinBudgets(const YlcFileInfoData& group, const GroupSizes& sizes)
{
    for (const GroupBudget& budget : kGroupBudgets) {
        const size_t limit = budget.ceilings * languageData->GetTextCeiling();
        if (sizes.*budget.size <= limit)
            continue;
        languageData->Logout(Error, QXETransferTxt, QXError::DataOutOfRange, -1, -1,
                             {{"ylcId", group.ylcId}, {"名称", budget.name}, {"最大字节数", std::to_string(limit)}},
                             -1);
        return false;
    }
    return true;
}

// Every statement, each under the first user statement (lowest number) whose
// links name it, or under its own number when none does.
std::unique_ptr<InputTxt>
TransferTxt::TransferTxtPrivate::AllStatementsTable(std::map<int, std::vector<QxLogicData*>>& logicMap)
{
    std::map<int, std::pair<int, QxLogicData*>> firstLink;
    for (const auto& [number, links] : logicMap) {
        for (QxLogicData* link : links)
            firstLink.emplace(link->logicNo, std::make_pair(number, link));
    }
    std::vector<int> none;
    std::unique_ptr<InputTxt> table = NewLogicTable(kDefaultGroup, none);
    for (const auto& [logicNo, logic] : languageData->GetLogics()) {
        const auto found = firstLink.find(logicNo);
        table->setNoVec(found == firstLink.end() ? logicNo : found->second.first);
        const int rows = AddStatementLines(logic->GetBasicLogic(), *table);
        if (found != firstLink.end())
            found->second.second->rowCount = rows;
    }
    return table;
}

void TransferTxt::TransferTxtPrivate::TransferFile(std::map<int, std::vector<QxLogicData*>>& logicMap,
                                                   std::vector<QXFileInfo*>& files)
{
    std::string declarations;
    int rows = 0;
    if (!MakeDeclarations(declarations, &rows))
        return;
    logicRow += rows;
    std::vector<std::unique_ptr<InputTxt>> tables;
    makeLogics(logicMap, declarations.size(), tables);
    // Room for every record first: a record once made is in the caller's list.
    files.reserve(files.size() + tables.size());
    for (const std::unique_ptr<InputTxt>& table : tables) {
        std::string text = declarations;
        table->MoveLinesTo(text);
        std::vector<int> numbers = table->getNoVec();
        if (languageData->GetLogLevel() < Info)
            languageData->Logout(Debug, QXETransferTxt, "\n标准输入文件id:" + table->GetName() + "\n" + text + "\n",
                                 -1);
        files.push_back(new QXFileInfo(table->GetName(), numbers, std::move(text)));
    }
}

std::string TransferTxt::TransferTxtPrivate::tansferGetTokenList()
{
    std::string declarations;
    int rows = 0;
    return MakeDeclarations(declarations, &rows) ? declarations : std::string();
}

std::map<TransferConfigType, std::string> TransferTxt::TransferTxtPrivate::getConfigMap()
{
    const BasicConfig& config = *languageData->GetSystemDefine()->configInfo->basicConfig;
    return {
        {TRANSFER_CONFIG_VM_FILE_TYPE, std::to_string(config.vmFileType)},
        {TRANSFER_CONFIG_VM_FILE_VERSION, config.vmFileVersion},
        {TRANSFER_CONFIG_LOGOUT_LEVEL, std::to_string(config.logLevel)},
        {TRANSFER_CONFIG_VM_FILE_VAR, config.vmFileVar},
        {TRANSFER_CONFIG_VM_FILE_FUN, config.vmFileFun},
        {TRANSFER_CONFIG_MAX_LOGIC_SEG_BYTES, std::to_string(config.maxLogicSegBytes)},
        {TRANSFER_CONFIG_MAX_LOGIC_TRIGGERED, std::to_string(config.maxLogicTriggered)},
        {TRANSFER_CONFIG_LOGIC_NO, config.logicNo},
    };
}

bool TransferTxt::TransferTxtPrivate::Init(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& files)
{
    if (languageData)
        return true;
    ownData = std::make_unique<QXLanguageData>();
    languageData = ownData.get();
    return languageData->LoadData(compileMode, files);
}

} // namespace QuixaLanugage
