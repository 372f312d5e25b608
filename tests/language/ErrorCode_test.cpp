/*
 * Checks the error-code table behind CCommonMethod::errorString. Known codes return their exact
 * table text, and codes missing from the table give an empty string. The table runs from 3000 to
 * 6004, lists each code once and has non-empty messages. Codes step backwards at one place only,
 * and a single message is shared by two codes.
 */
#include "language/CommonMethod.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using LanugageV4::CCommonMethod;
using LanugageV4::TableErrorCode;
using LanugageV4::TableErrorCodeCount;
using LanugageV4::TableErrorCodeRow;

namespace {

TEST(ErrorCode, LooksUpMessagesByCode)
{
    // Codes sampled across every range the table holds, from 3000 to 6004, each with the full text
    // it must return.
    const std::pair<int, std::string> cases[] = {
        {3000, "变量名为空"},
        {3001, "变量名不符合命名规则"},
        {3043, "值描述的数据类型,不支持字符串或布尔类型"},
        {3127, "不支持特殊重载的函数"},
        {3136, "函数表的值描述未定义"},
        {3400, "配置的值超出可识别的范围"},
        {3500, "TXT文件不符合规范"},
        {4000, "未声明可兼容的函数"},
        {4200, "除数为0"},
        {5014, "函数值描述表打包失败"},
        {6001, "数据超范围"},
        {6003, "未识别的token类型"},
        {6004, "线程栈剩余空间不足以编译语句"},
    };
    // Streaming the code into the failure message names the lookup that differed.
    for (const auto& c : cases)
        EXPECT_EQ(CCommonMethod::errorString(c.first), c.second) << c.first;
}

TEST(ErrorCode, UnknownCodesGiveEmptyText)
{
    // Zero, a negative, 2999 and 6005 sit just outside the table's ends, while 3003 and 4127 fall
    // in gaps inside it, so a lookup matches an exact code, not a range.
    for (int code : {0, -1, 3003, 2999, 6005, 3127 + 1000})
        EXPECT_EQ(CCommonMethod::errorString(code), "") << code;
}

TEST(ErrorCode, TableShape)
{
    EXPECT_EQ(TableErrorCode[0].code, 3000);
    EXPECT_EQ(TableErrorCode[TableErrorCodeCount - 1].code, 6004);

    std::set<int> codes;
    std::map<std::string, std::set<int>> byMessage;
    int outOfOrder = 0;
    for (int i = 0; i < TableErrorCodeCount; ++i) {
        const TableErrorCodeRow& row = TableErrorCode[i];
        EXPECT_STRNE(row.message, "") << row.code;
        codes.insert(row.code);
        byMessage[row.message].insert(row.code);
        // The only backward step allowed is the row for 3127 right after 3136, so the table is not
        // ascending throughout.
        if (i > 0 && row.code < TableErrorCode[i - 1].code) {
            ++outOfOrder;
            EXPECT_EQ(row.code, 3127);
            EXPECT_EQ(TableErrorCode[i - 1].code, 3136);
        }
    }
    EXPECT_EQ(codes.size(), static_cast<size_t>(TableErrorCodeCount)) << "every code once";
    EXPECT_EQ(outOfOrder, 1);
    for (const auto& entry : byMessage) {
        if (entry.second.size() > 1) {
            // A message may repeat only for the pair 3002 and 3202.
            EXPECT_EQ(entry.second, (std::set<int>{3002, 3202})) << entry.first;
        }
    }
    EXPECT_EQ(CCommonMethod::errorString(3002), CCommonMethod::errorString(3202));
}

} // namespace
