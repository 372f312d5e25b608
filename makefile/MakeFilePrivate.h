#ifndef MAKEFILE_MAKEFILEPRIVATE_H
#define MAKEFILE_MAKEFILEPRIVATE_H

#include <cstdint>
#include <map>
#include <vector>

#include "makefile/PackContext.h"
#include "makefile/VmFileFormat.h"
#include "makefile/YFile.h"
#include "seedtables/YConfigType.h"

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;

// Builds one YLC file: the big file header with its CRC-16 and one area holding the
// VM header and the packed tables.
class CLanguageMakeFilePrivate {
public:
    explicit CLanguageMakeFilePrivate(CLanguageData* data);
    virtual ~CLanguageMakeFilePrivate();
    CLanguageMakeFilePrivate(const CLanguageMakeFilePrivate&) = delete;
    CLanguageMakeFilePrivate& operator=(const CLanguageMakeFilePrivate&) = delete;

    // The YLC bytes and the JSON list into the output map; nothing inserted on failure.
    bool MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out);
    // The whole YLC file into bytes.
    bool MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::vector<unsigned char>& bytes);
    // Packs the tables, writes the VM header and joins the tables in file order.
    bool VmMakeFile(std::vector<CSyntaxTreeNode*>& trees, std::vector<unsigned char>& vmHeader,
                    std::vector<unsigned char>& tableData);
    // Runs the table builders the configuration selects and records every table.
    bool vmFileInit(std::vector<CSyntaxTreeNode*>& trees);
    void MakeVMFileHeader(std::vector<unsigned char>& vmHeader);
    // Dumps the big file header of the finished file.
    void InfoTableLog(unsigned short crc, std::vector<unsigned char>& file);
    // The record of a packing that could not finish for want of memory.
    void LogOutOfMemory();

private:
    void Reset();
    // The table mask of key 3 or 4; a value-description table always comes with its main table.
    bool ReadTableMask(YConfigType key, long long& mask);
    bool PackVariableTables(long long mask, uint32_t& offset);
    bool PackFunctionTables(long long mask, uint32_t& offset);
    bool PackLogicTables(std::vector<CSyntaxTreeNode*>& trees, uint32_t& offset);
    // Keeps a finished table; false (and nothing kept) when the builder gave none.
    bool StoreTable(VMTABLETYPE type, msgpack_blob* blob);
    void AddTableEntry(VMTABLETYPE type, uint32_t& offset);
    bool RecordTable(VMTABLETYPE type, msgpack_blob* blob, uint32_t& offset);
    // A builder's result counts only when it logged no error.
    bool Accept(VMTABLETYPE type, msgpack_blob* blob, uint32_t& offset);
    void WriteBigFileHeader(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& vmHeader,
                            const std::vector<unsigned char>& tableData);

    CLanguageData* data;
    uint32_t totalLength = 0;
    uint8_t encryptionMode = kBigHeaderEncryptionNone;
    uint16_t headerVersion = kBigHeaderVersion;
    uint16_t headerLength = 0;
    std::vector<VMFILEINFO> areas;
    uint16_t checkValue = kVmHeaderCheckValue;
    uint16_t vmVersion = kVmFileVersion;
    uint8_t vmFileType = kVmFileType;
    uint8_t statementStorageFormat = kVmStatementStorageFormat;
    std::vector<VMFILE_YLC_HEADER_TableInfo> tables;
    std::map<VMTABLETYPE, msgpack_blob*> packedTables;
};

} // namespace LanugageV4

#endif
