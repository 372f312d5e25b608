/*
 * Drives CLogicEventMakeFile over statement trees built by the fixtures and checks the three
 * tables it packs: logic data, event records and the event index. Each is checked byte for byte,
 * along with the debug dump, the optimizer's split log and the error records. Each test fills a
 * PackerData whose log captures every record and calls LogicEventMethod on the statement list. It
 * then calls the table builders in a fixed order, through PackAll or directly. Event records point
 * into the logic table by offset and length, and the index gives each trigger variable the offset
 * of its record list in the event table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/ErrorCode.h"
#include "language/SyntaxTreeVistor.h"
#include "makefile/LogicEventMakeFile.h"
#include "tests/support/StatementTreeFixture.h"
#include "tests/support/TableFixture.h"

using namespace packtest;

namespace {

// Bytes copied out of the three builder blobs by PackAll; a table whose builder is never reached
// keeps its default, empty vector.
struct Tables {
    Bytes logics;
    Bytes events;
    Bytes index;
};

// Runs the builders in the order the packer frame does, stopping at the first error.
Tables PackAll(PackerData& data, Trees& trees)
{
    Tables tables;
    // LogicEventMethod splits and files every statement before any table exists; an error from it
    // returns before any builder runs.
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    if (data.get()->HasErr())
        return tables;
    // Each step pairs a builder, called through a member pointer, with the vector that receives
    // its bytes, so one loop does the copy, free and error check for all three.
    const struct {
        msgpack_blob* (CLogicEventMakeFile::*build)();
        Bytes* out;
    } steps[] = {
        {&CLogicEventMakeFile::GetLogicsTable, &tables.logics},
        {&CLogicEventMakeFile::GetEventTable, &tables.events},
        {&CLogicEventMakeFile::GetEventIndexTable, &tables.index},
    };
    for (const auto& step : steps) {
        // Builders run in array order, logic data then events then index, the order whose banners
        // the dump test expects.
        msgpack_blob* blob = (maker.*step.build)();
        *step.out = BlobBytes(blob);
        // The bytes are copied out before the blob is freed, so the returned tables own their
        // data.
        FreeMsgpackBlob(blob);
        // An error logged by one builder skips the builders after it.
        if (data.get()->HasErr())
            break;
    }
    return tables;
}

// The table decoded as the run of loose values it is: an array header gives its
// count, then its values follow. Fails the test when the bytes do not decode to the
// end, or hold anything but arrays and integers.
std::vector<int64_t> Values(const Bytes& bytes)
{
    std::vector<int64_t> values;
    // Each flattened value is a decimal string; an array header carries a leading 'A', which is
    // skipped, so the header's count becomes one of the returned values.
    for (const std::string& value : packtest::Flatten(bytes)) {
        const char* digits = value.c_str() + (value[0] == 'A');
        char* end = nullptr;
        values.push_back(std::strtoll(digits, &end, 10));
        // strtoll must consume at least one character and stop only at the string's end, else the
        // value was not a plain integer.
        if (*end != '\0' || end == digits)
            ADD_FAILURE() << "not an integer: " << value;
    }
    return values;
}

// Messages of the given module whose code is 0, in logging order; this leaves out the error
// records, which carry a code.
std::vector<std::string> TextsOfModule(const PackerData& data, CompileModule module)
{
    std::vector<std::string> texts;
    for (const LoggedRecord& record : data.log.records)
        if (record.module == module && record.code == 0)
            texts.push_back(record.message);
    return texts;
}

// Entries of the one-statement tests: event condition a > 1 (10 bytes), participating condition
// true (4 bytes) and action b = 1 (10 bytes), filed at offsets 0, 10 and 14.
const Bytes kGreaterA = {0x93, 0x01, 0x23, 0x00, 0x02, 0x21, 0x01, 0x03, 0x27, 0x4c};
const Bytes kTrue = {0x91, 0x02, 0x27, 0xc3};
const Bytes kAssignB = {0x93, 0x01, 0x23, 0x01, 0x02, 0x21, 0x01, 0x03, 0x21, 0x45};

// Joins entries in filing order, giving the whole logic table they form.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST(LogicEventMakeFile, OneStatementGivesTheThreeTablesByteForByte)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")));
    const Tables tables = PackAll(data, trees);
    EXPECT_TRUE(data.log.ErrorCodes().empty());
    EXPECT_EQ(tables.logics, Concat({kGreaterA, kTrue, kAssignB}));
    // After the one-element header come 7 and three offset/length pairs, 0/10, 10/4 and 14/10: the
    // offsets and sizes of kGreaterA, kTrue and kAssignB in the logic table.
    EXPECT_EQ(tables.events, (Bytes{0x91, 0x07, 0x00, 0x0a, 0x0a, 0x04, 0x0e, 0x0a}));
    // One list, for variable 0, which starts at offset 0 of the event table.
    EXPECT_EQ(tables.index, (Bytes{0x91, 0x00, 0x00}));
}

TEST(LogicEventMakeFile, EveryTableOpensWithItsBannerAndDumpsEveryItem)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")));
    PackAll(data, trees);
    const std::vector<std::string> texts = TextsOfModule(data, MODULE_MAKEFILE);

    // The iterator of a banner marks where that table's dump begins; a missing banner is reported
    // with its text.
    auto from = [&](const std::string& banner) {
        auto it = std::find(texts.begin(), texts.end(), banner);
        EXPECT_NE(it, texts.end()) << banner;
        return it;
    };
    auto logics = from("******逻辑数据表******");
    auto events = from("******事件表******");
    auto index = from("******事件索引表******");
    // The banners appear in the order PackAll builds the tables.
    ASSERT_TRUE(logics < events && events < index);

    // Each entry of the logic-data table is dumped item by item and closed by an empty record.
    EXPECT_EQ(std::count(logics, events, ""), 3 + 3);
    EXPECT_EQ(*(events - 1), "");

    // Everything from the event banner up to the index banner is the event table's dump; each line
    // shows a label, the value and its encoded byte in hex, such as 10 as 0x0A.
    const std::vector<std::string> eventDump(events, index);
    const std::vector<std::string> expectedEvents = {
        "******事件表******",
        "事件变量数组元素 1，字节流-编码0x91",
        "",
        "事件内容 7，字节流-编码0x07",
        "触发条件偏移量 0，字节流-编码0x00",
        "逻辑数据长度 10，字节流-编码0x0A",
        "参与条件偏移量 10，字节流-编码0x0A",
        "逻辑数据长度 4，字节流-编码0x04",
        "真动作偏移量 14，字节流-编码0x0E",
        "逻辑数据长度 10，字节流-编码0x0A",
        "",
    };
    EXPECT_EQ(eventDump, expectedEvents);
    // The index dump runs to the end of the log because the index table is built last.
    const std::vector<std::string> indexDump(index, texts.end());
    const std::vector<std::string> expectedIndex = {
        "******事件索引表******",
        "数组元素 1，字节流-编码0x91",
        "变量id 0，字节流-编码0x00",
        "偏移量 0，字节流-编码0x00",
        "",
    };
    EXPECT_EQ(indexDump, expectedIndex);
}

// Two statements of mixed shapes, worked out byte by byte:
//   1: (a > 1 && b < 2) || c == -40, participating f(d, 2.5), d = "开" else d = "关"
//   2: a >= 300 && a < 1.5, participating FALSE, g() with no false action
TEST(LogicEventMakeFile, MixedStatementsPackByteForByte)
{
    // With Y_CONFIG_LOGIC_NO set to "1", each record ends with its statement number, as the
    // content-flag test below shows.
    PackerData data({{Y_CONFIG_LOGIC_NO, "1"}});
    Trees trees;
    trees.list.push_back(
        Statement(1,
                  Op("||", TYPE_BOOL,
                     {Op("&&", TYPE_BOOL, {Greater("0", "1"), Op("<", TYPE_BOOL, {Var("1"), Const("2", TYPE_INT8)})}),
                      Op("==", TYPE_BOOL, {Var("2"), Const("-40", TYPE_INT8)})}),
                  Call("5", TYPE_BOOL, {Var("3"), Const("2.5", TYPE_DOUBLE)}),
                  Op("=", TYPE_STRING, {Var("4"), Const("\"开\"", TYPE_STRING)}),
                  Op("=", TYPE_STRING, {Var("4"), Const("\"关\"", TYPE_STRING)})));
    trees.list.push_back(Statement(2,
                                   Op("&&", TYPE_BOOL,
                                      {Op(">=", TYPE_BOOL, {Var("0"), Const("300", TYPE_INT16)}),
                                       Op("<", TYPE_BOOL, {Var("0"), Const("1.5", TYPE_FLOAT)})}),
                                   Const("FALSE", TYPE_BOOL), Call("6", TYPE_VOID, {})));
    const Tables tables = PackAll(data, trees);
    EXPECT_TRUE(data.log.ErrorCodes().empty());

    // The entry sizes, 22, 21, 13, 13, 11, 28, 4 and 7 bytes, give the starting offsets listed
    // below.
    const Bytes firstEvent = {0x97, 0x01, 0x23, 0x00, 0x02, 0x21, 0x01, 0x03, 0x27, 0x4c, 0x01,
                              0x23, 0x01, 0x02, 0x21, 0x02, 0x03, 0x27, 0x4b, 0x03, 0x27, 0x43};
    const Bytes call = {0x94, 0x01, 0x23, 0x03, 0x02, 0x26, 0xcb, 0x40, 0x04, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x02, 0x21, 0x02, 0x04, 0x23, 0x05};
    const Bytes assignOn = {0x93, 0x01, 0x23, 0x04, 0x02, 0x28, 0xa3, 0xe5, 0xbc, 0x80, 0x03, 0x28, 0x45};
    const Bytes assignOff = {0x93, 0x01, 0x23, 0x04, 0x02, 0x28, 0xa3, 0xe5, 0x85, 0xb3, 0x03, 0x28, 0x45};
    const Bytes secondEvent = {0x93, 0x01, 0x23, 0x02, 0x02, 0x21, 0xd0, 0xd8, 0x03, 0x27, 0x46};
    const Bytes range = {0x97, 0x01, 0x23, 0x00, 0x02, 0x22, 0xcd, 0x01, 0x2c, 0x03, 0x27, 0x49, 0x01, 0x23,
                         0x00, 0x02, 0x25, 0xca, 0x3f, 0xc0, 0x00, 0x00, 0x03, 0x27, 0x4b, 0x03, 0x27, 0x43};
    const Bytes isFalse = {0x91, 0x02, 0x27, 0xc2};
    const Bytes noArguments = {0x92, 0x02, 0x21, 0x00, 0x04, 0x23, 0x06};
    EXPECT_EQ(tables.logics, Concat({firstEvent, call, assignOn, assignOff, secondEvent, range, isFalse, noArguments}));

    // Entries start at 0, 22, 43, 56, 69, 80, 108 and 112; a's list holds a record of each statement.
    const Bytes firstRecord = {0x1f, 0x00, 0x16, 0x16, 0x15, 0x2b, 0x0d, 0x38, 0x0d, 0x01};
    const Bytes secondRecord = {0x1f, 0x45, 0x0b, 0x16, 0x15, 0x2b, 0x0d, 0x38, 0x0d, 0x01};
    const Bytes thirdRecord = {0x17, 0x50, 0x1c, 0x6c, 0x04, 0x70, 0x07, 0x02};
    // Variable 0's list holds two records and takes 19 bytes with its header; variables 1 and 2
    // hold one each in 11 bytes. The index below therefore gives offsets 0, 19 (0x13) and 30
    // (0x1e).
    EXPECT_EQ(tables.events, Concat({{0x92}, firstRecord, thirdRecord, {0x91}, firstRecord, {0x91}, secondRecord}));
    EXPECT_EQ(tables.index, (Bytes{0x93, 0x00, 0x00, 0x01, 0x13, 0x02, 0x1e}));
}

// The record and list builders are also offered one by one: they must give exactly the
// bytes that the event table holds for them.
TEST(LogicEventMakeFile, RecordAndListBuildersGiveTheBytesOfTheEventTable)
{
    PackerData data({{Y_CONFIG_LOGIC_NO, "1"}});
    Trees trees;
    trees.list.push_back(
        Statement(1, Op("||", TYPE_BOOL, {Greater("0", "1"), Op("<", TYPE_BOOL, {Var("1"), Const("2", TYPE_INT8)})}),
                  Const("true", TYPE_BOOL), Assign("2", "1"), Assign("2", "2")));
    trees.list.push_back(Statement(2, Greater("0", "3"), Const("true", TYPE_BOOL), Assign("2", "3")));
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    // The logic table is built and dropped before the event table, in PackAll's order; only the
    // event table's bytes are compared.
    FreeMsgpackBlob(maker.GetLogicsTable());
    msgpack_blob* tableBlob = maker.GetEventTable();
    const Bytes table = BlobBytes(tableBlob);
    FreeMsgpackBlob(tableBlob);
    ASSERT_TRUE(data.log.ErrorCodes().empty());

    // Each index entry gives a variable id and the offset and length of that variable's list
    // inside the event table.
    const auto& indexes = maker.GetEventIndexList();
    ASSERT_EQ(indexes.size(), 2u);
    for (const EventIndex& index : indexes) {
        std::vector<EventItem> items = maker.GetEventLists().at(index.variableId);
        // Rebuilding one variable's list from its items must reproduce its slice of the event
        // table exactly.
        msgpack_blob* list = maker.getEventTableSub(items);
        const Bytes slice(table.begin() + index.offset, table.begin() + index.offset + index.length);
        EXPECT_EQ(BlobBytes(list), slice) << index.variableId;
        FreeMsgpackBlob(list);

        msgpack_blob* first = maker.getEventItem(items.front());
        const Bytes record = BlobBytes(first);
        FreeMsgpackBlob(first);
        ASSERT_LT(record.size(), slice.size());
        // The first record follows the list's array header, which is one byte here since no list
        // holds more than 15 records, so it starts at slice index 1.
        EXPECT_EQ(record, Bytes(slice.begin() + 1, slice.begin() + 1 + record.size())) << index.variableId;
    }
}

TEST(LogicEventMakeFile, AlternativesOfTwoVariablesBecomeEventsUnderTheirTriggerVariables)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(
        Statement(1, Op("||", TYPE_BOOL, {Greater("0", "1"), Op("<", TYPE_BOOL, {Var("1"), Const("2", TYPE_INT8)})}),
                  Const("true", TYPE_BOOL), Assign("1", "1")));
    const Tables tables = PackAll(data, trees);
    EXPECT_TRUE(data.log.ErrorCodes().empty());
    const Bytes lessB = {0x93, 0x01, 0x23, 0x01, 0x02, 0x21, 0x02, 0x03, 0x27, 0x4b};
    // lessB, b < 2, is filed after the three entries of the first alternative, so it starts at
    // offset 10 + 4 + 10 = 24.
    EXPECT_EQ(tables.logics, Concat({kGreaterA, kTrue, kAssignB, lessB}));
    // The second event shares the participating condition and the action.
    EXPECT_EQ(tables.events,
              (Bytes{0x91, 0x07, 0x00, 0x0a, 0x0a, 0x04, 0x0e, 0x0a, 0x91, 0x07, 0x18, 0x0a, 0x0a, 0x04, 0x0e, 0x0a}));
    // Two lists of 8 bytes each: variable 0 at offset 0, variable 1 at offset 8.
    EXPECT_EQ(tables.index, (Bytes{0x92, 0x00, 0x00, 0x01, 0x08}));
    // Read as values: the header's count 2, then the id/offset pairs 0/0 and 1/8.
    EXPECT_EQ(Values(tables.index), (std::vector<int64_t>{2, 0, 0, 1, 8}));

    // The optimizer logs a heading and then one line per alternative, each with its statement
    // number.
    const std::vector<std::string> split = TextsOfModule(data, MODULE_OPTIMIZER);
    EXPECT_EQ(split,
              (std::vector<std::string>{"逻辑语句拆分：", "逻辑编号=1 -->  0  >  1 ", "逻辑编号=1 -->  1  <  2 "}));
}

TEST(LogicEventMakeFile, RecordsGoToEveryTriggerVariableTheyNameEvenAsAnArgument)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("3", "1")));
    auto callEquals = [](const std::string& variable) {
        return Op("==", TYPE_BOOL, {Call("5", TYPE_INT8, {Var(variable)}), Const("1", TYPE_INT8)});
    };
    trees.list.push_back(
        Statement(2, Op("||", TYPE_BOOL, {Op("||", TYPE_BOOL, {callEquals("0"), callEquals("1")}), Greater("2", "2")}),
                  Const("true", TYPE_BOOL), Assign("3", "1")));
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    EXPECT_TRUE(data.log.ErrorCodes().empty());

    // The alternatives come breadth-first; f(b) == 1 triggers nothing, since b is no trigger variable.
    EXPECT_EQ(TextsOfModule(data, MODULE_OPTIMIZER),
              (std::vector<std::string>{"逻辑语句拆分：", "逻辑编号=1 -->  0  >  1 ", "逻辑编号=2 -->  2  >  2 ",
                                        "逻辑编号=2 -->  5  (  0  )  ==  1 ", "逻辑编号=2 -->  5  (  1  )  ==  1 "}));
    // Only variables 0 and 2 get lists. Variable 0 holds statement 1's a > 1 and then statement
    // 2's f(a) == 1, in that order.
    const auto& lists = maker.GetEventLists();
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists.at(0).size(), 2u);
    EXPECT_EQ(lists.at(0)[1].logicNo, 2);
    ASSERT_EQ(lists.at(2).size(), 1u);
    // Each alternative of statement 2 has its own event entry, although they come from one
    // statement.
    EXPECT_NE(lists.at(0)[1].eventEntryIndex, lists.at(2)[0].eventEntryIndex);
}

TEST(LogicEventMakeFile, OneVariableKeepsItsConditionWhole)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(
        Statement(1, Op("||", TYPE_BOOL, {Greater("0", "1"), Op("<", TYPE_BOOL, {Var("0"), Const("0", TYPE_INT8)})}),
                  Const("true", TYPE_BOOL), Assign("1", "1")));
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    // Both alternatives name only variable 0, so the condition is not split: it is logged whole
    // and gives one record.
    EXPECT_EQ(TextsOfModule(data, MODULE_OPTIMIZER),
              (std::vector<std::string>{"逻辑语句拆分：", "逻辑编号=1 -->  0  >  1  ||  0  <  0 "}));
    ASSERT_EQ(maker.GetEventLists().size(), 1u);
    EXPECT_EQ(maker.GetEventLists().at(0).size(), 1u);
}

TEST(LogicEventMakeFile, AndOverOrIsDistributedOnACopyOnly)
{
    PackerData data;
    Trees trees;
    // The root is kept so the tree handed in can be checked afterwards.
    CSyntaxTreeNode* event =
        Op("&&", TYPE_BOOL, {Op("||", TYPE_BOOL, {Greater("0", "1"), Greater("1", "1")}), Greater("2", "1")});
    trees.list.push_back(Statement(1, event, Const("true", TYPE_BOOL), Assign("3", "1")));
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    EXPECT_TRUE(data.log.ErrorCodes().empty());

    const std::vector<std::string> split = TextsOfModule(data, MODULE_OPTIMIZER);
    // (x > 1 || y > 1) && z > 1 becomes one alternative per operand of the ||, each joined with z
    // > 1.
    EXPECT_EQ(split,
              (std::vector<std::string>{"逻辑语句拆分：", "逻辑编号=1 -->  0  >  1  &&  2  >  1 ",
                                        "逻辑编号=1 -->  1  >  1  &&  2  >  1 "}));
    // The original root and its left child still hold && and ||, so the distribution worked on a
    // copy.
    EXPECT_EQ(event->GetToken()->GetTokenValue(), "&&");
    EXPECT_EQ(event->GetChilds()[0]->GetToken()->GetTokenValue(), "||");

    // x and y trigger one event each, z both.
    const auto& lists = maker.GetEventLists();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists.at(0).size(), 1u);
    EXPECT_EQ(lists.at(1).size(), 1u);
    ASSERT_EQ(lists.at(2).size(), 2u);
    EXPECT_NE(lists.at(2)[0].eventEntryIndex, lists.at(2)[1].eventEntryIndex);
    // Both alternatives of one statement point at the same action entry.
    EXPECT_EQ(lists.at(2)[0].trueEntryIndex, lists.at(2)[1].trueEntryIndex);
}

TEST(LogicEventMakeFile, EqualPartsAreSharedWithinALogicTypeOnly)
{
    PackerData data;
    Trees trees;
    trees.list.push_back(Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")));
    // Same action; its participating condition is the first statement's event condition.
    trees.list.push_back(Statement(2, Greater("2", "1"), Greater("0", "1"), Assign("1", "1")));
    CLogicEventMakeFile maker(data.get());
    maker.LogicEventMethod(trees.list);
    EXPECT_TRUE(data.log.ErrorCodes().empty());

    const auto& entries = maker.GetLogicEntries();
    ASSERT_EQ(entries.size(), 5u); // a>1, true, b=1, c>1, a>1 as participating condition
    const EventItem first = maker.GetEventLists().at(0)[0];
    const EventItem second = maker.GetEventLists().at(2)[0];
    // Equal actions of both statements share one entry and one slot among the actions.
    EXPECT_EQ(first.trueEntryIndex, second.trueEntryIndex);
    EXPECT_EQ(first.trueTypeIndex, second.trueTypeIndex);
    // a > 1 as a participating condition gets its own entry apart from the equal event condition
    // of statement 1, because the two belong to different logic types.
    EXPECT_NE(first.eventEntryIndex, second.partEntryIndex);
    EXPECT_EQ(entries[second.partEntryIndex].type, LOGIC_TYPE_PARTICIPATING);
    // Type indexes count within one logic type: statement 2's event is the second event entry, and
    // its participating condition is the second participating entry, after true.
    EXPECT_EQ(second.eventTypeIndex, 1);
    EXPECT_EQ(second.partTypeIndex, 1);
    EXPECT_EQ(second.logicNo, 2);
    // -1 in both false fields marks a record without a false action.
    EXPECT_EQ(first.falseTypeIndex, -1);
    EXPECT_EQ(first.falseEntryIndex, -1);
}

TEST(LogicEventMakeFile, ContentFlagsFollowTheFalseActionAndTheStatementNumber)
{
    struct {
        const char* logicNo;
        bool falseAction;
        std::vector<int64_t> values;
    } cases[] = {
        {"0", false, {1, 7, 0, 10, 10, 4, 14, 10}},     {"0", true, {1, 15, 0, 10, 10, 4, 14, 10, 24, 10}},
        {"1", false, {1, 23, 0, 10, 10, 4, 14, 10, 3}}, {"1", true, {1, 31, 0, 10, 10, 4, 14, 10, 24, 10, 3}},
        {"01", false, {1, 7, 0, 10, 10, 4, 14, 10}},
    };
    for (const auto& test : cases) {
        PackerData data({{Y_CONFIG_LOGIC_NO, test.logicNo}});
        Trees trees;
        trees.list.push_back(Statement(3, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1"),
                                       test.falseAction ? Assign("1", "2") : nullptr));
        const Tables tables = PackAll(data, trees);
        EXPECT_EQ(Values(tables.events), test.values) << test.logicNo << " " << test.falseAction;
    }
}

TEST(LogicEventMakeFile, ATriggerVariableKeepsItsRecordsInFilingOrder)
{
    PackerData data;
    Trees trees;
    for (int number = 1; number <= 3; ++number)
        trees.list.push_back(
            Statement(number, Greater("0", std::to_string(number)), Const("true", TYPE_BOOL), Assign("1", "1")));
    const Tables tables = PackAll(data, trees);
    EXPECT_TRUE(data.log.ErrorCodes().empty());
    // The participating condition and the action are stored once; each event alternative after them.
    EXPECT_EQ(Values(tables.events),
              (std::vector<int64_t>{3, 7, 0, 10, 10, 4, 14, 10, 7, 24, 10, 10, 4, 14, 10, 7, 34, 10, 10, 4, 14, 10}));
    // The table opens with one array header for three records, all in variable 0's single list.
    EXPECT_EQ(tables.events.front(), 0x93);
    EXPECT_EQ(tables.index, (Bytes{0x91, 0x00, 0x00}));
}

TEST(LogicEventMakeFile, RecordsWithLargeOffsetsAndStatementNumbersAreWrittenWhole)
{
    // Every entry over 64 KiB and a statement number over 65535: the record needs 42 bytes.
    PackerData data({{Y_CONFIG_LOGIC_NO, "1"}});
    Trees trees;
    // A string of 70000 characters puts each entry over 64 KiB.
    auto longText = [](char c) { return Const("\"" + std::string(70000, c) + "\"", TYPE_STRING); };
    trees.list.push_back(
        Statement(70000, Op("==", TYPE_BOOL, {Var("0"), longText('x')}), Op("==", TYPE_BOOL, {Var("0"), longText('y')}),
                  Op("=", TYPE_STRING, {Var("1"), longText('z')}), Op("=", TYPE_STRING, {Var("1"), longText('w')})));
    const Tables tables = PackAll(data, trees);
    EXPECT_TRUE(data.log.ErrorCodes().empty());
    // Each entry is 70014 bytes.
    const int64_t length = 1 + 3 + (2 + 5 + 70000) + 3; // header, variable, string and operator items
    EXPECT_EQ(static_cast<int64_t>(tables.logics.size()), 4 * length);
    // Offsets 70014, 140028 and 210042 belong to the participating condition, the action and the
    // false action; the trailing 70000 is the statement number.
    EXPECT_EQ(Values(tables.events),
              (std::vector<int64_t>{1, 31, 0, length, length, length, 2 * length, length, 3 * length, length, 70000}));
}

TEST(LogicEventMakeFile, ChecksAndLimitsStopWithTheirCodes)
{
    // Each case gives the config, the statements and the error codes expected in logging order. A
    // variable used only as a bare function argument leaves an event without a variable, but one
    // inside an argument expression counts. A trigger limit of "0" means no limit. A segment limit
    // of 5 bytes rejects the 10-character string item and then the logic table.
    struct {
        const char* name;
        std::map<YConfigType, std::string> config;
        std::vector<CSyntaxTreeNode*> statements;
        std::vector<int> codes;
    } cases[] = {
        {"variable only as a direct function argument",
         {},
         {Statement(1, Op("==", TYPE_BOOL, {Call("0", TYPE_INT8, {Var("0")}), Const("1", TYPE_INT8)}),
                    Const("true", TYPE_BOOL), Assign("1", "1")),
          Statement(2, Const("1", TYPE_INT8), Const("1", TYPE_INT8), Assign("1", "1"))},
         {ErrorCode::EventWithoutVariable}},
        {"variable inside an argument expression",
         {},
         {Statement(
             1,
             Op("==", TYPE_BOOL,
                {Call("0", TYPE_INT8, {Op("+", TYPE_INT8, {Var("0"), Const("1", TYPE_INT8)})}), Const("1", TYPE_INT8)}),
             Const("true", TYPE_BOOL), Assign("1", "1"))},
         {}},
        {"conditions that are not bool",
         {},
         {Statement(1, Op("+", TYPE_INT8, {Var("0"), Const("1", TYPE_INT8)}), Const("1", TYPE_INT8), Assign("1", "1"))},
         {ErrorCode::SyntaxError, ErrorCode::SyntaxError}},
        {"no statement", {}, {}, {ErrorCode::EventTablePackFailed}},
        {"three events over a limit of two",
         {{Y_CONFIG_MAX_LOGIC_TRIGGERED, "2"}},
         {Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")),
          Statement(2, Greater("0", "2"), Const("true", TYPE_BOOL), Assign("1", "1")),
          Statement(3, Greater("0", "3"), Const("true", TYPE_BOOL), Assign("1", "1"))},
         {ErrorCode::EventTriggersOverLimit}},
        {"three events without limit",
         {{Y_CONFIG_MAX_LOGIC_TRIGGERED, "0"}},
         {Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL), Assign("1", "1")),
          Statement(2, Greater("0", "2"), Const("true", TYPE_BOOL), Assign("1", "1")),
          Statement(3, Greater("0", "3"), Const("true", TYPE_BOOL), Assign("1", "1"))},
         {}},
        {"item over the size limit",
         {{Y_CONFIG_MAX_LOGIC_SEG_BYTES, "5"}},
         {Statement(1, Greater("0", "1"), Const("true", TYPE_BOOL),
                    Op("=", TYPE_STRING, {Var("1"), Const("\"0123456789\"", TYPE_STRING)}))},
         {ErrorCode::StatementItemTooLong, ErrorCode::LogicTablePackFailed}},
    };
    for (auto& test : cases) {
        PackerData data(test.config);
        Trees trees;
        trees.list = test.statements;
        const Tables tables = PackAll(data, trees);
        // Codes must match exactly and in order. In the first case the second statement, whose
        // conditions are not bool, adds no SyntaxError, so filing stops at the first error.
        EXPECT_EQ(data.log.ErrorCodes(), test.codes) << test.name;
        if (!test.codes.empty()) {
            // Every failing case leaves all three tables empty.
            EXPECT_TRUE(tables.logics.empty() && tables.events.empty() && tables.index.empty()) << test.name;
        }
    }
}

TEST(LogicEventMakeFile, ErrorRecordsNameTheConditionOrTheTable)
{
    PackerData data;
    Trees trees;
    CSyntaxTreeNode* participating = Op("+", TYPE_INT8, {Var("0"), Const("1", TYPE_INT8)});
    // Position 9 is set on the participating root's token so the error record can be checked to
    // carry it.
    participating->GetToken()->SetPos(9);
    trees.list.push_back(Statement(1, Greater("0", "1"), participating, Assign("1", "1")));
    PackAll(data, trees);
    // Only the participating condition is not bool, so exactly one SyntaxError is logged.
    ASSERT_EQ(data.log.ErrorCodes(), std::vector<int>{ErrorCode::SyntaxError});
    const LoggedRecord& record = data.log.records.back();
    EXPECT_EQ(record.module, MODULE_MAKEFILE);
    EXPECT_EQ(record.rowNo, 1);
    EXPECT_EQ(record.pos, 9);
    // The keyword names the operator of the offending condition.
    EXPECT_EQ(record.keywords, (std::map<std::string, std::string>{{"tokenValue", "+"}}));

    PackerData argumentOnly;
    Trees onlyArgument;
    CSyntaxTreeNode* event = Op("==", TYPE_BOOL, {Call("0", TYPE_INT8, {Var("0")}), Const("1", TYPE_INT8)});
    event->GetToken()->SetPos(4);
    onlyArgument.list.push_back(Statement(1, event, Const("true", TYPE_BOOL), Assign("1", "1")));
    PackAll(argumentOnly, onlyArgument);
    ASSERT_EQ(argumentOnly.log.ErrorCodes(), std::vector<int>{ErrorCode::EventWithoutVariable});
    EXPECT_EQ(argumentOnly.log.records.back().rowNo, 1);
    EXPECT_EQ(argumentOnly.log.records.back().pos, 4);
    // An event without a variable carries the event root's position but no keywords.
    EXPECT_TRUE(argumentOnly.log.records.back().keywords.empty());

    PackerData empty;
    Trees none;
    PackAll(empty, none);
    ASSERT_FALSE(empty.log.records.empty());
    EXPECT_EQ(empty.log.records.back().keywords, (std::map<std::string, std::string>{{"事件表", "事件表打包失败"}}));
    // Table errors are tied to no statement, so their row is -1.
    EXPECT_EQ(empty.log.records.back().rowNo, -1);
}

TEST(LogicEventMakeFile, BuildersReturnNothingOnceAnErrorIsKept)
{
    PackerData data;
    data.get()->Logout(LEVEL_ERROR, MODULE_GLOBAL, ErrorCode::SyntaxError, -1, -1);
    // The error stays kept while the log is cleared, so any later record could only come from the
    // builders.
    data.log.records.clear();
    CLogicEventMakeFile maker(data.get());
    EXPECT_EQ(maker.GetLogicsTable(), nullptr);
    EXPECT_EQ(maker.GetEventTable(), nullptr);
    EXPECT_EQ(maker.GetEventIndexTable(), nullptr);
    EXPECT_TRUE(data.log.records.empty());
}
