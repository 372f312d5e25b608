// MakefileMethod, its log part: the dumps, banners and error records of the packer.
#include "makefile/MakefileMethod.h"

#include <map>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/LanguageLogger.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

void LogDump(CLanguageData* data, const std::string& label, const CBasicData& value, std::vector<unsigned char>& bytes)
{
    data->GetLogHandle()->Logout(LEVEL_DEBUG, MODULE_MAKEFILE, CCommonMethod::GenerateMessage(label, value, bytes));
}

} // namespace

// The dump texts, and the copies of the bytes they show, are only made when the
// logger would emit a Debug record: at the usual Error level a large file would
// otherwise format every byte for nothing.
bool MakefileMethod::DumpWanted(CLanguageData* data)
{
    return data->IsEmitted(LEVEL_DEBUG);
}

void MakefileMethod::MsgpackDebugMsg(CLanguageData* data, unsigned char* buffer, PackContext* ctx, unsigned char* mark,
                                     const std::string& label, const CBasicData& value)
{
    if (!DumpWanted(data))
        return;
    std::vector<unsigned char> bytes;
    const bool written =
        ctx != nullptr && !ctx->Failed() && buffer != nullptr && mark >= buffer && mark <= ctx->Current();
    if (written)
        CCommonMethod::Array2Vector(mark, static_cast<unsigned int>(ctx->Current() - mark), bytes);
    LogDump(data, label, value, bytes);
}

void MakefileMethod::MsgpackDebugMsg_ex(CLanguageData* data, unsigned char* bytes, unsigned int count,
                                        const std::string& label, const CBasicData& value)
{
    if (!DumpWanted(data))
        return;
    std::vector<unsigned char> copy;
    if (bytes != nullptr)
        CCommonMethod::Array2Vector(bytes, count, copy);
    LogDump(data, label, value, copy);
}

void MakefileMethod::MsgpackDebugMsgHeader(CLanguageData* data, std::vector<unsigned char>& file, unsigned int from,
                                           unsigned int to, const std::string& label, const CBasicData& value)
{
    if (!DumpWanted(data))
        return;
    std::vector<unsigned char> bytes;
    if (from < to && to <= file.size())
        CCommonMethod::Array2Vector(file.data() + from, to - from, bytes);
    LogDump(data, label, value, bytes);
}

void MakefileMethod::LogTableBanner(CLanguageData* data, const std::string& tableName)
{
    data->Logout(LEVEL_INFO, MODULE_MAKEFILE, "******" + tableName + "******");
}

void MakefileMethod::LogEmptyDebug(CLanguageData* data)
{
    data->Logout(LEVEL_DEBUG, MODULE_MAKEFILE, "");
}

void MakefileMethod::LogTableError(CLanguageData* data, int code, const std::string& tableName)
{
    const std::map<std::string, std::string> keywords{{tableName, CCommonMethod::errorString(code)}};
    data->Logout(LEVEL_ERROR, MODULE_MAKEFILE, code, -1, -1, keywords);
}

} // namespace LanugageV4
