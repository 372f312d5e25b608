#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// Kind of a statement part in the logic-data table.
enum logicType {
    LOGIC_TYPE_EVENT = 0,         // one alternative of the event condition
    LOGIC_TYPE_PARTICIPATING = 1, // the participating condition
    LOGIC_TYPE_ACTION = 2,        // the true or the false action
};

// One statement part: its nodes in post-order, packed as a postfix program of token
// items, with the Base64 SHA-1 of those bytes as the key that finds equal parts.
// Copies share the packed bytes; the destructor never frees them, the logic-data
// table that keeps the entry does.
class LogicData {
public:
    LogicData();
    ~LogicData();
    LogicData(const LogicData&) = default;
    LogicData& operator=(const LogicData&) = default;
    // The table grows by moving its entries: their node lists and keys are not copied.
    LogicData(LogicData&&) noexcept = default;
    LogicData& operator=(LogicData&&) noexcept = default;

    // Budget of the whole part without the argument-count items of its calls.
    uint32_t GetMsgpackBufferMaxSize();
    // One token item of the node (never null).
    msgpack_blob* MsgpackPackItem(bool dump, CLanguageData* data, CSyntaxTreeNode* node);
    // The node's item into ctx, held against the configured item size limit.
    bool addData(PackContext* ctx, bool dump, CLanguageData* data, CSyntaxTreeNode* node);
    // The whole part: array header and items; null after a failed item.
    msgpack_blob* MsgpackPack(bool dump, CLanguageData* data);
    // Packs without dump, keeps the bytes and sets the key; logs the logic-data table's
    // packing error on failure.
    std::string& Sha1(CLanguageData* data);
    // The first half of Sha1: packs without dump and keeps the bytes; false, after
    // logging the table's packing error, when the part gives none.
    bool Pack(CLanguageData* data);
    // The second half: the key of the kept bytes; false, after logging the packing error and
    // dropping the bytes, when they cannot be hashed.
    bool HashPack(CLanguageData* data);
    // Both sides have packed bytes of the same length and content.
    bool EqualPackData(LogicData* other);

    std::string key;
    msgpack_blob* packData = nullptr;
    logicType type = LOGIC_TYPE_EVENT;
    int32_t typeIndex = 0x7fffffff;
    int32_t entryIndex = 0;
    std::vector<CSyntaxTreeNode*> nodes;

private:
    // Logs the packing error and lets the packed bytes go; always false.
    bool DropPack(CLanguageData* data);
};

} // namespace LanugageV4
