#ifndef SEEDTABLES_LANGUAGEDATA_H
#define SEEDTABLES_LANGUAGEDATA_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "language/BasicData.h"
#include "language/LanguageLogger.h"
#include "seedtables/YConfigType.h"

namespace LanugageV4 {

class CBasicObject;
class CFunction;
class COperatorData;

// The statements of the loaded text by their line number. Each refers into the text
// given to LoadData, so that no statement is copied however long it is.
typedef std::map<int, std::string_view> StatementMap;

// The data of one lower compile: the tables read from one rule-language text,
// the configuration, the operator table and the logger every stage reports
// through. Table objects stay owned here; callers get pointers they never delete.
class CLanguageData {
public:
    explicit CLanguageData(CLanguageLogger* logger);
    virtual ~CLanguageData();
    CLanguageData(const CLanguageData&) = delete;
    CLanguageData& operator=(const CLanguageData&) = delete;

    // Reads a whole table text; false after the first rejected row or end check. The
    // statements refer into the text: it must outlive every use of GetLogics.
    bool LoadData(std::string_view text);

    // Fresh vectors sorted by id: every overload; the variables; the constants.
    std::vector<CFunction*> getFuncVec();
    std::vector<CBasicObject*> getValueVec();
    std::vector<CBasicObject*> getConstVec();

    std::map<std::string, CBasicObject*>& GetBasicObjects();
    StatementMap& GetLogics();
    std::map<std::string, std::vector<CFunction*>>& GetFunctions();
    // The overload of `name` whose parameter types are exactly `paramTypes`.
    CFunction* GetFunction(std::string name, const std::vector<DataType>& paramTypes);

    // Stores the given keys (defaults for the rest), checks them all and sets
    // the logger's level; false with DataOutOfRange at the first rejected value.
    bool setLanguageConfig(std::map<YConfigType, std::string>& config);
    bool GetLanguageConfigFlag(YConfigType key, const std::string& value);
    const std::string& GetLanguageConfig(YConfigType key);

    COperatorData* GetOperatorData();

    // The JSON list of variables and functions; the caller frees it with free().
    char* serialTable();

    void Logout(CompileLogLevel level, CompileModule module, const std::string& message);
    void Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos,
                const std::map<std::string, std::string>& keywords);
    void Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos);
    void LogoutInfo(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos, const std::string& key,
                    const std::string& value);
    CCompileLogInfo* GetErr();
    bool HasErr();
    CLanguageLogger* GetLogHandle();
    // Whether a record of this level reaches the log output.
    bool IsEmitted(CompileLogLevel level);

    class CLanguageDataPrivate;

private:
    CLanguageDataPrivate* d;
};

} // namespace LanugageV4

#endif
