#include "LogicEventMakeFile.h"

#include <cstdlib>
#include <set>

#include "BasicData.h"
#include "LanguageData.h"
#include "MakefileMethod.h"
#include "StringUtil.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"

namespace LanugageV4 {

namespace {

const char* const kLogicTableName = "逻辑数据表";
const char* const kEventTableName = "事件表";
const char* const kEventIndexTableName = "事件索引表";

// One event record: the flags and at most nine uint32 values of five bytes each.
const int kEventRecordMaxSize = 1 + 9 * 5;
// An array header takes at most five bytes.
const int kArrayHeaderMaxSize = 5;
// One index record: a variable id and an offset, each at most five bytes.
const int kIndexRecordMaxSize = 2 * 5;

CSyntaxTreeNode* ChildAt(CSyntaxTreeNode* node, size_t index)
{
    if (node == nullptr || node->GetChilds().size() <= index)
        return nullptr;
    return node->GetChilds()[index];
}

CSyntaxTreeNode* EventCondition(CSyntaxTreeNode* statement)
{
    return ChildAt(ChildAt(statement, 0), 0);
}

CSyntaxTreeNode* ParticipatingCondition(CSyntaxTreeNode* statement)
{
    return ChildAt(ChildAt(statement, 0), 1);
}

TokenTypeE TypeOf(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType();
}

// A variable triggers its statement unless it is passed directly to a function.
bool IsTriggerVariable(CSyntaxTreeNode* node)
{
    if (TypeOf(node) != TOKEN_VARIABLE)
        return false;
    CSyntaxTreeNode* parent = node->GetParent();
    return parent == nullptr || TypeOf(parent) != TOKEN_FUNCTION;
}

uint32_t VariableId(CToken* token)
{
    return static_cast<uint32_t>(std::strtol(token->GetTokenID().c_str(), nullptr, 10));
}

void LogEventTableError(CLanguageData* data, int code)
{
    MakefileMethod::LogTableError(data, code, kEventTableName);
}

// Copies the bytes written into a blob; a write that did not fit is the table's
// error rather than a table cut short.
msgpack_blob* FinishTable(CLanguageData* data, PackContext& ctx, int code, const char* tableName)
{
    if (ctx.Failed() || ctx.Length() == 0) {
        MakefileMethod::LogTableError(data, code, tableName);
        return nullptr;
    }
    return ctx.ToBlob();
}

}  // namespace

CLogicEventMakeFile::CLogicEventMakeFile(CLanguageData* data) : data_(data) {}

CLogicEventMakeFile::~CLogicEventMakeFile()
{
    // Each packed part is owned by exactly one table entry; shared entries were
    // never copied into the table.
    for (LogicData& entry : logics_)
        FreeMsgpackBlob(entry.packData);
    logics_.clear();
    CSyntaxTreeNode::ReleaseSyntaxNode(eventRoots_);
}

void CLogicEventMakeFile::LogicEventMethod(std::vector<CSyntaxTreeNode*>& trees)
{
    FilterEvent(trees);
    if (data_->HasErr())
        return;
    statements_ = trees;
    GetLogicPostForEventExce();
}

void CLogicEventMakeFile::FilterEvent(std::vector<CSyntaxTreeNode*>& trees)
{
    CSyntaxTreeVistor visitor;
    for (CSyntaxTreeNode* statement : trees) {
        CSyntaxTreeNode* event = EventCondition(statement);
        CSyntaxTreeNode* participating = ParticipatingCondition(statement);
        isEvent(event);
        if (data_->HasErr())
            return;
        isConditionBool(event, participating);
        if (data_->HasErr())
            return;

        std::vector<CSyntaxTreeNode*> nodes;
        visitor.PreOrder(event, nodes);
        for (CSyntaxTreeNode* node : nodes) {
            if (IsTriggerVariable(node))
                eventLists_[VariableId(node->GetToken())];
        }

        // The split works on a copy: the statement tree stays as the passes left it.
        CSyntaxTreeNode* root = new CSyntaxTreeNode(statement->GetToken()->Copy(), nullptr, nullptr);
        root->Add(event->Copy());
        visitor.DownHighLevelOperator(root, "||", "&&");
        const std::vector<CSyntaxTreeNode*> alternatives = visitor.Split(root);
        events_.insert(events_.end(), alternatives.begin(), alternatives.end());
        eventRoots_.push_back(root);
    }

    if (eventLists_.empty()) {
        LogEventTableError(data_, 5006);
        return;
    }
    data_->Logout(LEVEL_INFO, MODULE_OPTIMIZER, "逻辑语句拆分：");
    // The listing is costly: build it only when its Debug records will be kept.
    if (!data_->IsEmitted(LEVEL_DEBUG))
        return;
    for (CSyntaxTreeNode* event : events_) {
        std::vector<CSyntaxTreeNode*> nodes;
        std::string text;
        visitor.InOrderIDStr(event, nodes, text);
        data_->Logout(LEVEL_DEBUG, MODULE_OPTIMIZER,
                      "逻辑编号=" + std::to_string(event->GetToken()->GetRowNo()) + " --> " + text);
    }
}

void CLogicEventMakeFile::isEvent(CSyntaxTreeNode* condition)
{
    if (condition == nullptr) {
        data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, 5003, -1, -1, {});
        return;
    }
    std::vector<CSyntaxTreeNode*> nodes;
    PostOrder(condition, nodes);
    for (CSyntaxTreeNode* node : nodes) {
        if (IsTriggerVariable(node))
            return;
    }
    CToken* token = condition->GetToken();
    data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, 5003, token->GetSrcRowNo(), token->GetPos(), {});
}

void CLogicEventMakeFile::isConditionBool(CSyntaxTreeNode* event, CSyntaxTreeNode* participating)
{
    for (CSyntaxTreeNode* condition : {event, participating}) {
        if (condition == nullptr) {
            data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, 3801, -1, -1, {});
            continue;
        }
        if (condition->GetReturnType() == TYPE_BOOL)
            continue;
        CToken* token = condition->GetToken();
        data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, 3801, token->GetSrcRowNo(), token->GetPos(),
                      {{"tokenValue", token->GetTokenValue()}});
    }
}

void CLogicEventMakeFile::GetLogicPostForEventExce()
{
    std::map<unsigned int, LogicDataMapInfo> numbering;
    // Events by statement number, in filing order: one look-up per statement.
    std::map<int, std::vector<CSyntaxTreeNode*>> eventsByRow;
    for (CSyntaxTreeNode* event : events_)
        eventsByRow[event->GetToken()->GetRowNo()].push_back(event);

    bool failed = false;
    for (CSyntaxTreeNode* statement : statements_) {
        const int row = statement->GetToken()->GetRowNo();
        CSyntaxTreeNode* participating = ParticipatingCondition(statement);
        const bool hasFalseAction = ExistFalseAction(statement);
        CSyntaxTreeNode* results = ChildAt(statement, 1);
        CSyntaxTreeNode* trueAction = hasFalseAction ? ChildAt(results, 0) : results;
        CSyntaxTreeNode* falseAction = hasFalseAction ? ChildAt(results, 1) : nullptr;

        for (CSyntaxTreeNode* event : eventsByRow[row]) {
            std::vector<CToken*> variables;
            PostOrderEvent(event, variables);

            EventItem item;
            item.logicNo = row;
            const struct {
                CSyntaxTreeNode* node;
                logicType type;
                int32_t* typeIndex;
                int32_t* entryIndex;
            } parts[] = {
                {event, LOGIC_TYPE_EVENT, &item.eventTypeIndex, &item.eventEntryIndex},
                {participating, LOGIC_TYPE_PARTICIPATING, &item.partTypeIndex, &item.partEntryIndex},
                {trueAction, LOGIC_TYPE_ACTION, &item.trueTypeIndex, &item.trueEntryIndex},
                {falseAction, LOGIC_TYPE_ACTION, &item.falseTypeIndex, &item.falseEntryIndex},
            };
            const size_t partCount = hasFalseAction ? 4 : 3;  // without one, both false numbers stay -1
            for (size_t i = 0; i < partCount && !failed; ++i) {
                GetLogicData(parts[i].node, logics_, numbering, parts[i].type, *parts[i].typeIndex,
                             *parts[i].entryIndex);
                failed = data_->HasErr();
            }
            if (failed)
                break;
            GenerateEvents(item, variables);
            if ((failed = data_->HasErr()))
                break;
        }
        if (failed)
            break;
    }

    for (auto& typeEntry : numbering) {
        for (auto& keyEntry : typeEntry.second.byKey) {
            for (LogicData* object : keyEntry.second)
                delete object;  // its bytes belong to the table entry copied from it
        }
    }
}

void CLogicEventMakeFile::GetLogicData(CSyntaxTreeNode* node, std::vector<LogicData>& logics,
                                       std::map<unsigned int, LogicDataMapInfo>& numbering, logicType type,
                                       int& typeIndex, int& entryIndex)
{
    LogicData* object = new LogicData;
    object->type = type;
    object->typeIndex = 0x7fffffff;
    PostOrder(node, object->nodes);
    object->Sha1(data_);
    if (object->packData == nullptr || data_->HasErr()) {
        FreeMsgpackBlob(object->packData);
        delete object;
        return;
    }

    LogicDataMapInfo& info = numbering[static_cast<unsigned int>(type)];
    std::vector<LogicData*>& sameKey = info.byKey[object->key];
    LogicData* match = nullptr;
    for (LogicData* candidate : sameKey) {
        if (candidate->EqualPackData(object))
            match = candidate;
    }
    if (match != nullptr) {
        typeIndex = match->typeIndex;
        entryIndex = match->entryIndex;
        FreeMsgpackBlob(object->packData);
        delete object;
        return;
    }

    object->typeIndex = static_cast<int32_t>(info.count++);
    object->entryIndex = static_cast<int32_t>(logics.size());
    sameKey.push_back(object);
    logics.push_back(*object);
    typeIndex = object->typeIndex;
    entryIndex = object->entryIndex;
}

bool CLogicEventMakeFile::ExistFalseAction(CSyntaxTreeNode* root)
{
    CSyntaxTreeNode* results = ChildAt(root, 1);
    return results != nullptr && results->GetToken()->GetSrcValue() == ":";
}

void CLogicEventMakeFile::PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& out)
{
    if (node == nullptr)
        return;
    for (CSyntaxTreeNode* child : node->GetChilds())
        PostOrder(child, out);
    out.push_back(node);
}

void CLogicEventMakeFile::PostOrderEvent(CSyntaxTreeNode* node, std::vector<CToken*>& out)
{
    std::vector<CSyntaxTreeNode*> nodes;
    PostOrder(node, nodes);
    for (CSyntaxTreeNode* each : nodes) {
        if (TypeOf(each) == TOKEN_VARIABLE)
            out.push_back(each->GetToken());
    }
}

void CLogicEventMakeFile::GenerateEvents(EventItem item, std::vector<CToken*> variables)
{
    std::set<uint32_t> ids;
    for (CToken* token : variables)
        ids.insert(VariableId(token));
    std::vector<const std::vector<EventItem>*> filed;
    for (uint32_t id : ids) {
        auto list = eventLists_.find(id);
        if (list != eventLists_.end()) {
            list->second.push_back(item);
            filed.push_back(&list->second);
        }
    }

    long long limit = 0;
    if (!CStringUtil::strToInt(data_->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_TRIGGERED), &limit)) {
        LogEventTableError(data_, 5013);
        return;
    }
    if (limit < 1)
        return;
    // Every list was within the limit before this record, so only the lists that just
    // grew can be over it now.
    for (const std::vector<EventItem>* list : filed) {
        if (static_cast<long long>(list->size()) > limit) {
            LogEventTableError(data_, 5000);
            return;
        }
    }
}

int CLogicEventMakeFile::GetMsgpackBufferLogicsMaxSize()
{
    int size = 14;
    for (const LogicData& entry : logics_)
        size += entry.packData != nullptr ? static_cast<int>(entry.packData->length) : 0;
    return size;
}

int CLogicEventMakeFile::GetMsgpackBufferEventSubMaxSize()
{
    return kEventRecordMaxSize;
}

int CLogicEventMakeFile::GetMsgpackBufferEventMaxSize()
{
    int size = 0;
    for (const auto& list : eventLists_)
        size += kArrayHeaderMaxSize + kEventRecordMaxSize * static_cast<int>(list.second.size());
    return size;
}

msgpack_blob* CLogicEventMakeFile::GetLogicsTable()
{
    if (data_->GetErr() != nullptr)
        return nullptr;
    MakefileMethod::LogTableBanner(data_, kLogicTableName);

    const int size = GetMsgpackBufferLogicsMaxSize();
    unsigned char* buffer = new unsigned char[size];
    PackContext ctx(buffer, size);
    bool ok = true;
    for (LogicData& entry : logics_) {
        msgpack_blob* packed = entry.MsgpackPack(true, data_);
        if (packed == nullptr) {
            ok = false;  // its error is logged already
            break;
        }
        ctx.PackInsert(packed->data, packed->length);
        FreeMsgpackBlob(packed);
        MakefileMethod::LogEmptyDebug(data_);
    }
    msgpack_blob* table = ok ? FinishTable(data_, ctx, 5008, kLogicTableName) : nullptr;
    delete[] buffer;
    return table;
}

uint32_t CLogicEventMakeFile::EntryOffset(int32_t entryIndex)
{
    if (entryOffsets_.size() != logics_.size() + 1) {
        entryOffsets_.assign(1, 0);
        for (const LogicData& entry : logics_)
            entryOffsets_.push_back(entryOffsets_.back() + (entry.packData != nullptr ? entry.packData->length : 0));
    }
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= logics_.size())
        return 0;
    return entryOffsets_[entryIndex];
}

uint32_t CLogicEventMakeFile::EntryLength(int32_t entryIndex)
{
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= logics_.size())
        return 0;
    const msgpack_blob* packed = logics_[entryIndex].packData;
    return packed != nullptr ? packed->length : 0;
}

msgpack_blob* CLogicEventMakeFile::getEventItem(EventItem item)
{
    const bool withStatementNo = data_->GetLanguageConfigFlag(Y_CONFIG_LOGIC_NO, "1");
    const bool withFalseAction = item.falseTypeIndex != -1;
    const int flags = (withFalseAction ? 15 : 7) + (withStatementNo ? 16 : 0);

    const int size = GetMsgpackBufferEventSubMaxSize();
    unsigned char* buffer = new unsigned char[size];
    PackContext ctx(buffer, size);

    // Every event writes nine values: their dumps are built only when they are logged.
    const bool dump = MakefileMethod::DumpWanted(data_);
    unsigned char* mark = ctx.Current();
    ctx.PackUnsigned(static_cast<uint64_t>(flags));
    if (dump)
        MakefileMethod::MsgpackDebugMsg(data_, buffer, &ctx, mark, "事件内容",
                                        CBasicData(static_cast<signed char>(flags)));

    auto write = [&](const char* label, uint32_t value) {
        unsigned char* before = ctx.Current();
        ctx.PackUnsigned(value);
        if (dump)
            MakefileMethod::MsgpackDebugMsg(data_, buffer, &ctx, before, label, CBasicData(static_cast<int>(value)));
    };
    const struct {
        const char* label;
        int32_t entryIndex;
    } parts[] = {
        {"触发条件偏移量", item.eventEntryIndex},
        {"参与条件偏移量", item.partEntryIndex},
        {"真动作偏移量", item.trueEntryIndex},
        {"假动作偏移量", item.falseEntryIndex},
    };
    const size_t partCount = withFalseAction ? 4 : 3;
    for (size_t i = 0; i < partCount; ++i) {
        write(parts[i].label, EntryOffset(parts[i].entryIndex));
        write("逻辑数据长度", EntryLength(parts[i].entryIndex));
    }
    if (withStatementNo)
        write("语句行号", static_cast<uint32_t>(item.logicNo));

    msgpack_blob* record = FinishTable(data_, ctx, 5006, kEventTableName);
    delete[] buffer;
    return record;
}

msgpack_blob* CLogicEventMakeFile::getEventTableSub(std::vector<EventItem>& items)
{
    const size_t size = kArrayHeaderMaxSize + kEventRecordMaxSize * items.size();
    unsigned char* buffer = new unsigned char[size];
    PackContext ctx(buffer, size);

    unsigned char* mark = ctx.Current();
    ctx.PackArraySize(static_cast<uint32_t>(items.size()));
    MakefileMethod::MsgpackDebugMsg(data_, buffer, &ctx, mark, "事件变量数组元素",
                                    CBasicData(static_cast<int>(items.size())));
    MakefileMethod::LogEmptyDebug(data_);

    bool ok = true;
    for (const EventItem& item : items) {
        msgpack_blob* record = getEventItem(item);
        if (record == nullptr) {
            ok = false;
            break;
        }
        ctx.PackInsert(record->data, record->length);
        FreeMsgpackBlob(record);
        MakefileMethod::LogEmptyDebug(data_);
    }
    msgpack_blob* list = ok ? FinishTable(data_, ctx, 5006, kEventTableName) : nullptr;
    delete[] buffer;
    return list;
}

msgpack_blob* CLogicEventMakeFile::GetEventTable()
{
    if (data_->GetErr() != nullptr)
        return nullptr;
    MakefileMethod::LogTableBanner(data_, kEventTableName);

    const int size = GetMsgpackBufferEventMaxSize();
    unsigned char* buffer = new unsigned char[size > 0 ? size : 1];
    PackContext ctx(buffer, size);
    eventIndex_.clear();
    runningOffset_ = 0;
    bool ok = true;
    for (auto& list : eventLists_) {
        msgpack_blob* packed = getEventTableSub(list.second);
        if (packed == nullptr) {
            ok = false;
            break;
        }
        ctx.PackInsert(packed->data, packed->length);
        EventIndex index;
        index.variableId = list.first;
        index.offset = runningOffset_;
        index.length = static_cast<int32_t>(packed->length);
        eventIndex_.push_back(index);
        runningOffset_ += index.length;
        FreeMsgpackBlob(packed);
    }
    msgpack_blob* table = ok ? FinishTable(data_, ctx, 5006, kEventTableName) : nullptr;
    delete[] buffer;
    return table;
}

msgpack_blob* CLogicEventMakeFile::GetEventIndexTable()
{
    if (data_->GetErr() != nullptr)
        return nullptr;
    MakefileMethod::LogTableBanner(data_, kEventIndexTableName);

    const size_t size = kArrayHeaderMaxSize + kIndexRecordMaxSize * eventIndex_.size();
    unsigned char* buffer = new unsigned char[size];
    PackContext ctx(buffer, size);

    auto write = [&](const char* label, int64_t value, const CBasicData& shown) {
        unsigned char* mark = ctx.Current();
        ctx.PackSigned(value);
        MakefileMethod::MsgpackDebugMsg(data_, buffer, &ctx, mark, label, shown);
    };
    unsigned char* mark = ctx.Current();
    ctx.PackArraySize(static_cast<uint32_t>(eventIndex_.size()));
    MakefileMethod::MsgpackDebugMsg(data_, buffer, &ctx, mark, "数组元素",
                                    CBasicData(static_cast<int>(eventIndex_.size())));
    for (const EventIndex& index : eventIndex_) {
        write("变量id", index.variableId, CBasicData(static_cast<int>(index.variableId)));
        write("偏移量", index.offset, CBasicData(static_cast<int>(index.offset)));
    }
    MakefileMethod::LogEmptyDebug(data_);

    msgpack_blob* table = FinishTable(data_, ctx, 5012, kEventIndexTableName);
    delete[] buffer;
    return table;
}

}  // namespace LanugageV4
