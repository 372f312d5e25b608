#include "LogicData.h"

#include <cstring>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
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
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower == "true";
}

// Writes one value and, with dump, logs it with the bytes it took.
class ItemWriter {
public:
    ItemWriter(PackContext& ctx, unsigned char* buffer, bool dump, CLanguageData* data)
        : ctx_(ctx), buffer_(buffer), dump_(dump), data_(data)
    {
    }

    // The logged value is made only when it is logged.
    template <typename Pack, typename Value>
    void Write(Pack pack, const char* label, const Value& value)
    {
        unsigned char* mark = ctx_.Current();
        pack(ctx_);
        if (dump_)
            MakefileMethod::MsgpackDebugMsg(data_, buffer_, &ctx_, mark, label, CBasicData(value));
    }

private:
    PackContext& ctx_;
    unsigned char* buffer_;
    bool dump_;
    CLanguageData* data_;
};

// The third value of an item, chosen by the first rule of the token that applies.
void WriteValue(ItemWriter& writer, CSyntaxTreeNode* node)
{
    static const char* const label = "token值";
    CToken* token = node->GetToken();
    const TokenTypeE tokenType = token->GetTokenType();
    const std::string& text = token->GetTokenValue();

    if (tokenType == TOKEN_OPERATOR) {
        const int code = CCommonMethod::StrToYLCOperatorCode(text);
        writer.Write([code](PackContext& c) { c.PackSigned(code); }, label, code);
        return;
    }
    if (tokenType == TOKEN_VARIABLE || tokenType == TOKEN_FUNCTION) {
        long long id = 0;
        if (!CStringUtil::strToInt(token->GetTokenID(), &id))
            id = 0;
        writer.Write([id](PackContext& c) { c.PackSigned(id); }, label, id);
        return;
    }
    if (text == "null") {
        writer.Write([](PackContext& c) { c.PackNil(); }, label, kNilDumpValue);
        return;
    }
    const DataType type = node->GetReturnType();
    switch (type) {
    case TYPE_BOOL: {
        const bool value = IsTrueText(text);
        writer.Write([value](PackContext& c) { c.PackBoolean(value); }, label, value);
        return;
    }
    case TYPE_INT8:
    case TYPE_INT16:
    case TYPE_INT32:
    case TYPE_INT64: {
        const long long value = CCommonMethod::coverIntData(type, text);
        writer.Write([value](PackContext& c) { c.PackSigned(value); }, label, value);
        return;
    }
    case TYPE_FLOAT: {
        float value = 0;
        if (!CStringUtil::strToFloat(text, &value))
            value = 0;
        writer.Write([value](PackContext& c) { c.PackFloat(value); }, label, value);
        return;
    }
    case TYPE_DOUBLE: {
        double value = 0;
        if (!CStringUtil::strToDouble(text, &value))
            value = 0;
        writer.Write([value](PackContext& c) { c.PackDouble(value); }, label, value);
        return;
    }
    case TYPE_STRING: {
        std::string unquoted = text;
        CStringUtil::StringRemoveOuterDoubleQuates(unquoted);
        const std::string utf8 = CStringUtil::AnsiToUtf8(unquoted);
        writer.Write([&utf8](PackContext& c) { c.PackStr(utf8); }, label, unquoted);
        return;
    }
    default:
        return;  // no value: the item is its token type and type code only
    }
}

}  // namespace

LogicData::LogicData() = default;

LogicData::~LogicData() = default;

uint32_t LogicData::GetMsgpackBufferMaxSize()
{
    uint32_t size = 5;
    for (CSyntaxTreeNode* node : nodes)
        size += 2 * static_cast<uint32_t>(node->GetToken()->GetTokenValue().size()) + 18;
    return size;
}

namespace {

// The room for one item. An item never needs more than its token text plus 17 bytes
// (two one- or two-byte integers and a value of at most 9 bytes or a string header
// of at most 5), so the room always holds it. Nearly every item is a few bytes:
// those are packed on the stack.
class ItemRoom {
public:
    explicit ItemRoom(CSyntaxTreeNode* node)
        : size_(2 * node->GetToken()->GetTokenValue().size() + 23), large_(size_ > sizeof local_ ? size_ : 0)
    {
    }

    unsigned char* Data() { return large_.empty() ? local_ : large_.data(); }
    size_t Size() const { return size_; }

private:
    unsigned char local_[128];
    size_t size_;
    std::vector<unsigned char> large_;
};

void PackItem(PackContext& ctx, unsigned char* buffer, bool dump, CLanguageData* data, CSyntaxTreeNode* node)
{
    ItemWriter writer(ctx, buffer, dump, data);
    const int tokenType = node->GetToken()->GetTokenType();
    writer.Write([tokenType](PackContext& c) { c.PackSigned(tokenType); }, "token类型", tokenType);

    // Variables and calls carry their table id, an int32.
    const int typeCode = (tokenType == TOKEN_VARIABLE || tokenType == TOKEN_FUNCTION)
                             ? static_cast<int>(YLC_DATATYPE_INT32)
                             : static_cast<int>(CCommonMethod::DataTypeToYLCDataType(node->GetReturnType()));
    writer.Write([typeCode](PackContext& c) { c.PackSigned(typeCode); }, "数据类型", typeCode);

    WriteValue(writer, node);
}

}  // namespace

msgpack_blob* LogicData::MsgpackPackItem(bool dump, CLanguageData* data, CSyntaxTreeNode* node)
{
    ItemRoom room(node);
    PackContext ctx(room.Data(), room.Size());
    PackItem(ctx, room.Data(), dump, data, node);
    return ctx.ToBlob();
}

// The item goes straight from its room into the part: no blob is made for it.
bool LogicData::addData(PackContext* ctx, bool dump, CLanguageData* data, CSyntaxTreeNode* node)
{
    ItemRoom room(node);
    PackContext item(room.Data(), room.Size());
    PackItem(item, room.Data(), dump, data, node);
    const size_t length = item.Length();
    long long limit = 0;
    int code = 0;
    if (!CStringUtil::strToInt(data->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_SEG_BYTES), &limit))
        code = 5013;
    else if (limit >= 1 && static_cast<long long>(length) > limit)
        code = 5001;
    else if (!ctx->PackInsert(room.Data(), length))
        code = 5008;  // the part's buffer is sized to hold every item; never a cut part
    if (code != 0) {
        MakefileMethod::LogTableError(data, code, kLogicTableName);
        return false;
    }
    return true;
}

msgpack_blob* LogicData::MsgpackPack(bool dump, CLanguageData* data)
{
    uint32_t calls = 0;
    for (CSyntaxTreeNode* node : nodes)
        calls += IsFunctionNode(node) ? 1 : 0;

    const size_t size = GetMsgpackBufferMaxSize() + 9 * static_cast<size_t>(calls);
    unsigned char* buffer = new unsigned char[size];
    PackContext ctx(buffer, size);

    const uint32_t count = static_cast<uint32_t>(nodes.size()) + calls;
    unsigned char* mark = ctx.Current();
    ctx.PackArraySize(count);
    if (dump) {
        MakefileMethod::MsgpackDebugMsg(data, buffer, &ctx, mark, "token数组元素",
                                        CBasicData(static_cast<int>(count)));
        MakefileMethod::LogEmptyDebug(data);
    }

    bool ok = true;
    for (CSyntaxTreeNode* node : nodes) {
        if (IsFunctionNode(node)) {
            // The argument count goes first, as the item of an integer constant.
            const std::string text = std::to_string(node->GetChilds().size());
            CSyntaxTreeNode argumentCount(new CToken(text, -1, -1, -1, TOKEN_CONST), nullptr, nullptr);
            argumentCount.SetReturnType(CCommonMethod::dataRangeToType(text));
            ok = addData(&ctx, dump, data, &argumentCount);
        }
        ok = ok && addData(&ctx, dump, data, node);
        if (!ok)
            break;
    }

    msgpack_blob* blob = ok ? ctx.ToBlob() : nullptr;
    delete[] buffer;
    return blob;
}

std::string& LogicData::Sha1(CLanguageData* data)
{
    packData = MsgpackPack(false, data);
    unsigned char digest[20];
    if (packData != nullptr && packData->length > 0 &&
        CCommonMethod::SHA1(packData->data, packData->length, digest)) {
        key = CCommonMethod::ToBase64String(digest, sizeof digest);
    } else {
        MakefileMethod::LogTableError(data, 5008, kLogicTableName);
        FreeMsgpackBlob(packData);
        packData = nullptr;
    }
    return key;
}

bool LogicData::EqualPackData(LogicData* other)
{
    if (other == nullptr || packData == nullptr || other->packData == nullptr)
        return false;
    if (packData->length != other->packData->length)
        return false;
    return packData->length == 0 || std::memcmp(packData->data, other->packData->data, packData->length) == 0;
}

}  // namespace LanugageV4
