/*
 * Checks MakefileMethod::GetCRC, which uses CRCTABLE, against a CRC computed bit by bit with
 * polynomial 0x1021, a zero start value and no final inversion. The tests cover the check value of
 * the nine digits, that only the first n bytes are counted, and that each of the 256 table entries
 * equals the reference CRC of that single byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "makefile/CRCCheckSum.h"
#include "makefile/MakefileMethod.h"

using namespace LanugageV4;

namespace {

std::vector<unsigned char> BytesOf(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The CRC computed bit by bit, independent of the table.
unsigned short BitwiseCrc(const std::vector<unsigned char>& bytes)
{
    unsigned short crc = 0;
    for (unsigned char byte : bytes) {
        // Each byte enters the top eight bits. Then eight shifts each feed back 0x1021 when a one
        // leaves bit 15.
        crc ^= static_cast<unsigned short>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<unsigned short>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

TEST(Crc, CheckValueOfTheStandardText)
{
    EXPECT_EQ(MakefileMethod::GetCRC(BytesOf("123456789"), 9), 0x31C3);
}

TEST(Crc, CoversOnlyTheFirstNBytes)
{
    const std::vector<unsigned char> bytes = BytesOf("123456789abc");
    EXPECT_EQ(MakefileMethod::GetCRC(bytes, 9), 0x31C3);
    // With a zero count or empty input, no byte is folded in, so the result stays at the zero
    // start value.
    EXPECT_EQ(MakefileMethod::GetCRC(bytes, 0), 0);
    EXPECT_EQ(MakefileMethod::GetCRC({}, 0), 0);
    // A count past the end covers what is there.
    EXPECT_EQ(MakefileMethod::GetCRC(bytes, 100), BitwiseCrc(bytes));
}

TEST(Crc, TableMatchesTheBitwiseCrcOfEveryByte)
{
    EXPECT_EQ(CRCTABLE[0], 0);
    // Byte 1 starts as 0x0100 and reaches 0x8000 after seven shifts. The eighth shift feeds back
    // 0x1021, and the bit pushed past 16 bits is dropped.
    EXPECT_EQ(CRCTABLE[1], 0x1021);
    for (unsigned int i = 0; i < 256; ++i)
        ASSERT_EQ(CRCTABLE[i], BitwiseCrc({static_cast<unsigned char>(i)})) << i;
    const std::vector<unsigned char> mixed{0x00, 0xff, 0x10, 0x21, 0x59, 0x4c, 0x80, 0x7f};
    EXPECT_EQ(MakefileMethod::GetCRC(mixed, static_cast<unsigned int>(mixed.size())), BitwiseCrc(mixed));
}

} // namespace
