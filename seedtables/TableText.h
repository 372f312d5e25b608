#ifndef SEEDTABLES_TABLETEXT_H
#define SEEDTABLES_TABLETEXT_H

#include <array>
#include <cstddef>

namespace LanugageV4 {

// The widest column-header row of a section.
inline constexpr size_t kMaxTableColumns = 5;

// The words of one section of the rule-language table text: the line that opens it
// and the titles of its column-header row, in column order.
struct TableTextSection {
    const char* title;
    std::array<const char*, kMaxTableColumns> columns; // null past the last title
    // A table may leave its last column out altogether (the value descriptions).
    bool lastColumnOptional;

    constexpr size_t ColumnCount() const
    {
        size_t count = 0;
        while (count < columns.size() && columns[count])
            ++count;
        return count;
    }
};

// The table loader reads these words, and the writers of table texts (the
// home-automation layer, the editor's provider) write them: they stand here once,
// so that no writer can put down a title the reader refuses.
inline constexpr TableTextSection kVariableTable = {"<<变量表>>", {"变量名称", "数据类型", "唯一标识", "值描述"}, true};
inline constexpr TableTextSection kConstantTable = {"<<常量表>>", {"常量名称", "数据类型", "常量值"}, false};
inline constexpr TableTextSection kFunctionTable = {
    "<<函数表>>", {"函数名称", "参数列表", "返回值类型", "唯一标识", "参数值描述"}, true};
// A statement row is the whole statement, never cut into cells.
inline constexpr TableTextSection kStatementTable = {"<<语句表>>", {"语句内容"}, false};

} // namespace LanugageV4

#endif
