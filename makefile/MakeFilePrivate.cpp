/*
 * Packs one compile into a YLC file in memory and hands it, with the data's serialised list, to an
 * output map. MakeFile first clears the previous run. vmFileInit then runs the variable, function
 * and logic builders the configuration selects, storing each blob in packedTables and an offset
 * entry in tables. VmMakeFile writes the VM header from those entries and joins the blobs, and
 * WriteBigFileHeader wraps header and tables behind the big file header. The CRC-16 over
 * everything after its own two bytes is filled in last; packedTables owns the blobs until the next
 * Reset or destruction.
 */
#include "makefile/MakeFilePrivate.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/ErrorCode.h"
#include "language/StringUtil.h"
#include "makefile/FuncMakeFile.h"
#include "makefile/LogicEventMakeFile.h"
#include "makefile/MakefileMethod.h"
#include "makefile/VariableMakeFile.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// Writes the low width bytes (1, 2 or 4) of value, most significant first.
void EncodeBigEndian(uint32_t value, unsigned int width, unsigned char* out)
{
    // Any width other than 1 or 2 writes four bytes, so out needs room for four.
    if (width == 1)
        out[0] = static_cast<unsigned char>(value);
    else if (width == 2)
        CCommonMethod::y_int16_to_bytes_for_big_endian(static_cast<short>(value), out);
    else
        CCommonMethod::y_int32_to_bytes_for_big_endian(static_cast<int>(value), out);
}

// Encodes into a four-byte scratch and appends only the first width bytes: value 0x0102 at width 2
// appends 01 02.
void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value, unsigned int width)
{
    unsigned char bytes[4];
    EncodeBigEndian(value, width, bytes);
    CCommonMethod::PushBackBuffer2Vector(bytes, width, out);
}

using VariableBuilder = msgpack_blob* (CVariableMakeFile::*)();
using FunctionBuilder = msgpack_blob* (CFuncMakeFile::*)();
using LogicBuilder = msgpack_blob* (CLogicEventMakeFile::*)();

// One optional table: its bit in the configured mask, its type in the VM header, and the builder
// member that returns its blob.
struct VariableStep {
    long long bit;
    VMTABLETYPE type;
    VariableBuilder build;
};

struct FunctionStep {
    long long bit;
    VMTABLETYPE type;
    FunctionBuilder build;
};

// Logic tables carry no bit: all three are packed on every run.
struct LogicStep {
    VMTABLETYPE type;
    LogicBuilder build;
};

// Bits 1, 2 and 4 of the variable mask select the main, config and description tables; this order
// sets their offsets.
const VariableStep kVariableSteps[] = {
    {1, VM_TABLE_VARIABLE, &CVariableMakeFile::GetTable},
    {2, VM_TABLE_VARIABLE_CONFIG, &CVariableMakeFile::GetConfigTable},
    {4, VM_TABLE_VARIABLE_DES, &CVariableMakeFile::GetVariableDesTable},
};

// The function table itself (bit 1) comes with its index and is packed apart.
constexpr long long kFunctionTableBit = 1;
// Packed after the function table and its index, in this order.
const FunctionStep kFunctionSteps[] = {
    {2, VM_TABLE_FUNCTION_CONFIG, &CFuncMakeFile::GetConfigTable},
    {4, VM_TABLE_FUNCTION_DES, &CFuncMakeFile::GetFuncDesTable},
};

// Built in this order; listed in the VM header as event, event index, logic data.
const LogicStep kLogicSteps[] = {
    {VM_TABLE_LOGIC_DATA, &CLogicEventMakeFile::GetLogicsTable},
    {VM_TABLE_EVENT, &CLogicEventMakeFile::GetEventTable},
    {VM_TABLE_EVENT_INDEX, &CLogicEventMakeFile::GetEventIndexTable},
};
// Entries, and so offsets, are assigned in this order, not in the build order above.
const VMTABLETYPE kLogicEntryOrder[] = {VM_TABLE_EVENT, VM_TABLE_EVENT_INDEX, VM_TABLE_LOGIC_DATA};

// An entry already in the map stays; the new buffer is then released.
void InsertOutput(std::map<Y_FILE_TYPE, _YFile>& out, Y_FILE_TYPE type, char* buffer, uint32_t length)
{
    _YFile file;
    file.data = buffer;
    file.length = length;
    // A failed emplace leaves the caller's earlier file in place; freeing the new buffer keeps it
    // from leaking.
    if (!out.emplace(type, file).second)
        std::free(buffer);
}

} // namespace

// data is only borrowed: neither Reset nor the destructor frees it.
CLanguageMakeFilePrivate::CLanguageMakeFilePrivate(CLanguageData* data) : data(data) {}

CLanguageMakeFilePrivate::~CLanguageMakeFilePrivate()
{
    Reset();
}

// Clearing areas matters: WriteBigFileHeader appends one area per run, so a second run would
// otherwise list two. encryptionMode and headerVersion keep their values.
void CLanguageMakeFilePrivate::Reset()
{
    for (auto& table : packedTables)
        FreeMsgpackBlob(table.second);
    packedTables.clear();
    tables.clear();
    areas.clear();
    totalLength = 0;
    headerLength = 0;
}

bool CLanguageMakeFilePrivate::MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out)
{
    std::vector<unsigned char> bytes;
    if (!MakeFile(trees, bytes))
        return false;
    // The MONI text is the data's list with its zero byte.
    char* moni = data->serialTable();
    char* ylc = static_cast<char*>(std::calloc(bytes.size(), 1));
    // If either allocation fails, both are freed (free of null does nothing) and the out-of-memory
    // record is logged, so the map stays untouched.
    if (moni == nullptr || ylc == nullptr) {
        std::free(moni);
        std::free(ylc);
        LogOutOfMemory();
        return false;
    }
    std::memcpy(ylc, bytes.data(), bytes.size());
    InsertOutput(out, Y_FILE_TYPE_YLC, ylc, static_cast<uint32_t>(bytes.size()));
    // The length counts the terminating zero: a two-character text gives 3.
    InsertOutput(out, Y_FILE_TYPE_MONI, moni, static_cast<uint32_t>(std::strlen(moni) + 1));
    return true;
}

// Returns the builders' verdict, not just whether bytes were written: a builder that gave no blob
// without logging an error still yields a complete file with its CRC, but the result is false.
bool CLanguageMakeFilePrivate::MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::vector<unsigned char>& bytes)
{
    // With the flag off nothing is reset and bytes is left as it was.
    if (!data->GetLanguageConfigFlag(Y_CONFIG_VM_FILE_TYPE, "0"))
        return false;
    // Every call builds its file from nothing.
    Reset();
    std::vector<unsigned char> vmHeader;
    std::vector<unsigned char> tableData;
    const bool packed = VmMakeFile(trees, vmHeader, tableData);
    // On a logged error the stored blobs stay held until the next Reset or the destructor.
    if (data->HasErr())
        return false;
    WriteBigFileHeader(bytes, vmHeader, tableData);
    // The CRC covers every byte after its own two-byte slot, which still holds zeros here, so it
    // can be computed last and written in place.
    const std::vector<unsigned char> covered(bytes.begin() + 2, bytes.end());
    const unsigned short crc = MakefileMethod::GetCRC(covered, static_cast<unsigned int>(covered.size()));
    EncodeBigEndian(crc, 2, bytes.data());
    // Logged after the CRC is written, so the dump shows the final bytes.
    InfoTableLog(crc, bytes);
    return packed;
}

// Layout: CRC (2), total length (4), encryption (1), header version (2), header length (2), then
// per area type (1), offset (4), length (4), header length (2), then each VM area's header and
// tables.
void CLanguageMakeFilePrivate::WriteBigFileHeader(std::vector<unsigned char>& bytes,
                                                  const std::vector<unsigned char>& vmHeader,
                                                  const std::vector<unsigned char>& tableData)
{
    bytes.assign(2, 0); // the CRC, written once the file is complete
    VMFILEINFO area;
    // The VM area starts right at the end of the big header; its length counts only the tables,
    // and its header length counts the VM header.
    area.type = kAreaTypeVm;
    area.offset = 0;
    area.length = static_cast<uint32_t>(tableData.size());
    area.headerLength = static_cast<uint16_t>(vmHeader.size());
    areas.push_back(area);

    // One field group for the fixed fields plus one per area; InfoTableLog reads the area records
    // at the same multiples.
    headerLength = static_cast<uint16_t>(kBigHeaderFieldsLength * (areas.size() + 1));
    // A 33-byte VM header and 120 bytes of tables add 153 to headerLength.
    totalLength = static_cast<uint32_t>(headerLength + vmHeader.size() + tableData.size());
    AppendBigEndian(bytes, totalLength, 4);
    AppendBigEndian(bytes, encryptionMode, 1);
    AppendBigEndian(bytes, headerVersion, 2);
    AppendBigEndian(bytes, headerLength, 2);
    for (const VMFILEINFO& each : areas) {
        AppendBigEndian(bytes, each.type, 1);
        AppendBigEndian(bytes, each.offset, 4);
        AppendBigEndian(bytes, each.length, 4);
        AppendBigEndian(bytes, each.headerLength, 2);
    }
    // Only VM areas carry a body; each appends its header and then its tables.
    for (const VMFILEINFO& each : areas) {
        if (each.type != kAreaTypeVm)
            continue;
        bytes.insert(bytes.end(), vmHeader.begin(), vmHeader.end());
        bytes.insert(bytes.end(), tableData.begin(), tableData.end());
    }
}

// vmFileInit must run first: the VM header is written from the entries it records, and the join
// reads the blobs it stores.
bool CLanguageMakeFilePrivate::VmMakeFile(std::vector<CSyntaxTreeNode*>& trees, std::vector<unsigned char>& vmHeader,
                                          std::vector<unsigned char>& tableData)
{
    const bool packed = vmFileInit(trees);
    if (data->HasErr())
        return false;
    MakeVMFileHeader(vmHeader);
    // Joined in kVmTableRows order; a type with no stored blob, such as one whose mask bit is off,
    // is skipped.
    for (const VmTableRow& row : kVmTableRows) {
        auto table = packedTables.find(row.type);
        if (table != packedTables.end())
            CCommonMethod::PushBackBuffer2Vector(table->second->data, table->second->length, tableData);
    }
    return packed;
}

// offset counts bytes from the first packed table and runs on through all three groups: a 40-byte
// variable table and a 10-byte config table put the next table at 50.
bool CLanguageMakeFilePrivate::vmFileInit(std::vector<CSyntaxTreeNode*>& trees)
{
    uint32_t offset = 0;
    long long mask = 0;
    // A mask that does not parse ends packing with false.
    if (!ReadTableMask(Y_CONFIG_VM_FILE_VAR, mask) || !PackVariableTables(mask, offset))
        return false;
    if (!ReadTableMask(Y_CONFIG_VM_FILE_FUN, mask))
        return false;
    // Without functions no function table is packed, whatever the mask says.
    if (!data->getFuncVec().empty() && !PackFunctionTables(mask, offset))
        return false;
    return PackLogicTables(trees, offset);
}

bool CLanguageMakeFilePrivate::ReadTableMask(YConfigType key, long long& mask)
{
    // Only the exact texts "4" and "6" are rewritten, each gaining bit 1: "4" (description only)
    // becomes 5, main plus description, and "6" becomes 7; any other text passes unchanged.
    static const std::map<std::string, std::string> WITH_MAIN_TABLE{{"4", "5"}, {"6", "7"}};
    std::string text = data->GetLanguageConfig(key);
    auto rewrite = WITH_MAIN_TABLE.find(text);
    if (rewrite != WITH_MAIN_TABLE.end())
        text = rewrite->second;
    return CStringUtil::strToInt(text, &mask);
}

bool CLanguageMakeFilePrivate::PackVariableTables(long long mask, uint32_t& offset)
{
    // A fresh builder per run; each selected step's member is called through its pointer, and
    // Accept stops the loop at the first logged error or missing blob.
    CVariableMakeFile builder(data);
    for (const VariableStep& step : kVariableSteps) {
        if ((mask & step.bit) != 0 && !Accept(step.type, (builder.*step.build)(), offset))
            return false;
    }
    return true;
}

bool CLanguageMakeFilePrivate::PackFunctionTables(long long mask, uint32_t& offset)
{
    CFuncMakeFile builder(data);
    // The function table and its index are packed together under bit 1, table first so the index
    // follows it in offsets; the index is built only when the table was accepted.
    if ((mask & kFunctionTableBit) != 0) {
        std::vector<unsigned char> bytes;
        std::vector<FuncIndex> index;
        if (!builder.GetTable(bytes, index))
            return false;
        // An empty result still gives a blob, with null data and length 0.
        msgpack_blob* table = NewMsgpackBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (!Accept(VM_TABLE_FUNCTION, table, offset) ||
            !Accept(VM_TABLE_FUNCTION_INDEX, builder.GetIndexTable(index), offset))
            return false;
    }
    for (const FunctionStep& step : kFunctionSteps) {
        if ((mask & step.bit) != 0 && !Accept(step.type, (builder.*step.build)(), offset))
            return false;
    }
    return true;
}

bool CLanguageMakeFilePrivate::PackLogicTables(std::vector<CSyntaxTreeNode*>& trees, uint32_t& offset)
{
    // LogicEventMethod walks the trees once; the three getters then read what it collected, so it
    // must run first.
    CLogicEventMakeFile builder(data);
    builder.LogicEventMethod(trees);
    if (data->HasErr())
        return false;
    // Each blob is only stored here; entries are added after all three exist, so their offsets
    // follow kLogicEntryOrder.
    for (const LogicStep& step : kLogicSteps) {
        msgpack_blob* blob = (builder.*step.build)();
        // Freed here because it was never stored.
        if (data->HasErr()) {
            FreeMsgpackBlob(blob);
            return false;
        }
        if (!StoreTable(step.type, blob))
            return false;
    }
    // The at() lookup in AddTableEntry finds each type, since all three were stored above.
    for (VMTABLETYPE type : kLogicEntryOrder)
        AddTableEntry(type, offset);
    return true;
}

// Even a good blob is dropped once any error has been logged, including one logged before this
// builder ran.
bool CLanguageMakeFilePrivate::Accept(VMTABLETYPE type, msgpack_blob* blob, uint32_t& offset)
{
    if (data->HasErr()) {
        FreeMsgpackBlob(blob);
        return false;
    }
    return RecordTable(type, blob, offset);
}

bool CLanguageMakeFilePrivate::RecordTable(VMTABLETYPE type, msgpack_blob* blob, uint32_t& offset)
{
    if (!StoreTable(type, blob))
        return false;
    AddTableEntry(type, offset);
    return true;
}

// A second blob for a type already held is freed and the first kept; the call still succeeds, so
// RecordTable adds an entry with the first blob's length.
bool CLanguageMakeFilePrivate::StoreTable(VMTABLETYPE type, msgpack_blob* blob)
{
    if (blob == nullptr)
        return false;
    if (!packedTables.emplace(type, blob).second)
        FreeMsgpackBlob(blob);
    return true;
}

// The type must already be stored. The running offset becomes the table's start and grows by its
// length: offset 50 and length 12 give an entry at 50 and leave 62.
void CLanguageMakeFilePrivate::AddTableEntry(VMTABLETYPE type, uint32_t& offset)
{
    VMFILE_YLC_HEADER_TableInfo entry;
    entry.type = type;
    entry.offset = offset;
    entry.length = packedTables.at(type)->length;
    tables.push_back(entry);
    offset += entry.length;
}

// Writes 6 fixed bytes (check value 2, version 2, type 1, storage format 1), then 9 per table
// entry in tables order; three tables give 6 + 27 = 33 bytes. Each member is set just before it is
// written.
void CLanguageMakeFilePrivate::MakeVMFileHeader(std::vector<unsigned char>& vmHeader)
{
    MakefileMethod::LogTableBanner(data, "虚拟机文件头");
    // Appends the value's width bytes and dumps exactly those; the dump returns at once unless
    // Debug records are emitted.
    auto field = [&](uint32_t value, unsigned int width, const std::string& label, const CBasicData& shown) {
        unsigned char bytes[4];
        EncodeBigEndian(value, width, bytes);
        CCommonMethod::PushBackBuffer2Vector(bytes, width, vmHeader);
        MakefileMethod::MsgpackDebugMsg_ex(data, bytes, width, label, shown);
    };
    checkValue = kVmHeaderCheckValue;
    field(checkValue, 2, "解密验证数据", CBasicData(static_cast<short>(checkValue)));
    vmVersion = kVmFileVersion;
    field(vmVersion, 2, "虚拟机文件版本号", CBasicData(static_cast<short>(vmVersion)));
    vmFileType = kVmFileType;
    field(vmFileType, 1, "虚拟机文件类型", CBasicData(static_cast<signed char>(vmFileType)));
    statementStorageFormat = kVmStatementStorageFormat;
    field(statementStorageFormat, 1, "虚拟机语句存储格式",
          CBasicData(static_cast<signed char>(statementStorageFormat)));
    for (const VMFILE_YLC_HEADER_TableInfo& entry : tables) {
        // The entry's type field is one byte, so only the low byte of the type is written; the
        // dump still shows the whole value.
        field(static_cast<uint32_t>(entry.type) & 0xff, 1, "数据表类型", CBasicData(static_cast<int>(entry.type)));
        field(entry.offset, 4, "数据表起始偏移", CBasicData(static_cast<int>(entry.offset)));
        field(entry.length, 4, "数据表长度", CBasicData(static_cast<int>(entry.length)));
    }
}

// Reads the fields back from the finished file at their fixed positions, so the dump shows the
// bytes actually written beside the members' values.
void CLanguageMakeFilePrivate::InfoTableLog(unsigned short crc, std::vector<unsigned char>& file)
{
    MakefileMethod::LogTableBanner(data, "大文件头");
    auto field = [&](unsigned int from, unsigned int length, const std::string& label, const CBasicData& shown) {
        MakefileMethod::MsgpackDebugMsgHeader(data, file, from, from + length, label, shown);
    };
    field(0, 2, "CRC16校验", CBasicData(static_cast<int>(crc)));
    field(2, 4, "文件总长度", CBasicData(static_cast<int>(totalLength)));
    field(6, 1, "加密方式", CBasicData(static_cast<signed char>(encryptionMode)));
    field(7, 2, "文件头版本号", CBasicData(static_cast<short>(headerVersion)));
    field(9, 2, "文件头长度", CBasicData(static_cast<short>(headerLength)));
    for (size_t i = 0; i < areas.size(); ++i) {
        // Area i's record starts after the fixed field group and the i records before it, matching
        // the header length in WriteBigFileHeader.
        const unsigned int u = static_cast<unsigned int>(kBigHeaderFieldsLength * (i + 1));
        field(u, 1, "文件区类型标志", CBasicData(static_cast<signed char>(areas[i].type)));
        field(u + 1, 4, "文件区相对大文件头尾部偏移量", CBasicData(static_cast<int>(areas[i].offset)));
        field(u + 5, 4, "文件区长度", CBasicData(static_cast<int>(areas[i].length)));
        field(u + 9, 2, "文件区文件头长度", CBasicData(static_cast<short>(areas[i].headerLength)));
    }
}

void CLanguageMakeFilePrivate::LogOutOfMemory()
{
    data->Logout(LEVEL_ERROR, MODULE_MAKEFILE, ErrorCode::OtherError, -1, -1, {{kReasonKey, kOutOfMemoryReason}});
}

} // namespace LanugageV4
