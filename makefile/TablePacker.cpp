#include "TablePacker.h"

#include "BasicData.h"
#include "MakefileMethod.h"

namespace LanugageV4 {

namespace {

// A table longer than its 32-bit length field can say gets no room at all, so that
// it fails instead of being cut.
size_t UsableCapacity(uint64_t capacity)
{
    return capacity > UINT32_MAX ? 0 : static_cast<size_t>(capacity);
}

// The byte MessagePack writes for nil, shown in place of a missing value.
constexpr int NIL_BYTE = 0xc0;

} // namespace

TablePacker::TablePacker(CLanguageData* data, uint64_t capacity)
    : data_(data),
      buffer_(UsableCapacity(capacity)),
      ctx_(buffer_.data(), buffer_.size())
{
}

void TablePacker::PackArraySize(uint32_t count, const std::string& label)
{
    unsigned char* mark = ctx_.Current();
    ctx_.PackArraySize(count);
    if (MakefileMethod::DumpWanted(data_))
        Dump(mark, label, CBasicData(static_cast<int>(count)));
}

void TablePacker::PackSigned(int64_t value, const std::string& label, const CBasicData& shown)
{
    unsigned char* mark = ctx_.Current();
    ctx_.PackSigned(value);
    Dump(mark, label, shown);
}

void TablePacker::PackStr(const std::string& text, const std::string& label)
{
    unsigned char* mark = ctx_.Current();
    ctx_.PackStr(text);
    if (MakefileMethod::DumpWanted(data_)) // spares a copy of every key
        Dump(mark, label, CBasicData(text));
}

void TablePacker::PackNil(const std::string& label)
{
    unsigned char* mark = ctx_.Current();
    ctx_.PackNil();
    if (MakefileMethod::DumpWanted(data_))
        Dump(mark, label, CBasicData(NIL_BYTE));
}

msgpack_blob* TablePacker::TakeBlob()
{
    if (ctx_.Failed() || ctx_.Length() == 0)
        return nullptr;
    return ctx_.ToBlob();
}

msgpack_blob* TablePacker::Finish(int errorCode, const std::string& tableName)
{
    MakefileMethod::LogEmptyDebug(data_);
    msgpack_blob* blob = TakeBlob();
    if (blob == nullptr)
        MakefileMethod::LogTableError(data_, errorCode, tableName);
    return blob;
}

void TablePacker::Dump(unsigned char* mark, const std::string& label, const CBasicData& shown)
{
    MakefileMethod::MsgpackDebugMsg(data_, buffer_.data(), &ctx_, mark, label, shown);
}

} // namespace LanugageV4
