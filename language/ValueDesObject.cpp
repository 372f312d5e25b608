/*
 * Parses a value-description text into a list of values, a list of name=value aliases or an
 * interval, checking each item against a data type and logging the first problem with the source
 * row and position. Analyze picks the form from the outer brackets and a whole-text regex, then
 * hands the captured content to AnalyzeBraceList or AnalyzeInterval on the private object. Both
 * fill the item vector through Append, which keeps the alias index aligned with that vector.
 * Lookups afterwards read the vector: FindAlias through the index, HasValue through a set built on
 * its first call.
 */
#include "language/ValueDesObject.h"

#include <map>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include <boost/regex.hpp>

#include "language/CommonMethod.h"
#include "language/DataTypeTable.h"
#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"
#include "language/StringUtil.h"

namespace LanugageV4 {

namespace {

// Keys of the key/value pair attached to error records.
constexpr char kKeyDescription[] = "值描述";
constexpr char kKeyName[] = "名称";
constexpr char kKeyItemName[] = "值描述名称";
constexpr char kKeyAlias[] = "别名";

// One interval notation: its whole-text pattern, the bracket characters the text must start and
// end with, and whether each end is included.
struct IntervalForm {
    boost::regex pattern;
    char open;
    char close;
    bool inLeft;
    bool inRight;
};

const boost::regex& BracePattern()
{
    // With match_not_dot_newline the captured content cannot span a line break.
    static const boost::regex pattern(R"(\s*\{\s*(.+)\s*\}\s*)");
    return pattern;
}

const std::vector<IntervalForm>& IntervalForms()
{
    // Each [^,]+ excludes commas, so a text matches only with exactly one comma between the
    // brackets. For example, "[0, 10)" matches only the third form, giving inLeft true and inRight
    // false.
    static const std::vector<IntervalForm> forms = {
        {boost::regex(R"(\s*\(\s*(\s*[^,]+\s*,\s*[^,]+\s*)\s*\)\s*)"), '(', ')', false, false},
        {boost::regex(R"(\s*\(\s*(\s*[^,]+\s*,\s*[^,]+\s*)\s*\]\s*)"), '(', ']', false, true},
        {boost::regex(R"(\s*\[\s*(\s*[^,]+\s*,\s*[^,]+\s*)\s*\)\s*)"), '[', ')', true, false},
        {boost::regex(R"(\s*\[\s*(\s*[^,]+\s*,\s*[^,]+\s*)\s*\]\s*)"), '[', ']', true, true},
    };
    return forms;
}

// The forms are told apart by their outer brackets, so a pattern is run only on
// a text whose first and last characters outside white space fit it.
bool IsEnclosedBy(const std::string& text, char open, char close)
{
    static const char kWhiteSpace[] = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    const size_t last = text.find_last_not_of(kWhiteSpace);
    // For an all-white-space text, first is npos and the test fails before any indexing. Otherwise
    // last is valid too. For example, "  (1,5] " has first '(' and last ']'.
    return first != std::string::npos && text[first] == open && text[last] == close;
}

// Whole-text match; the captured content goes to content.
bool MatchWhole(const std::string& text, const boost::regex& pattern, std::string& content)
{
    // Any other exception thrown by the match, such as a regex that grows too complex, is treated
    // as no match.
    try {
        boost::smatch match;
        if (!boost::regex_match(text, match, pattern, boost::match_not_dot_newline))
            return false;
        content = match[1].str();
        return true;
    } catch (const std::bad_alloc&) {
        // Memory that ran out is the request's failure, never a text that does not match.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsLiteral(const std::string& piece)
{
    return CStringUtil::IsNumber(piece) || CStringUtil::IsNull(piece);
}

// Interval ends are compared in the declared type: integers as 64-bit integers
// (a float would merge neighbours above 2^24), everything else as double.
bool EndsInOrder(DataType type, const std::string& lower, const std::string& upper)
{
    // If either end does not parse as an integer, the ends fall through to the double comparison.
    // For example, "16777217" and "16777216" compare as integers and give false.
    if (CDataTypeTable::IsInteger(type)) {
        long long low = 0, high = 0;
        if (CStringUtil::strToInt(lower, &low) && CStringUtil::strToInt(upper, &high))
            return low <= high;
    }
    double low = 0, high = 0;
    // The parse results are ignored, so an end that does not parse compares as 0.
    CStringUtil::strToDouble(lower, &low);
    CStringUtil::strToDouble(upper, &high);
    return low <= high;
}

} // namespace

// Holds the parsed description: its kind, end flags, items and lookup indexes, plus what errors
// are logged with.
class CValueDesObjectPrivate {
public:
    CValueDesObjectPrivate(int srcRow, int pos, CLanguageLogger* logger) : logger(logger), srcRow(srcRow), pos(pos) {}

    // Always returns false, so callers can return the result directly. Logging happens only when a
    // logger was given.
    bool Fail(int code, const std::string& key, const std::string& value)
    {
        if (logger != nullptr)
            logger->Logout(LEVEL_ERROR, MODULE_LANGUAGEDATA, code, srcRow, pos, {{key, value}});
        return false;
    }

    bool AnalyzeBraceList(DataType valueType, const std::string& text, const std::string& content);
    bool AddValueItem(DataType valueType, std::string piece);
    bool AddAliasItem(DataType valueType, const std::string& text, const std::string& piece);
    bool AnalyzeInterval(DataType valueType, const std::string& text, const std::string& content);
    void Append(const std::string& alias, const std::string& value);

    std::string srcName;
    DesType type = DesNone;
    bool inLeft = false;
    bool inRight = false;
    std::vector<CValue> data;
    // The items by alias (the first of each), and the values of all items, gathered
    // when they are first asked for.
    std::unordered_map<std::string, size_t> aliases;
    std::unordered_set<std::string> values;
    bool valuesGathered = false;
    CLanguageLogger* logger;
    int srcRow;
    int pos;
};

bool CValueDesObjectPrivate::AnalyzeBraceList(DataType valueType, const std::string& text, const std::string& content)
{
    // Braced lists count as including both ends.
    inLeft = inRight = true;
    // A single '=' anywhere makes the whole list an alias list, so every piece must then be
    // name=value. For example, in "{1, a=2}" the piece "1" splits into one part and fails with
    // DesFormatInvalid.
    type = content.find('=') != std::string::npos ? DesAliasList : DesValueList;
    std::vector<std::string> pieces;
    CStringUtil::SplitString(content, pieces, ",");
    for (const std::string& piece : pieces) {
        bool added = type == DesAliasList ? AddAliasItem(valueType, text, piece) : AddValueItem(valueType, piece);
        // Stops at the first failing piece, and items appended before it stay in data.
        if (!added)
            return false;
    }
    // srcName is set only when every piece passed.
    srcName = text;
    return true;
}

bool CValueDesObjectPrivate::AddValueItem(DataType valueType, std::string piece)
{
    CStringUtil::Trim(piece);
    // A piece that is blank after trimming is reported before any literal or range check.
    if (CStringUtil::trimEmpty(piece))
        return Fail(ErrorCode::InnerBlank, kKeyName, piece);
    if (!IsLiteral(piece))
        return Fail(ErrorCode::DesTypeUnsupported, kKeyName, piece);
    if (!CCommonMethod::isDataRange(valueType, piece))
        return Fail(ErrorCode::DesValueTypeMismatch, kKeyItemName, piece);
    Append("", piece);
    return true;
}

bool CValueDesObjectPrivate::AddAliasItem(DataType valueType, const std::string& text, const std::string& piece)
{
    std::vector<std::string> parts;
    CStringUtil::SplitString(piece, parts, "=");
    for (std::string& part : parts) {
        CStringUtil::Trim(part);
        // Blank parts are reported before the part count is checked.
        if (CStringUtil::trimEmpty(part))
            return Fail(ErrorCode::InnerBlank, kKeyName, part);
    }
    if (parts.size() != 2)
        return Fail(ErrorCode::DesFormatInvalid, kKeyName, text);
    const std::string& name = parts[0];
    const std::string& value = parts[1];
    if (CCommonMethod::isRegex(name))
        return Fail(ErrorCode::AliasNameInvalid, kKeyAlias, name);
    // A repeated alias is rejected, so the first definition is the one indexed. This error's key
    // is the whole description text.
    if (aliases.count(name) != 0)
        return Fail(ErrorCode::AliasRedefined, text, name);
    if (!IsLiteral(value))
        return Fail(ErrorCode::DesTypeUnsupported, kKeyAlias, name);
    if (!CCommonMethod::isDataRange(valueType, value))
        return Fail(ErrorCode::DesValueTypeMismatch, kKeyAlias, name);
    Append(name, value);
    return true;
}

void CValueDesObjectPrivate::Append(const std::string& alias, const std::string& value)
{
    // The index stores the position the item is about to take. Items without an alias are never
    // indexed, so value lists leave the index empty.
    if (!alias.empty())
        aliases.emplace(alias, data.size());
    data.emplace_back(alias, value);
}

bool CValueDesObjectPrivate::AnalyzeInterval(DataType valueType, const std::string& text, const std::string& content)
{
    // The interval patterns let exactly one comma through, so there are two ends.
    std::vector<std::string> pieces;
    CStringUtil::SplitString(content, pieces, ",");
    for (std::string& piece : pieces) {
        CStringUtil::Trim(piece);
        if (CStringUtil::trimEmpty(piece))
            return Fail(ErrorCode::InnerBlank, kKeyName, piece);
        if (!IsLiteral(piece))
            return Fail(ErrorCode::DesTypeUnsupported, kKeyName, piece);
        // The conversion serves only as a type check. The object is deleted right away and only
        // the text is stored.
        CBasicData* value = CCommonMethod::ConvertToCBasicData(valueType, piece);
        if (value == nullptr)
            return Fail(ErrorCode::DesValueTypeMismatch, text, piece);
        delete value;
        Append("", piece);
    }
    // Equal ends pass, so "[5,5]" is accepted.
    if (!EndsInOrder(valueType, pieces.front(), pieces.back()))
        return Fail(ErrorCode::DesEndsReversed, kKeyDescription, text);
    srcName = text;
    return true;
}

CValueDesObject::CValueDesObject(int srcRow, int pos, CLanguageLogger* logger)
    : d(new CValueDesObjectPrivate(srcRow, pos, logger))
{
}

CValueDesObject::~CValueDesObject()
{
    delete d;
}

bool CValueDesObject::Analyze(DataType type, const std::string& text)
{
    // An empty text is accepted with no items and the kind left at DesNone.
    if (text.empty())
        return true;
    // Bool and string types take no description of any form.
    if (type == TYPE_BOOL || type == TYPE_STRING)
        return d->Fail(ErrorCode::DesTypeUnsupported, kKeyDescription, text);

    std::string content;
    if (IsEnclosedBy(text, '{', '}') && MatchWhole(text, BracePattern(), content))
        return d->AnalyzeBraceList(type, text, content);

    // Each form has a distinct bracket pair, so at most one passes the IsEnclosedBy check.
    for (const IntervalForm& form : IntervalForms()) {
        if (!IsEnclosedBy(text, form.open, form.close) || !MatchWhole(text, form.pattern, content))
            continue;
        // The kind and end flags are set before the items are checked, so they remain even when
        // AnalyzeInterval fails.
        d->type = DesInterval;
        d->inLeft = form.inLeft;
        d->inRight = form.inRight;
        return d->AnalyzeInterval(type, text, content);
    }
    // Anything that is neither a braced list nor one of the four interval forms lands here.
    return d->Fail(ErrorCode::DesFormatInvalid, kKeyDescription, text);
}

DesType CValueDesObject::GetType()
{
    return d->type;
}
std::vector<CValue>& CValueDesObject::GetData()
{
    return d->data;
}

const CValue* CValueDesObject::FindAlias(const std::string& alias)
{
    const auto found = d->aliases.find(alias);
    // The pointer addresses an element of data, so it stays valid only while that vector is not
    // resized.
    return found == d->aliases.end() ? nullptr : &d->data[found->second];
}

bool CValueDesObject::HasValue(const std::string& text)
{
    // The set is built on the first call from the items present then, and later calls only look
    // up.
    if (!d->valuesGathered) {
        for (const CValue& item : d->data)
            d->values.insert(item.value);
        d->valuesGathered = true;
    }
    return d->values.count(text) != 0;
}
bool CValueDesObject::GetInLeft()
{
    return d->inLeft;
}
bool CValueDesObject::GetInRight()
{
    return d->inRight;
}
const std::string& CValueDesObject::GetSrcName()
{
    return d->srcName;
}
int CValueDesObject::GetSrcRow()
{
    return d->srcRow;
}
int CValueDesObject::GetPos()
{
    return d->pos;
}

} // namespace LanugageV4
