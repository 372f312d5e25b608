/*
 * Places a guard's limit reserve bytes above the thread's stack floor, or null when no floor is
 * known.
 */
#include "language/StackGuard.h"

#include "termweave/ThreadStack.h"

namespace LanugageV4 {

CStackGuard::CStackGuard(size_t reserve)
{
    const char* floor = TERMWEAVE::threadStackFloor();
    limit = floor ? floor + reserve : nullptr;
}

} // namespace LanugageV4
