#ifndef MAKEFILE_TABLEPACKER_H
#define MAKEFILE_TABLEPACKER_H

#include <cstdint>
#include <memory>
#include <string>

#include "language/BasicData.h"
#include "language/ErrorCode.h"
#include "makefile/MakefileMethod.h"
#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;

// The dump label of the array header that opens a table of records.
inline constexpr char kTableArrayLabel[] = "数组元素";

// The one buffer the packer writes through: a table, a statement part or one item,
// packed into room whose size is fixed before packing. Every value written can be
// dumped right after it: a Debug record with its label, its shown value (made only
// for a dump) and its bytes. Whatever does not fit fails the whole buffer, which is
// then never handed out shorter than its header says.
class TablePacker {
public:
    // Room of its own: inline when small, as most statement parts are. The dumps are
    // made when the logger keeps Debug records, or, with dumping, exactly when asked.
    TablePacker(CLanguageData* data, uint64_t capacity);
    TablePacker(CLanguageData* data, uint64_t capacity, bool dumping);
    // One item for host: written straight into host's free room when host has room
    // bytes to spare, else into room of its own; Join hands the bytes to host.
    TablePacker(CLanguageData* data, PackContext& host, size_t room, bool dumping);
    TablePacker(const TablePacker&) = delete;
    TablePacker& operator=(const TablePacker&) = delete;

    template <typename Shown>
    void PackSigned(int64_t value, const char* label, const Shown& shown)
    {
        Write([value](PackContext& c) { c.PackSigned(value); }, label, shown);
    }
    template <typename Shown>
    void PackUnsigned(uint64_t value, const char* label, const Shown& shown)
    {
        Write([value](PackContext& c) { c.PackUnsigned(value); }, label, shown);
    }
    template <typename Shown>
    void PackStr(const std::string& text, const char* label, const Shown& shown)
    {
        Write([&text](PackContext& c) { c.PackStr(text); }, label, shown);
    }
    void PackStr(const std::string& text, const char* label) { PackStr(text, label, text); }
    void PackArraySize(uint32_t count, const char* label);
    void PackNil(const char* label);
    void PackBoolean(bool value, const char* label);
    void PackFloat(float value, const char* label);
    void PackDouble(double value, const char* label);
    // Bytes packed elsewhere, without a dump.
    void Insert(const unsigned char* bytes, size_t count);

    bool Dumping() const { return dumping_; }
    // The writer, for items packed into the room this buffer lends.
    PackContext& Context() { return ctx_; }
    size_t Length() const { return ctx_.Length(); }
    const unsigned char* Start() const { return ctx_.Start(); }

    // An item's bytes into its host; false when the host has no room for them.
    bool Join();
    // The bytes written; null when nothing was written or a value did not fit.
    msgpack_blob* TakeBlob();
    // The bytes written, or null after logging the table's packing error.
    msgpack_blob* TakeTable(ErrorCode::Code errorCode, const std::string& tableName);
    // Closes the table's dump, then as TakeTable.
    msgpack_blob* Finish(ErrorCode::Code errorCode, const std::string& tableName);

    // Room for a string of the given length, its header included.
    static uint64_t StrBudget(size_t length) { return 5 + static_cast<uint64_t>(length); }
    // Room for any integer or array header.
    static constexpr uint64_t INT_BUDGET = 9;

private:
    static constexpr size_t INLINE_ROOM = 512;

    unsigned char* OwnRoom(size_t size);

    template <typename Pack, typename Shown>
    void Write(Pack pack, const char* label, const Shown& shown)
    {
        unsigned char* mark = ctx_.Current();
        pack(ctx_);
        if (dumping_)
            MakefileMethod::MsgpackDebugMsg(data_, ctx_.Start(), &ctx_, mark, label, CBasicData(shown));
    }

    CLanguageData* data_;
    bool dumping_;
    PackContext* host_ = nullptr;
    bool inHost_ = false;
    unsigned char local_[INLINE_ROOM];
    std::unique_ptr<unsigned char[]> large_;
    PackContext ctx_;
};

} // namespace LanugageV4

#endif
