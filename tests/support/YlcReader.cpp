/*
 * Reads a big-endian container: a 22-byte file header, then at offset headerLength a VM header of
 * 6 fixed bytes followed by 9-byte table entries (type, offset, length), then the table data.
 * ReadYlc fills a YlcFile and returns a description of the first layout rule broken, or an empty
 * string. Table then slices one table out of the kept bytes, and DecodesExactly checks that those
 * bytes are whole msgpack values. Crc16 is the MSB-first CRC with polynomial 0x1021, initial value
 * 0 and no final xor.
 */
#include "tests/support/YlcReader.h"

#include <msgpack.h>

namespace ylctest {

namespace {

// Most significant byte first, e.g. bytes 01 02 with size 2 give 258.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | b[at + i];
    return value;
}

} // namespace

uint16_t Crc16(const uint8_t* data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

std::vector<uint8_t> YlcFile::Table(int type) const
{
    // Table offsets count from the end of the area header, not from the start of the file.
    const size_t data = static_cast<size_t>(headerLength) + areaHeaderLength;
    for (const TableEntry& t : tables)
        if (t.type == type)
            return std::vector<uint8_t>(bytes.begin() + data + t.offset, bytes.begin() + data + t.offset + t.length);
    // A type absent from the entries yields no bytes.
    return {};
}

std::string ReadYlc(const char* data, size_t length, YlcFile& file)
{
    // The bytes are copied before any check, so they are kept even when reading fails.
    file.bytes.assign(data, data + length);
    const std::vector<uint8_t>& b = file.bytes;
    if (length < 22)
        return "shorter than the file header";
    file.crc = static_cast<uint16_t>(BigEndian(b, 0, 2));
    file.totalLength = BigEndian(b, 2, 4);
    file.encryption = b[6];
    file.headerVersion = static_cast<int>(BigEndian(b, 7, 2));
    file.headerLength = static_cast<int>(BigEndian(b, 9, 2));
    file.areaType = b[11];
    file.areaOffset = BigEndian(b, 12, 4);
    file.areaLength = BigEndian(b, 16, 4);
    file.areaHeaderLength = static_cast<int>(BigEndian(b, 20, 2));
    const size_t vm = static_cast<size_t>(file.headerLength);
    // The area header needs its 6 fixed bytes plus whole entries, e.g. a length of 24 holds two
    // tables and 20 is rejected.
    if (vm + 6 > length || file.areaHeaderLength < 6 || (file.areaHeaderLength - 6) % 9 != 0)
        return "bad VM header length";
    if (vm + file.areaHeaderLength + file.areaLength != length)
        return "area does not end at the end of the file";
    file.checkValue = static_cast<int>(BigEndian(b, vm, 2));
    file.vmVersion = static_cast<int>(BigEndian(b, vm + 2, 2));
    file.vmFileType = b[vm + 4];
    file.storageFormat = b[vm + 5];
    // Tables must lie back to back from offset 0, in entry order.
    uint32_t expectedOffset = 0;
    for (size_t at = vm + 6; at < vm + file.areaHeaderLength; at += 9) {
        TableEntry t{b[at], BigEndian(b, at + 1, 4), BigEndian(b, at + 5, 4)};
        if (t.offset != expectedOffset)
            return "table " + std::to_string(t.type) + " is not right after the one before it";
        expectedOffset += t.length;
        file.tables.push_back(t);
    }
    // Together with the check above, this means the tables cover the area exactly.
    if (expectedOffset != file.areaLength)
        return "tables do not fill the area";
    return "";
}

bool DecodesExactly(const std::vector<uint8_t>& table, size_t& values)
{
    values = 0;
    size_t offset = 0;
    msgpack_unpacked item;
    msgpack_unpacked_init(&item);
    bool ok = true;
    while (ok && offset < table.size()) {
        ok = msgpack_unpack_next(&item, reinterpret_cast<const char*>(table.data()), table.size(), &offset) ==
            MSGPACK_UNPACK_SUCCESS;
        values += ok ? 1 : 0;
    }
    msgpack_unpacked_destroy(&item);
    // An empty table passes with zero values. A value cut short fails even though the earlier ones
    // were counted.
    return ok && offset == table.size();
}

} // namespace ylctest
