#include "termweave/HostMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace TERMWEAVE {

namespace {

// The refusals of each thread. Its room is kept when the thread starts: a thread's
// room for a library loaded later is otherwise made on first use, and a loader
// that finds no memory for it ends the process.
thread_local unsigned long long t_refusals __attribute__((tls_model("initial-exec"))) = 0;

std::atomic<bool (*)()> g_gate{nullptr};

bool granted()
{
    bool (*gate)() = g_gate.load(std::memory_order_relaxed);
    return gate == nullptr || gate();
}

} // namespace

HostMemory::Watch::Watch() : start(t_refusals) {}

bool HostMemory::Watch::ranOut() const
{
    return t_refusals != start;
}

void HostMemory::Watch::check() const
{
    if (ranOut())
        throw std::bad_alloc();
}

void* HostMemory::resize(void* block, size_t bytes)
{
    void* moved = granted() ? std::realloc(block, bytes) : nullptr;
    if (moved == nullptr && bytes > 0)
        refused();
    return moved;
}

void HostMemory::release(void* block)
{
    std::free(block);
}

void HostMemory::refused()
{
    ++t_refusals;
}

void HostMemory::setGateForTests(bool (*grants)())
{
    g_gate.store(grants, std::memory_order_relaxed);
}

} // namespace TERMWEAVE
