#ifndef MAKEFILE_VMFILEFORMAT_H
#define MAKEFILE_VMFILEFORMAT_H

#include <cstdint>

#include "language/ErrorCode.h"

namespace LanugageV4 {

// Table types of a YLC file; 1 and 7 are not used.
enum VMTABLETYPE : int32_t {
    VM_TABLE_VARIABLE = 0,
    VM_TABLE_FUNCTION = 2,
    VM_TABLE_FUNCTION_INDEX = 3,
    VM_TABLE_EVENT = 4,
    VM_TABLE_EVENT_INDEX = 5,
    VM_TABLE_LOGIC_DATA = 6,
    VM_TABLE_VARIABLE_CONFIG = 8,
    VM_TABLE_FUNCTION_CONFIG = 9,
    VM_TABLE_VARIABLE_DES = 10,
    VM_TABLE_FUNCTION_DES = 11
};

// Every table of a YLC file, in the order of the table data: the name the records
// about it give and the error a table that cannot be packed logs.
struct VmTableRow {
    VMTABLETYPE type;
    const char* name;
    ErrorCode::Code packingError;
};

inline constexpr VmTableRow kVmTableRows[] = {
    {VM_TABLE_VARIABLE, "变量表", ErrorCode::VariableTablePackFailed},
    {VM_TABLE_VARIABLE_CONFIG, "变量配置表", ErrorCode::VariableConfigTablePackFailed},
    {VM_TABLE_VARIABLE_DES, "变量值描述表", ErrorCode::VariableDesTablePackFailed},
    {VM_TABLE_FUNCTION, "函数表", ErrorCode::FunctionTablePackFailed},
    {VM_TABLE_FUNCTION_INDEX, "函数索引表", ErrorCode::FunctionIndexTablePackFailed},
    {VM_TABLE_FUNCTION_CONFIG, "函数配置表", ErrorCode::FunctionConfigTablePackFailed},
    {VM_TABLE_FUNCTION_DES, "函数值描述表", ErrorCode::FunctionDesTablePackFailed},
    {VM_TABLE_EVENT, "事件表", ErrorCode::EventTablePackFailed},
    {VM_TABLE_EVENT_INDEX, "事件索引表", ErrorCode::EventIndexTablePackFailed},
    {VM_TABLE_LOGIC_DATA, "逻辑数据表", ErrorCode::LogicTablePackFailed},
};

constexpr const VmTableRow& VmTableOf(VMTABLETYPE type)
{
    for (const VmTableRow& row : kVmTableRows) {
        if (row.type == type)
            return row;
    }
    return kVmTableRows[0]; // every type has its row
}

// One file area of the big file header.
struct VMFILEINFO {
    uint8_t type = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint16_t headerLength = 0;
};

// One table entry of the VM header: where the table lies in the table data.
struct VMFILE_YLC_HEADER_TableInfo {
    VMTABLETYPE type = VM_TABLE_VARIABLE;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Fixed values of the two headers.
constexpr uint8_t kBigHeaderEncryptionNone = 0;
constexpr uint16_t kBigHeaderVersion = 1024;
constexpr unsigned int kBigHeaderFieldsLength = 11; // the fixed part, and each area again
constexpr uint8_t kAreaTypeVm = 0;
// Marks a VM area as written by this packer ("YL"); the same in every file.
constexpr uint16_t kVmHeaderCheckValue = 0x594C;
constexpr uint16_t kVmFileVersion = 1025;
constexpr uint8_t kVmFileType = 0;
constexpr uint8_t kVmStatementStorageFormat = 1;

} // namespace LanugageV4

#endif
