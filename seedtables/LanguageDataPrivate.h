#ifndef SEEDTABLES_LANGUAGEDATAPRIVATE_H
#define SEEDTABLES_LANGUAGEDATAPRIVATE_H

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "seedtables/LanguageData.h"
#include "seedtables/TableText.h"

struct cJSON;

namespace LanugageV4 {

class CValueDesObject;

// Section kinds of a table text; the numbers order the reading.
enum TableSection { SECTION_VARIABLES = 0, SECTION_CONSTANTS = 2, SECTION_FUNCTIONS = 3, SECTION_STATEMENTS = 6 };

// Rows of one section by line number, and the sections by kind. A row refers into
// the text, or into the data object's copy of a line that held carriage returns.
typedef std::map<int, std::string_view> SectionRows;
typedef std::map<int, SectionRows> TableSections;

class CLanguageData::CLanguageDataPrivate {
public:
    explicit CLanguageDataPrivate(CLanguageLogger* logger);
    virtual ~CLanguageDataPrivate();
    CLanguageDataPrivate(const CLanguageDataPrivate&) = delete;
    CLanguageDataPrivate& operator=(const CLanguageDataPrivate&) = delete;

    // Reading the table text
    bool loadData(std::string_view text);
    // The rows of each section of the text from start on; false when the scan found
    // an error or one was kept from earlier.
    bool getTablePos(std::string_view text, size_t start, TableSections& sections);
    // The line without its carriage returns.
    std::string_view withoutCarriageReturns(std::string_view line);
    bool readSection(TableSection kind, const SectionRows& rows);
    bool splitCells(const TableTextSection& words, std::string_view row, std::vector<std::string>& cells);
    bool addLogics(int index, std::string_view text, int rowNo, int pos);
    bool addValueObjects(int index, const std::vector<std::string>& cells, int rowNo, int pos);
    bool addConstObjects(int index, std::vector<std::string>& cells, int rowNo, int pos);
    bool addFunctions(int index, const std::vector<std::string>& cells, int rowNo, int pos);
    bool checkTypeParamList(const std::string& text, std::vector<DataType>& types);
    bool checkFunctionOverloads(const std::string& name, const std::vector<DataType>& params, DataType returnType,
                                int rowNo, int pos);
    bool checkAliases();
    bool checkAliasesOf(CValueDesObject* valueDes);
    static DataType isDataType(const std::string& text);

    // Configuration
    bool setLanguageConfig(std::map<YConfigType, std::string>& config);
    void setConfig(std::map<YConfigType, std::string>& config, YConfigType key, std::string defaultValue);
    void fixConfig(std::map<YConfigType, std::string>& config, YConfigType key, std::string value);
    // The stored text, or an empty one for a key never stored.
    const std::string& getConfig(YConfigType key) const;

    // Lists and lookups
    std::vector<CFunction*> getFuncVec() const;
    std::vector<CBasicObject*> getBasicVec(bool constants) const;
    CFunction* getFunction(const std::string& name, const std::vector<DataType>& paramTypes) const;
    static bool compareFunc(CFunction* a, CFunction* b);
    static bool compareValue(CBasicObject* a, CBasicObject* b);

    // The JSON list of variables and functions
    char* serialTable();
    cJSON* serialValueTable(cJSON* root);
    cJSON* serialFuncTable(cJSON* root);

    // One Error record of the table loader; returns false for the caller to pass on.
    bool fail(int code, int rowNo, int pos, const std::map<std::string, std::string>& keywords = {});

    bool valueDesColumn;
    std::map<std::string, CBasicObject*> basicObjects;
    std::map<std::string, std::vector<CFunction*>> functions;
    StatementMap logics;
    // Lines that held a carriage return inside, without it; a deque keeps each in place.
    std::deque<std::string> cleanedLines;
    std::map<YConfigType, std::string> config;
    std::map<std::string, int> variableKeys;
    std::map<std::string, int> functionKeys;
    int idCounter;
    COperatorData* operatorData;
    CLanguageLogger* logger;
};

} // namespace LanugageV4

#endif
