/*
 * Reads a rule-language table text into variables, constants, function overloads and statements,
 * checks the configuration, and writes the variables and functions as a JSON list. loadData first
 * cuts the text into sections by their header lines (getTablePos), then reads them in the fixed
 * order of kReadingOrder, where the first non-empty row of each section is its column-header row,
 * and last checks every alias against the names of variables and constants. Variables and
 * constants share basicObjects, keyed by name, and one idCounter; the counter is set back to 0 at
 * the function header, so functions are numbered on their own. Every rejection logs one error
 * through fail and ends the load at once. The flag valueDesColumn is shared: each variable or
 * function header sets it for the rows that follow.
 */
#include "seedtables/LanguageDataPrivate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include <cjson/cJSON.h>

#include "language/BasicObject.h"
#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/FuncDesObject.h"
#include "language/Function.h"
#include "language/LanguageField.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "language/ValueDesObject.h"
#include "language/Version.h"

namespace LanugageV4 {

namespace {

typedef std::map<std::string, std::string> Keywords;

// The title that opens a section, the section it opens and the error logged when that same header
// comes twice in a row.
struct SectionHeader {
    const TableTextSection* words;
    TableSection kind;
    ErrorCode::Code duplicateCode;
};

// Tested in this order against the start of every line.
constexpr SectionHeader kSectionHeaders[] = {
    {&kVariableTable, SECTION_VARIABLES, ErrorCode::VariableTableRepeated},
    {&kConstantTable, SECTION_CONSTANTS, ErrorCode::ConstantTableRepeated},
    {&kFunctionTable, SECTION_FUNCTIONS, ErrorCode::FunctionTableRepeated},
    {&kStatementTable, SECTION_STATEMENTS, ErrorCode::StatementTableRepeated},
};

// Constants come after variables so that they continue the variables' ids and are checked against
// their names; statements come last.
const TableSection kReadingOrder[] = {SECTION_VARIABLES, SECTION_CONSTANTS, SECTION_FUNCTIONS, SECTION_STATEMENTS};

// What a column-header row that gets a title wrong is told, title by title.
constexpr ErrorCode::Code kVariableColumnErrors[] = {
    ErrorCode::VariableNameColumnMissing, ErrorCode::VariableTypeColumnMissing, ErrorCode::VariableKeyColumnMissing,
    ErrorCode::VariableDesColumnMissing};
constexpr ErrorCode::Code kConstantColumnErrors[] = {
    ErrorCode::ConstantNameColumnMissing, ErrorCode::ConstantTypeColumnMissing, ErrorCode::ConstantValueColumnMissing};
constexpr ErrorCode::Code kFunctionColumnErrors[] = {
    ErrorCode::FunctionNameColumnMissing, ErrorCode::FunctionParamColumnMissing, ErrorCode::FunctionReturnColumnMissing,
    ErrorCode::FunctionKeyColumnMissing, ErrorCode::FunctionDesColumnMissing};
// These checks keep every error list as long as its table's columns, so firstWrongColumn has an
// error for each title it can find wrong.
static_assert(std::size(kVariableColumnErrors) == kVariableTable.ColumnCount(), "one error per variable column");
static_assert(std::size(kConstantColumnErrors) == kConstantTable.ColumnCount(), "one error per constant column");
static_assert(std::size(kFunctionColumnErrors) == kFunctionTable.ColumnCount(), "one error per function column");

// A value passes when it equals exactText, if one is set; otherwise only a decimal integer from 0
// to maximum passes.
struct ConfigRule {
    YConfigType key;
    const char* name;
    const char* defaultValue;
    const char* blankValue;     // null: a blank text is not replaced and simply fails
    const char* exactText;      // non-null: the one accepted text
    unsigned long long maximum; // otherwise: a decimal integer from 0 to this
};

// The packer packs only the VM file type "0", so no other text is let through.
const ConfigRule kConfigRules[] = {
    {Y_CONFIG_VM_FILE_TYPE, "Y_CONFIG_VM_FILE_TYPE", "0", "0", "0", 0},
    {Y_CONFIG_VM_FILE_VERSION, "Y_CONFIG_VM_FILE_VERSION", Version::VERSION, nullptr, Version::VERSION, 0},
    {Y_CONFIG_LOGOUT_LEVEL, "Y_CONFIG_LOGOUT_LEVEL", "3", "3", nullptr, 3},
    {Y_CONFIG_VM_FILE_VAR, "Y_CONFIG_VM_FILE_VAR", "7", "7", nullptr, 7},
    {Y_CONFIG_VM_FILE_FUN, "Y_CONFIG_VM_FILE_FUN", "7", "7", nullptr, 7},
    {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "Y_CONFIG_MAX_LOGIC_SEG_BYTES", "0", "0", nullptr, 2147483647},
    {Y_CONFIG_MAX_LOGIC_TRIGGERED, "Y_CONFIG_MAX_LOGIC_TRIGGERED", "0", "0", nullptr, 2147483647},
    {Y_CONFIG_LOGIC_NO, "Y_CONFIG_LOGIC_NO", "0", "0", nullptr, 1},
};

// Every line of the text is tested against several prefixes, so a differing
// first byte settles most tests before the lengths are even measured.
bool startsWith(std::string_view text, const char* prefix)
{
    // An empty prefix matches any text; a first byte that differs returns before the prefix is
    // measured.
    if (prefix[0] != '\0' && (text.empty() || text[0] != prefix[0]))
        return false;
    // substr is clamped to the text, so a text shorter than the prefix compares unequal.
    return text.substr(0, std::char_traits<char>::length(prefix)) == prefix;
}

const SectionHeader* findSectionHeader(std::string_view line)
{
    // The first header whose title begins the line wins, so the table's order matters should one
    // title begin another.
    for (const SectionHeader& header : kSectionHeaders) {
        if (startsWith(line, header.words->title)) {
            return &header;
        }
    }
    return nullptr;
}

// Every section kind has its header.
const TableTextSection& wordsOf(TableSection kind)
{
    auto isOfKind = [kind](const SectionHeader& header) { return header.kind == kind; };
    return *std::find_if(std::begin(kSectionHeaders), std::end(kSectionHeaders), isOfKind)->words;
}

// A column-header row names every column, or every one but an optional last one.
bool isHeaderWidth(const TableTextSection& words, size_t cells)
{
    const size_t all = words.ColumnCount();
    // For a table of 4 columns whose last is optional, a header of 3 or 4 cells passes, and any
    // other width fails.
    return cells == all || (words.lastColumnOptional && cells + 1 == all);
}

// A data row has as many cells as its column-header row named.
size_t rowWidth(const TableTextSection& words, bool withOptionalColumn)
{
    const size_t all = words.ColumnCount();
    // For 4 columns with an optional last one, a header that left it out makes every data row 3
    // cells wide.
    return words.lastColumnOptional && !withOptionalColumn ? all - 1 : all;
}

// The error of the first cell that differs from its title, or 0 when all match.
template <size_t N>
int firstWrongColumn(const std::vector<std::string>& cells, const TableTextSection& words,
                     const ErrorCode::Code (&errors)[N])
{
    // Only as many cells as both the row and the error list have are compared; the width is
    // checked apart from this.
    for (size_t i = 0; i < cells.size() && i < N; ++i) {
        if (cells[i] != words.columns[i]) {
            return errors[i];
        }
    }
    return 0;
}

// Names are judged without the escapes that let a "|" into a cell. A name goes into
// the JSON list of variables and functions, so it has to be text.
bool breaksNamingRule(const std::string& name)
{
    // The check works on a copy, so the stored name keeps its escapes.
    std::string plain = name;
    CStringUtil::Replace_ex(plain);
    return !CStringUtil::IsUtf8(plain) || CCommonMethod::isRegex(plain);
}

// A name as a record shows it: bytes that are no UTF-8 read as U+FFFD, so that the
// record stays text wherever it goes.
std::string shownName(const std::string& name)
{
    // The round trip through wide text turns every ill-formed byte into U+FFFD.
    return CStringUtil::UnicodeToUtf8(CStringUtil::Utf8ToUnicode(name));
}

bool acceptsConfig(const ConfigRule& rule, const std::string& value)
{
    if (rule.exactText) {
        return value == rule.exactText;
    }
    long long number = 0;
    // The cast makes a negative number larger than any maximum, so only 0 to maximum passes: with
    // maximum 3, "0" to "3" pass and "4" fails.
    return CStringUtil::IsIntegerNumber(value) && CStringUtil::strToInt(value, &number) &&
        static_cast<unsigned long long>(number) <= rule.maximum;
}

CompileLogLevel logLevelOf(const std::string& value)
{
    if (value == "0")
        return LEVEL_DEBUG;
    if (value == "1")
        return LEVEL_INFO;
    if (value == "2")
        return LEVEL_WARNING;
    // "3" and every other text mean errors only; setLanguageConfig has already limited the value
    // to 0 to 3.
    return LEVEL_ERROR;
}

bool addString(cJSON* object, const char* key, const std::string& value)
{
    return cJSON_AddStringToObject(object, key, value.c_str()) != nullptr;
}

bool addTypeList(cJSON* object, const char* key, const std::vector<DataType>& types)
{
    // The array hangs on the object as soon as it is made, so it is freed with the root even when
    // a later step fails.
    cJSON* list = cJSON_AddArrayToObject(object, key);
    if (!list) {
        return false;
    }
    for (DataType type : types) {
        // A false result from adding a type string ends the list and the whole JSON list with it.
        if (!cJSON_AddItemToArray(list, cJSON_CreateString(CCommonMethod::dataTypeToString(type).c_str()))) {
            return false;
        }
    }
    return true;
}

} // namespace

// The operator table is made and owned here; the logger is only pointed to.
CLanguageData::CLanguageDataPrivate::CLanguageDataPrivate(CLanguageLogger* logger)
    : valueDesColumn(false),
      idCounter(0),
      operatorData(new COperatorData()),
      logger(logger)
{
}

CLanguageData::CLanguageDataPrivate::~CLanguageDataPrivate()
{
    // The logger is not deleted: it belongs to whoever built the data object.
    delete operatorData;
    for (auto& entry : basicObjects) {
        delete entry.second;
    }
    for (auto& entry : functions) {
        for (CFunction* function : entry.second) {
            delete function;
        }
    }
}

bool CLanguageData::CLanguageDataPrivate::fail(int code, int rowNo, int pos, const Keywords& keywords)
{
    // Always false, so that callers can write `return fail(...)` or `ok || fail(...)`.
    logger->Logout(LEVEL_ERROR, MODULE_LANGUAGEDATA, code, rowNo, pos, keywords);
    return false;
}

// ---------------------------------------------------------------- reading

bool CLanguageData::CLanguageDataPrivate::loadData(std::string_view text)
{
    // A text that holds nothing but a byte-order mark counts as empty.
    const size_t start = CStringUtil::SkipByteOrderMark(text);
    if (text.size() == start) {
        return fail(ErrorCode::InputEmpty, 0, -1);
    }
    TableSections sections;
    if (!getTablePos(text, start, sections)) {
        return false;
    }
    // Each section stops at its first rejected row, and the load stops with it.
    for (TableSection kind : kReadingOrder) {
        if (!readSection(kind, sections[kind])) {
            return false;
        }
    }
    // A variable section with only its header row passes readSection but leaves no key, and is
    // turned down here.
    if (variableKeys.empty()) {
        return fail(ErrorCode::VariableTableEmpty, 0, -1);
    }
    if (logics.empty()) {
        return fail(ErrorCode::StatementTableEmpty, 0, -1);
    }
    // Aliases are checked only now, when every variable and constant name is known.
    return checkAliases();
}

bool CLanguageData::CLanguageDataPrivate::getTablePos(std::string_view text, size_t start, TableSections& sections)
{
    TableSections found;
    for (TableSection kind : kReadingOrder) {
        // Every section kind gets an entry, even when its header never appears, so readSection
        // finds rows for every kind.
        found.emplace(kind, SectionRows());
    }
    const SectionHeader* open = nullptr;
    bool duplicate = false;
    // lineNo counts every line, blank and comment lines too, so rows keep the line numbers of the
    // text.
    for (int lineNo = 1; start <= text.size() && !duplicate; ++lineNo) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // A text that ends in '\n' reads no empty line after it: for "a\n", the line is "a",
            // start becomes 2, which equals the size, and the loop ends.
            if (start == text.size()) {
                break;
            }
            end = text.size();
        }
        const std::string_view line = withoutCarriageReturns(text.substr(start, end - start));
        // After a last line with no '\n', start passes the size by one, which ends the loop.
        start = end + 1;
        // Empty lines and lines that begin with "//" are skipped in every section; lines before
        // the first header belong to no section and are dropped.
        if (line.empty() || startsWith(line, "//")) {
            continue;
        }
        if (const SectionHeader* header = findSectionHeader(line)) {
            // Only a header repeated while its own section is open counts as a duplicate; one that
            // comes back after another header reopens its section, and its rows join the earlier
            // ones by line number.
            duplicate = header == open;
            if (duplicate) {
                // The error is logged here, but the loop only ends when it tests duplicate.
                fail(header->duplicateCode, -1, -1);
            }
            open = header;
        } else if (open) {
            found[open->kind].emplace(lineNo, line);
        }
    }
    // An error kept from earlier in the data object's life stops the load anyway.
    if (duplicate || logger->GetErr()) {
        return false;
    }
    const bool hasVariables = !found[SECTION_VARIABLES].empty();
    const bool hasStatements = !found[SECTION_STATEMENTS].empty();
    // Both missing sections are logged before the load fails.
    if (!hasVariables) {
        fail(ErrorCode::VariableTableMissing, -1, -1);
    }
    if (!hasStatements) {
        fail(ErrorCode::StatementTableMissing, -1, -1);
    }
    sections.swap(found);
    return hasVariables && hasStatements;
}

// A line ending in a carriage return (a text with Windows line ends) is cut short; only
// a line that holds one inside is copied.
std::string_view CLanguageData::CLanguageDataPrivate::withoutCarriageReturns(std::string_view line)
{
    // Trailing carriage returns are cut from the view itself, so the line still refers into the
    // text.
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.find('\r') == std::string_view::npos)
        return line;
    // The copy is kept in cleanedLines, which the data object holds, so the view returned refers
    // to text the object keeps.
    std::string& cleaned = cleanedLines.emplace_back(line);
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '\r'), cleaned.end());
    return cleaned;
}

bool CLanguageData::CLanguageDataPrivate::readSection(TableSection kind, const SectionRows& rows)
{
    const TableTextSection& words = wordsOf(kind);
    // index counts only rows that are not empty, so index 0 is always the column-header row.
    int index = 0;
    std::vector<std::string> cells;
    for (const auto& entry : rows) {
        const int rowNo = entry.first;
        // A row that IsEmpty accepts takes no index and is never checked.
        if (CStringUtil::IsEmpty(entry.second)) {
            continue;
        }
        bool accepted = false;
        if (kind == SECTION_STATEMENTS) {
            // Statement rows are not split into cells; each is kept whole.
            accepted = addLogics(index, entry.second, rowNo, -1);
        } else {
            cells.clear();
            if (!splitCells(words, entry.second, cells)) {
                return false;
            }
            if (kind == SECTION_VARIABLES) {
                accepted = addValueObjects(index, cells, rowNo, -1);
            } else if (kind == SECTION_CONSTANTS) {
                accepted = addConstObjects(index, cells, rowNo, -1);
            } else {
                if (index == 0) {
                    // The function header sets the shared counter back to 0, so the first function
                    // gets id 0 like the first variable.
                    idCounter = 0;
                }
                accepted = addFunctions(index, cells, rowNo, -1);
            }
        }
        if (!accepted) {
            return false;
        }
        ++index;
    }
    return true;
}

bool CLanguageData::CLanguageDataPrivate::splitCells(const TableTextSection& words, std::string_view row,
                                                     std::vector<std::string>& cells)
{
    // A "\|" in a row stays inside its cell instead of splitting it.
    CStringUtil::SplitString_ex(row, cells, "|", "\\");
    // Value descriptions may hold blanks: the last cell of a row that has the
    // optional column is passed on as written.
    const size_t descriptionCell =
        words.lastColumnOptional && cells.size() == words.ColumnCount() ? cells.size() - 1 : std::string::npos;
    for (size_t i = 0; i < cells.size(); ++i) {
        std::string& cell = cells[i];
        // A cell that holds more than one word is refused, except a description; this error
        // carries row 0 and the cell as its name.
        if (CStringUtil::trimEmpty(cell)) {
            if (i == descriptionCell) {
                continue;
            }
            return fail(ErrorCode::InnerBlank, 0, -1, {{"名称", cell}});
        }
        // The remaining cell loses every blank, tab and carriage return.
        CStringUtil::trimTab(cell, 0);
        CStringUtil::trimEnter(cell, 0);
    }
    return true;
}

bool CLanguageData::CLanguageDataPrivate::addLogics(int index, std::string_view text, int rowNo, int pos)
{
    if (index == 0) {
        std::string header(text);
        CStringUtil::trimTab(header, 0);
        // The statement header passes only when, without blanks and tabs, it equals the first
        // column title.
        return header == kStatementTable.columns[0] || fail(ErrorCode::StatementColumnMissing, rowNo, pos);
    }
    // Statements are keyed by line number and refer into the text or cleanedLines without a copy.
    logics.emplace(rowNo, text);
    return true;
}

bool CLanguageData::CLanguageDataPrivate::addValueObjects(int index, const std::vector<std::string>& cells, int rowNo,
                                                          int pos)
{
    // A row without a usable name is named by the id it would have had. The
    // keywords of a record are built only when a row is rejected.
    auto failWithId = [&](int code) {
        // The id named is the one the row would have got, since idCounter has not yet moved.
        return fail(code, rowNo, pos, {{"变量id", std::to_string(static_cast<unsigned int>(idCounter))}});
    };
    if (index == 0) {
        if (!isHeaderWidth(kVariableTable, cells.size())) {
            return failWithId(ErrorCode::VariableRowInvalid);
        }
        if (int code = firstWrongColumn(cells, kVariableTable, kVariableColumnErrors)) {
            return fail(code, rowNo, pos);
        }
        // The header decides for every row after it how wide a row must be and whether cell 3 is a
        // description.
        valueDesColumn = cells.size() == kVariableTable.ColumnCount();
        return true;
    }
    if (cells.size() != rowWidth(kVariableTable, valueDesColumn)) {
        return failWithId(ErrorCode::VariableRowInvalid);
    }
    const std::string& name = cells[0];
    const std::string& typeText = cells[1];
    const std::string& key = cells[2];
    // Without the column, the description is the shared empty text.
    const std::string& description = valueDesColumn ? cells[3] : CStringUtil::Empty();
    auto failWithName = [&](int code) { return fail(code, rowNo, pos, {{"变量名", shownName(name)}}); };

    // The order of the checks decides the error a row gets: a row without a name or type is told
    // of the name.
    if (name.empty())
        return failWithId(ErrorCode::VariableNameEmpty);
    if (typeText.empty())
        return failWithName(ErrorCode::VariableTypeEmpty);
    if (key.empty())
        return failWithName(ErrorCode::VariableKeyEmpty);
    if (breaksNamingRule(name))
        return failWithName(ErrorCode::VariableNameInvalid);
    // The key goes into the JSON list as well.
    if (!CStringUtil::IsUtf8(key))
        return failWithName(ErrorCode::VariableRowInvalid);
    // Keys must be unique among variables; function keys are kept apart in functionKeys.
    if (variableKeys.count(key))
        return failWithName(ErrorCode::VariableKeyRedefined);
    // The key "null" is refused.
    if (key == "null")
        return failWithName(ErrorCode::VariableNameRedefined);
    // Only earlier variables can clash here, since constants are read after variables.
    if (basicObjects.count(name))
        return failWithName(ErrorCode::VariableNameRedefined);
    const DataType type = isDataType(typeText);
    if (type == TYPE_UNKNOW)
        return failWithName(ErrorCode::VariableTypeInvalid);

    // The description object gets the row and position so that its own errors point at this row;
    // it is deleted when it rejects the description.
    CValueDesObject* valueDes = new CValueDesObject(rowNo, pos, logger);
    if (!valueDes->Analyze(type, description)) {
        delete valueDes;
        return false;
    }
    // The key is stored only after every check and the description have passed.
    variableKeys.emplace(key, 0);
    CLanguageField* field = new CLanguageField(type, false, key, valueDes);
    // The counter moves after it is read, so the first variable gets id 0.
    basicObjects.emplace(name, new CBasicObject(name, field, idCounter++, nullptr));
    return true;
}

bool CLanguageData::CLanguageDataPrivate::addConstObjects(int index, std::vector<std::string>& cells, int rowNo,
                                                          int pos)
{
    // Constants have no optional column: the header and every row need all columns.
    if (cells.size() != kConstantTable.ColumnCount()) {
        return fail(ErrorCode::ConstantRowInvalid, rowNo, pos);
    }
    if (index == 0) {
        const int code = firstWrongColumn(cells, kConstantTable, kConstantColumnErrors);
        return code == 0 || fail(code, rowNo, pos);
    }
    std::string& name = cells[0];
    std::string& typeText = cells[1];
    std::string& value = cells[2];
    // A row such as " //x|int|1", whose line begins with a blank, passes the line check and is
    // skipped here as a comment row once its name cell is trimmed.
    if (startsWith(name, "//")) {
        return true;
    }
    auto failWithName = [&](int code) { return fail(code, rowNo, pos, {{"常量名", shownName(name)}}); };

    if (name.empty())
        return fail(ErrorCode::ConstantNameEmpty, rowNo, pos, {{"常量id", std::to_string(idCounter)}});
    if (typeText.empty())
        return failWithName(ErrorCode::ConstantTypeEmpty);
    if (value.empty())
        return failWithName(ErrorCode::ConstantValueEmpty);
    if (breaksNamingRule(name))
        return failWithName(ErrorCode::ConstantNameInvalid);
    // A constant may not reuse the name of any variable or earlier constant.
    if (basicObjects.count(name))
        return failWithName(ErrorCode::ConstantNameRedefined);
    const DataType type = isDataType(typeText);
    if (type == TYPE_UNKNOW)
        return failWithName(ErrorCode::ConstantTypeInvalid);
    // The value has to be a constant at all and then has to fit the declared type.
    if (!CStringUtil::IsConst(value))
        return failWithName(ErrorCode::ConstantValueMismatch);
    if (!CCommonMethod::isDataRange(type, value))
        return failWithName(ErrorCode::ConstantValueMismatch);

    // A constant has no key and no value description, so checkAliases passes it.
    CLanguageField* field = new CLanguageField(type, true, "", nullptr);
    CBasicData* data = new CBasicData();
    // The value is stored as its written text, for the declared type.
    data->SetValue(type, value);
    basicObjects.emplace(name, new CBasicObject(name, field, idCounter++, data));
    return true;
}

bool CLanguageData::CLanguageDataPrivate::addFunctions(int index, const std::vector<std::string>& cells, int rowNo,
                                                       int pos)
{
    if (index == 0) {
        if (!isHeaderWidth(kFunctionTable, cells.size())) {
            return fail(ErrorCode::FunctionRowInvalid, rowNo, pos);
        }
        if (int code = firstWrongColumn(cells, kFunctionTable, kFunctionColumnErrors)) {
            return fail(code, rowNo, pos);
        }
        // This sets the shared flag anew for function rows, whatever the variable header set.
        valueDesColumn = cells.size() == kFunctionTable.ColumnCount();
        return true;
    }
    if (cells.size() != rowWidth(kFunctionTable, valueDesColumn)) {
        return fail(ErrorCode::FunctionRowInvalid, rowNo, pos);
    }
    const std::string& name = cells[0];
    const std::string& paramText = cells[1];
    const std::string& returnText = cells[2];
    const std::string& key = cells[3];
    const std::string& description = valueDesColumn ? cells[4] : CStringUtil::Empty();
    auto failWithName = [&](int code) { return fail(code, rowNo, pos, {{"函数名", shownName(name)}}); };

    if (name.empty())
        return fail(ErrorCode::FunctionNameEmpty, rowNo, pos);
    if (returnText.empty())
        return failWithName(ErrorCode::FunctionReturnTypeEmpty);
    if (key.empty())
        return failWithName(ErrorCode::FunctionKeyEmpty);
    if (breaksNamingRule(name))
        return failWithName(ErrorCode::FunctionNameInvalid);
    if (!CStringUtil::IsUtf8(key))
        return failWithName(ErrorCode::FunctionRowInvalid);
    // Keys must be unique among functions, whatever the name.
    if (functionKeys.count(key))
        return failWithName(ErrorCode::FunctionKeyRedefined);
    const DataType returnType = isDataType(returnText);
    if (returnType == TYPE_UNKNOW)
        return failWithName(ErrorCode::FunctionReturnTypeInvalid);
    std::vector<DataType> params;
    // An unknown parameter type or a trailing comma rejects the row.
    if (!checkTypeParamList(paramText, params))
        return failWithName(ErrorCode::FunctionParamTypeInvalid);

    // The key is stored before the overload and description checks; a rejection after it ends the
    // load anyway.
    functionKeys.emplace(key, 0);
    if (!checkFunctionOverloads(name, params, returnType, rowNo, pos)) {
        return false;
    }
    CFuncDesObject* des = new CFuncDesObject(rowNo, pos, logger);
    if (!des->Analyze(params, description)) {
        delete des;
        return false;
    }
    // Overloads keep their row order, which getFunction relies on when it picks the last match.
    functions[name].push_back(new CFunction(name, key, idCounter++, returnType, params, des));
    return true;
}

bool CLanguageData::CLanguageDataPrivate::checkTypeParamList(const std::string& text, std::vector<DataType>& types)
{
    // "int," is refused outright rather than left to what SplitString makes of the empty last
    // piece.
    if (!text.empty() && text.back() == ',') {
        return false;
    }
    std::vector<std::string> pieces;
    CStringUtil::SplitString(text, pieces, ",");
    for (std::string& piece : pieces) {
        // A parameter holds a value: void is none.
        const DataType type = isDataType(CStringUtil::trimTab(piece, 0));
        // An unknown text and void both fall in KIND_NONE and reject the list.
        if (CDataTypeTable::KindOf(type) == KIND_NONE) {
            return false;
        }
        types.push_back(type);
    }
    return true;
}

// Overloads of one parameter count must differ in a parameter type or in the
// return type, and none of them may carry parameter value descriptions.
bool CLanguageData::CLanguageDataPrivate::checkFunctionOverloads(const std::string& name,
                                                                 const std::vector<DataType>& params,
                                                                 DataType returnType, int rowNo, int pos)
{
    auto overloads = functions.find(name);
    if (overloads == functions.end()) {
        return true;
    }
    for (CFunction* earlier : overloads->second) {
        const std::vector<DataType>& earlierParams = earlier->GetParamsList();
        // Only earlier overloads with the same parameter count are compared.
        if (earlierParams.size() != params.size()) {
            continue;
        }
        CFuncDesObject* des = earlier->GetFuncDes();
        // An earlier overload of this count that carries a parameter description blocks every
        // later one of that count.
        if (des && !des->GetSrcName().empty()) {
            return fail(ErrorCode::OverloadWithParamDes, rowNo, pos, {{"函数名", name}});
        }
        // Overloads that differ only in return type are both kept: f(int) returning int and f(int)
        // returning float pass.
        if (earlierParams == params && earlier->GetReturnDT() == returnType) {
            return fail(ErrorCode::FunctionRedefined, rowNo, pos, {{"函数名", name}});
        }
    }
    return true;
}

bool CLanguageData::CLanguageDataPrivate::checkAliases()
{
    for (auto& entry : basicObjects) {
        // Constants have no value description, so the check finds nothing to test for them.
        CLanguageField* field = entry.second->GetLf();
        if (field && !checkAliasesOf(field->GetValueDes())) {
            return false;
        }
    }
    for (auto& entry : functions) {
        for (CFunction* function : entry.second) {
            CFuncDesObject* des = function->GetFuncDes();
            if (!des) {
                continue;
            }
            // Each parameter description of every overload is checked.
            for (CValueDesObject* param : des->GetParamList()) {
                if (!checkAliasesOf(param)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// An alias that names a variable or constant would make a statement ambiguous.
bool CLanguageData::CLanguageDataPrivate::checkAliasesOf(CValueDesObject* valueDes)
{
    // Only alias lists are checked; a null description or one of another type passes.
    if (!valueDes || valueDes->GetType() != DesAliasList) {
        return true;
    }
    for (const CValue& item : valueDes->GetData()) {
        if (basicObjects.count(item.alias)) {
            return fail(ErrorCode::AliasNamesObject, valueDes->GetSrcRow(), valueDes->GetPos(), {{"别名", item.alias}});
        }
    }
    return true;
}

DataType CLanguageData::CLanguageDataPrivate::isDataType(const std::string& text)
{
    const DataTypeRow* row = CDataTypeTable::FindDeclared(text);
    // A text that names no declared type gives TYPE_UNKNOW.
    return row ? row->type : TYPE_UNKNOW;
}

// ---------------------------------------------------------------- configuration

bool CLanguageData::CLanguageDataPrivate::setLanguageConfig(std::map<YConfigType, std::string>& given)
{
    // The first pass stores every key, so the checks below always find a text for each rule.
    for (const ConfigRule& rule : kConfigRules) {
        setConfig(given, rule.key, rule.defaultValue);
    }
    for (const ConfigRule& rule : kConfigRules) {
        std::string value = getConfig(rule.key);
        // A blank text is replaced only for rules that have a blank value; for the version, a
        // blank text fails the exact-text check.
        if (rule.blankValue && CStringUtil::IsEmpty(value)) {
            logger->Logout(LEVEL_WARNING, MODULE_LANGUAGEDATA, std::string(rule.name) + "为空白内容,取默认值");
            fixConfig(given, rule.key, rule.blankValue);
            // The value is read again, since fixConfig changes it only when the caller gave the
            // key.
            value = getConfig(rule.key);
        }
        if (!acceptsConfig(rule, value)) {
            // The first rejected value ends the call; later rules are not checked, the rejected
            // text stays stored and the log level stays as it was.
            logger->Logout(LEVEL_ERROR, MODULE_LANGUAGEDATA, ErrorCode::DataOutOfRange, -1, -1, {{rule.name, value}});
            return false;
        }
    }
    // The log level changes only once every rule has passed.
    logger->SetLogLevel(logLevelOf(getConfig(Y_CONFIG_LOGOUT_LEVEL)));
    return true;
}

// A key the caller gives replaces the stored text; a missing key keeps what an
// earlier call stored and takes the default only the first time.
void CLanguageData::CLanguageDataPrivate::setConfig(std::map<YConfigType, std::string>& given, YConfigType key,
                                                    std::string defaultValue)
{
    auto it = given.find(key);
    if (it != given.end()) {
        // A given key overwrites what is stored.
        config[key] = it->second;
    } else {
        // emplace leaves an existing text untouched, so the default is stored only when the key is
        // missing.
        config.emplace(key, std::move(defaultValue));
    }
}

void CLanguageData::CLanguageDataPrivate::fixConfig(std::map<YConfigType, std::string>& given, YConfigType key,
                                                    std::string value)
{
    auto stored = config.find(key);
    // Only a text the caller gave is replaced; a stored text the caller did not give is left as it
    // is.
    if (given.count(key) && stored != config.end()) {
        stored->second = std::move(value);
    }
}

const std::string& CLanguageData::CLanguageDataPrivate::getConfig(YConfigType key) const
{
    auto it = config.find(key);
    // A missing key answers the shared empty text, so the reference stays valid.
    return it == config.end() ? CStringUtil::Empty() : it->second;
}

// ---------------------------------------------------------------- lists and lookups

std::vector<CFunction*> CLanguageData::CLanguageDataPrivate::getFuncVec() const
{
    std::vector<CFunction*> all;
    for (const auto& entry : functions) {
        all.insert(all.end(), entry.second.begin(), entry.second.end());
    }
    // Ids follow row order, so the list is in the order the rows were read.
    std::sort(all.begin(), all.end(), compareFunc);
    return all;
}

std::vector<CBasicObject*> CLanguageData::CLanguageDataPrivate::getBasicVec(bool constants) const
{
    std::vector<CBasicObject*> matching;
    for (const auto& entry : basicObjects) {
        CLanguageField* field = entry.second->GetLf();
        // An object without a field is in neither list.
        if (field && field->IsConst() == constants) {
            matching.push_back(entry.second);
        }
    }
    std::sort(matching.begin(), matching.end(), compareValue);
    return matching;
}

// The last overload whose parameter types are exactly the given ones; overloads
// of another parameter count are passed over.
CFunction* CLanguageData::CLanguageDataPrivate::getFunction(const std::string& name,
                                                            const std::vector<DataType>& paramTypes) const
{
    auto overloads = functions.find(name);
    if (overloads == functions.end()) {
        return nullptr;
    }
    CFunction* candidate = nullptr;
    // The exact types must match, with no conversion; when several match, the last wins.
    for (CFunction* function : overloads->second) {
        if (function->GetParamsList() == paramTypes) {
            candidate = function;
        }
    }
    return candidate;
}

bool CLanguageData::CLanguageDataPrivate::compareFunc(CFunction* a, CFunction* b)
{
    // Function ids are their own, counted from 0 at the function header.
    return a->GetId() < b->GetId();
}

bool CLanguageData::CLanguageDataPrivate::compareValue(CBasicObject* a, CBasicObject* b)
{
    // Variables and constants share one count, so ids are unique across both.
    return a->GetId() < b->GetId();
}

// ---------------------------------------------------------------- JSON list

// cJSON makes its text with the allocator the host gave it, which may be one of the
// host's own: the caller gets a copy from the C allocator, and cJSON its text back.
char* CLanguageData::CLanguageDataPrivate::serialTable()
{
    cJSON* root = cJSON_CreateObject();
    char* printed = nullptr;
    // A failure anywhere leaves printed null, and the call answers null.
    if (root && serialValueTable(root) && serialFuncTable(root)) {
        printed = cJSON_PrintUnformatted(root);
    }
    cJSON_Delete(root);
    // The size includes the terminating zero, so the copy is a complete C string.
    const size_t size = printed ? std::strlen(printed) + 1 : 0;
    char* text = printed ? static_cast<char*>(std::malloc(size)) : nullptr;
    if (text) {
        std::memcpy(text, printed, size);
    }
    cJSON_free(printed);
    return text;
}

cJSON* CLanguageData::CLanguageDataPrivate::serialValueTable(cJSON* root)
{
    cJSON* list = cJSON_AddArrayToObject(root, "variableList");
    if (!list) {
        return nullptr;
    }
    // The list is sorted by id, and holds only objects with a field, so field is never null here.
    for (CBasicObject* variable : getBasicVec(false)) {
        CLanguageField* field = variable->GetLf();
        cJSON* item = cJSON_CreateObject();
        // The item is attached before it is filled, so it is freed with the root on any failure.
        if (!cJSON_AddItemToArray(list, item) || !addString(item, "variableName", variable->GetName()) ||
            !addString(item, "dataType", CCommonMethod::dataTypeToString(field->GetDataType())) ||
            !addString(item, "variableKey", field->GetKey())) {
            return nullptr;
        }
    }
    return root;
}

cJSON* CLanguageData::CLanguageDataPrivate::serialFuncTable(cJSON* root)
{
    cJSON* list = cJSON_AddArrayToObject(root, "functionList");
    if (!list) {
        return nullptr;
    }
    // Every overload gets its own entry, sorted by id.
    for (CFunction* function : getFuncVec()) {
        cJSON* item = cJSON_CreateObject();
        if (!cJSON_AddItemToArray(list, item) || !addString(item, "functionName", function->GetName()) ||
            !addTypeList(item, "paramList", function->GetParamsList()) ||
            !addString(item, "returnDataType", CCommonMethod::dataTypeToString(function->GetReturnDT())) ||
            !addString(item, "functionKey", function->GetFunctionKey())) {
            return nullptr;
        }
    }
    return root;
}

} // namespace LanugageV4
