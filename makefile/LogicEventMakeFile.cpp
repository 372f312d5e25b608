#include "makefile/LogicEventMakeFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <utility>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/SyntaxTreeVistor.h"
#include "language/Token.h"
#include "language/TreeListing.h"
#include "makefile/MakefileMethod.h"
#include "makefile/TablePacker.h"
#include "makefile/VmFileFormat.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

const VmTableRow& kLogicTable = VmTableOf(VM_TABLE_LOGIC_DATA);
const VmTableRow& kEventTable = VmTableOf(VM_TABLE_EVENT);
const VmTableRow& kEventIndexTable = VmTableOf(VM_TABLE_EVENT_INDEX);

// One event record: the flags and at most nine uint32 values of five bytes each.
const int kEventRecordMaxSize = 1 + 9 * 5;
// The events one statement may split into when no limit per trigger variable is set.
constexpr std::size_t kMaxEventsPerStatement = 4096;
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

bool HasTriggerVariable(const std::vector<CSyntaxTreeNode*>& nodes)
{
    return std::any_of(nodes.begin(), nodes.end(), IsTriggerVariable);
}

const std::string& ValueOf(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenValue();
}

bool IsStatementRoot(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    return token->GetTokenValue() == OperatorDefine::At || token->GetSrcValue() == OperatorDefine::At;
}

// Distributing "&&" over "||" rewrites the tree and a copy drops empty child slots:
// a condition with either has to be split on a copy so that the statement tree stays
// as the passes left it. Every other condition splits the same way in place.
bool SplitNeedsCopy(const std::vector<CSyntaxTreeNode*>& nodes)
{
    for (CSyntaxTreeNode* each : nodes) {
        const bool isAnd = ValueOf(each) == OperatorDefine::And;
        for (CSyntaxTreeNode* child : each->GetChilds()) {
            if (child == nullptr || (isAnd && ValueOf(child) == OperatorDefine::Or))
                return true;
        }
    }
    return false;
}

void LogEventTableError(CLanguageData* data, int code)
{
    MakefileMethod::LogTableError(data, code, kEventTable.name);
}

} // namespace

CLogicEventMakeFile::CLogicEventMakeFile(CLanguageData* data) : data_(data) {}

CLogicEventMakeFile::~CLogicEventMakeFile()
{
    // Each packed part is owned by exactly one table entry; shared entries were
    // never copied into the table.
    for (LogicData& entry : logics_)
        FreeMsgpackBlob(entry.packData);
    logics_.clear();
    CSyntaxTreeNode::ReleaseSyntaxNode(eventCopies_);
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
    // An unreadable limit is reported when the records are filed.
    long long limit = 0;
    const bool capped =
        CStringUtil::strToInt(data_->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_TRIGGERED), &limit) && limit < 1;
    onCopy_.clear();
    for (CSyntaxTreeNode* statement : trees) {
        CSyntaxTreeNode* event = EventCondition(statement);
        CSyntaxTreeNode* participating = ParticipatingCondition(statement);
        const std::vector<CSyntaxTreeNode*>& nodes = NodesOf(event);
        isEvent(event, nodes);
        if (data_->HasErr())
            return;
        isConditionBool(event, participating);
        if (data_->HasErr())
            return;
        RegisterTriggerVariables(nodes);
        onCopy_.push_back(SplitNeedsCopy(nodes));
        if (capped)
            CheckEventCount(event, onCopy_.back(), visitor);
        if (data_->HasErr())
            return;
    }

    if (eventLists_.empty()) {
        LogEventTableError(data_, kEventTable.packingError);
        return;
    }
    data_->Logout(LEVEL_INFO, MODULE_OPTIMIZER, "逻辑语句拆分：");
    LogSplit(trees, visitor);
}

// The events of each statement are built again for their records; the listing keeps
// none of them.
void CLogicEventMakeFile::LogSplit(std::vector<CSyntaxTreeNode*>& trees, CSyntaxTreeVistor& visitor)
{
    if (!data_->IsEmitted(LEVEL_DEBUG))
        return;
    CTreeListing listing(data_->GetLogHandle(), LEVEL_DEBUG, MODULE_OPTIMIZER, true);
    for (size_t i = 0; i < trees.size(); ++i) {
        ForEachEvent(trees[i], onCopy_[i], visitor, false, [&listing](CSyntaxTreeNode* event) {
            listing.Log(event);
            return true;
        });
    }
}

// A condition is as deep as its statement nests: its nodes are listed without
// recursion, into room that every condition reuses.
const std::vector<CSyntaxTreeNode*>& CLogicEventMakeFile::NodesOf(CSyntaxTreeNode* condition)
{
    walked_.clear();
    walker_.PreOrder(condition, walked_);
    return walked_;
}

void CLogicEventMakeFile::RegisterTriggerVariables(const std::vector<CSyntaxTreeNode*>& nodes)
{
    for (CSyntaxTreeNode* each : nodes) {
        if (IsTriggerVariable(each))
            eventLists_[VariableId(each->GetToken())];
    }
}

// A condition without "&&" over "||" splits in place: its events are nodes of the
// statement tree itself, which outlives this object as the statements and the logic
// entries' node lists already require. Any other condition is rewritten on a copy, one
// event at a time; the event belongs to this object while take looks at it, and after
// that only when keep asks for it.
bool CLogicEventMakeFile::ForEachEvent(CSyntaxTreeNode* statement, bool onCopy, CSyntaxTreeVistor& visitor, bool keep,
                                       const std::function<bool(CSyntaxTreeNode*)>& take)
{
    CSyntaxTreeNode* event = EventCondition(statement);
    if (!IsStatementRoot(statement))
        return true; // a statement that is no "@" root has no events
    if (!onCopy) {
        if (!visitor.SplitsBelow(event))
            return take(event);
        for (CSyntaxTreeNode* alternative : visitor.SplitNode(event, OperatorDefine::Or)) {
            if (!take(alternative))
                return false;
        }
        return true;
    }
    const bool split = visitor.SplitDistributed(event, [&](CSyntaxTreeNode* copy) {
        const bool taken = take(copy);
        if (keep)
            eventCopies_.push_back(copy);
        else
            CSyntaxTreeNode::ReleaseSyntaxNode(copy);
        return taken;
    });
    if (visitor.StackRanOut())
        LogStackTooSmall(event);
    return split;
}

// The rewrite of a condition gave up for want of stack.
void CLogicEventMakeFile::LogStackTooSmall(CSyntaxTreeNode* condition)
{
    CToken* token = condition->GetToken();
    data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::StackTooSmall, token->GetSrcRowNo(), token->GetPos(),
                  {{"tokenValue", token->GetTokenValue()}});
}

// With no limit on the events of a trigger variable, a statement may still not split
// into more events than this: the split multiplies the condition, so one short
// statement could otherwise ask for more time and memory than any controller has.
void CLogicEventMakeFile::CheckEventCount(CSyntaxTreeNode* condition, bool onCopy, CSyntaxTreeVistor& visitor)
{
    const size_t events = onCopy         ? visitor.CountDistributedParts(condition, kMaxEventsPerStatement)
        : visitor.SplitsBelow(condition) ? visitor.SplitNode(condition, OperatorDefine::Or).size()
                                         : 1;
    if (onCopy && visitor.StackRanOut()) {
        LogStackTooSmall(condition);
        return;
    }
    if (events <= kMaxEventsPerStatement)
        return;
    CToken* token = condition->GetToken();
    data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::EventTriggersOverLimit, token->GetSrcRowNo(),
                  token->GetPos(),
                  {{kEventTable.name, CCommonMethod::errorString(ErrorCode::EventTriggersOverLimit)},
                   {"事件数上限", std::to_string(kMaxEventsPerStatement)}});
}

void CLogicEventMakeFile::isEvent(CSyntaxTreeNode* condition, const std::vector<CSyntaxTreeNode*>& nodes)
{
    if (condition == nullptr) {
        data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::EventWithoutVariable, -1, -1, {});
        return;
    }
    if (HasTriggerVariable(nodes))
        return;
    CToken* token = condition->GetToken();
    data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::EventWithoutVariable, token->GetSrcRowNo(), token->GetPos(),
                  {});
}

void CLogicEventMakeFile::isConditionBool(CSyntaxTreeNode* event, CSyntaxTreeNode* participating)
{
    for (CSyntaxTreeNode* condition : {event, participating}) {
        if (condition == nullptr) {
            data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::SyntaxError, -1, -1, {});
            continue;
        }
        if (condition->GetReturnType() == TYPE_BOOL)
            continue;
        CToken* token = condition->GetToken();
        data_->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::SyntaxError, token->GetSrcRowNo(), token->GetPos(),
                      {{"tokenValue", token->GetTokenValue()}});
    }
}

void CLogicEventMakeFile::GetLogicPostForEventExce()
{
    LogicNumbering numbering;
    CSyntaxTreeVistor visitor;
    // The dump of the logic-data table packs every entry again from its nodes.
    const bool keepEvents = MakefileMethod::DumpWanted(data_);
    for (size_t i = 0; i < statements_.size() && i < onCopy_.size(); ++i) {
        CSyntaxTreeNode* statement = statements_[i];
        EventItem item;
        item.logicNo = statement->GetToken()->GetRowNo();
        bool first = true;
        const bool recorded = ForEachEvent(statement, onCopy_[i], visitor, keepEvents, [&](CSyntaxTreeNode* event) {
            const bool eventOnly = !first;
            first = false;
            return RecordEvent(statement, event, eventOnly, item, numbering);
        });
        if (!recorded)
            break;
    }
    // Each entry's bytes belong to the table entry copied from it.
    for (auto& typeEntry : numbering) {
        for (auto& keyEntry : typeEntry.second.byKey) {
            for (LogicData* object : keyEntry.second)
                delete object;
        }
    }
}

// One record for an event of the statement; false after an error. The parts that all
// events of a statement share are numbered with its first event only.
bool CLogicEventMakeFile::RecordEvent(CSyntaxTreeNode* statement, CSyntaxTreeNode* event, bool eventOnly,
                                      EventItem& item, LogicNumbering& numbering)
{
    std::vector<CToken*> variables;
    PostOrderEvent(event, variables);
    if (!NumberParts(statement, event, eventOnly, item, numbering))
        return false;
    GenerateEvents(item, std::move(variables));
    return !data_->HasErr();
}

// Numbers the event condition and, unless eventOnly, the parts every event of the
// statement shares: they are numbered with its first event, the later ones would only
// find those entries again. Without a false action both its numbers stay -1.
bool CLogicEventMakeFile::NumberParts(CSyntaxTreeNode* statement, CSyntaxTreeNode* event, bool eventOnly,
                                      EventItem& item, LogicNumbering& numbering)
{
    const bool hasFalseAction = ExistFalseAction(statement);
    CSyntaxTreeNode* results = ChildAt(statement, 1);
    const struct {
        CSyntaxTreeNode* node;
        logicType type;
        int32_t* typeIndex;
        int32_t* entryIndex;
    } parts[] = {
        {event, LOGIC_TYPE_EVENT, &item.eventTypeIndex, &item.eventEntryIndex},
        {ParticipatingCondition(statement), LOGIC_TYPE_PARTICIPATING, &item.partTypeIndex, &item.partEntryIndex},
        {hasFalseAction ? ChildAt(results, 0) : results, LOGIC_TYPE_ACTION, &item.trueTypeIndex, &item.trueEntryIndex},
        {hasFalseAction ? ChildAt(results, 1) : nullptr, LOGIC_TYPE_ACTION, &item.falseTypeIndex,
         &item.falseEntryIndex},
    };
    const size_t count = eventOnly ? 1 : hasFalseAction ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        GetLogicData(parts[i].node, logics_, numbering, parts[i].type, *parts[i].typeIndex, *parts[i].entryIndex);
        if (data_->HasErr())
            return false;
    }
    return true;
}

void CLogicEventMakeFile::GetLogicData(CSyntaxTreeNode* node, std::vector<LogicData>& logics, LogicNumbering& numbering,
                                       logicType type, int& typeIndex, int& entryIndex)
{
    // Most parts repeat one already numbered: they are packed in the reused room and
    // only a new entry gets an object of its own.
    LogicData& part = packRoom_;
    part.type = type;
    part.typeIndex = 0x7fffffff;
    part.entryIndex = 0;
    part.nodes.clear();
    walker_.PostOrder(node, part.nodes);
    if (!part.Pack(data_) || data_->HasErr()) {
        FreeMsgpackBlob(part.packData);
        part.packData = nullptr;
        return;
    }

    LogicDataMapInfo& info = numbering[static_cast<unsigned int>(type)];
    const std::string_view bytes(reinterpret_cast<const char*>(part.packData->data), part.packData->length);
    auto known = info.byBytes.find(bytes);
    if (known != info.byBytes.end()) {
        typeIndex = known->second->typeIndex;
        entryIndex = known->second->entryIndex;
        FreeMsgpackBlob(part.packData);
        part.packData = nullptr;
        return;
    }
    if (!part.HashPack(data_))
        return;

    part.typeIndex = static_cast<int32_t>(info.count++);
    part.entryIndex = static_cast<int32_t>(logics.size());
    // Only the dump of the logic-data table reads an entry's nodes again; without it
    // neither the table nor the numbering keeps them, and an event split on a copy
    // can let its nodes go as soon as its records are built.
    std::vector<CSyntaxTreeNode*> nodes;
    nodes.swap(part.nodes);
    LogicData* entry = new LogicData(part);
    info.byKey[part.key].push_back(entry);
    info.byBytes.emplace(bytes, entry);
    logics.push_back(part);
    if (MakefileMethod::DumpWanted(data_))
        logics.back().nodes = nodes;
    nodes.swap(part.nodes);
    part.packData = nullptr; // the new entry owns the bytes now
    typeIndex = part.typeIndex;
    entryIndex = part.entryIndex;
}

bool CLogicEventMakeFile::ExistFalseAction(CSyntaxTreeNode* root)
{
    CSyntaxTreeNode* results = ChildAt(root, 1);
    return results != nullptr && results->GetToken()->GetSrcValue() == OperatorDefine::TrueFalseSplit;
}

void CLogicEventMakeFile::PostOrderEvent(CSyntaxTreeNode* node, std::vector<CToken*>& out)
{
    walked_.clear();
    walker_.PostOrder(node, walked_);
    for (CSyntaxTreeNode* each : walked_) {
        if (TypeOf(each) == TOKEN_VARIABLE)
            out.push_back(each->GetToken());
    }
}

void CLogicEventMakeFile::GenerateEvents(EventItem item, std::vector<CToken*> variables)
{
    std::vector<uint32_t> ids;
    ids.reserve(variables.size());
    for (CToken* token : variables)
        ids.push_back(VariableId(token));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    size_t longest = 0;
    for (uint32_t id : ids) {
        auto list = eventLists_.find(id);
        if (list != eventLists_.end()) {
            list->second.push_back(item);
            longest = std::max(longest, list->second.size());
        }
    }

    // An unreadable limit is reported under the code of the value-description table,
    // as for the item limit of the statement parts.
    long long limit = 0;
    if (!CStringUtil::strToInt(data_->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_TRIGGERED), &limit)) {
        LogEventTableError(data_, ErrorCode::VariableDesTablePackFailed);
        return;
    }
    // Every list was within the limit before this record, so only the lists that just
    // grew can be over it now.
    if (limit >= 1 && static_cast<long long>(longest) > limit)
        LogEventTableError(data_, ErrorCode::EventTriggersOverLimit);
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
    MakefileMethod::LogTableBanner(data_, kLogicTable.name);

    // Every entry was packed when it was numbered; only its dump needs a second packing.
    const bool dump = MakefileMethod::DumpWanted(data_);
    TablePacker table(data_, GetMsgpackBufferLogicsMaxSize());
    for (LogicData& entry : logics_) {
        msgpack_blob* packed = dump ? entry.MsgpackPack(true, data_) : entry.packData;
        if (packed == nullptr)
            return nullptr; // its error is logged already
        table.Insert(packed->data, packed->length);
        if (dump)
            FreeMsgpackBlob(packed);
        MakefileMethod::LogEmptyDebug(data_);
    }
    return table.TakeTable(kLogicTable.packingError, kLogicTable.name);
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

bool CLogicEventMakeFile::StatementNoWanted()
{
    return data_->GetLanguageConfigFlag(Y_CONFIG_LOGIC_NO, "1");
}

// Every event writes nine values: their dumps are built only when they are logged.
void CLogicEventMakeFile::WriteEventItem(TablePacker& packer, const EventItem& item, bool withStatementNo)
{
    const bool withFalseAction = item.falseTypeIndex != -1;
    const int flags = (withFalseAction ? 15 : 7) + (withStatementNo ? 16 : 0);
    packer.PackUnsigned(static_cast<uint64_t>(flags), "事件内容", static_cast<signed char>(flags));

    auto write = [&packer](const char* label, uint32_t value) {
        packer.PackUnsigned(value, label, static_cast<int>(value));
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
}

void CLogicEventMakeFile::WriteEventList(TablePacker& packer, const std::vector<EventItem>& items, bool withStatementNo)
{
    packer.PackArraySize(static_cast<uint32_t>(items.size()), "事件变量数组元素");
    MakefileMethod::LogEmptyDebug(data_);
    for (const EventItem& item : items) {
        WriteEventItem(packer, item, withStatementNo);
        MakefileMethod::LogEmptyDebug(data_);
    }
}

msgpack_blob* CLogicEventMakeFile::getEventItem(EventItem item)
{
    TablePacker packer(data_, kEventRecordMaxSize);
    WriteEventItem(packer, item, StatementNoWanted());
    return packer.TakeTable(kEventTable.packingError, kEventTable.name);
}

msgpack_blob* CLogicEventMakeFile::getEventTableSub(std::vector<EventItem>& items)
{
    TablePacker packer(data_, kArrayHeaderMaxSize + kEventRecordMaxSize * static_cast<uint64_t>(items.size()));
    WriteEventList(packer, items, StatementNoWanted());
    return packer.TakeTable(kEventTable.packingError, kEventTable.name);
}

msgpack_blob* CLogicEventMakeFile::GetEventTable()
{
    if (data_->GetErr() != nullptr)
        return nullptr;
    MakefileMethod::LogTableBanner(data_, kEventTable.name);

    TablePacker table(data_, GetMsgpackBufferEventMaxSize());
    const bool withStatementNo = StatementNoWanted();
    eventIndex_.clear();
    eventIndex_.reserve(eventLists_.size());
    runningOffset_ = 0;
    // The lists go straight into the table; the budget holds every list whole.
    for (const auto& list : eventLists_) {
        const size_t start = table.Length();
        WriteEventList(table, list.second, withStatementNo);
        EventIndex index;
        index.variableId = list.first;
        index.offset = runningOffset_;
        index.length = static_cast<int32_t>(table.Length() - start);
        eventIndex_.push_back(index);
        runningOffset_ += index.length;
    }
    return table.TakeTable(kEventTable.packingError, kEventTable.name);
}

msgpack_blob* CLogicEventMakeFile::GetEventIndexTable()
{
    if (data_->GetErr() != nullptr)
        return nullptr;
    MakefileMethod::LogTableBanner(data_, kEventIndexTable.name);

    TablePacker table(data_, kArrayHeaderMaxSize + kIndexRecordMaxSize * static_cast<uint64_t>(eventIndex_.size()));
    table.PackArraySize(static_cast<uint32_t>(eventIndex_.size()), kTableArrayLabel);
    for (const EventIndex& index : eventIndex_) {
        table.PackSigned(index.variableId, "变量id", static_cast<int>(index.variableId));
        table.PackSigned(index.offset, "偏移量", static_cast<int>(index.offset));
    }
    return table.Finish(kEventIndexTable.packingError, kEventIndexTable.name);
}

} // namespace LanugageV4
