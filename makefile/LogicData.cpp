#include "makefile/LogicData.h"

#include <cstring>
#include <string>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/StringUtil.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "makefile/MakefileMethod.h"
#include "makefile/TablePacker.h"
#include "makefile/VmFileFormat.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

const VmTableRow& kLogicTable = VmTableOf(VM_TABLE_LOGIC_DATA);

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
    std::string id;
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

// The third value of an item, chosen by the first rule of the token that applies.
void WriteValue(TablePacker& packer, const ItemSource& item)
{
    static const char* const label = "token值";
    const std::string& text = item.text;

    if (item.tokenType == TOKEN_OPERATOR) {
        const int code = CCommonMethod::StrToYLCOperatorCode(text);
        packer.PackSigned(code, label, code);
        return;
    }
    if (item.tokenType == TOKEN_VARIABLE || item.tokenType == TOKEN_FUNCTION) {
        long long id = 0;
        if (!CStringUtil::strToInt(item.id, &id))
            id = 0;
        packer.PackSigned(id, label, id);
        return;
    }
    if (CStringUtil::IsNullLiteral(text)) {
        packer.PackNil(label);
        return;
    }
    const DataType type = item.returnType;
    switch (CDataTypeTable::KindOf(type)) {
    case KIND_BOOL:
        packer.PackBoolean(IsTrueText(text), label);
        return;
    case KIND_INTEGER: {
        const long long value = CCommonMethod::coverIntData(type, text);
        packer.PackSigned(value, label, value);
        return;
    }
    case KIND_REAL:
        if (type == TYPE_FLOAT) {
            float value = 0;
            packer.PackFloat(CStringUtil::strToFloat(text, &value) ? value : 0, label);
        } else {
            double value = 0;
            packer.PackDouble(CStringUtil::strToDouble(text, &value) ? value : 0, label);
        }
        return;
    case KIND_STRING: {
        std::string unquoted = text;
        CStringUtil::StringRemoveOuterDoubleQuates(unquoted);
        packer.PackStr(CStringUtil::AnsiToUtf8(unquoted), label, unquoted);
        return;
    }
    default:
        return; // no value: the item is its token type and type code only
    }
}

void PackItem(TablePacker& packer, const ItemSource& item)
{
    const int tokenType = item.tokenType;
    packer.PackSigned(tokenType, "token类型", tokenType);

    // Variables and calls carry their table id, an int32.
    const int typeCode = (tokenType == TOKEN_VARIABLE || tokenType == TOKEN_FUNCTION)
        ? static_cast<int>(YLC_DATATYPE_INT32)
        : static_cast<int>(CCommonMethod::DataTypeToYLCDataType(item.returnType));
    packer.PackSigned(typeCode, "数据类型", typeCode);

    WriteValue(packer, item);
}

// The configured size limit of one item, read once for a whole part.
class ItemLimit {
public:
    explicit ItemLimit(CLanguageData* data)
        : readable_(CStringUtil::strToInt(data->GetLanguageConfig(Y_CONFIG_MAX_LOGIC_SEG_BYTES), &bytes_))
    {
    }

    // The error of an item of that length; 0 when it may go in. An unreadable limit
    // is reported under the code of the value-description table.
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

// The item goes into the part whole or not at all. It is packed straight into the
// part when the part has room for its worst case, which a part sized by its budget
// always has, otherwise aside and copied.
bool AppendItem(PackContext& part, bool dump, CLanguageData* data, const ItemSource& item, const ItemLimit& limit)
{
    TablePacker packer(data, part, ItemRoomSize(item), dump);
    PackItem(packer, item);
    int code = limit.ErrorFor(packer.Length());
    if (code == 0 && !packer.Join())
        code = kLogicTable.packingError; // the part's buffer is sized to hold every item; never a cut part
    if (code != 0) {
        MakefileMethod::LogTableError(data, code, kLogicTable.name);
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
    TablePacker packer(data, ItemRoomSize(item), dump && MakefileMethod::DumpWanted(data));
    PackItem(packer, item);
    return packer.TakeBlob();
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

    // Parts are packed twice, once for their key and once into the table: at the usual
    // log level neither pass builds a dump.
    TablePacker part(data, GetMsgpackBufferMaxSize() + 9 * static_cast<uint64_t>(calls),
                     dump && MakefileMethod::DumpWanted(data));
    part.PackArraySize(static_cast<uint32_t>(nodes.size()) + calls, "token数组元素");
    if (part.Dumping())
        MakefileMethod::LogEmptyDebug(data);

    const ItemLimit limit(data);
    PackContext& room = part.Context();
    for (CSyntaxTreeNode* node : nodes) {
        const ItemSource item = SourceOf(node);
        if (item.tokenType == TOKEN_FUNCTION && !AppendArgumentCount(room, part.Dumping(), data, node, limit))
            return nullptr;
        if (!AppendItem(room, part.Dumping(), data, item, limit))
            return nullptr;
    }
    return part.TakeBlob();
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
    MakefileMethod::LogTableError(data, kLogicTable.packingError, kLogicTable.name);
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
