// Reads a YLC file back, independently of the packer: both headers, the CRC and the
// table directory, and checks that every table is well-formed MessagePack.
#ifndef TESTS_SUPPORT_YLCREADER_H
#define TESTS_SUPPORT_YLCREADER_H

#include <cstdint>
#include <string>
#include <vector>

namespace ylctest {

struct TableEntry {
    int type;
    uint32_t offset;
    uint32_t length;
};

struct YlcFile {
    uint16_t crc = 0;
    uint32_t totalLength = 0;
    int encryption = -1;
    int headerVersion = -1;
    int headerLength = -1;
    int areaType = -1;
    uint32_t areaOffset = 0;
    uint32_t areaLength = 0;
    int areaHeaderLength = -1;
    int checkValue = -1;
    int vmVersion = -1;
    int vmFileType = -1;
    int storageFormat = -1;
    std::vector<TableEntry> tables;
    std::vector<uint8_t> bytes;

    // The bytes of one table, found through the directory.
    std::vector<uint8_t> Table(int type) const;
};

// Fills `file` from the raw bytes; the error text says what is malformed, empty when none.
std::string ReadYlc(const char* data, size_t length, YlcFile& file);

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final xor.
uint16_t Crc16(const uint8_t* data, size_t length);

// Unpacks the table as loose MessagePack values; true when they fill it exactly.
bool DecodesExactly(const std::vector<uint8_t>& table, size_t& values);

} // namespace ylctest

#endif
