#ifndef MAKEFILE_TABLEPACKER_H
#define MAKEFILE_TABLEPACKER_H

#include <cstdint>
#include <string>
#include <vector>

#include "PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CBasicData;

// Packs one variable or function table into a buffer whose size is fixed before
// packing, dumping every item right after it is written. A table that does not fit
// its buffer fails as a whole: it is never handed out shorter than its header says.
class TablePacker {
public:
    TablePacker(CLanguageData* data, uint64_t capacity);
    TablePacker(const TablePacker&) = delete;
    TablePacker& operator=(const TablePacker&) = delete;

    void PackArraySize(uint32_t count, const std::string& label);
    void PackSigned(int64_t value, const std::string& label, const CBasicData& shown);
    void PackStr(const std::string& text, const std::string& label);
    void PackNil(const std::string& label);

    // The bytes written; null when nothing was written or an item did not fit.
    msgpack_blob* TakeBlob();
    // Closes the table's dump and hands out its bytes; on failure logs the table's
    // packing error and returns null.
    msgpack_blob* Finish(int errorCode, const std::string& tableName);

    // Room for a string of the given length, its header included.
    static uint64_t StrBudget(size_t length) { return 5 + static_cast<uint64_t>(length); }
    // Room for any integer or array header.
    static constexpr uint64_t INT_BUDGET = 9;

private:
    void Dump(unsigned char* mark, const std::string& label, const CBasicData& shown);

    CLanguageData* data_;
    std::vector<unsigned char> buffer_;
    PackContext ctx_;
};

} // namespace LanugageV4

#endif
