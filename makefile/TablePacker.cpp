/*
 * Packs MessagePack values into one buffer of fixed room through a PackContext, and can dump each
 * value right after it is written. The constructors choose the room: the inline array for small
 * sizes, a heap block for larger ones, or an item's host's free room. Each Pack method passes its
 * PackContext call to Write, which marks where the value starts so the dump can show only its
 * bytes. When packing ends, Join hands an item's bytes to its host, or TakeBlob, TakeTable or
 * Finish turn a table into a blob, giving null if it failed.
 */
#include "makefile/TablePacker.h"

namespace LanugageV4 {

namespace {

// A table longer than its 32-bit length field can say gets no room at all, so that
// it fails instead of being cut.
size_t UsableCapacity(uint64_t capacity)
{
    return capacity > UINT32_MAX ? 0 : static_cast<size_t>(capacity);
}

// The byte MessagePack writes for nil, shown in place of a missing value.
constexpr int kNilByte = 0xc0;

} // namespace

TablePacker::TablePacker(CLanguageData* data, uint64_t capacity)
    : TablePacker(data, capacity, MakefileMethod::DumpWanted(data))
{
}

// ctx_ is declared after local_ and large_, so OwnRoom can set large_ before ctx_ is built on it;
// ctx_ must stay the last member.
TablePacker::TablePacker(CLanguageData* data, uint64_t capacity, bool dumping)
    : data_(data),
      dumping_(dumping),
      ctx_(OwnRoom(UsableCapacity(capacity)), UsableCapacity(capacity))
{
}

// inHost_ is set before ctx_ because it is declared first. With host room 100 and room 40, ctx_
// writes straight at host.Current() and nothing is copied later.
TablePacker::TablePacker(CLanguageData* data, PackContext& host, size_t room, bool dumping)
    : data_(data),
      dumping_(dumping),
      host_(&host),
      inHost_(host.Room() >= room),
      ctx_(inHost_ ? host.Current() : OwnRoom(room), room)
{
}

unsigned char* TablePacker::OwnRoom(size_t size)
{
    // A size of 600 gets a 600-byte heap block, which lives as long as the packer; a size of 512
    // or less uses local_.
    if (size <= INLINE_ROOM)
        return local_;
    large_.reset(new unsigned char[size]);
    return large_.get();
}

void TablePacker::PackArraySize(uint32_t count, const char* label)
{
    Write([count](PackContext& c) { c.PackArraySize(count); }, label, static_cast<int>(count));
}

void TablePacker::PackNil(const char* label)
{
    Write([](PackContext& c) { c.PackNil(); }, label, kNilByte);
}

void TablePacker::PackBoolean(bool value, const char* label)
{
    Write([value](PackContext& c) { c.PackBoolean(value); }, label, value);
}

void TablePacker::PackFloat(float value, const char* label)
{
    Write([value](PackContext& c) { c.PackFloat(value); }, label, value);
}

void TablePacker::PackDouble(double value, const char* label)
{
    Write([value](PackContext& c) { c.PackDouble(value); }, label, value);
}

void TablePacker::Insert(const unsigned char* bytes, size_t count)
{
    ctx_.PackInsert(bytes, count);
}

bool TablePacker::Join()
{
    // There is no host to join when the packer has its own room, and a failed item must not reach
    // its host.
    if (!host_ || ctx_.Failed())
        return false;
    // Bytes already in the host's room only need the host to claim them; bytes in the packer's own
    // room are copied in.
    return inHost_ ? host_->Claim(ctx_.Length()) : host_->PackInsert(ctx_.Start(), ctx_.Length());
}

msgpack_blob* TablePacker::TakeBlob()
{
    // A zero capacity from UsableCapacity makes the first write fail, so an oversized table ends
    // here as null.
    if (ctx_.Failed() || ctx_.Length() == 0)
        return nullptr;
    return ctx_.ToBlob();
}

msgpack_blob* TablePacker::TakeTable(ErrorCode::Code errorCode, const std::string& tableName)
{
    msgpack_blob* blob = TakeBlob();
    // Only TakeTable logs the error; TakeBlob stays silent.
    if (blob == nullptr)
        MakefileMethod::LogTableError(data_, errorCode, tableName);
    return blob;
}

msgpack_blob* TablePacker::Finish(ErrorCode::Code errorCode, const std::string& tableName)
{
    MakefileMethod::LogEmptyDebug(data_);
    return TakeTable(errorCode, tableName);
}

} // namespace LanugageV4
