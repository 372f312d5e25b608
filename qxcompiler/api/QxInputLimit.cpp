/*
 * Measures the calling thread's free stack against what a request needs.
 */
#include "qxcompiler/api/QxInputLimit.h"

#include "language/StackGuard.h"

namespace QuixaLanugage {

bool RequestStackShort()
{
    return LanugageV4::CStackGuard(kRequestStackNeed).IsLow();
}

} // namespace QuixaLanugage
