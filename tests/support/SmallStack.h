#ifndef TESTS_SUPPORT_SMALLSTACK_H
#define TESTS_SUPPORT_SMALLSTACK_H

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace small_stack {

// The smallest thread stack the compiler is built for: a Java VM gives its
// threads 1 MiB unless told otherwise, and hosts choose less.
const size_t kThreadStack = 512u * 1024u;

// Sanitizers make every frame larger; what a plain build does in 512 KiB they
// do in a few times that.
#if defined(__SANITIZE_ADDRESS__)
const size_t kSanitizerFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const size_t kSanitizerFactor = 4;
#else
const size_t kSanitizerFactor = 1;
#endif
#else
const size_t kSanitizerFactor = 1;
#endif

// Runs `work` on a thread of its own with a stack of `bytes` (times the
// sanitizers' factor) and waits for it. A stack overflow ends the whole test
// program, which is what such a test is for. False when no such thread starts.
inline bool runOnStack(size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes * kSanitizerFactor);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    bool started = pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)) == 0;
    if (started)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace small_stack

#endif
