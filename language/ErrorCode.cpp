/*
 * Defines the message table: one {code, message} row for each entry of LANGUAGE_ERROR_CODES, in
 * list order.
 */
#include "language/ErrorCode.h"

namespace LanugageV4 {

const TableErrorCodeRow TableErrorCode[TableErrorCodeCount] = {
#define LANGUAGE_ERROR_CODE_ROW(name, code, message) {code, message},
    LANGUAGE_ERROR_CODES(LANGUAGE_ERROR_CODE_ROW)
#undef LANGUAGE_ERROR_CODE_ROW
};

} // namespace LanugageV4
