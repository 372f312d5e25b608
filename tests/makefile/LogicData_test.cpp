/*
 * Checks LogicData, which packs the nodes of a statement, in post-order, as one msgpack array of
 * items, each a token type, a data type and a value. Part builds the node list from a tree and
 * releases the tree with itself. Its Pack frees each blob it receives, while Sha1 keeps its packed
 * bytes in packData, which the test must free. Cases cover the value form of each data type,
 * argument counts before calls, the key and debug dump, the size limit per item read from the
 * config, comparing packed bytes, and adding one item into a bounded context.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "language/ErrorCode.h"
#include "makefile/LogicData.h"
#include "tests/support/StatementTreeFixture.h"

using namespace packtest;

namespace {

// A part holding the post-order of one tree; the tree is released with the part.
struct Part {
    // Children are collected before their parent, so operands come before their operator in the
    // node list.
    explicit Part(CSyntaxTreeNode* tree) : root(tree) { Collect(tree); }
    ~Part() { CSyntaxTreeNode::ReleaseSyntaxNode(root); }

    void Collect(CSyntaxTreeNode* node)
    {
        for (CSyntaxTreeNode* child : node->GetChilds())
            Collect(child);
        logic.nodes.push_back(node);
    }

    Bytes Pack(PackerData& data, bool dump = false)
    {
        // Each call yields a new blob, which is copied into Bytes and freed here, so repeated
        // packs do not accumulate blobs.
        msgpack_blob* blob = logic.MsgpackPack(dump, data.get());
        Bytes bytes = BlobBytes(blob);
        FreeMsgpackBlob(blob);
        return bytes;
    }

    CSyntaxTreeNode* root;
    LogicData logic;
};

// Keeps only the makefile module's debug records, where the dump writes its lines.
std::vector<std::string> DebugTexts(const PackerData& data)
{
    std::vector<std::string> texts;
    for (const LoggedRecord& record : data.log.records)
        if (record.level == LEVEL_DEBUG && record.module == MODULE_MAKEFILE)
            texts.push_back(record.message);
    return texts;
}

} // namespace

TEST(LogicData, OneNodePartsPackTheValueFormOfTheirToken)
{
    // Each one-node part is an array of one item, 0x91. msgpack picks the smallest form: -5 is the
    // negative fixint 0xfb, 300 is uint16 0xcd 0x012c, -129 is int16 0xd1 0xff7f and 4294967296 is
    // uint64 0xcf. Text that is no number packs as 0. Void, unknow, array and overrange items
    // carry only their type bytes. The unclassified token's type becomes uint8 255 (0xcc 0xff).
    struct {
        const char* name;
        CSyntaxTreeNode* node;
        Bytes bytes;
    } cases[] = {
        {"null of any type", Const("null", TYPE_INT8), {0x91, 0x02, 0x21, 0xc0}},
        {"bool in mixed case", Const("TrUe", TYPE_BOOL), {0x91, 0x02, 0x27, 0xc3}},
        {"any other bool text", Const("yes", TYPE_BOOL), {0x91, 0x02, 0x27, 0xc2}},
        {"quoted string", Const("\"abc\"", TYPE_STRING), {0x91, 0x02, 0x28, 0xa3, 'a', 'b', 'c'}},
        {"void has no value", Const("x", TYPE_VOID), {0x91, 0x02, 0x20}},
        {"unknow has no value", Const("x", TYPE_UNKNOW), {0x91, 0x02, 0x29}},
        {"array has no value", Const("x", TYPE_ARRAY), {0x91, 0x02, 0x29}},
        {"overrange has no value", Const("99999999999999999999", TYPE_EOVERRANGE), {0x91, 0x02, 0x29}},
        {"variable with unreadable id", Node("a", TOKEN_VARIABLE, TYPE_INT8, "abc", {}), {0x91, 0x01, 0x23, 0x00}},
        {"negative int8", Const("-5", TYPE_INT8), {0x91, 0x02, 0x21, 0xfb}},
        {"int16", Const("300", TYPE_INT16), {0x91, 0x02, 0x22, 0xcd, 0x01, 0x2c}},
        {"negative int16", Const("-129", TYPE_INT16), {0x91, 0x02, 0x22, 0xd1, 0xff, 0x7f}},
        {"int32", Const("70000", TYPE_INT32), {0x91, 0x02, 0x23, 0xce, 0x00, 0x01, 0x11, 0x70}},
        {"negative int64",
         Const("-3000000000", TYPE_INT64),
         {0x91, 0x02, 0x24, 0xd3, 0xff, 0xff, 0xff, 0xff, 0x4d, 0x2f, 0xa2, 0x00}},
        {"int64 above 32 bits",
         Const("4294967296", TYPE_INT64),
         {0x91, 0x02, 0x24, 0xcf, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"unreadable integer", Const("abc", TYPE_INT8), {0x91, 0x02, 0x21, 0x00}},
        {"negative double", Const("-0.5", TYPE_DOUBLE), {0x91, 0x02, 0x26, 0xcb, 0xbf, 0xe0, 0, 0, 0, 0, 0, 0}},
        {"escaped quote inside a string", Const("\"a\\\"b\"", TYPE_STRING), {0x91, 0x02, 0x28, 0xa3, 'a', '"', 'b'}},
        {"UTF-8 string", Const("\"开\"", TYPE_STRING), {0x91, 0x02, 0x28, 0xa3, 0xe5, 0xbc, 0x80}},
        {"float", Const("1.5", TYPE_FLOAT), {0x91, 0x02, 0x25, 0xca, 0x3f, 0xc0, 0x00, 0x00}},
        {"double", Const("1.5", TYPE_DOUBLE), {0x91, 0x02, 0x26, 0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0}},
        {"operator", Op("==", TYPE_BOOL, {}), {0x91, 0x03, 0x27, 0x46}},
        {"unclassified token", Node("7", TOKEN_UNKNOWN, TYPE_INT8, "-1", {}), {0x91, 0xcc, 0xff, 0x21, 0x07}},
    };
    // A fresh PackerData per case keeps each log limited to that case's errors.
    for (auto& test : cases) {
        PackerData data;
        Part part(test.node);
        EXPECT_EQ(part.Pack(data), test.bytes) << test.name;
        EXPECT_TRUE(data.log.ErrorCodes().empty()) << test.name;
    }
}

TEST(LogicData, PartsPackInPostOrderWithArgumentCountsBeforeCalls)
{
    // Operands precede their operator. A call is preceded by an item with its argument count,
    // packed like Const(n, TYPE_INT8), and the call item's value is its function id. g(a, f(b)) ==
    // 1 gives eight items (a, b, count 1, f, count 2, g, 1 and ==), hence 0x98.
    struct {
        const char* name;
        CSyntaxTreeNode* tree;
        Bytes bytes;
    } cases[] = {
        {"a > 1",
         Op(">", TYPE_BOOL, {Var("7"), Const("1", TYPE_INT8)}),
         {0x93, 0x01, 0x23, 0x07, 0x02, 0x21, 0x01, 0x03, 0x27, 0x4c}},
        {"f(x)", Call("12", TYPE_INT32, {Var("3")}), {0x93, 0x01, 0x23, 0x03, 0x02, 0x21, 0x01, 0x04, 0x23, 0x0c}},
        {"f()", Call("12", TYPE_INT32, {}), {0x92, 0x02, 0x21, 0x00, 0x04, 0x23, 0x0c}},
        {"g(a, f(b)) == 1",
         Op("==", TYPE_BOOL,
            {Call("2", TYPE_INT8, {Var("0"), Call("1", TYPE_INT8, {Var("1")})}), Const("1", TYPE_INT8)}),
         {0x98, 0x01, 0x23, 0x00, 0x01, 0x23, 0x01, 0x02, 0x21, 0x01, 0x04, 0x23, 0x01,
          0x02, 0x21, 0x02, 0x04, 0x23, 0x02, 0x02, 0x21, 0x01, 0x03, 0x27, 0x46}},
    };
    for (auto& test : cases) {
        PackerData data;
        Part part(test.tree);
        EXPECT_EQ(part.Pack(data), test.bytes) << test.name;
    }

    PackerData data;
    // With no nodes the result is the empty array 0x90.
    LogicData empty;
    msgpack_blob* blob = empty.MsgpackPack(false, data.get());
    EXPECT_EQ(BlobBytes(blob), Bytes{0x90});
    FreeMsgpackBlob(blob);
}

TEST(LogicData, KeyIsTheBase64OfTheSha1AndDumpChangesNoByte)
{
    PackerData data;
    Part part(Op(">", TYPE_BOOL, {Var("7"), Const("1", TYPE_INT8)}));
    // Sha1 also leaves the packed bytes in packData, and a later pack with the dump on yields the
    // same bytes.
    EXPECT_EQ(part.logic.Sha1(data.get()), "3YiktiK+XVZk+maPY6Lq3ra3ApQ=");
    ASSERT_NE(part.logic.packData, nullptr);
    EXPECT_EQ(BlobBytes(part.logic.packData), part.Pack(data, true));

    // The dump logs the array header and an empty line, then three lines per item with the decimal
    // value and its hex bytes. For example, 0x4C is 76.
    const std::vector<std::string> expected = {
        "token数组元素 3，字节流-编码0x93", "",
        "token类型 1，字节流-编码0x01",     "数据类型 35，字节流-编码0x23",
        "token值 7，字节流-编码0x07",       "token类型 2，字节流-编码0x02",
        "数据类型 33，字节流-编码0x21",     "token值 1，字节流-编码0x01",
        "token类型 3，字节流-编码0x03",     "数据类型 39，字节流-编码0x27",
        "token值 76，字节流-编码0x4C",
    };
    EXPECT_EQ(DebugTexts(data), expected);
    FreeMsgpackBlob(part.logic.packData);
}

TEST(LogicData, DumpShowsNilAs192AndStringsWithoutQuotes)
{
    PackerData data;
    Part part(Op("==", TYPE_BOOL, {Const("null", TYPE_INT8), Const("\"ab\"", TYPE_STRING)}));
    part.Pack(data, true);
    const std::vector<std::string> texts = DebugTexts(data);
    // null shows as 192, the value of its nil byte 0xC0. A string shows without quotes, followed
    // by its fixstr header and bytes.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "token值 192，字节流-编码0xC0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "token值 ab，字节流-编码0xA2 61 62"), texts.end());
}

TEST(LogicData, ItemSizeLimitAppliesToEachItemAlone)
{
    // The configured limit bounds each item's packed size, not the whole array. The ten-character
    // string exceeds 5 and fails, while a tree of many short items passes. A limit of 0 sets no
    // bound, and a limit that is no integer logs another code before the table failure.
    struct {
        const char* name;
        const char* limit;
        CSyntaxTreeNode* tree;
        std::vector<int> codes;
    } cases[] = {
        {"no limit", "0", Const("\"0123456789\"", TYPE_STRING), {}},
        {"long string",
         "5",
         Const("\"0123456789\"", TYPE_STRING),
         {ErrorCode::StatementItemTooLong, ErrorCode::LogicTablePackFailed}},
        {"many short items",
         "5",
         Op("&&", TYPE_BOOL,
            {Op(">", TYPE_BOOL, {Var("1"), Const("1", TYPE_INT8)}),
             Op("<", TYPE_BOOL, {Var("2"), Const("100", TYPE_INT8)})}),
         {}},
        {"limit that is no integer",
         "x",
         Const("1", TYPE_INT8),
         {ErrorCode::VariableDesTablePackFailed, ErrorCode::LogicTablePackFailed}},
    };
    for (auto& test : cases) {
        PackerData data({{Y_CONFIG_MAX_LOGIC_SEG_BYTES, test.limit}});
        Part part(test.tree);
        const std::string key = part.logic.Sha1(data.get());
        EXPECT_EQ(data.log.ErrorCodes(), test.codes) << test.name;
        if (test.codes.empty()) {
            // On success the key is 28 characters long, the base64 length of a 20-byte SHA-1
            // digest.
            EXPECT_EQ(key.size(), 28u) << test.name;
            FreeMsgpackBlob(part.logic.packData);
            continue;
        }
        // On failure packData stays null, the key is empty and the error held by the data is the
        // table failure.
        EXPECT_EQ(part.logic.packData, nullptr) << test.name;
        EXPECT_TRUE(key.empty()) << test.name;
        ASSERT_NE(data.get()->GetErr(), nullptr);
        EXPECT_EQ(data.get()->GetErr()->GetCode(), ErrorCode::LogicTablePackFailed) << test.name;
        EXPECT_EQ(data.log.records.back().keywords,
                  (std::map<std::string, std::string>{{"逻辑数据表", "逻辑数据表打包失败"}}));
    }
}

TEST(LogicData, EqualPackDataNeedsBytesOnBothSides)
{
    PackerData data;
    Part first(Greater("0", "1"));
    Part second(Greater("0", "1"));
    Part other(Greater("0", "2"));
    Part unpacked(Greater("0", "1"));
    first.logic.Sha1(data.get());
    second.logic.Sha1(data.get());
    other.logic.Sha1(data.get());

    // Only packed bytes are compared, so both sides need a prior Sha1. An unpacked side or null
    // compares unequal even when its tree is the same.
    EXPECT_TRUE(first.logic.EqualPackData(&second.logic));
    EXPECT_FALSE(first.logic.EqualPackData(&other.logic));
    EXPECT_FALSE(first.logic.EqualPackData(&unpacked.logic));
    EXPECT_FALSE(unpacked.logic.EqualPackData(&first.logic));
    EXPECT_FALSE(first.logic.EqualPackData(nullptr));
    // Only the three parts that ran Sha1 hold a blob to free.
    for (Part* part : {&first, &second, &other})
        FreeMsgpackBlob(part->logic.packData);
}

TEST(LogicData, AddDataTakesAnItemIntoAnyContextWithRoomForItsBytes)
{
    // The string item is 8 bytes: in place when the context has room for any item of
    // its text, packed aside when it has only room for these bytes, refused below that.
    const Bytes item = {0x02, 0x28, 0xa5, 'a', 'b', 'c', 'd', 'e'};
    struct {
        size_t capacity;
        bool added;
    } cases[] = {{64, true}, {8, true}, {7, false}};
    for (const auto& test : cases) {
        PackerData data;
        CSyntaxTreeNode* node = Const("\"abcde\"", TYPE_STRING);
        LogicData logic;
        unsigned char buffer[64];
        PackContext ctx(buffer, test.capacity);
        EXPECT_EQ(logic.addData(&ctx, false, data.get(), node), test.added) << test.capacity;
        // A refused item leaves nothing written, so the range from start to current is empty.
        EXPECT_EQ(Bytes(ctx.Start(), ctx.Current()), test.added ? item : Bytes{}) << test.capacity;
        // A refusal logs the logic table failure by itself, with no other code.
        EXPECT_EQ(data.log.ErrorCodes(),
                  test.added ? std::vector<int>{} : std::vector<int>{ErrorCode::LogicTablePackFailed})
            << test.capacity;
        CSyntaxTreeNode::ReleaseSyntaxNode(node);
    }
}
