/*
 * Deletes every parameter record the function's list holds with it.
 */
#include "qxcompiler/data/FunctionDefine.h"

namespace QuixaLanugage {

FunctionDefine::~FunctionDefine()
{
    for (FunctionParameter* parameter : parasList)
        delete parameter;
}

} // namespace QuixaLanugage
