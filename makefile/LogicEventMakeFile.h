#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/SyntaxTreeVistor.h"
#include "makefile/LogicData.h"
#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;
class CToken;
class TablePacker;

// The record of one event: the statement number and, for each of the four parts,
// its number among the entries of its logic type and its position in the logic-data
// table. A statement without false action has -1 in both false-action fields.
struct EventItem {
    int32_t logicNo = 0;
    int32_t eventTypeIndex = -1;
    int32_t eventEntryIndex = -1;
    int32_t partTypeIndex = -1;
    int32_t partEntryIndex = -1;
    int32_t trueTypeIndex = -1;
    int32_t trueEntryIndex = -1;
    int32_t falseTypeIndex = -1;
    int32_t falseEntryIndex = -1;
};

// Where one trigger variable's list starts in the event table.
struct EventIndex {
    uint32_t variableId = 0;
    int32_t offset = 0;
    int32_t length = 0;
};

// Numbering of the entries of one logic type while the records are built.
struct LogicDataMapInfo {
    int64_t count = 0;
    std::map<std::string, std::vector<LogicData*>> byKey;
    // The same entries by their packed bytes, which the entries keep: most parts
    // repeat one already numbered and are found here without being hashed.
    std::unordered_map<std::string_view, LogicData*> byBytes;
};

// The entries of each logic type while the records are built.
using LogicNumbering = std::map<unsigned int, LogicDataMapInfo>;

// Cuts the statements into events grouped by trigger variable and packs the
// logic-data, event and event-index tables.
class CLogicEventMakeFile {
public:
    explicit CLogicEventMakeFile(CLanguageData* data);
    ~CLogicEventMakeFile();
    CLogicEventMakeFile(const CLogicEventMakeFile&) = delete;
    CLogicEventMakeFile& operator=(const CLogicEventMakeFile&) = delete;

    // The whole extraction; errors are logged, the caller tests HasErr.
    void LogicEventMethod(std::vector<CSyntaxTreeNode*>& trees);

    // The three tables; each blob belongs to the caller; null after an error.
    msgpack_blob* GetLogicsTable();
    msgpack_blob* GetEventTable();
    msgpack_blob* GetEventIndexTable();

    // Packs the part under node, shares an equal entry of its type or appends a new
    // one, and gives back both numbers (unchanged when packing failed).
    void GetLogicData(CSyntaxTreeNode* node, std::vector<LogicData>& logics, LogicNumbering& numbering, logicType type,
                      int& typeIndex, int& entryIndex);

    msgpack_blob* getEventItem(EventItem item);
    msgpack_blob* getEventTableSub(std::vector<EventItem>& items);

    // Buffer budgets: the packed entries plus room, one event record (the flags and
    // nine values of up to five bytes), and every list with its own header.
    int GetMsgpackBufferLogicsMaxSize();
    int GetMsgpackBufferEventSubMaxSize();
    int GetMsgpackBufferEventMaxSize();

    void FilterEvent(std::vector<CSyntaxTreeNode*>& trees);
    void isEvent(CSyntaxTreeNode* condition, const std::vector<CSyntaxTreeNode*>& nodes);
    void isConditionBool(CSyntaxTreeNode* event, CSyntaxTreeNode* participating);
    void GetLogicPostForEventExce();
    bool ExistFalseAction(CSyntaxTreeNode* root);
    void PostOrderEvent(CSyntaxTreeNode* node, std::vector<CToken*>& out);
    void GenerateEvents(EventItem item, std::vector<CToken*> variables);

    const std::map<uint32_t, std::vector<EventItem>>& GetEventLists() const { return eventLists_; }
    const std::vector<EventIndex>& GetEventIndexList() const { return eventIndex_; }
    const std::vector<LogicData>& GetLogicEntries() const { return logics_; }

private:
    const std::vector<CSyntaxTreeNode*>& NodesOf(CSyntaxTreeNode* condition);
    void RegisterTriggerVariables(const std::vector<CSyntaxTreeNode*>& nodes);
    void CheckEventCount(CSyntaxTreeNode* condition, bool onCopy, CSyntaxTreeVistor& visitor);
    void LogStackTooSmall(CSyntaxTreeNode* condition);
    void LogSplit(std::vector<CSyntaxTreeNode*>& trees, CSyntaxTreeVistor& visitor);
    bool ForEachEvent(CSyntaxTreeNode* statement, bool onCopy, CSyntaxTreeVistor& visitor, bool keep,
                      const std::function<bool(CSyntaxTreeNode*)>& take);
    bool RecordEvent(CSyntaxTreeNode* statement, CSyntaxTreeNode* event, bool eventOnly, EventItem& item,
                     LogicNumbering& numbering);
    bool NumberParts(CSyntaxTreeNode* statement, CSyntaxTreeNode* event, bool eventOnly, EventItem& item,
                     LogicNumbering& numbering);

    bool StatementNoWanted();
    void WriteEventItem(TablePacker& packer, const EventItem& item, bool withStatementNo);
    void WriteEventList(TablePacker& packer, const std::vector<EventItem>& items, bool withStatementNo);

    // Where an entry starts in the logic-data table and how long it is.
    uint32_t EntryOffset(int32_t entryIndex);
    uint32_t EntryLength(int32_t entryIndex);

    CLanguageData* data_;
    std::vector<CSyntaxTreeNode*> statements_;
    // For each statement FilterEvent accepted: whether its condition splits on a copy.
    std::vector<bool> onCopy_;
    // Events built on a copy of their condition, kept while the dump of the logic-data
    // table will read their nodes again.
    std::vector<CSyntaxTreeNode*> eventCopies_;
    std::map<uint32_t, std::vector<EventItem>> eventLists_;
    std::vector<EventIndex> eventIndex_;
    std::vector<LogicData> logics_;
    int32_t runningOffset_ = 0;
    std::vector<uint32_t> entryOffsets_;
    // Where GetLogicData packs a part before it knows whether the part is new.
    LogicData packRoom_;
    // The walks over conditions and parts, and the room of their node lists.
    CSyntaxTreeVistor walker_;
    std::vector<CSyntaxTreeNode*> walked_;
};

} // namespace LanugageV4
