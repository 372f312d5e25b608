#include "LogicData.h"

#include <cstring>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "DataTypeTable.h"
#include "ErrorCode.h"
#include "LanguageData.h"
#include "MakefileMethod.h"
#include "StringUtil.h"
#include "SyntaxTreeNode.h"
#include "Token.h"

namespace LanugageV4 {

namespace {

const char* const kLogicTableName = "逻辑数据表";
const int kNilDumpValue = 0xc0;

bool IsFunctionNode(CSyntaxTreeNode* node)
{
    return node->GetToken()->GetTokenType() == TOKEN_FUNCTION;
}

bool IsTrueText(const std::string& text)
{
    static const char lowerTrue[] = "true";
    if (text.size() != sizeof lowerTrue - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerTrue[i])
            return false;
    }
    return true;
}

// What one item is made of: the token of a tree node, or the argument count that goes
// before a call, which has no node of its own.
struct ItemSource {
    int tokenType;
    DataType returnType;
    const std::string& text;
    const std::string& id;
};

ItemSource SourceOf(CSyntaxTreeNode* node)
{
    CToken* token = node->GetToken();
    return {token->GetTokenType(), node->GetReturnType(), token->GetTokenValue(), token->GetTokenID()};
}

// An item never needs more than its token text plus 16 bytes: a token type of at most
// five bytes, a one-byte type code and a value of at most 9 bytes or a string of at
// most the text with a header of at most 5.
size_t ItemRoomSize(const ItemSource& item)
{
    return item.text.size() + 17;
}

// Writes one value and, with dump, logs it with the bytes it took.
class ItemWriter {
public:
    ItemWriter(PackContext& ctx, bool dump, CLanguageData* data) : ctx_(ctx), dump_(dump), data_(data) {}

    // The logged value is made only when it is logged.
    template <typename Pack, typename Value>
    void Write(Pack pack, const char* label, const Value& value)
    {
        unsigned char* mark = ctx_.Current();
        pack(ctx_);
        if (dump_)
            MakefileMethod::MsgpackDebugMsg(data_, ctx_.Start(), &ctx_, mark, label, CBasicData(value));
    }

private:
    PackContext& ctx_;
    bool dump_;
    CLanguageData* data_;
};

// The third value of an item, chosen by the first rule of the token that applies.
void WriteValue(ItemWriter& writer, const ItemSource& item)
{
    static const char* const label = "token值";
    const std::string& text = item.text;

    if (item.tokenType == TOKEN_OPERATOR) {
        const int code = CCommonMethod::StrToYLCOperatorCode(text);
        writer.Write([code](PackContext& c) { c.PackSigned(code); }, label, code);
        return;
    }
    if (item.tokenType == TOKEN_VARIABLE || item.tokenType == TOKEN_FUNCTION) {
        long long id = 0;
        if (!CStringUtil::strToInt(item.id, &id))
            id = 0;
        writer.Write([id](PackContext& c) { c.PackSigned(id); }, label, id);
        return;
    }
    if (text == "null") {
        writer.Write([](PackContext& c) { c.PackNil(); }, label, kNilDumpValue);
        return;
    }
    const DataType type = item.returnType;
    switch (CDataTypeTable::KindOf(type)) {
    case KIND_BOOL: {
        const bool value = IsTrueText(text);
        writer.Write([value](PackContext& c) { c.PackBoolean(value); }, label, value);
        return;
    }
    case KIND_INTEGER: {
        const long long value = CCommonMethod::coverIntData(type, text);
        writer.Write([value](PackContext& c) { c.PackSigned(value); }, label, value);
        return;
    }
    case KIND_REAL:
        if (type == TYPE_FLOAT) {
            float value = 0;
            if (!CStringUtil::strToFloat(text, &value))
                value = 0;
            writer.Write([value](PackContext& c) { c.PackFloat(value); }, label, value);
        } else {
            double value = 0;
            if (!CStringUtil::strToDouble(text, &value))
                value = 0;
            writer.Write([value](PackContext& c) { c.PackDouble(value); }, label, value);
        }
        return;
    case KIND_STRING: {
        std::string unquoted = text;
        CStringUtil::StringRemoveOuterDoubleQuates(unquoted);
        const std::string utf8 = CStringUtil::AnsiToUtf8(unquoted);
        writer.Write([&utf8](PackContext& c) { c.PackStr(utf8); }, label, unquoted);
        return;
    }
    default:
        return; // no value: the item is its token type and type code only
    }
}

void PackItem(PackContext& ctx, bool dump, CLanguageData* data, const ItemSource& item)
{
    ItemWriter writer(ctx, dump, data);
    const int tokenType = item.tokenType;
    writer.Write([tokenType](PackContext& c) { c.PackSigned(tokenType); }, "token类型", tokenType);

    // Variables and calls carry their table id, an int32.
    const int typeCode = (tokenType == TOKEN_VARIABLE || tokenType == TOKEN_FUNCTION)
        ? static_cast<int>(YLC_DATATYPE_INT32)
        : static_cast<int>(CCommonMethod::DataTypeToYLCDataType(item.returnType));
    writer.Write([typeCode](PackContext& c) { c.PackSigned(typeCode); }, "数据类型", typeCode);

    WriteValue(writer, item);
}

// The configured size limit of one item, read once for a whole part.
class ItemLimit {
public:
    explicit ItemLimit(CLanguageData* data)
        : readable_(CStringUtil::strToInt(data->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_SEG_BYTES), &bytes_))
    {
    }

    // The error of an item of that length; 0 when it may go in.
    int ErrorFor(size_t length) const
    {
        if (!readable_)
            return ErrorCode::VariableDesTablePackFailed;
        if (bytes_ >= 1 && static_cast<long long>(length) > bytes_)
            return ErrorCode::StatementItemTooLong;
        return 0;
    }

private:
    long long bytes_ = 0;
    bool readable_;
};

// Packs the item straight into the part when the part has room for its worst case,
// which a part sized by its budget always has; otherwise it is packed aside and copied.
bool AppendItem(PackContext& part, bool dump, CLanguageData* data, const ItemSource& item, const ItemLimit& limit)
{
    const size_t room = ItemRoomSize(item);
    const bool inPlace = part.Room() >= room;
    std::vector<unsigned char> aside(inPlace ? 0 : room);
    PackContext ctx(inPlace ? part.Current() : aside.data(), room);
    PackItem(ctx, dump, data, item);
    const size_t length = ctx.Length();
    int code = limit.ErrorFor(length);
    if (code == 0 && !(inPlace ? part.Claim(length) : part.PackInsert(aside.data(), length)))
        code = ErrorCode::LogicTablePackFailed; // the part's buffer is sized to hold every item; never a cut part
    if (code != 0) {
        MakefileMethod::LogTableError(data, code, kLogicTableName);
        return false;
    }
    return true;
}

// The argument count goes before a call as the item of an integer constant.
bool AppendArgumentCount(PackContext& part, bool dump, CLanguageData* data, CSyntaxTreeNode* call,
                         const ItemLimit& limit)
{
    const std::string text = std::to_string(call->GetChilds().size());
    static const std::string noId;
    const ItemSource item{TOKEN_CONST, CCommonMethod::dataRangeToType(text), text, noId};
    return AppendItem(part, dump, data, item, limit);
}

// Most parts are a few dozen bytes: those are packed on the stack.
class PartRoom {
public:
    explicit PartRoom(size_t size) : size_(size), large_(size > sizeof local_ ? size : 0) {}

    unsigned char* Data() { return large_.empty() ? local_ : large_.data(); }
    size_t Size() const { return size_; }

private:
    unsigned char local_[512];
    size_t size_;
    std::vector<unsigned char> large_;
};

} // namespace

LogicData::LogicData() = default;

LogicData::~LogicData() = default;

uint32_t LogicData::GetMsgpackBufferMaxSize()
{
    uint32_t size = 5;
    for (CSyntaxTreeNode* node : nodes)
        size += 2 * static_cast<uint32_t>(node->GetToken()->GetTokenValue().size()) + 18;
    return size;
}

msgpack_blob* LogicData::MsgpackPackItem(bool dump, CLanguageData* data, CSyntaxTreeNode* node)
{
    const ItemSource item = SourceOf(node);
    std::vector<unsigned char> room(ItemRoomSize(item));
    PackContext ctx(room.data(), room.size());
    PackItem(ctx, dump, data, item);
    return ctx.ToBlob();
}

bool LogicData::addData(PackContext* ctx, bool dump, CLanguageData* data, CSyntaxTreeNode* node)
{
    return AppendItem(*ctx, dump, data, SourceOf(node), ItemLimit(data));
}

msgpack_blob* LogicData::MsgpackPack(bool dump, CLanguageData* data)
{
    uint32_t calls = 0;
    for (CSyntaxTreeNode* node : nodes)
        calls += IsFunctionNode(node) ? 1 : 0;

    PartRoom room(GetMsgpackBufferMaxSize() + 9 * static_cast<size_t>(calls));
    PackContext ctx(room.Data(), room.Size());
    // Parts are packed twice, once for their key and once into the table: at the usual
    // log level neither pass builds a dump.
    dump = dump && MakefileMethod::DumpWanted(data);

    const uint32_t count = static_cast<uint32_t>(nodes.size()) + calls;
    unsigned char* mark = ctx.Current();
    ctx.PackArraySize(count);
    if (dump) {
        MakefileMethod::MsgpackDebugMsg(data, ctx.Start(), &ctx, mark, "token数组元素",
                                        CBasicData(static_cast<int>(count)));
        MakefileMethod::LogEmptyDebug(data);
    }

    const ItemLimit limit(data);
    for (CSyntaxTreeNode* node : nodes) {
        const ItemSource item = SourceOf(node);
        if (item.tokenType == TOKEN_FUNCTION && !AppendArgumentCount(ctx, dump, data, node, limit))
            return nullptr;
        if (!AppendItem(ctx, dump, data, item, limit))
            return nullptr;
    }
    return ctx.ToBlob();
}

std::string& LogicData::Sha1(CLanguageData* data)
{
    if (Pack(data))
        HashPack(data);
    return key;
}

bool LogicData::Pack(CLanguageData* data)
{
    packData = MsgpackPack(false, data);
    if (packData != nullptr && packData->length > 0)
        return true;
    return DropPack(data);
}

bool LogicData::HashPack(CLanguageData* data)
{
    unsigned char digest[20];
    if (CCommonMethod::SHA1(packData->data, packData->length, digest)) {
        key = CCommonMethod::ToBase64String(digest, sizeof digest);
        return true;
    }
    return DropPack(data);
}

bool LogicData::DropPack(CLanguageData* data)
{
    MakefileMethod::LogTableError(data, ErrorCode::LogicTablePackFailed, kLogicTableName);
    FreeMsgpackBlob(packData);
    packData = nullptr;
    return false;
}

bool LogicData::EqualPackData(LogicData* other)
{
    if (other == nullptr || packData == nullptr || other->packData == nullptr)
        return false;
    if (packData->length != other->packData->length)
        return false;
    return packData->length == 0 || std::memcmp(packData->data, other->packData->data, packData->length) == 0;
}

} // namespace LanugageV4
