#include "tests/support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;
thread_local long t_hostBlocks = 0;
thread_local long t_beforeFailure = -1;
thread_local long t_hostRefusedFrom = -1;

// Whether a counted allocation may be had: not when it is the one planned to fail.
bool Granted()
{
    if (t_counting) {
        ++t_allocations;
        if (t_beforeFailure >= 0 && t_beforeFailure-- == 0)
            return false;
    }
    return true;
}

void* Allocated(std::size_t size) noexcept
{
    return Granted() ? std::malloc(size > 0 ? size : 1) : nullptr;
}

} // namespace

FailingAllocation::FailingAllocation(long succeeding, Refusal refusal)
{
    t_allocations = 0;
    t_hostBlocks = 0;
    t_beforeFailure = refusal == Refusal::One ? succeeding : -1;
    t_hostRefusedFrom = refusal == Refusal::HostFromOneOn ? succeeding : -1;
    t_counting = true;
}

FailingAllocation::~FailingAllocation()
{
    t_counting = false;
    t_beforeFailure = -1;
    t_hostRefusedFrom = -1;
}

long FailingAllocation::Counted()
{
    return t_allocations;
}

long FailingAllocation::CountedHostBlocks()
{
    return t_hostBlocks;
}

bool FailingAllocation::HostGranted()
{
    if (t_counting) {
        const long block = t_hostBlocks++;
        if (t_hostRefusedFrom >= 0 && block >= t_hostRefusedFrom)
            return false;
    }
    return Granted();
}

// Every form of operator new and delete that the program's libraries call, so that
// each block is given back by the allocator that made it.
__attribute__((noinline)) void* operator new(std::size_t size)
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
