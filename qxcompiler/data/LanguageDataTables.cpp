// The data object's private part: the row builders of the user file's tables.
#include "qxcompiler/data/LanguageDataPrivate.h"

#include <charconv>
#include <climits>
#include <string_view>
#include <utility>

#include "qxcompiler/model/AdaptSceneInfo.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/VariableInfo.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// Key under which table-level format and missing-table errors are reported, with the table's own
// name as the value.
const char kTableName[] = "表名";

// Table names passed to LoadError; they are the same texts as the table names in the user file's
// section list.
const char kVariableTable[] = "变量表";
const char kSceneTable[] = "场景表";
const char kTimeRangeTable[] = "时间段表";
const char kAreaTable[] = "区域表";
const char kAdaptSceneTable[] = "自适应场景表";
const char kLogicTable[] = "语句表";

// The header row of each table names its columns in this order.
using Columns = std::initializer_list<const char*>;
// CheckHeader compares a header row with these cell by cell, so the file must give the columns in
// exactly this order.
constexpr Columns kVariableColumns = {"变量名称", "设备名称", "产品名称", "产品内属性名称",
                                      "唯一标识", "区域编号", "负载标识"};
constexpr Columns kSceneColumns = {"名称", "场景编号"};
constexpr Columns kTimeRangeColumns = {"名称", "时间段"};
constexpr Columns kAreaColumns = {"区域编号", "区域名称"};
constexpr Columns kAdaptSceneColumns = {"表名称", "表编号", "行名称", "行编号"};
// A statement table has either three columns, led by a statement number, or two columns without
// one; addLogics chooses by each row's cell count.
constexpr Columns kNumberedLogicColumns = {"语句编号", "条件", "结果"};
constexpr Columns kLogicColumns = {"条件", "结果"};

// What an empty cell of a variable row reports, column by column: {key, value}.
const std::pair<const char*, const char*> kEmptyVariableCell[] = {
    {"变量表", "变量名"},     {"变量表的设备名称", ""}, {"变量表的产品名称", ""}, {"变量表的产品内属性名称", ""},
    {"变量表的唯一标识", ""}, {"变量表的区域编号", ""}, {"变量表的负载标识", ""},
};
// Indexes into a variable row and into kEmptyVariableCell, so its order must follow
// kVariableColumns.
enum VariableColumn { VALUE_NAME, DEVICE_NAME, PRODUCT_NAME, PRODUCT_PROPERTY, UNIQUE_NUMBER, AREA, LOAD };

// Adaptive table and row numbers are 16-bit on the controller.
constexpr long long kAdaptNumberMin = -32768;
// Both ends are inclusive: 32767 passes and 32768 is refused as out of range.
constexpr long long kAdaptNumberMax = 32767;
// The row number of an entry that stands for its whole table.
const char kWholeTable[] = "-1";

// Separator between a statement's condition and its result.
const char kConditionResult[] = " @ ";

// Works on a copy, so the caller's cell keeps its written form. The checks run on the unescaped
// text, while the tables store the cells as written.
std::string Unescaped(std::string text)
{
    CStringUtil::Replace_ex(text);
    return text;
}

// A text that cannot name a scene, time range, area or adaptive scene.
bool IsBadName(const std::string& text)
{
    // A name is refused if it passes either test.
    return CCommonMethod::isRegex(text) || CCommonMethod::isRegexNum(text);
}

// A whole number with an optional sign that fits 64 bits. The cell tests let
// through texts that are none ("-", "+") or that no integer holds; those must not
// reach a conversion that throws or wraps.
bool ReadNumber(const std::string& text, long long* value = nullptr)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts no leading '+', so one is skipped and "+12" reads as 12. A lone "+"
    // or "+-5" keeps its sign and fails below.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    long long read = 0;
    // A parse error and a value out of range both come back in error. Trailing text, as in "12a",
    // leaves end short of last and is refused too.
    const auto [end, error] = std::from_chars(first, last, read);
    if (error != std::errc() || end != last)
        return false;
    if (value)
        *value = read;
    return true;
}

bool ReadNumberIn(const std::string& text, long long low, long long high, long long* value)
{
    // The bounds are read only after a successful parse, which writes through value, so value must
    // not be null here.
    return ReadNumber(text, value) && *value >= low && *value <= high;
}

// Reads one or two decimal digits.
bool ReadClockField(const std::string& text, size_t& at, int* value)
{
    const size_t begin = at;
    *value = 0;
    // At most two digits per field, so "123:0:0" stops after "12", and ReadClock then fails on the
    // '3' where it expects ':'.
    while (at < text.size() && at - begin < 2 && text[at] >= '0' && text[at] <= '9')
        *value = *value * 10 + (text[at++] - '0');
    // An empty field, as in "8::00", reads no digit and fails.
    return at > begin;
}

// "h:m:s" in seconds of the day; the fields are not held to their ranges.
bool ReadClock(const std::string& text, size_t& at, int* seconds)
{
    int fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (at >= text.size() || text[at++] != ':'))
            return false;
        if (!ReadClockField(text, at, &fields[i]))
            return false;
    }
    *seconds = fields[0] * 3600 + fields[1] * 60 + fields[2];
    return true;
}

} // namespace

// A header row of the wrong width is a table format error. Otherwise the first cell that differs
// is reported under the table with the expected column's name. The result is true only when every
// cell matches.
bool QXLanguageData::QXLanguageDataPrivate::CheckHeader(const char* table, Columns columns,
                                                        const std::vector<std::string>& cells, int row, int pos)
{
    if (cells.size() != columns.size())
        return LoadError(QXError::TableFormatError, kTableName, table, row, pos);
    for (size_t i = 0; i < columns.size(); ++i) {
        if (cells[i] != columns.begin()[i])
            return LoadError(QXError::NameUndefined, table, columns.begin()[i], row, pos);
    }
    return true;
}

bool QXLanguageData::QXLanguageDataPrivate::HasCells(const char* table, const std::vector<std::string>& cells,
                                                     size_t count, int row, int pos)
{
    // LoadError runs only for a short row. A row with more cells than count passes, and the
    // builders read only its first count cells.
    return cells.size() >= count || LoadError(QXError::TableFormatError, kTableName, table, row, pos);
}

// Adds one variable row keyed by its unique number, with index 0 as the header. Every cell must be
// non-empty. The name, unique number and area number are checked in unescaped form, while the
// stored variable keeps the texts as written.
bool QXLanguageData::QXLanguageDataPrivate::addVariables(int index, std::vector<std::string>& cells, int row, int pos)
{
    // Holds for data rows as well as the header, so a row with six or eight cells is a format
    // error.
    if (cells.size() != kVariableColumns.size())
        return LoadError(QXError::TableFormatError, kTableName, kVariableTable, row, pos);
    if (index == 0)
        return CheckHeader(kVariableTable, kVariableColumns, cells, row, pos);
    for (size_t i = 0; i < cells.size(); ++i) {
        // The first empty cell reports the pair at its own position in kEmptyVariableCell.
        if (cells[i].empty())
            return LoadError(QXError::ContentEmpty, kEmptyVariableCell[i].first, kEmptyVariableCell[i].second, row,
                             pos);
    }
    const std::string& name = cells[VALUE_NAME];
    const std::string& key = cells[UNIQUE_NUMBER];
    const std::string& area = cells[AREA];
    if (!ShowableName("变量名", name, row, pos))
        return false;
    // Only this check sees the unescaped name; ShowableName was given the text as written.
    if (CCommonMethod::isRegex(Unescaped(name)))
        return LoadError(QXError::NamingRuleBroken, "变量名", name, row, pos);
    const std::string number = Unescaped(key);
    if (!CCommonMethod::isRegexNumPlus(number))
        return LoadError(QXError::NamingRuleBroken, "唯一标识", key, row, pos);
    const std::string areaNumber = Unescaped(area);
    if (!CCommonMethod::isRegexNum(areaNumber))
        return LoadError(QXError::NamingRuleBroken, "区域编号", area, row, pos);
    long long id = 0;
    // The unique number must lie in 0..INT_MAX, so the casts to int below are exact. The area only
    // has to parse as a 64-bit integer, and its value is not kept.
    if (!ReadNumberIn(number, 0, INT_MAX, &id) || !ReadNumber(areaNumber))
        return LoadError(QXError::TableFormatError, kTableName, kVariableTable, row, pos);
    // A repeated unique number is refused, so the map holds one variable per number.
    if (variables.count(static_cast<int>(id)))
        return LoadError(QXError::NameRedefined, "唯一标识", key, row, pos);
    // The end hint makes insertion cheap while unique numbers rise down the table. Rows in any
    // order are still placed by key.
    variables.emplace_hint(variables.end(), static_cast<int>(id),
                           new CVariableInfo(static_cast<int>(id), name, cells[DEVICE_NAME], cells[PRODUCT_NAME],
                                             cells[PRODUCT_PROPERTY], key, area, cells[LOAD]));
    return true;
}

// Adds one scene row, mapping its name to its number text as written. Cells after the second are
// ignored. The number must parse as a 64-bit integer but is stored unconverted.
bool QXLanguageData::QXLanguageDataPrivate::addScene(int index, std::vector<std::string>& cells, int row, int pos)
{
    if (index == 0)
        return CheckHeader(kSceneTable, kSceneColumns, cells, row, pos);
    if (!HasCells(kSceneTable, cells, kSceneColumns.size(), row, pos))
        return false;
    const std::string& name = cells[0];
    const std::string& number = cells[1];
    if (name.empty())
        return LoadError(QXError::ContentEmpty, "场景表的名称", "", row, pos);
    if (number.empty())
        return LoadError(QXError::ContentEmpty, "场景表的名称", name, row, pos);
    if (!ShowableName("场景表的名称", name, row, pos))
        return false;
    if (IsBadName(Unescaped(name)))
        return LoadError(QXError::NamingRuleBroken, "场景表的名称", name, row, pos);
    // Duplicates are found on the written text, so two names written differently that unescape
    // alike both pass.
    if (scenes.count(name))
        return LoadError(QXError::NameRedefined, "场景表的名称", name, row, pos);
    if (!CCommonMethod::isRegexNum(number))
        return LoadError(QXError::NamingRuleBroken, "场景表的场景编号", number, row, pos);
    if (!ReadNumber(number))
        return LoadError(QXError::TableFormatError, kTableName, kSceneTable, row, pos);
    scenes.emplace(name, number);
    return true;
}

// Adds one time-range row under its name, with the value matchTime returns. The entry is stored
// before the result is known. A range that fails to parse therefore stays in timeRanges with its
// original text while the call returns false.
bool QXLanguageData::QXLanguageDataPrivate::addTimeRange(int index, std::vector<std::string>& cells, int row, int pos)
{
    if (index == 0)
        return CheckHeader(kTimeRangeTable, kTimeRangeColumns, cells, row, pos);
    if (!HasCells(kTimeRangeTable, cells, kTimeRangeColumns.size(), row, pos))
        return false;
    const std::string& name = cells[0];
    const std::string& range = cells[1];
    if (name.empty())
        return LoadError(QXError::ContentEmpty, "时间段表的名称", "", row, pos);
    if (range.empty())
        return LoadError(QXError::ContentEmpty, "时间段表的时间段", name, row, pos);
    if (!ShowableName("时间段表的名称", name, row, pos))
        return false;
    if (IsBadName(Unescaped(name)))
        return LoadError(QXError::NamingRuleBroken, "时间段表的名称", name, row, pos);
    if (timeRanges.count(name))
        return LoadError(QXError::NameRedefined, "时间段表的名称", name, row, pos);
    // matchTime reports its own error for a malformed range, so no LoadError is needed here.
    const std::string value = matchTime(row, pos, range);
    timeRanges.emplace(name, value);
    // A range that was read never reads the same as its normalised form.
    return value != range;
}

// Parses exactly "h:m:s-h:m:s" into eight comma-separated fields: the start and end seconds go in
// the fourth and eighth fields, and the rest are -1. For example, "8:00:00-18:30:00" becomes
// "-1,-1,-1,28800,-1,-1,-1,66600". A malformed text is reported and returned unchanged.
std::string QXLanguageData::QXLanguageDataPrivate::matchTime(int row, int pos, std::string text)
{
    size_t at = 0;
    int start = 0;
    int end = 0;
    // No spaces are allowed, so "8:00:00 - 9:00:00" stops at the space where '-' is expected. The
    // end is not required to come after the start.
    if (!ReadClock(text, at, &start) || at >= text.size() || text[at++] != '-' || !ReadClock(text, at, &end) ||
        at != text.size()) {
        LoadError(QXError::NamingRuleBroken, "名称", text, row, pos);
        return text;
    }
    return "-1,-1,-1," + std::to_string(start) + ",-1,-1,-1," + std::to_string(end);
}

// Adds one area row, keyed by its number cell as written. The variable check in LoadUserData
// compares texts, not values, so "01" and "1" are different areas.
bool QXLanguageData::QXLanguageDataPrivate::addArea(int index, std::vector<std::string>& cells, int row, int pos)
{
    if (index == 0)
        return CheckHeader(kAreaTable, kAreaColumns, cells, row, pos);
    if (!HasCells(kAreaTable, cells, kAreaColumns.size(), row, pos))
        return false;
    const std::string& number = cells[0];
    const std::string& name = cells[1];
    if (number.empty())
        return LoadError(QXError::ContentEmpty, "区域表的区域编号", "", row, pos);
    if (name.empty())
        return LoadError(QXError::ContentEmpty, "区域表的区域编号", number, row, pos);
    // The duplicate test runs before the number is validated, so a repeated malformed number is
    // reported as redefined.
    if (areas.count(number))
        return LoadError(QXError::NameRedefined, "区域表的区域编号", number, row, pos);
    const std::string areaNumber = Unescaped(number);
    if (!CCommonMethod::isRegexNum(areaNumber))
        return LoadError(QXError::NamingRuleBroken, "区域表的区域编号", number, row, pos);
    if (!ReadNumber(areaNumber))
        return LoadError(QXError::TableFormatError, kTableName, kAreaTable, row, pos);
    if (!ShowableName("区域表的区域名称", name, row, pos))
        return false;
    if (IsBadName(Unescaped(name)))
        return LoadError(QXError::NamingRuleBroken, "区域表的区域名称", name, row, pos);
    areas.emplace(number, name);
    return true;
}

// Adds one adaptive-scene entry: a table name and number, plus either both a row name and row
// number or neither. Names here are tested without unescaping. adaptScenes keeps file order, while
// adaptSceneKeys refuses a repeated pair of table name and row name.
bool QXLanguageData::QXLanguageDataPrivate::addAdaptScene(int index, std::vector<std::string>& cells, int row, int pos)
{
    if (index == 0)
        return CheckHeader(kAdaptSceneTable, kAdaptSceneColumns, cells, row, pos);
    if (!HasCells(kAdaptSceneTable, cells, kAdaptSceneColumns.size(), row, pos))
        return false;
    const std::string& tableName = cells[0];
    const std::string& tableNo = cells[1];
    const std::string& rowName = cells[2];
    std::string rowNo = cells[3];
    if (tableName.empty())
        return LoadError(QXError::ContentEmpty, "自适应场景表的表名称", "", row, pos);
    if (tableNo.empty())
        return LoadError(QXError::ContentEmpty, "自适应场景表的表编号", tableName, row, pos);
    if (!ShowableName("表名称", tableName, row, pos))
        return false;
    if (IsBadName(tableName))
        return LoadError(QXError::NamingRuleBroken, "表名称", tableName, row, pos);
    if (!CCommonMethod::isRegexNum(tableNo))
        return LoadError(QXError::NamingRuleBroken, "表编号", tableNo, row, pos);
    if (!rowName.empty() && !ShowableName("行名称", rowName, row, pos))
        return false;
    if (!rowName.empty() && IsBadName(rowName))
        return LoadError(QXError::NamingRuleBroken, "行名称", rowName, row, pos);
    // With both row cells empty, the entry stands for the whole table; with exactly one empty, it
    // is an error. Because its row name is empty, each table can hold only one whole-table entry.
    if (rowName.empty() && rowNo.empty())
        rowNo = kWholeTable;
    else if (rowName.empty())
        return LoadError(QXError::ContentEmpty, "行名称", "", row, pos);
    else if (rowNo.empty())
        return LoadError(QXError::ContentEmpty, "行编号", "", row, pos);
    else if (!CCommonMethod::isRegexNum(rowNo))
        return LoadError(QXError::NamingRuleBroken, "行编号", rowNo, row, pos);
    long long tableNumber = 0;
    long long rowNumber = 0;
    // Reading into 64 bits first lets the range checks see texts that would overflow int; only
    // after them are the casts to int exact.
    if (!ReadNumber(tableNo, &tableNumber) || !ReadNumber(rowNo, &rowNumber))
        return LoadError(QXError::TableFormatError, kTableName, kAdaptSceneTable, row, pos);
    // For example, a table number of 40000 is refused as out of range.
    if (tableNumber < kAdaptNumberMin || tableNumber > kAdaptNumberMax)
        return LoadError(QXError::DataOutOfRange, "表编号", tableNo, row, pos);
    if (rowNumber < kAdaptNumberMin || rowNumber > kAdaptNumberMax)
        return LoadError(QXError::DataOutOfRange, "行编号", rowNo, row, pos);
    if (!adaptSceneKeys.emplace(tableName, rowName).second)
        return LoadError(QXError::NameRedefined, tableName, rowName, row, pos);
    adaptScenes.push_back(
        new CAdaptSceneInfo(tableName, static_cast<int>(tableNumber), rowName, static_cast<int>(rowNumber)));
    return true;
}

// Adds one statement row, stored under its number as condition, separator and result. A three-cell
// row carries its own number. A two-cell row takes the next value of logicCounter, which
// LoadUserData resets to 1 at the header.
bool QXLanguageData::QXLanguageDataPrivate::addLogics(int index, std::vector<std::string>& cells, int row, int pos)
{
    const bool numbered = cells.size() == kNumberedLogicColumns.size();
    if (index == 0)
        return CheckHeader(kLogicTable, cells.size() == kLogicColumns.size() ? kLogicColumns : kNumberedLogicColumns,
                           cells, row, pos);
    // The choice is made per row, so numbered and unnumbered rows can mix in one table.
    if (!numbered && cells.size() != kLogicColumns.size())
        return LoadError(QXError::ContentEmpty, kLogicTable, "条件", row, pos);
    const std::string& first = cells[0];
    if (numbered && first.empty())
        return LoadError(QXError::ContentEmpty, "语句表的语句编号", "", row, pos);
    if (numbered && !CCommonMethod::isRegexNum(first))
        return LoadError(QXError::NamingRuleBroken, "语句表的语句编号", first, row, pos);
    const std::string& condition = cells[cells.size() - 2];
    const std::string& result = cells[cells.size() - 1];
    if (condition.empty())
        return LoadError(QXError::ContentEmpty, kLogicTable, "条件", row, pos);
    if (result.empty())
        return LoadError(QXError::ContentEmpty, kLogicTable, "结果", row, pos);
    // Only unnumbered rows advance the counter, so they get 1, 2, 3 in order. If a numbered row 1
    // comes first, the next unnumbered row also gets 1 and is refused as redefined.
    long long number = logicCounter;
    if (!numbered)
        ++logicCounter;
    else if (!ReadNumberIn(first, INT_MIN, INT_MAX, &number))
        return LoadError(QXError::TableFormatError, kTableName, kLogicTable, row, pos);
    if (logics.count(static_cast<int>(number)))
        return LoadError(QXError::NameRedefined, "语句表的语句编号", first, row, pos);
    // Made at its size: a statement of megabytes grown by doubling would keep up to
    // twice its room for the whole request.
    std::string text;
    text.reserve(condition.size() + std::string_view(kConditionResult).size() + result.size());
    text.append(condition).append(kConditionResult).append(result);
    logics.emplace_hint(logics.end(), static_cast<int>(number),
                        new CLogicInfo(row, std::move(text), condition, result, LOGIC_GLOSSARY));
    return true;
}

} // namespace QuixaLanugage
