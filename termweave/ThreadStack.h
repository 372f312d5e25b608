#ifndef TERMWEAVE_THREADSTACK_H
#define TERMWEAVE_THREADSTACK_H

// Where the calling thread's stack ends, for the guards that keep part of it free
// below their checks. Header-only, like the record text, so that the rule-language
// compiler, which links nothing of the engine, finds its thread's stack as the
// engine's sandbox finds its own.

#include <pthread.h>

#include <cstddef>

namespace TERMWEAVE {

// The lowest address of the calling thread's stack, asked of the system once per
// thread (for the main thread it reads the process's memory map); null when the
// system cannot tell.
inline const char* threadStackFloor()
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

} // namespace TERMWEAVE

#endif
