#ifndef QXCOMPILER_DATA_LANGUAGEDATA_H
#define QXCOMPILER_DATA_LANGUAGEDATA_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/QXFileType.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/model/SLogInfo.h"

namespace TERMWEAVE {
class GlossaryCover;
} // namespace TERMWEAVE

namespace QuixaLanugage {

class CAdaptSceneInfo;
class CBasicData;
class CLogicInfo;
class CVariableInfo;
class SystemDefine;

// Keys of the configuration the system load derives from the project settings.
enum QXConfigType : int { QX_CONFIG_LOG_LEVEL = 0 };

// The data of one compiler: the tables, statements and definitions its loads
// build, its glossary engine, and the logging hub of every pass. Nothing is ever
// cleared, so one data object serves one request.
class QXLanguageData {
public:
    class QXLanguageDataPrivate;

    QXLanguageData();
    QXLanguageData(const QXLanguageData&) = delete;
    QXLanguageData& operator=(const QXLanguageData&) = delete;
    virtual ~QXLanguageData();

    // The ceiling on each text of the request, kDefaultTextCeiling until the
    // compiler sets the host's: what the request makes from its texts is bounded in
    // proportion to it.
    void SetTextCeiling(size_t bytes);
    size_t GetTextCeiling() const;

    // Loads the request's project, user and system texts, in that order, and starts
    // the glossary engine with what they define. In compile mode the user text's
    // statements are read; a token list reads none. True when every text loaded and
    // no Error record is kept.
    bool LoadData(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& texts);

    // Replaces every statement by the one composed from the four parts of a token
    // list request; empty parts stand as placeholders. A part with a zero byte, or
    // longer than the project's longest statement, leaves no statement, with an
    // Error record that names it.
    void CreateLogic(const std::string& eventCondition, const std::string& partCondition, const std::string& trueResult,
                     const std::string& falseResult);
    // False, after an Error record (5001) that names the part, its length and the limit
    // by `limitName`, when a statement part is longer than `limit` bytes.
    bool WithinPartLimit(const std::string& part, const std::string& partTitle, const std::string& limitName,
                         size_t limit);
    // Which conditions the last composed statement had: 0 both, 1 only the
    // participating one, 2 only the event, 3 none.
    int GetConditionFlag() const;

    SystemDefine* GetSystemDefine() const;
    std::map<int, CVariableInfo*>& GetVariableDic();
    std::map<std::string, std::string>& GetSceneDic();
    std::map<std::string, std::string>& GetTimeRangeDic();
    std::map<std::string, std::string>& GetAreaDic();
    std::vector<CAdaptSceneInfo*>& GetAdaptSceneDic();
    std::map<int, CLogicInfo*>& GetLogics();
    std::map<std::string, CBasicData*>& GetConstDic();
    TERMWEAVE::GlossaryCover* getGlossary() const;
    // The glossary rules as printed for the engine; the empty list when the system
    // file gave none.
    std::string GetGlossayJson() const;
    std::map<QXConfigType, std::string>& GetLanguageConfig();
    std::map<int, std::string>& GetLuaConfig();
    // Constants from the value descriptions of a product list; false for a null
    // list or a product without its name or its properties.
    bool AnalysisProduct(ZK_cJSON* products);

    // Records below the level are never made; an Error record is kept as the last
    // error, every other one is freed once delivered. An Error given as a text is a
    // record of OtherError (6000) that keeps the text under kReasonKey.
    void Logout(QXCompileLogLevel level, QXCompileModule module, const std::string& message, int logicNo);
    void Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos,
                const std::map<std::string, std::string>& keywords, int logicNo);
    void Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos, int logicNo);
    void LogoutInfo(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos, const std::string& key,
                    const std::string& value, int logicNo);
    // The stage that calls the glossary engine from now on, and the statement it
    // works on: the engine's messages become Debug records of that stage as they
    // come, and so do the script's printed lines.
    void SetGlossaryStage(QXCompileModule module, int logicNo);
    // The lines the conversion script printed since the last call, as Debug text
    // records: the glossary engine keeps them for this log and writes them nowhere.
    void LogScriptOutput();
    void SetLogout(const std::string& name, QXLogCallBack callback, void* user);
    QXLogCallBack GetLogout() const;
    const std::string& GetSourceId() const;
    void* GetUserData() const;
    // 1 until a system file sets it from the project's log level.
    int GetLogLevel() const;
    QXCompileLogInfo* GetErr() const;
    bool HasErr() const;

private:
    QXLanguageDataPrivate* d;
};

} // namespace QuixaLanugage

#endif
