#ifndef MAKEFILE_VMFILEFORMAT_H
#define MAKEFILE_VMFILEFORMAT_H

#include <cstdint>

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
constexpr uint8_t BIG_HEADER_ENCRYPTION_NONE = 0;
constexpr uint16_t BIG_HEADER_VERSION = 1024;
constexpr unsigned int BIG_HEADER_FIELDS_LENGTH = 11; // the fixed part, and each area again
constexpr uint8_t AREA_TYPE_VM = 0;
// Marks a VM area as written by this packer ("YL"); the same in every file.
constexpr uint16_t VM_HEADER_CHECK_VALUE = 0x594C;
constexpr uint16_t VM_FILE_VERSION = 1025;
constexpr uint8_t VM_FILE_TYPE = 0;
constexpr uint8_t VM_STATEMENT_STORAGE_FORMAT = 1;
constexpr unsigned int VM_HEADER_FIXED_LENGTH = 6;
constexpr unsigned int VM_HEADER_ENTRY_LENGTH = 9;

} // namespace LanugageV4

#endif
