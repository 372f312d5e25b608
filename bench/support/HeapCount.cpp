#include "bench/support/HeapCount.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

// The C library's own functions, which the ones below pass each call on to.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Constant-initialised, so that allocations made before any constructor runs count.
std::atomic<long long> inUse{0};
std::atomic<long long> peak{0};

void Add(void* block)
{
    if (block == nullptr)
        return;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    const long long now = inUse.fetch_add(size, std::memory_order_relaxed) + size;
    long long seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void Remove(void* block)
{
    if (block != nullptr)
        inUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

namespace HeapCount {

long long InUse()
{
    return inUse.load(std::memory_order_relaxed);
}

long long Peak()
{
    return peak.load(std::memory_order_relaxed);
}

void Restart()
{
    peak.store(inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace HeapCount

// The C library takes functions of these names in the program for its own, in every
// library it loads; each one counts and passes the call on.
extern "C" {

void* malloc(size_t size)
{
    void* block = __libc_malloc(size);
    Add(block);
    return block;
}

void free(void* block)
{
    Remove(block);
    __libc_free(block);
}

void* calloc(size_t count, size_t size)
{
    void* block = __libc_calloc(count, size);
    Add(block);
    return block;
}

void* realloc(void* block, size_t size)
{
    const long long before = block ? static_cast<long long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved == nullptr && size != 0)
        return nullptr;
    inUse.fetch_sub(before, std::memory_order_relaxed);
    Add(moved);
    return moved;
}

void* memalign(size_t alignment, size_t size)
{
    void* block = __libc_memalign(alignment, size);
    Add(block);
    return block;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size)
{
    return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(size_t size)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}

} // extern "C"
