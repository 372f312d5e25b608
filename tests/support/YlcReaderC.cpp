/*
 * Reads a YLC file through the C++ reader and flattens what it found into a C YlcSummary: the CRC
 * and length checks, the VM header fields, the table types and whether the tables decode.
 */
#include "tests/support/YlcReaderC.h"

#include <string>

#include "tests/support/YlcReader.h"

const char* YlcSummarize(const char* data, size_t length, YlcSummary* summary)
{
    // Static, so the returned text stays valid after the return, until the next call replaces it.
    static std::string error;
    ylctest::YlcFile file;
    error = ylctest::ReadYlc(data, length, file);
    *summary = YlcSummary{};
    summary->crcMatches = length >= 2 && file.crc == ylctest::Crc16(file.bytes.data() + 2, file.bytes.size() - 2);
    summary->lengthMatches = file.totalLength == length;
    summary->checkValue = file.checkValue;
    summary->vmFileType = file.vmFileType;
    // Starts true, so a file with no tables counts as decoding; any table that fails clears it,
    // even past the YLC_MAX_TABLES types recorded.
    summary->tablesDecode = 1;
    for (const ylctest::TableEntry& table : file.tables) {
        size_t values = 0;
        summary->tablesDecode &= ylctest::DecodesExactly(file.Table(table.type), values) ? 1 : 0;
        if (summary->tableCount < YLC_MAX_TABLES)
            summary->tableTypes[summary->tableCount++] = table.type;
    }
    return error.c_str();
}
