#ifndef QXCOMPILER_DATA_LANGUAGEDATAPRIVATE_H
#define QXCOMPILER_DATA_LANGUAGEDATAPRIVATE_H

#include <map>
#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "data/QxConfig.h"
#include "model/CompileLog.h"

namespace QuixaLanugage {

// The data object's state and work; the facade forwards every call here.
class QXLanguageData::QXLanguageDataPrivate {
public:
    QXLanguageDataPrivate();
    QXLanguageDataPrivate(const QXLanguageDataPrivate&) = delete;
    QXLanguageDataPrivate& operator=(const QXLanguageDataPrivate&) = delete;
    virtual ~QXLanguageDataPrivate();

    void CreateLogic(const std::string& eventCondition, const std::string& partCondition, const std::string& trueResult,
                     const std::string& falseResult);
    bool AnalysisProduct(ZK_cJSON* products);

    void Logout(QXCompileLogLevel level, QXCompileModule module, const std::string& message, int logicNo);
    void Logout(QXCompileLogLevel level, QXCompileModule module, int code, int row, int pos,
                const std::map<std::string, std::string>& keywords, int logicNo);
    void SetLogout(const std::string& name, QXLogCallBack callback, void* user);

    // The project file: settings, output groups and devices; false after logging.
    bool LoadProjectData(const std::string& text);
    // The system file: glossary rules and script, functions and products; on success
    // the script setting and the log level are stored. False after logging.
    bool LoadSystemData(const std::string& text);
    bool analysisFunc(ZK_cJSON* functionDefine);
    bool analysisProductData(ZK_cJSON* productAttributeDefine);
    // Derives the log level from the project's level; always true.
    bool setLanguageConfig(QxConfig* config);
    // Every input text: one leading byte-order mark is passed over, and a zero byte,
    // which would cut the text short unseen, is refused with an Error record naming
    // its offset. On success body points at the text behind the mark.
    bool AcceptText(const std::string& text, const std::string& fileName, const char** body);

    int conditionFlag;
    bool readLogics;
    TERMWEAVE::GlossaryCover* glossary;
    void* userData;
    std::string logName;
    std::map<int, std::string> luaConfig;
    QXCompileLogInfo* lastError;
    CCompileLog* logSink;
    int logLevel;
    std::map<QXConfigType, std::string> languageConfig;
    std::map<int, CVariableInfo*> variables;
    std::map<std::string, std::string> scenes;
    std::map<std::string, std::string> timeRanges;
    std::map<std::string, std::string> areas;
    std::vector<CAdaptSceneInfo*> adaptScenes;
    std::map<int, CLogicInfo*> logics;
    std::map<std::string, CBasicData*> constants;
    SystemDefine* systemDefine;
    int logicCounter;

private:
    // A loader's problem: an Error of the data module about no row and no statement.
    void LoadError(int code, const std::string& key, const std::string& value, int row = -1);
    void Keep(QXCompileLogInfo* record);
};

} // namespace QuixaLanugage

#endif
