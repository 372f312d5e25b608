/*
 * Packs a complete output file with CLanguageMakeFile and reads it back through its two headers.
 * ReadHeaders takes a 22-byte outer header whose bytes 20–21 give the length of the VM header that
 * follows. After that header's 6 fixed bytes comes a directory of 9-byte entries: a type byte,
 * then a 32-bit offset and a 32-bit length, both big-endian, with offsets counted from the end of
 * the VM header. Packing joins the loaded tables, one statement tree and an Output that frees the
 * returned buffers, and Run fills that output. The tests cover the outer header and CRC, table
 * selection by configuration, the MONI text output, the dump and failure paths.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "makefile/MakeFile.h"
#include "makefile/MakefileMethod.h"
#include "makefile/VmFileFormat.h"
#include "tests/support/TableFixture.h"

using namespace packtest;

namespace {

unsigned int U16(const Bytes& bytes, size_t at)
{
    // Big-endian: the bytes 0x04 0x01 give 0x0401 = 1025.
    return (static_cast<unsigned int>(bytes[at]) << 8) | bytes[at + 1];
}

unsigned int U32(const Bytes& bytes, size_t at)
{
    // Combines two U16 halves, so the bytes 00 00 00 5A give 90.
    return (U16(bytes, at) << 16) | U16(bytes, at + 2);
}

// One decoded directory entry. Its offset counts from the first byte after the VM header, not from
// the start of the file.
struct TableEntry {
    int type;
    unsigned int offset;
    unsigned int length;
};

// A file read back through its headers.
struct YlcFile {
    Bytes bytes;
    // Read from bytes 20–21 of the file; it stays 0 when the file is too short to hold both
    // headers' fixed parts.
    unsigned int vmHeaderLength = 0;
    std::vector<TableEntry> entries;

    // Table data starts after the 22-byte outer header and the whole VM header.
    size_t TableDataStart() const { return 22 + vmHeaderLength; }

    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const TableEntry& entry : entries)
            types.push_back(entry.type);
        return types;
    }

    // Returns the first entry of this type, cut out by adding its offset and length to
    // TableDataStart. A missing type fails the test and returns empty bytes, so the remaining
    // checks still run.
    Bytes Table(int type) const
    {
        for (const TableEntry& entry : entries)
            if (entry.type == type)
                return Bytes(bytes.begin() + TableDataStart() + entry.offset,
                             bytes.begin() + TableDataStart() + entry.offset + entry.length);
        ADD_FAILURE() << "no table " << type;
        return {};
    }
};

// Files shorter than 28 bytes come back with no entries. Otherwise entries are read 9 bytes at a
// time from byte 28, for as long as a whole entry still ends inside the VM header, so a VM header
// of 6 + 9n bytes yields n entries.
YlcFile ReadHeaders(const Bytes& bytes)
{
    YlcFile file;
    file.bytes = bytes;
    if (bytes.size() < 22 + 6)
        return file;
    file.vmHeaderLength = U16(bytes, 20);
    for (size_t at = 22 + 6; at + 9 <= 22 + file.vmHeaderLength; at += 9)
        file.entries.push_back({bytes[at], U32(bytes, at + 1), U32(bytes, at + 5)});
    return file;
}

// Frees every buffer of the output map.
struct Output {
    std::map<Y_FILE_TYPE, _YFile> files;
    // Each data pointer is released with std::free, so every buffer placed in the map, whether by
    // MakeFile or by a test, must come from malloc or calloc.
    ~Output()
    {
        for (auto& file : files)
            std::free(file.second.data);
    }
    // files.at throws when the type is absent, so callers check ok before asking for a file.
    Bytes Of(Y_FILE_TYPE type) const
    {
        const _YFile& file = files.at(type);
        return Bytes(file.data, file.data + file.length);
    }
};

// Variable a has no description and b has a name=value list. The variable description table
// therefore holds one record: id 1 with {0,1}.
const std::vector<VariableRow> kVariables{{"a", "int8", "key-a", ""}, {"b", "int8", "key-b", "{off=0,on=1}"}};
// Only f has a description, so the function description table holds a single record, for id 0.
const std::vector<FunctionRow> kFunctions{{"f", "int8", "void", "fn-f", "[0,9]"}, {"g", "", "bool", "fn-g", ""}};

// One statement: a > 1, participating condition true, true action b = 1.
void OneStatement(Trees& trees)
{
    trees.list.push_back(Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")));
}

struct Packing {
    PackerData data;
    Trees trees;
    Output out;
    bool ok = false;

    // Configuration keys not given here keep their defaults. In the first test, those defaults
    // pack every table.
    explicit Packing(std::map<YConfigType, std::string> config, const std::vector<FunctionRow>& functions = kFunctions)
        : data(std::move(config))
    {
        EXPECT_TRUE(Load(data, TableText(kVariables, functions)));
        OneStatement(trees);
    }

    // Each call builds a fresh CLanguageMakeFile on the same data. The YLC output is parsed only
    // when MakeFile succeeds; otherwise Run returns an empty YlcFile, and the test reads ok and
    // the log instead.
    YlcFile Run()
    {
        CLanguageMakeFile maker(data.get());
        ok = maker.MakeFile(trees.list, out.files);
        return ok ? ReadHeaders(out.Of(Y_FILE_TYPE_YLC)) : YlcFile{};
    }
};

TEST(YlcFile, CompleteFileFieldByField)
{
    Packing packing({});
    const YlcFile file = packing.Run();
    ASSERT_TRUE(packing.ok);
    EXPECT_TRUE(packing.data.log.ErrorCodes().empty());
    const Bytes& bytes = file.bytes;

    // Big file header.
    const std::vector<unsigned char> covered(bytes.begin() + 2, bytes.end());
    // The CRC in bytes 0–1 covers everything from byte 2 to the end, including the rest of the
    // outer header.
    EXPECT_EQ(U16(bytes, 0), MakefileMethod::GetCRC(covered, static_cast<unsigned int>(covered.size())));
    // Bytes 2–5 hold the total file length. Bytes 7–8 and 9–10 hold the outer header's version,
    // 1024, and its own length, 22.
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(U16(bytes, 7), 1024u);
    EXPECT_EQ(U16(bytes, 9), 22u);
    EXPECT_EQ(bytes[11], 0);
    EXPECT_EQ(U32(bytes, 12), 0u);
    // Bytes 16–19 give the length of the table data, which is everything after both headers.
    EXPECT_EQ(U32(bytes, 16), bytes.size() - 22 - file.vmHeaderLength);
    // Ten tables give a VM header of 6 fixed bytes plus 10 × 9 = 96 bytes.
    EXPECT_EQ(file.vmHeaderLength, 6u + 9 * 10);

    // VM header and its directory: every table, in file order, back to back.
    EXPECT_EQ(U16(bytes, 22), kVmHeaderCheckValue);
    EXPECT_EQ(U16(bytes, 24), 1025u);
    EXPECT_EQ(bytes[26], 0);
    EXPECT_EQ(bytes[27], 1);
    // Directory order is not type order. It lists the variable tables 0, 8 and 10, then the
    // function tables 2, 3, 9 and 11, then the statement tables 4, 5 and 6.
    EXPECT_EQ(file.Types(), (std::vector<int>{0, 8, 10, 2, 3, 9, 11, 4, 5, 6}));
    // The offsets must chain with no gaps: each table starts where the one before it ended, and
    // the lengths add up to the data length stored in bytes 16–19.
    unsigned int offset = 0;
    for (const TableEntry& entry : file.entries) {
        EXPECT_EQ(entry.offset, offset) << entry.type;
        offset += entry.length;
    }
    EXPECT_EQ(offset, U32(bytes, 16));

    // Each table, decoded.
    using Values = std::vector<std::string>;
    EXPECT_EQ(Flatten(file.Table(0)), (Values{"A2", "33", "33"}));
    EXPECT_EQ(Flatten(file.Table(8)), (Values{"A2", "s:key-a", "s:key-b"}));
    EXPECT_EQ(Flatten(file.Table(10)), (Values{"A1", "1", "s:{0,1}"}));
    EXPECT_EQ(file.Table(2), (Bytes{0x20, 0x91, 0x21, 0x27, 0x90}));
    EXPECT_EQ(Flatten(file.Table(3)), (Values{"A2", "0", "3"}));
    EXPECT_EQ(Flatten(file.Table(9)), (Values{"A2", "s:fn-f", "s:fn-g"}));
    // Each function description sits inside its own one-item array, so its id 0 is followed by a
    // second "A1" before the text.
    EXPECT_EQ(Flatten(file.Table(11)), (Values{"A1", "0", "A1", "s:[0,9]"}));
    EXPECT_EQ(file.Table(4), (Bytes{0x91, 0x07, 0x00, 0x0a, 0x0a, 0x04, 0x0e, 0x0a}));
    EXPECT_EQ(file.Table(5), (Bytes{0x91, 0x00, 0x00}));
    // Table 6 holds three arrays, one each for the condition, the participating condition and the
    // action.
    EXPECT_EQ(Flatten(file.Table(6)), (Values{"A3", "1", "35", "0",    "2", "33", "1", "3", "39", "76",    // a > 1
                                              "A1", "2", "39", "true",                                     // true
                                              "A3", "1", "35", "1",    "2", "33", "1", "3", "33", "69"})); // b = 1
}

TEST(YlcFile, JsonListFollowsWithItsZeroByte)
{
    Packing packing({});
    packing.Run();
    ASSERT_TRUE(packing.ok);
    // serialTable gives a string that the test releases with std::free. The MONI output must equal
    // it plus its terminating zero byte.
    char* expected = packing.data.get()->serialTable();
    ASSERT_NE(expected, nullptr);
    const Bytes moni = packing.out.Of(Y_FILE_TYPE_MONI);
    ASSERT_EQ(moni.size(), std::strlen(expected) + 1);
    EXPECT_EQ(moni.back(), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(moni.data()), expected);
    std::free(expected);
}

TEST(YlcFile, KeysThreeAndFourSelectTheTables)
{
    // The two values act as bit sets for the variable side and the function side. 1 adds the main
    // tables (0 for variables; 2 and 3 for functions), 2 adds the key table (8 or 9), and 4 adds
    // the description table (10 or 11). The statement tables 4, 5 and 6 are always present. For
    // example, "5"/"3" gives 0 and 10, then 2, 3 and 9.
    const struct {
        std::string variables;
        std::string functions;
        bool withFunctions;
        std::vector<int> types;
    } cases[] = {
        {"0", "0", true, {4, 5, 6}},
        {"1", "0", true, {0, 4, 5, 6}},
        {"2", "0", true, {8, 4, 5, 6}},
        {"4", "0", true, {0, 10, 4, 5, 6}}, // a value-description table comes with its main table
        {"6", "0", true, {0, 8, 10, 4, 5, 6}},
        {"04", "0", true, {10, 4, 5, 6}}, // only the exact text "4" brings the main table
        {"0", "1", true, {2, 3, 4, 5, 6}},
        {"0", "2", true, {9, 4, 5, 6}},
        {"0", "4", true, {2, 3, 11, 4, 5, 6}},
        {"0", "6", true, {2, 3, 9, 11, 4, 5, 6}},
        {"5", "3", true, {0, 10, 2, 3, 9, 4, 5, 6}},
        {"7", "7", false, {0, 8, 10, 4, 5, 6}}, // no functions loaded: no function table
    };
    for (const auto& c : cases) {
        Packing packing({{Y_CONFIG_VM_FILE_VAR, c.variables}, {Y_CONFIG_VM_FILE_FUN, c.functions}},
                        c.withFunctions ? kFunctions : std::vector<FunctionRow>{});
        const YlcFile file = packing.Run();
        ASSERT_TRUE(packing.ok) << c.variables << "/" << c.functions;
        EXPECT_EQ(file.Types(), c.types) << c.variables << "/" << c.functions;
        // For every selection, the directory holds exactly one entry per table, and the file is
        // exactly both headers plus the data length.
        EXPECT_EQ(file.vmHeaderLength, 6 + 9 * c.types.size());
        EXPECT_EQ(file.bytes.size(), 22 + file.vmHeaderLength + U32(file.bytes, 16));
    }
}

// Only the exact text "0" packs. The configuration check already refuses the others;
// the packer on its own still produces nothing for them, and logs nothing.
TEST(YlcFile, OtherFileTypeProducesNoFileAndNoRecord)
{
    // "00" and "+0" both equal zero as numbers but are not the text "0", so they are refused just
    // like "1".
    for (const std::string type : {"1", "00", "+0"}) {
        PackerData data({{Y_CONFIG_VM_FILE_TYPE, type}});
        // The configuration returns the text exactly as given, so the packer sees these strings
        // unchanged.
        ASSERT_EQ(data.get()->GetLanguageConfig(Y_CONFIG_VM_FILE_TYPE), type);
        Trees trees;
        OneStatement(trees);
        Output out;
        data.log.records.clear();
        CLanguageMakeFile maker(data.get());
        EXPECT_FALSE(maker.MakeFile(trees.list, out.files)) << type;
        EXPECT_TRUE(out.files.empty()) << type;
        EXPECT_TRUE(data.log.records.empty()) << type;
    }
}

TEST(YlcFile, BuilderErrorLeavesTheOutputEmpty)
{
    Packing packing({});
    // An event condition without a trigger variable.
    packing.trees.list.push_back(Statement(2, Op(">", TYPE_BOOL, {Const("2", TYPE_INT8), Const("1", TYPE_INT8)}),
                                           Const("true", TYPE_BOOL), Assign("1", "1")));
    packing.Run();
    EXPECT_FALSE(packing.ok);
    EXPECT_TRUE(packing.out.files.empty());
    EXPECT_EQ(packing.data.log.ErrorCodes(), (std::vector<int>{ErrorCode::EventWithoutVariable}));
}

TEST(YlcFile, PresentOutputEntriesStay)
{
    Packing packing({});
    // The buffer comes from calloc because Output releases it with std::free. MakeFile must leave
    // this YLC entry's pointer and length untouched while still adding the MONI entry.
    char* kept = static_cast<char*>(std::calloc(1, 1));
    packing.out.files[Y_FILE_TYPE_YLC] = _YFile{kept, 1};
    packing.Run();
    EXPECT_TRUE(packing.ok);
    EXPECT_EQ(packing.out.files.at(Y_FILE_TYPE_YLC).data, kept);
    EXPECT_EQ(packing.out.files.at(Y_FILE_TYPE_YLC).length, 1u);
    EXPECT_EQ(packing.out.files.count(Y_FILE_TYPE_MONI), 1u);
}

TEST(YlcFile, CrcCoversEveryByteFromOffsetTwo)
{
    // With no variable or function tables the file stays small, so the loop can flip one bit at
    // each byte from offset 2 onward. Every single-bit change must change the CRC.
    Packing packing({{Y_CONFIG_VM_FILE_VAR, "0"}, {Y_CONFIG_VM_FILE_FUN, "0"}});
    const Bytes bytes = packing.Run().bytes;
    ASSERT_TRUE(packing.ok);
    const unsigned int crc = U16(bytes, 0);
    for (size_t i = 2; i < bytes.size(); ++i) {
        std::vector<unsigned char> changed(bytes.begin() + 2, bytes.end());
        // changed[i - 2] is file byte i, because the CRC input starts at byte 2.
        changed[i - 2] ^= 0x01;
        EXPECT_NE(MakefileMethod::GetCRC(changed, static_cast<unsigned int>(changed.size())), crc) << i;
    }
}

// The header dumps at Debug level: a banner and one record per field, after the builders'.
// Tables 4, 5 and 6 of one statement are 8, 3 and 24 bytes long.
TEST(YlcFile, HeaderDumpsFollowTheBuilders)
{
    Packing packing({{Y_CONFIG_VM_FILE_VAR, "0"}, {Y_CONFIG_VM_FILE_FUN, "0"}});
    packing.data.log.records.clear();
    const Bytes bytes = packing.Run().bytes;
    ASSERT_TRUE(packing.ok);
    // 90 bytes are the 22-byte outer header, a 33-byte VM header (6 + 3 × 9) and 35 bytes of
    // tables (8 + 3 + 24).
    ASSERT_EQ(bytes.size(), 22u + 33 + 35);
    const std::vector<LoggedRecord>& records = packing.data.log.records;
    // The loop keeps the last VM banner, since the builders log before the headers. If there is
    // none, vmBanner stays at size() and the assertion fails.
    size_t vmBanner = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].message == "******虚拟机文件头******")
            vmBanner = i;
    ASSERT_LT(vmBanner, records.size());
    char crcText[64];
    // The CRC depends on every byte, so its expected line is built from the bytes read back: the
    // value in decimal, then its two bytes in hex.
    std::snprintf(crcText, sizeof crcText, "CRC16校验 %u，字节流-编码0x%02X %02X", U16(bytes, 0), bytes[0], bytes[1]);
    // The VM header is dumped before the outer header. Each field shows its decimal value and its
    // big-endian bytes; offset 11, for example, appears as 00 00 00 0B.
    const std::vector<std::string> expected{
        "******虚拟机文件头******",
        "解密验证数据 22860，字节流-编码0x59 4C",
        "虚拟机文件版本号 1025，字节流-编码0x04 01",
        "虚拟机文件类型 0，字节流-编码0x00",
        "虚拟机语句存储格式 1，字节流-编码0x01",
        "数据表类型 4，字节流-编码0x04",
        "数据表起始偏移 0，字节流-编码0x00 00 00 00",
        "数据表长度 8，字节流-编码0x00 00 00 08",
        "数据表类型 5，字节流-编码0x05",
        "数据表起始偏移 8，字节流-编码0x00 00 00 08",
        "数据表长度 3，字节流-编码0x00 00 00 03",
        "数据表类型 6，字节流-编码0x06",
        "数据表起始偏移 11，字节流-编码0x00 00 00 0B",
        "数据表长度 24，字节流-编码0x00 00 00 18",
        "******大文件头******",
        crcText,
        "文件总长度 90，字节流-编码0x00 00 00 5A",
        "加密方式 0，字节流-编码0x00",
        "文件头版本号 1024，字节流-编码0x04 00",
        "文件头长度 22，字节流-编码0x00 16",
        "文件区类型标志 0，字节流-编码0x00",
        "文件区相对大文件头尾部偏移量 0，字节流-编码0x00 00 00 00",
        "文件区长度 35，字节流-编码0x00 00 00 23",
        "文件区文件头长度 33，字节流-编码0x00 21",
    };
    std::vector<std::string> texts;
    for (size_t i = vmBanner; i < records.size(); ++i) {
        texts.push_back(records[i].message);
        // Only the two banners are logged at Info. Every field record is at Debug, and none of
        // them carries an error code.
        const bool banner = i == vmBanner || records[i].message == "******大文件头******";
        EXPECT_EQ(records[i].module, MODULE_MAKEFILE) << i;
        EXPECT_EQ(records[i].level, banner ? LEVEL_INFO : LEVEL_DEBUG) << i;
        EXPECT_EQ(records[i].code, 0) << i;
    }
    EXPECT_EQ(texts, expected);
}

TEST(YlcFile, LogLevelDoesNotChangeTheBytes)
{
    Packing debug({});
    // Level 3 suppresses every record of the quiet run, yet its file must still match the Debug
    // run's byte for byte.
    Packing quiet({{Y_CONFIG_LOGOUT_LEVEL, "3"}});
    const Bytes debugBytes = debug.Run().bytes;
    quiet.data.log.records.clear();
    const Bytes quietBytes = quiet.Run().bytes;
    ASSERT_TRUE(debug.ok);
    ASSERT_TRUE(quiet.ok);
    EXPECT_EQ(debugBytes, quietBytes);
    EXPECT_TRUE(quiet.data.log.records.empty());
}

// A second packing on the same packer starts from nothing: same file, no table twice.
TEST(YlcFile, SecondPackingBuildsTheSameFile)
{
    Packing packing({});
    // One maker fills two separate output maps. Identical YLC and MONI bytes show that nothing
    // from the first run, such as tables already listed in the directory, carries into the second.
    CLanguageMakeFile maker(packing.data.get());
    Output first;
    Output second;
    ASSERT_TRUE(maker.MakeFile(packing.trees.list, first.files));
    ASSERT_TRUE(maker.MakeFile(packing.trees.list, second.files));
    EXPECT_EQ(first.Of(Y_FILE_TYPE_YLC), second.Of(Y_FILE_TYPE_YLC));
    EXPECT_EQ(first.Of(Y_FILE_TYPE_MONI), second.Of(Y_FILE_TYPE_MONI));
}

} // namespace
