#pragma once

#include <string>
#include <vector>

#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CBasicData;

// Log dumps shared by every table builder. Each dump is a Debug record of the packer
// that names an item, shows its value and the exact bytes written for it.
class MakefileMethod {
public:
    // Whether dumps are logged at all; a hot caller asks first so that it builds no
    // label or value for nothing.
    static bool DumpWanted(CLanguageData* data);
    // The bytes from mark up to the writer's position; none when the writer had no room.
    static void MsgpackDebugMsg(CLanguageData* data, unsigned char* buffer, PackContext* ctx, unsigned char* mark,
                                const std::string& label, const CBasicData& value);
    // The first count bytes at bytes.
    static void MsgpackDebugMsg_ex(CLanguageData* data, unsigned char* bytes, unsigned int count,
                                   const std::string& label, const CBasicData& value);
    // The elements [from, to) of the file; none when from is not below to.
    static void MsgpackDebugMsgHeader(CLanguageData* data, std::vector<unsigned char>& file, unsigned int from,
                                      unsigned int to, const std::string& label, const CBasicData& value);

    // Info banner that opens a table: the name between six asterisks on each side.
    static void LogTableBanner(CLanguageData* data, const std::string& tableName);
    // Empty Debug record that closes a table or separates its records.
    static void LogEmptyDebug(CLanguageData* data);
    // Error record of the packer: row -1, position -1, {tableName: message of the code}.
    static void LogTableError(CLanguageData* data, int code, const std::string& tableName);

    // CRC-16/XMODEM of the first n bytes; defined beside its table in CRCCheckSum.cpp.
    static unsigned short GetCRC(const std::vector<unsigned char>& bytes, unsigned int n);
};

} // namespace LanugageV4
