#ifndef TESTS_SUPPORT_SMALLSTACK_H
#define TESTS_SUPPORT_SMALLSTACK_H

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace small_stack {

// The thread stack that docs/safety.md and the guide tell a host to give, and that the
// Java bridge's tests give their VM: the deepest statement of every kind that the
// parsers accept compiles on it, with room to spare. A Java VM gives its threads
// 1 MiB unless told otherwise, and hosts choose less.
const size_t kThreadStack = 640u * 1024u;

// Sanitizers make every frame larger: the deepest statement that a plain build
// compiles on a thread of 544 KiB needs 968 KiB in the sanitizer build; four times
// is room to spare.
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

// Whether this build measures the stack figures of docs/safety.md: they are measured
// in the build that scripts/example.sh makes. Other build types lay their frames out
// otherwise (a Release build keeps one register more in each frame of the parsers'
// recursion, a Debug build's frames are larger), and there each statement need only
// fit the thread the page tells a host to give.
inline const bool kMeasuresPageFigures =
    kSanitizerFactor == 1 && std::string_view(QX_BUILD_TYPE) == "RelWithDebInfo";

// How far down from its top a stack mapped at `lowest` with `bytes` went: the pages
// from the lowest one that the system holds in memory up to the top, as only a
// page that was touched is held.
inline size_t touchedFromTheTop(void* lowest, size_t bytes, size_t page)
{
    std::vector<unsigned char> held(bytes / page);
    if (mincore(lowest, bytes, held.data()) != 0)
        return 0;
    size_t untouched = 0;
    while (untouched < held.size() && (held[untouched] & 1) == 0)
        ++untouched;
    return bytes - untouched * page;
}

// Runs `work` on a thread of its own with a stack of exactly `bytes` (a multiple of
// the page size) and waits for it. The stack is mapped here, with a page below it
// that ends the program when touched: the system's threads may be handed a larger
// stack that an earlier thread left. A stack overflow ends the whole test program,
// which is what such a test is for. False when no such thread starts. With `touched`,
// tells how far down from its top the thread's stack went, to the page: its pages
// are kept small, so that a touch holds one page and not the huge one around it.
inline bool runOnThread(size_t bytes, const std::function<void()>& work, size_t* touched = nullptr)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapped = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    mprotect(mapped, page, PROT_NONE);
    void* stack = static_cast<char*>(mapped) + page;
    madvise(stack, bytes, MADV_NOHUGEPAGE);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, bytes);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    bool started = pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)) == 0;
    if (started)
        pthread_join(thread, nullptr);
    if (started && touched != nullptr)
        *touched = touchedFromTheTop(stack, bytes, page);
    pthread_attr_destroy(&attributes);
    munmap(mapped, bytes + page);
    return started;
}

// The same with a stack of `bytes` times the sanitizers' factor: for work that must
// fit, whatever the build.
inline bool runOnStack(size_t bytes, const std::function<void()>& work)
{
    return runOnThread(bytes * kSanitizerFactor, work);
}

// The smallest thread, to the page, on which `succeedsOn(bytes)` holds, each try on a
// thread of its own made with exactly that stack: found by halving between `fails`, a
// size on which it does not hold, and `enough`, one on which it must; 0 when it does
// not hold on `enough`. A request that runs short of stack fails with its record, so
// each try ends.
inline size_t smallestThread(const std::function<bool(size_t)>& succeedsOn, size_t fails, size_t enough)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (!succeedsOn(enough))
        return 0;
    while (enough - fails > page) {
        const size_t middle = fails + (enough - fails) / 2 / page * page;
        (succeedsOn(middle) ? enough : fails) = middle;
    }
    return enough;
}

// The deepest kind of statement, x op (x op (x … )) with `brackets` brackets, each
// holding an operator.
inline std::string bracketedInTurn(const std::string& operand, const std::string& op, int brackets)
{
    std::string text;
    for (int i = 0; i < brackets; ++i)
        text += operand + op + "(";
    return text + operand + std::string(brackets, ')');
}

// A size as a table of smallest threads shows it; 0, a size not found, as "more".
inline std::string inKiB(size_t bytes)
{
    return bytes == 0 ? "more" : std::to_string(bytes / 1024u) + " KiB";
}

} // namespace small_stack

#endif
