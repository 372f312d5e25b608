#include "emit/QxBasicCompilePrivate.h"

#include <cstdlib>
#include <iostream>

#include "Compiler.h"
#include "data/LanguageData.h"
#include "model/SLogInfo.h"

namespace QuixaLanugage {

namespace {

// The lower configuration keys this layer hands down; any others stay here.
constexpr YConfigType kFirstConfigKey = Y_CONFIG_VM_FILE_TYPE;
constexpr YConfigType kLastConfigKey = Y_CONFIG_LOGIC_NO;

// The lower output buffers are calloc'ed for their receiver: copied, then freed.
void TakeOutput(std::map<Y_FILE_TYPE, _YFile>& out, std::vector<unsigned char>& ylc, std::vector<unsigned char>& moni)
{
    for (auto& [type, file] : out) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(file.data);
        if (type == Y_FILE_TYPE_YLC)
            ylc.assign(bytes, bytes + (bytes ? file.length : 0));
        else if (type == Y_FILE_TYPE_MONI)
            moni.assign(bytes, bytes + (bytes ? file.length : 0));
        std::free(file.data);
        file.data = nullptr;
    }
}

} // namespace

QxBasicCompilePrivate::QxBasicCompilePrivate(QXLanguageData* data)
    : sourceId("default"),
      userData(new QxBasicUserData(data))
{
}

QxBasicCompilePrivate::~QxBasicCompilePrivate()
{
    delete userData;
}

void QxBasicCompilePrivate::SetInit(const std::string& id, const std::map<YConfigType, std::string>& config,
                                    int beginRow, std::map<int, std::vector<QxLogicData*>>& logicMap)
{
    configMap = config;
    sourceId = id;
    userData->beginRow = beginRow;
    userData->logicMap = logicMap;
}

bool QxBasicCompilePrivate::BasicCompileToYlc(const std::vector<int>& logicNos, const std::string& text,
                                              std::vector<unsigned char>& ylc, std::vector<unsigned char>& moni)
{
    userData->noVec = logicNos;
    std::map<YConfigType, std::string> config(configMap.lower_bound(kFirstConfigKey),
                                              configMap.upper_bound(kLastConfigKey));
    LanugageV4::CCompiler compiler;
    compiler.SetLogout(sourceId, &QxBasicCompilePrivate::BasicCallBack, userData);
    // A rejected value is logged by the lower compiler and fails its compile.
    compiler.SetConfig(config);

    _YFile in;
    in.data = const_cast<char*>(text.c_str());
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    const bool compiled = compiler.Compile(in, out);
    TakeOutput(out, ylc, moni);
    if (!compiled && compiler.GetErr())
        ReportError(*compiler.GetErr());
    return compiled;
}

void QxBasicCompilePrivate::ReportError(const LanugageV4::CCompileLogInfo& error)
{
    int logicNo = -1;
    int srcRow = -1;
    userData->FindStatement(error.GetRowNo(), logicNo, srcRow);
    userData->languageData->Logout(static_cast<QXCompileLogLevel>(error.GetLevel()), QXECompiler, error.GetCode(),
                                   srcRow, -1, error.GetKeywords(), logicNo);
}

void QxBasicCompilePrivate::BasicCallBack(const std::string& sourceId, const LanugageV4::CCompileLogInfo* record,
                                          void* user)
{
    auto* context = static_cast<QxBasicUserData*>(user);
    if (!context) {
        std::cout << "userdata is NULL";
        return;
    }
    QXLanguageData* data = context->languageData;
    if (record->GetMessageInfo().empty() || record->GetCode() != 0 || !data->GetLogout())
        return;
    int logicNo = -1;
    int srcRow = -1;
    context->FindStatement(record->GetRowNo(), logicNo, srcRow);
    QXCompileLogInfo relayed(logicNo, static_cast<QXCompileLogLevel>(record->GetLevel()),
                             " Compiler(" + record->ToString() + ")", QXECompiler, record->GetCode(), srcRow, -1,
                             record->GetKeywords());
    data->GetLogout()(sourceId, &relayed, data->GetUserData());
}

} // namespace QuixaLanugage
