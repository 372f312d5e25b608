#include "text/ErrorCode.h"

namespace QuixaLanugage {

#define QX_ERROR_CODE_TABLE_ROW(name, code, message) {code, message},

const TableErrorCodeRow TableErrorCode[TableErrorCodeCount] = {QX_ERROR_CODES(QX_ERROR_CODE_TABLE_ROW)};

const TableErrorCodeRow TableErrorCodeBasic[TableErrorCodeBasicCount] = {QX_BASIC_ERROR_CODES(QX_ERROR_CODE_TABLE_ROW)};

#undef QX_ERROR_CODE_TABLE_ROW

} // namespace QuixaLanugage
