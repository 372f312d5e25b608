/*
 * Fills the two message tables declared in ErrorCode.h. One is this layer's own table, made from
 * the code list. The other is a compile-time copy of the lower table, shown when a lower record is
 * reported again.
 */
#include "qxcompiler/text/ErrorCode.h"

namespace QuixaLanugage {

namespace {

// No lower record that this layer reports again carries these codes.
constexpr bool NotShownHere(int code)
{
    return code == LanugageV4::ErrorCode::OverloadWithParamDes || code == LanugageV4::ErrorCode::UnknownTokenType;
}

constexpr char kBlankInsideTextMessage[] = "字符串中间不能有空格";

constexpr std::array<TableErrorCodeRow, TableErrorCodeBasicCount> BasicRows()
{
    std::array<TableErrorCodeRow, TableErrorCodeBasicCount> rows{};
    size_t next = 0;
    for (const TableErrorCodeRow& row : LanugageV4::TableErrorCode) {
        if (NotShownHere(row.code))
            continue;
        // Rows are packed in the lower table's order. The array's size assumes that each skipped
        // code appears in the lower table exactly once.
        rows[next++] = {row.code,
                        row.code == LanugageV4::ErrorCode::InnerBlank ? kBlankInsideTextMessage : row.message};
    }
    return rows;
}

} // namespace

// Each list row expands to {code, message}, so the table follows the list's order and its length
// equals TableErrorCodeCount.
#define QX_ERROR_CODE_TABLE_ROW(name, code, message) {code, message},
const TableErrorCodeRow TableErrorCode[TableErrorCodeCount] = {QX_ERROR_CODES(QX_ERROR_CODE_TABLE_ROW)};
#undef QX_ERROR_CODE_TABLE_ROW

constexpr std::array<TableErrorCodeRow, TableErrorCodeBasicCount> TableErrorCodeBasic = BasicRows();

} // namespace QuixaLanugage
