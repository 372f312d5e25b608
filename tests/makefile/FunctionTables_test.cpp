/*
 * Checks the tables that CFuncMakeFile builds from loaded function rows: one function's entry, the
 * function table with the length of each entry, the index table of offsets, the config table of
 * keys and the description table. Functions loads the rows into a PackerData and hands that data
 * to the maker, so each table call reads the same function list and logs into the same record.
 * Expected bytes follow msgpack framing: fixarray headers 0x90–0x9f, array16 0xdc, fixstr
 * 0xa0–0xbf and str8 0xd9.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "language/LanguageObject.h"
#include "makefile/FuncMakeFile.h"
#include "tests/support/TableFixture.h"

using namespace packtest;

namespace {

struct Functions {
    PackerData data;
    // Members are built in declaration order, so the maker is built from a PackerData that already
    // exists.
    CFuncMakeFile maker{data.get()};

    explicit Functions(const std::vector<FunctionRow>& rows)
    {
        // The load check is non-fatal, so the expectations that follow still run if the load
        // fails.
        EXPECT_TRUE(Load(data, TableText(PlainVariables(1), rows)));
    }

    // The function table and the index list it fills.
    Bytes Table(std::vector<FuncIndex>& index)
    {
        Bytes bytes;
        EXPECT_TRUE(maker.GetTable(bytes, index));
        return bytes;
    }
};

TEST(FunctionTables, FunctionWithoutParametersIsTwoBytes)
{
    Functions fns({{"f", "", "int32", "kf", ""}});
    msgpack_blob* entry = fns.maker.MsgpackPack(fns.data.get()->getFuncVec()[0]);
    // One type byte, then the empty array 0x90 for the missing parameters.
    EXPECT_EQ(Take(entry), (Bytes{0x23, 0x90}));
}

TEST(FunctionTables, EntriesBackToBackWithOneOffsetEach)
{
    Functions fns({{"f", "int8,int16", "void", "k0", ""},
                   {"g", "", "bool", "k1", ""},
                   {"h", "int32,int64,float", "double", "k2", ""},
                   {"f", "string", "int8", "k3", ""},
                   {"k", "double", "string", "k4", ""}});
    std::vector<FuncIndex> index;
    // Entries come in row order, each a type byte plus an array of parameter type bytes. So
    // f(int8,int16) takes four bytes, g takes two and h with three parameters takes five.
    const Bytes table = fns.Table(index);
    EXPECT_EQ(
        table,
        (Bytes{0x20, 0x92, 0x21, 0x22, 0x27, 0x90, 0x26, 0x93, 0x23, 0x24, 0x25, 0x21, 0x91, 0x28, 0x28, 0x91, 0x26}));
    std::vector<int> lengths;
    for (const FuncIndex& entry : index)
        lengths.push_back(entry.length);
    EXPECT_EQ(lengths, (std::vector<int>{4, 2, 5, 3, 3}));
    // Each offset is the sum of the earlier lengths: 0, 0+4, 4+2, 6+5 and 11+3 give 0, 4, 6, 11
    // and 14. The last length adds no offset.
    EXPECT_EQ(Take(fns.maker.GetIndexTable(index)), (Bytes{0x95, 0x00, 0x04, 0x06, 0x0b, 0x0e}));
}

TEST(FunctionTables, ManyParametersTakeTheSixteenBitArrayHeader)
{
    std::string params = "int8";
    for (int i = 1; i < 16; ++i)
        params += ",int8";
    Functions fns({{"f", params, "void", "kf", ""}});
    // Sixteen parameters exceed the fixarray limit of fifteen, so the header becomes 0xdc with the
    // big-endian count 0x0010.
    Bytes expected{0x20, 0xdc, 0x00, 0x10};
    expected.insert(expected.end(), 16, 0x21);
    EXPECT_EQ(Take(fns.maker.MsgpackPack(fns.data.get()->getFuncVec()[0])), expected);
}

TEST(FunctionTables, ConfigTableHoldsTheKeysInIdOrder)
{
    const std::string longKey(40, 'q');
    Functions fns({{"f", "", "void", "fn-1", ""}, {"f", "int8", "void", longKey, ""}, {"g", "", "void", "键", ""}});
    // The key fn-1 fits a fixstr (0xa4). The 40-byte key needs str8 0xd9 with length 0x28. The
    // single CJK character is counted as its three UTF-8 bytes (0xa3).
    Bytes expected{0x93, 0xa4, 'f', 'n', '-', '1', 0xd9, 0x28};
    expected.insert(expected.end(), longKey.begin(), longKey.end());
    expected.push_back(0xa3);
    expected.insert(expected.end(), {0xe9, 0x94, 0xae});
    EXPECT_EQ(Take(fns.maker.GetConfigTable()), expected);
}

TEST(FunctionTables, DescriptionTableListsOnlyDescribedFunctions)
{
    // g has no description, so it is left out and h keeps its id 2. The header counts described
    // functions, and each is followed by its id and one entry per parameter. Alias names are
    // dropped from a list, and an empty part between semicolons packs as nil.
    Functions fns({{"f", "int8,int8,int8", "void", "k0", "{off=0,on=1};;[0,10]"},
                   {"g", "int8", "void", "k1", ""},
                   {"h", "int16", "void", "k2", "{x=10,y=2,z=10}"}});
    const Bytes table = Take(fns.maker.GetFuncDesTable());
    EXPECT_EQ(Flatten(table),
              (std::vector<std::string>{"A2", "0", "A3", "s:{0,1}", "nil", "s:[0,10]", "2", "A1", "s:{10,2,10}"}));
    // The alias list with the values 0 and 1 is the five-byte string {0,1}.
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 9), (Bytes{0x92, 0x00, 0x93, 0xa5, '{', '0', ',', '1', '}'}));
}

TEST(FunctionTables, DescriptionTableWithoutDescriptionsIsAnEmptyArray)
{
    Functions fns({{"f", "int8", "void", "k0", ""}});
    EXPECT_EQ(Take(fns.maker.GetFuncDesTable()), (Bytes{0x90}));
}

// Keys and descriptions far over 256 bytes per function are all packed.
TEST(FunctionTables, LongKeysAndDescriptionsAreAllPacked)
{
    std::string list = "{0";
    for (int i = 1; i < 100; ++i)
        list += "," + std::to_string(i);
    list += "}";
    std::vector<FunctionRow> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back({"f" + std::to_string(i), "int8,int8", "void", std::string(300, 'a' + i), list + ";" + list});
    Functions fns(rows);

    const std::vector<std::string> keys = Flatten(Take(fns.maker.GetConfigTable()));
    ASSERT_EQ(keys.size(), 9u);
    // The array header plus eight key strings. The last string is the eighth function's key,
    // packed whole at 300 bytes.
    EXPECT_EQ(keys[8], "s:" + std::string(300, 'h'));

    const std::vector<std::string> des = Flatten(Take(fns.maker.GetFuncDesTable()));
    ASSERT_EQ(des.size(), 1u + 8 * 4);
    EXPECT_EQ(des[0], "A8");
    // Each function takes four items (id, array header and two strings), so index 1 + 7*4 = 29 is
    // the eighth function's id.
    EXPECT_EQ(des[29], "7");
    EXPECT_EQ(des[32], "s:" + list);
    EXPECT_TRUE(fns.data.log.ErrorCodes().empty());
}

TEST(FunctionTables, EmptyIndexListIsAPackingError)
{
    Functions fns({{"f", "int8", "void", "k0", ""}});
    std::vector<FuncIndex> none;
    // An empty list gives a null blob and exactly one logged code, with one keyword pair that
    // names the table.
    EXPECT_EQ(fns.maker.GetIndexTable(none), nullptr);
    ASSERT_EQ(fns.data.log.ErrorCodes(), (std::vector<int>{ErrorCode::FunctionIndexTablePackFailed}));
    EXPECT_EQ(fns.data.log.records.back().keywords,
              (std::map<std::string, std::string>{{"函数索引表", "函数索引表打包失败"}}));
}

} // namespace
