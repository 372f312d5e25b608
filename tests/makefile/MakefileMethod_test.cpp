/*
 * Checks the MakefileMethod logging helpers that the table builders use for their dumps: each
 * record's text, level, module and code. The item dumps print a label, the value and the hex bytes
 * of the item, taken from a pack buffer, a plain byte array or a range of a file vector. The
 * banner, empty record and table error have fixed shapes, and nothing below the configured logger
 * level is emitted.
 */
#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "makefile/MakefileMethod.h"
#include "tests/support/StatementTreeFixture.h"

using namespace packtest;

TEST(MakefileMethod, DumpsShowLabelValueAndTheBytesOfTheItem)
{
    PackerData data;
    unsigned char buffer[4];
    PackContext ctx(buffer, sizeof buffer);
    ctx.PackSigned(1);
    // The mark is taken before the item, so the dump shows the bytes from the mark to the writer's
    // position: 171 packs as 0xCC 0xAB.
    unsigned char* mark = ctx.Current();
    ctx.PackSigned(171);
    MakefileMethod::MsgpackDebugMsg(data.get(), buffer, &ctx, mark, "A", CBasicData(171));
    // No room for the next item: the record shows no bytes.
    mark = ctx.Current();
    // 70000 needs 5 bytes but only 1 of the 4 is left, so nothing follows the mark.
    ctx.PackSigned(70000);
    MakefileMethod::MsgpackDebugMsg(data.get(), buffer, &ctx, mark, "B", CBasicData(70000));

    unsigned char field[] = {0x04, 0x01};
    MakefileMethod::MsgpackDebugMsg_ex(data.get(), field, 2, "C", CBasicData(static_cast<short>(1025)));
    std::vector<unsigned char> file = {0x12, 0x34, 0x56};
    // Bytes from index 1 up to 3 of the file, 0x34 0x56, are shown with the value 0x3456 = 13398;
    // the range 2 to 2 shows none.
    MakefileMethod::MsgpackDebugMsgHeader(data.get(), file, 1, 3, "D", CBasicData(0x3456));
    MakefileMethod::MsgpackDebugMsgHeader(data.get(), file, 2, 2, "E", CBasicData(0));

    std::vector<std::string> texts;
    for (const LoggedRecord& record : data.log.records) {
        EXPECT_EQ(record.level, LEVEL_DEBUG);
        EXPECT_EQ(record.module, MODULE_MAKEFILE);
        EXPECT_EQ(record.code, 0);
        texts.push_back(record.message);
    }
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{"A 171，字节流-编码0xCC AB", "B 70000，字节流-编码", "C 1025，字节流-编码0x04 01",
                                  "D 13398，字节流-编码0x34 56", "E 0，字节流-编码"}));
}

TEST(MakefileMethod, BannerEmptyRecordAndTableErrorHaveTheirFixedShape)
{
    PackerData data;
    MakefileMethod::LogTableBanner(data.get(), "事件表");
    MakefileMethod::LogEmptyDebug(data.get());
    MakefileMethod::LogTableError(data.get(), ErrorCode::EventTablePackFailed, "事件表");
    ASSERT_EQ(data.log.records.size(), 3u);
    EXPECT_EQ(data.log.records[0].level, LEVEL_INFO);
    EXPECT_EQ(data.log.records[0].message, "******事件表******");
    EXPECT_EQ(data.log.records[1].level, LEVEL_DEBUG);
    EXPECT_EQ(data.log.records[1].message, "");
    const LoggedRecord& error = data.log.records[2];
    EXPECT_EQ(error.level, LEVEL_ERROR);
    EXPECT_EQ(error.module, MODULE_MAKEFILE);
    EXPECT_EQ(error.code, ErrorCode::EventTablePackFailed);
    EXPECT_EQ(error.rowNo, -1);
    EXPECT_EQ(error.pos, -1);
    EXPECT_EQ(error.keywords, (std::map<std::string, std::string>{{"事件表", "事件表打包失败"}}));
}

TEST(MakefileMethod, NothingBelowTheLoggerLevelIsEmitted)
{
    // Logger level "3" drops both the debug item dump and empty record and the info banner.
    PackerData data({{Y_CONFIG_LOGOUT_LEVEL, "3"}});
    unsigned char bytes[] = {0x01};
    MakefileMethod::MsgpackDebugMsg_ex(data.get(), bytes, 1, "A", CBasicData(1));
    MakefileMethod::LogTableBanner(data.get(), "事件表");
    MakefileMethod::LogEmptyDebug(data.get());
    EXPECT_TRUE(data.log.records.empty());
}
