#include "tests/support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;
thread_local long t_beforeFailure = -1;

// The block of a counted allocation, or null when it is the one planned to fail.
void* Allocated(std::size_t size) noexcept
{
    if (t_counting) {
        ++t_allocations;
        if (t_beforeFailure >= 0 && t_beforeFailure-- == 0)
            return nullptr;
    }
    return std::malloc(size > 0 ? size : 1);
}

} // namespace

FailingAllocation::FailingAllocation(long succeeding)
{
    t_allocations = 0;
    t_beforeFailure = succeeding;
    t_counting = true;
}

FailingAllocation::~FailingAllocation()
{
    t_counting = false;
    t_beforeFailure = -1;
}

long FailingAllocation::Counted()
{
    return t_allocations;
}

// Every form of operator new and delete that the program's libraries call, so that
// each block is given back by the allocator that made it.
void* operator new(std::size_t size)
{
    if (void* block = Allocated(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocated(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocated(size);
}

// Never inlined where this file's own code allocates, where the compiler would take
// the C library's free for a mismatch.
__attribute__((noinline)) void operator delete(void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete[](void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
