/*
 * Checks the byte tables that CVariableMakeFile builds from a loaded variable list: the type-code
 * table, the key table from GetConfigTable, the value-description table, the packing log, and how
 * TablePacker refuses a table that does not fit. Each test builds a Variables fixture and then
 * either compares the bytes returned by Take(...) directly or passes them to Flatten. In these
 * tests Flatten shows an array header as "A<count>" and each string as "s:<text>". Short arrays
 * start with 0x90 plus their item count: 0x90 is empty, 0x91 holds one item and 0x92 holds two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "makefile/TablePacker.h"
#include "makefile/VariableMakeFile.h"
#include "tests/support/TableFixture.h"

using namespace packtest;

namespace {

// maker is declared after data, so data.get() is already valid when maker is initialized. The rows
// are loaded in the constructor body once both members exist. No function rows are given, which is
// why the second argument to TableText is empty.
struct Variables {
    PackerData data;
    CVariableMakeFile maker{data.get()};

    explicit Variables(const std::vector<VariableRow>& rows) { EXPECT_TRUE(Load(data, TableText(rows, {}))); }
};

TEST(VariableTables, TypeTableHoldsOneCodePerVariable)
{
    Variables vars({{"a", "int8", "ka", ""}, {"b", "bool", "kb", ""}, {"c", "string", "kc", ""}});
    // Three rows give the header 0x93 followed by one code per row in row order: 0x21 for int8 and
    // 0x27 for bool. The dump test logs these same codes as 33 and 39.
    EXPECT_EQ(Take(vars.maker.GetTable()), (Bytes{0x93, 0x21, 0x27, 0x28}));

    Variables all({{"a", "void", "k1", ""},
                   {"b", "int16", "k2", ""},
                   {"c", "int32", "k3", ""},
                   {"d", "int64", "k4", ""},
                   {"e", "float", "k5", ""},
                   {"f", "double", "k6", ""}});
    // Six rows give the header 0x96, which is 0x90 + 6. The codes here are written in decimal and
    // run from 32 to 38, leaving out 33, the int8 code seen above.
    EXPECT_EQ(Take(all.maker.GetTable()), (Bytes{0x96, 32, 34, 35, 36, 37, 38}));
}

TEST(VariableTables, TwentyVariablesTakeTheSixteenBitArrayHeader)
{
    Variables vars(PlainVariables(20));
    const Bytes types = Take(vars.maker.GetTable());
    // With twenty rows the header takes three bytes: 0xdc, then the count as two big-endian bytes,
    // 0x0014 = 20. Three header bytes plus twenty one-byte codes give 23.
    ASSERT_EQ(types.size(), 23u);
    EXPECT_EQ(Bytes(types.begin(), types.begin() + 3), (Bytes{0xdc, 0x00, 0x14}));
    const Bytes keys = Take(vars.maker.GetConfigTable());
    // The key table uses the same three-byte header. Its first key starts with 0xa2, a two-byte
    // string header (0xa0 + 2), followed by 'k'.
    EXPECT_EQ(Bytes(keys.begin(), keys.begin() + 5), (Bytes{0xdc, 0x00, 0x14, 0xa2, 'k'}));
    const std::vector<std::string> values = Flatten(keys);
    // Flatten yields one value for the header plus one value per key, so 1 + 20 = 21 values, and
    // the last key is values[20].
    ASSERT_EQ(values.size(), 21u);
    EXPECT_EQ(values[20], "s:k19");
}

TEST(VariableTables, KeysTakeTheShortestStringForm)
{
    // Each case pairs a key length with the header bytes that must follow the one-item array byte
    // 0x91. A length of 31 fits in 0xa0 + 31 = 0xbf. Lengths of 32, 40 and 255 take 0xd9 plus one
    // length byte (0x20, 0x28, 0xff). A length of 300 takes 0xda plus two big-endian bytes, 0x012c
    // = 300.
    const struct {
        size_t length;
        Bytes header;
    } cases[] = {
        {31, {0x91, 0xbf}},        {32, {0x91, 0xd9, 0x20}},        {40, {0x91, 0xd9, 0x28}},
        {255, {0x91, 0xd9, 0xff}}, {300, {0x91, 0xda, 0x01, 0x2c}},
    };
    for (const auto& c : cases) {
        const std::string key(c.length, 'k');
        Variables vars({{"a", "int8", key, ""}});
        const Bytes table = Take(vars.maker.GetConfigTable());
        Bytes expected = c.header;
        expected.insert(expected.end(), key.begin(), key.end());
        // Streaming the length into the failure message names the failing case, because all the
        // cases run inside one test.
        EXPECT_EQ(table, expected) << c.length;
    }
}

// Keys far over 256 bytes each: the table still holds every key its header counts.
TEST(VariableTables, LongKeysAreAllPacked)
{
    std::vector<VariableRow> rows = PlainVariables(40);
    // Each of the forty keys grows by 400 characters, so every key needs the two-byte length form
    // and the whole table is many times larger than any one key.
    for (VariableRow& row : rows)
        row.key = row.key + std::string(400, 'x');
    Variables vars(rows);
    const std::vector<std::string> values = Flatten(Take(vars.maker.GetConfigTable()));
    // 41 values are the header plus forty keys. The last key keeps all 403 of its characters.
    ASSERT_EQ(values.size(), 41u);
    EXPECT_EQ(values[0], "A40");
    EXPECT_EQ(values[40], "s:k39" + std::string(400, 'x'));
    EXPECT_TRUE(vars.data.log.ErrorCodes().empty());
}

TEST(VariableTables, KeysArePackedAsUtf8)
{
    // The header counts bytes, not characters. key.size() gives the UTF-8 length of the literal, 3
    // + 1 + 3 = 7, so the header byte is 0xa7.
    Variables vars({{"灯", "bool", "键-灯", ""}});
    const std::string key = "键-灯";
    Bytes expected{0x91, static_cast<unsigned char>(0xa0 + key.size())};
    expected.insert(expected.end(), key.begin(), key.end());
    EXPECT_EQ(Take(vars.maker.GetConfigTable()), expected);
}

TEST(VariableTables, DescriptionTableWithoutDescriptionsIsAnEmptyArray)
{
    Variables vars(PlainVariables(3));
    // Rows without a description produce no record at all, so the table is just the empty-array
    // byte 0x90.
    EXPECT_EQ(Take(vars.maker.GetVariableDesTable()), (Bytes{0x90}));
}

TEST(VariableTables, DescriptionTextsByKind)
{
    // Row b has no description and gets no record, so the ids run 0, 2, 3, 4, 5; each id is the
    // row's zero-based position. Lists of name=value pairs keep only their values, dropping
    // repeats after the first: {off=0,on=1,auto=1} becomes {0,1} and {x=10,y=2,z=10} becomes
    // {10,2}. A range and a plain value list pass through unchanged, including their spaces.
    Variables vars({{"a", "int8", "ka", "{off=0,on=1,auto=1}"},
                    {"b", "int8", "kb", ""},
                    {"c", "int16", "kc", "{x=10,y=2,z=10}"},
                    {"d", "int32", "kd", "[0,100)"},
                    {"e", "int8", "ke", "{ 1, 2 ,3}"},
                    {"f", "int8", "kf", "{only=5}"}});
    // The header counts records (id and text), not values.
    EXPECT_EQ(Flatten(Take(vars.maker.GetVariableDesTable())),
              (std::vector<std::string>{"A5", "0", "s:{0,1}", "2", "s:{10,2}", "3", "s:[0,100)", "4", "s:{ 1, 2 ,3}",
                                        "5", "s:{5}"}));
}

TEST(VariableTables, DescribedVariableIdTakesItsIntegerForm)
{
    std::vector<VariableRow> rows = PlainVariables(201);
    rows[200].description = "[1,2]";
    Variables vars(rows);
    // Only row 200 is described, so there is one record. Its id is written as 0xcc followed by one
    // byte, 0xc8 = 200, and then comes the five-byte text under the string header 0xa5.
    EXPECT_EQ(Take(vars.maker.GetVariableDesTable()), (Bytes{0x91, 0xcc, 0xc8, 0xa5, '[', '1', ',', '2', ']'}));
}

// Descriptions far over 256 bytes each are all packed.
TEST(VariableTables, LongDescriptionsAreAllPacked)
{
    std::string list = "{0";
    // The list runs from {0 to 119}. It is 2 characters for "{0", plus 9 × 2 for 1 to 9, plus 90 ×
    // 3 for 10 to 99, plus 20 × 4 for 100 to 119, plus 1 for "}", giving 371 bytes, and a plain
    // value list like this is kept as written.
    for (int i = 1; i < 120; ++i)
        list += "," + std::to_string(i);
    list += "}";
    std::vector<VariableRow> rows = PlainVariables(10);
    for (VariableRow& row : rows)
        row.description = list;
    Variables vars(rows);
    const std::vector<std::string> values = Flatten(Take(vars.maker.GetVariableDesTable()));
    // 21 values are the header plus one id and one text for each of the ten rows; the last pair is
    // id "9" and the full list.
    ASSERT_EQ(values.size(), 21u);
    EXPECT_EQ(values[0], "A10");
    EXPECT_EQ(values[19], "9");
    EXPECT_EQ(values[20], "s:" + list);
}

TEST(VariableTables, DumpNamesEveryItemBetweenBannerAndEmptyRecord)
{
    Variables vars({{"a", "int8", "ka", ""}, {"b", "bool", "kb", ""}});
    // The log is cleared after loading, so only the records written by GetTable are compared.
    vars.data.log.records.clear();
    Take(vars.maker.GetTable());
    std::vector<std::string> texts;
    for (const LoggedRecord& record : vars.data.log.records) {
        EXPECT_EQ(record.module, MODULE_MAKEFILE);
        texts.push_back(record.message);
    }
    // The dump is a banner, one line for the array header with its count, one line per type code
    // giving its decimal value and its byte, and a closing empty message.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"******变量表******", "数组元素 2，字节流-编码0x92",
                                        "数据类型 33，字节流-编码0x21", "数据类型 39，字节流-编码0x27", ""}));
    EXPECT_EQ(vars.data.log.records.front().level, LEVEL_INFO);
    EXPECT_EQ(vars.data.log.records.back().level, LEVEL_DEBUG);
}

// A table whose items do not fit its buffer is refused whole, with the table's code.
TEST(VariableTables, TableThatDoesNotFitIsAPackingError)
{
    PackerData data;
    // The packer gets a 4-byte buffer. Under the header forms above, the items need 1 + 3 + 3 = 7
    // bytes, so Finish has to refuse the table.
    TablePacker packer(data.get(), 4);
    packer.PackArraySize(2, "数组元素");
    packer.PackStr("ab", "变量唯一标识");
    packer.PackStr("cd", "变量唯一标识");
    // Finish returns nullptr and logs one error carrying the code it was given. Its label argument
    // becomes the only key of the error's keyword map, and the row number is -1.
    EXPECT_EQ(packer.Finish(ErrorCode::VariableConfigTablePackFailed, "变量配置表"), nullptr);
    ASSERT_EQ(data.log.ErrorCodes(), (std::vector<int>{ErrorCode::VariableConfigTablePackFailed}));
    const LoggedRecord& error = data.log.records.back();
    EXPECT_EQ(error.module, MODULE_MAKEFILE);
    EXPECT_EQ(error.rowNo, -1);
    EXPECT_EQ(error.keywords, (std::map<std::string, std::string>{{"变量配置表", "变量配置表打包失败"}}));
}

} // namespace
