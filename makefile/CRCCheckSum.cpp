// MakefileMethod, its checksum part: the CRC-16 table and GetCRC.
#include "makefile/CRCCheckSum.h"

#include "makefile/MakefileMethod.h"

namespace LanugageV4 {

namespace {

constexpr uint16_t kCrcPolynomial = 0x1021;

constexpr uint16_t CrcOfByte(unsigned int byte)
{
    uint16_t crc = static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
        crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kCrcPolynomial : crc << 1);
    return crc;
}

constexpr std::array<uint16_t, 256> BuildCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned int i = 0; i < 256; ++i)
        table[i] = CrcOfByte(i);
    return table;
}

} // namespace

// Built at compile time, so no caller can see it half filled.
constexpr std::array<uint16_t, 256> CRCTABLE = BuildCrcTable();

unsigned short MakefileMethod::GetCRC(const std::vector<unsigned char>& bytes, unsigned int n)
{
    const size_t count = n < bytes.size() ? n : bytes.size();
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>((crc << 8) ^ CRCTABLE[((crc >> 8) ^ bytes[i]) & 0xff]);
    return crc;
}

} // namespace LanugageV4
