#ifndef QXCOMPILER_DATA_LANGUAGEDATAPRIVATE_H
#define QXCOMPILER_DATA_LANGUAGEDATAPRIVATE_H

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qxcompiler/data/GlossaryInfoField.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/QxConfig.h"
#include "qxcompiler/model/CompileLog.h"
#include "qxcompiler/text/CommonMethod.h"
#include "qxcompiler/text/ErrorCode.h"

namespace QuixaLanugage {

class productAttributeInfo;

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
    bool HasErr() const { return lastError != nullptr; }

    // The whole request: the project text first, then the user and system texts in
    // key order, then the glossary engine; false at the first loader that fails.
    bool LoadData(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& texts);

    // The project file: settings, output groups and devices; false after logging.
    bool LoadProjectData(const std::string& text);
    // The system file: glossary rules and script, functions and products; on success
    // the script setting and the log level are stored. False after logging.
    bool LoadSystemData(const std::string& text);
    bool analysisFunc(ZK_cJSON* functionDefine);
    bool analysisProductData(ZK_cJSON* productAttributeDefine);
    // Derives the log level from the project's level; always true.
    bool setLanguageConfig(QxConfig* config);
    // The user file: its lines sorted into the six sections, every row checked and
    // handed to its table's builder, then the tables checked against each other.
    bool LoadUserData(const std::string& text);
    // Rows of each section by line number; nothing is stored once an Error is kept.
    void getTablePos(const std::string& text, std::map<int, std::map<int, std::string>>& sections);
    static bool isNotes(const std::string& line);
    // The table builders: index 0 is the header row of column names; every data row
    // becomes a table entry or one Error record and false.
    bool addVariables(int index, std::vector<std::string>& cells, int row, int pos);
    bool addScene(int index, std::vector<std::string>& cells, int row, int pos);
    bool addTimeRange(int index, std::vector<std::string>& cells, int row, int pos);
    bool addArea(int index, std::vector<std::string>& cells, int row, int pos);
    bool addAdaptScene(int index, std::vector<std::string>& cells, int row, int pos);
    bool addLogics(int index, std::vector<std::string>& cells, int row, int pos);
    // "h:m:s-h:m:s" as "-1,-1,-1,start,-1,-1,-1,end" in seconds of the day; any other
    // text is logged (109) and comes back unchanged.
    std::string matchTime(int row, int pos, std::string text);

    // Builds the business data and starts the glossary engine with it.
    void GloosaryInit();
    void LogScriptOutput();
    // Every message of the glossary engine, as a Debug record of the stage that
    // called it: inside a compile nothing of the engine is printed.
    static void GlossaryMessage(const std::string& name, const std::string& message, void* user);
    // The object handed to the conversion script; null when a variable's product or
    // property is not defined. The caller owns it.
    ZK_cJSON* GetQxBusinessData();
    ZK_cJSON* CreateVariableTable();
    // A variable with the product attribute whose value description it carries.
    struct VariableAttribute {
        int id;
        const CVariableInfo* variable;
        const productAttributeInfo* attribute;
    };
    // Every variable's attribute, in variable order; false after Error 122 for the
    // first variable whose product or attribute is not defined.
    bool FindAttributes(std::vector<VariableAttribute>& carried);
    // The value descriptions the variables carry within their budget, in proportion
    // to the text ceiling; else false after Error 123 naming the budget.
    bool CarriedWithinBudget(const std::vector<VariableAttribute>& carried);
    // The aliases of a "{name=value,...}" description; never null.
    ZK_cJSON* GetValueDes(DataType type, const std::string& valueDescription);
    ZK_cJSON* CreateConstTable();
    ZK_cJSON* CreateDeviceTable();
    ZK_cJSON* CreateAdaptSceneTable();

    // Every input text: one leading byte-order mark is passed over, and a zero byte,
    // which would cut the text short unseen, is refused with an Error record naming
    // its offset. On success body points at the text behind the mark.
    bool AcceptText(const std::string& text, const std::string& fileName, const char** body);
    // A statement part no longer than the limit in force; a longer one is refused with
    // the lower error 5001 naming the part, its length and the limit.
    bool WithinPartLimit(const std::string& part, const std::string& partTitle, const std::string& limitName,
                         size_t limit);
    // A statement, or a part of one: bytes that are no UTF-8 would reach the packed
    // file as U+FFFD and the TXT file as they are, so they are refused as a zero byte
    // is, with the row and the offset of the first of them in it.
    bool AcceptStatementBytes(const std::string& text, const std::string& name, int row);
    // A project or system text: as any input text, and the escape of a zero
    // character, which would cut the JSON text short unseen, is refused as a zero
    // byte is, with the escape's offset.
    bool AcceptJsonText(const std::string& text, const std::string& fileName, const char** body);

    int conditionFlag;
    bool readLogics;
    size_t textCeiling;
    TERMWEAVE::GlossaryCover* glossary;
    QXCompileModule glossaryModule;
    int glossaryLogicNo;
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
    // (table name, row name) of every adaptive scene, so a repeated entry is found
    // without a walk over all of them.
    std::set<std::pair<std::string, std::string>> adaptSceneKeys;

private:
    // A loader's problem: an Error of the data module about no statement. Always false.
    bool LoadError(int code, const std::string& key, const std::string& value, int row = -1, int pos = -1);
    // A name held twice by one object of a project or system text is an error
    // (103) naming the file and the name: only the first member would be read.
    bool UniqueKeys(const ZK_cJSON* root, const std::string& fileName);
    // A name of a user table must show as it is written: one that holds a character
    // unsafe to show, or bytes that are no UTF-8, is refused (127) with its escapes,
    // under the key its naming errors use.
    bool ShowableName(const std::string& key, const std::string& name, int row, int pos);
    // A section of the project file read to its end, or the problem its reader
    // answered: {"format": message} is 103, {"data": message} 124, keyed by the
    // section. False after logging.
    bool SectionRead(const char* section, const std::map<std::string, std::string>& problems);
    // The glossary rules read to their end, or the first bad one: a key it lacks is
    // 103, a number the engine cannot hold 124 naming the rule. False after logging.
    bool GlossaryRulesRead(const GlossaryInfoField::BadRule& bad);
    // A header row: the number of cells (108), then each column name (115).
    bool CheckHeader(const char* table, std::initializer_list<const char*> columns,
                     const std::vector<std::string>& cells, int row, int pos);
    // A data row too short for its table's columns is that table's format error.
    bool HasCells(const char* table, const std::vector<std::string>& cells, size_t count, int row, int pos);
    // Tables that are indexed by key need keys 0, 1, 2, ...: otherwise 126 with row 0
    // names where the run breaks.
    template <typename Map>
    bool KeysRunFromZero(const Map& map, const std::string& keyword)
    {
        long long expected = 0;
        for (const auto& entry : map) {
            if (entry.first != expected)
                return LoadError(QXError::DataNotContinuous, keyword,
                                 expected == 0 ? "必须从0开始" : std::to_string(entry.first), 0);
            ++expected;
        }
        return true;
    }
    void Keep(QXCompileLogInfo* record);
};

} // namespace QuixaLanugage

#endif
