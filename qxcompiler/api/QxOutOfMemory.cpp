#include "qxcompiler/api/QxOutOfMemory.h"

#include "qxcompiler/model/SLogInfo.h"
#include "qxcompiler/text/ErrorCode.h"

namespace QuixaLanugage {

std::string QxOutOfMemoryLine()
{
    return QXCompileLogInfo(-1, Error, "", QXEGlobal, QXError::OutOfMemory, -1, -1, {}).LogToString();
}

} // namespace QuixaLanugage
