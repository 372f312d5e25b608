// The data object's private part: the user file cut into its sections and rows.
#include "qxcompiler/data/LanguageDataPrivate.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/VariableInfo.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

using Builder = bool (QXLanguageData::QXLanguageDataPrivate::*)(int, std::vector<std::string>&, int, int);

// The sections of a user file, in the order they are recognised and read; a
// section's kind is its index here.
struct UserSection {
    const char* header;
    const char* tableName;
    // Called with the row's index within its section (0 for the column header), its cells, its
    // file line number and a position.
    Builder build;
};

using Private = QXLanguageData::QXLanguageDataPrivate;

// Order matters twice. SectionOf returns the first header that begins a line. LoadUserData builds
// the sections in this order, so variables are built before statements whatever their order in the
// file.
const UserSection kSections[] = {
    {"<<变量表>>", "变量表", &Private::addVariables},
    {"<<场景表>>", "场景表", &Private::addScene},
    {"<<时间段表>>", "时间段表", &Private::addTimeRange},
    {"<<区域表>>", "区域表", &Private::addArea},
    {"<<自适应场景表>>", "自适应场景表", &Private::addAdaptScene},
    {"<<语句表>>", "语句表", &Private::addLogics},
};
constexpr int kSectionCount = sizeof(kSections) / sizeof(kSections[0]);
constexpr int kVariableSection = 0;
// These must stay the indexes of the variable and statement entries in kSections.
constexpr int kLogicSection = 5;
constexpr int kNoSection = -1;

const char kUserFile[] = "用户文件";
const char kTableName[] = "表名";
const char kWhiteSpace[] = " \t\n\v\f\r";
// A variable without an area names this one.
const char kNoArea[] = "-1";

int SectionOf(const std::string& line)
{
    for (int kind = 0; kind < kSectionCount; ++kind) {
        // Only the start of the line is compared, so any text after a header on the same line is
        // dropped with it.
        if (CStringUtil::StringStartWith(line, kSections[kind].header))
            return kind;
    }
    return kNoSection;
}

// A row that ends in an unescaped separator has lost its last cell.
bool EndsWithSeparator(const std::string& row)
{
    const size_t size = row.size();
    // Callers pass only non-empty rows. For example, "a|b|" fails, while "a|b\|" ends in an
    // escaped separator and passes.
    return row[size - 1] == '|' && (size < 2 || row[size - 2] != '\\');
}

} // namespace

bool QXLanguageData::QXLanguageDataPrivate::isNotes(const std::string& line)
{
    // A line shorter than two characters compares unequal, so "/" is not a comment.
    return line.compare(0, 2, "//") == 0;
}

// Sorts the text's lines into sections by the header they follow, keyed by 1-based file line so
// errors point at the right line. Blank and comment lines, lines before the first header, and
// statement lines when readLogics is false are dropped.
void QXLanguageData::QXLanguageDataPrivate::getTablePos(const std::string& text,
                                                        std::map<int, std::map<int, std::string>>& sections)
{
    std::map<int, std::string> rows[kSectionCount];
    int current = kNoSection;
    int row = 1;
    for (size_t start = 0; start < text.size(); ++row) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        CStringUtil::trimEnter(line, 0);
        if (line.empty() || isNotes(line))
            continue;
        const int section = SectionOf(line);
        if (section == kNoSection) {
            if (current != kNoSection && (current != kLogicSection || readLogics))
                rows[current].emplace_hint(rows[current].end(), row, std::move(line));
            continue;
        }
        // Only a header repeated while its own section is current is caught. A header seen again
        // after another section just resumes adding to its earlier rows.
        if (section == current) {
            LoadError(QXError::TableRedefined, kTableName, kSections[section].tableName, row);
            break;
        }
        current = section;
    }
    // After a redefinition, sections is left untouched.
    if (HasErr())
        return;
    // A header followed by no rows also counts as missing.
    if (rows[kVariableSection].empty())
        LoadError(QXError::TableMissing, kTableName, kSections[kVariableSection].tableName);
    if (rows[kLogicSection].empty() && readLogics)
        LoadError(QXError::TableMissing, kTableName, kSections[kLogicSection].tableName);
    for (int kind = 0; kind < kSectionCount; ++kind)
        sections[kind] = std::move(rows[kind]);
}

// Cuts the user file into sections and feeds each non-blank row to its section's builder, counting
// index from 0 at the column header. It then checks across tables. The first error stops the load.
bool QXLanguageData::QXLanguageDataPrivate::LoadUserData(const std::string& text)
{
    const char* body = nullptr;
    if (!AcceptText(text, kUserFile, &body))
        return false;
    if (*body == '\0')
        return LoadError(QXError::FileEmpty, "名称", kUserFile);
    std::map<int, std::map<int, std::string>> sections;
    getTablePos(body, sections);
    if (HasErr())
        return false;
    for (int kind = 0; kind < kSectionCount; ++kind) {
        const UserSection& section = kSections[kind];
        const bool statements = kind == kLogicSection;
        int index = 0;
        for (const auto& [row, line] : sections[kind]) {
            // Whitespace-only rows do not advance index, so the column header is the first row
            // with content.
            if (line.find_first_not_of(kWhiteSpace) == std::string::npos)
                continue;
            if (statements && !AcceptStatementBytes(line, section.tableName, row))
                return false;
            if (EndsWithSeparator(line))
                return LoadError(QXError::TableFormatError, kTableName, section.tableName);
            std::vector<std::string> cells;
            if (statements)
                CStringUtil::SplitStringLogic_ex(line, cells, "|", "\\");
            else
                CStringUtil::SplitString_ex(line, cells, "|", "\\");
            for (std::string& cell : cells) {
                if (!statements && CStringUtil::trimEmpty(cell))
                    return LoadError(QXError::BlankInsideText, "名称", cell);
                if (statements)
                    CStringUtil::trimBlanks(cell);
                else
                    CStringUtil::trimTab(cell, 0);
                CStringUtil::trimEnter(cell, 0);
            }
            // Restarts the numbering of unnumbered statements for this load.
            if (statements && index == 0)
                logicCounter = 1;
            if (!(this->*section.build)(index, cells, row, -1))
                return false;
            ++index;
        }
    }
    // A variable's area must name an area-table row by its exact text, unless it is "-1".
    for (const auto& [id, variable] : variables) {
        const std::string& area = variable->getArea();
        if (area != kNoArea && !areas.count(area))
            return LoadError(QXError::AreaUndefined, "变量表的区域编号", area);
    }
    if (variables.empty())
        return LoadError(QXError::TableEmpty, kTableName, kSections[kVariableSection].tableName, 0);
    if (logics.empty() && readLogics)
        return LoadError(QXError::TableEmpty, kTableName, kSections[kLogicSection].tableName, 0);
    // Embedded variable tables are indexed by unique number.
    return systemDefine->configInfo->qxConfig->noEmbedded != 0 || KeysRunFromZero(variables, "唯一标识");
}

} // namespace QuixaLanugage
