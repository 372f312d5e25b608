#include "language/StackGuard.h"

#include "termweave/ThreadStack.h"

namespace LanugageV4 {

CStackGuard::CStackGuard()
{
    const char* floor = TERMWEAVE::threadStackFloor();
    limit = floor ? floor + kCompileStackReserve : nullptr;
}

} // namespace LanugageV4
