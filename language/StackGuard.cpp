#include "language/StackGuard.h"

#include <pthread.h>

namespace LanugageV4 {

namespace {

// The lowest address of the calling thread's stack, asked of the system once
// per thread (for the main thread it reads the process's memory map); null
// when the system cannot tell.
const char* ThreadStackFloor()
{
    thread_local const char* floor = nullptr;
    thread_local bool known = false;
    if (!known) {
        known = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* lowest = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &lowest, &size) == 0)
                floor = static_cast<const char*>(lowest);
            pthread_attr_destroy(&attributes);
        }
    }
    return floor;
}

} // namespace

CStackGuard::CStackGuard()
{
    const char* floor = ThreadStackFloor();
    limit = floor ? floor + kCompileStackReserve : nullptr;
}

} // namespace LanugageV4
