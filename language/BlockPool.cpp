#include "language/BlockPool.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "language/BlockHeap.h"

#if defined(__SANITIZE_ADDRESS__)
#define QX_POOL_PASSES_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_POOL_PASSES_THROUGH 1
#endif
#endif

namespace LanugageV4 {

namespace {

#ifdef QX_POOL_PASSES_THROUGH
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t RoundedBlockSize(std::size_t size)
{
    const std::size_t unit = sizeof(void*);
    return size < unit ? unit : (size + unit - 1) / unit * unit;
}

std::atomic<std::uint64_t> nextPoolId{1};

struct ThreadHeap {
    std::uint64_t pool;
    CBlockHeap* heap;
};

// This thread's heaps, one for each pool it has taken a block from. Read at every
// block taken or dropped: a plain pointer needs no check that it was constructed,
// and it stays null once the thread has let its heaps go, for the objects that
// destructors running after that still drop.
thread_local std::vector<ThreadHeap>* threadHeaps = nullptr;

// Lets the thread's heaps go when the thread ends.
struct ThreadEnd {
    ~ThreadEnd()
    {
        for (const ThreadHeap& entry : *threadHeaps)
            entry.heap->Leave();
        delete threadHeaps;
        threadHeaps = nullptr;
    }
};

CBlockHeap* FindThreadHeap(std::uint64_t pool) noexcept
{
    if (threadHeaps != nullptr)
        for (const ThreadHeap& entry : *threadHeaps)
            if (entry.pool == pool)
                return entry.heap;
    return nullptr;
}

CBlockHeap& AddThreadHeap(std::uint64_t pool, std::size_t blockSize)
{
    if (threadHeaps == nullptr) {
        threadHeaps = new std::vector<ThreadHeap>;
        static thread_local ThreadEnd end;
    }
    auto heap = std::make_unique<CBlockHeap>(blockSize);
    threadHeaps->push_back({pool, heap.get()});
    return *heap.release();
}

} // namespace

CBlockPool::CBlockPool(std::size_t blockSize)
    : blockSize(RoundedBlockSize(blockSize)), id(nextPoolId.fetch_add(1, std::memory_order_relaxed))
{
}

CBlockPool::~CBlockPool()
{
    if (threadHeaps == nullptr)
        return;
    for (auto entry = threadHeaps->begin(); entry != threadHeaps->end(); ++entry)
        if (entry->pool == id) {
            CBlockHeap* heap = entry->heap;
            threadHeaps->erase(entry);
            heap->Leave();
            return;
        }
}

void* CBlockPool::Allocate(std::size_t size)
{
    if (!kPooled || RoundedBlockSize(size) != blockSize)
        return ::operator new(size);
    CBlockHeap* heap = FindThreadHeap(id);
    return (heap != nullptr ? *heap : AddThreadHeap(id, blockSize)).Allocate();
}

void CBlockPool::Release(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (!kPooled || RoundedBlockSize(size) != blockSize) {
        ::operator delete(block);
        return;
    }
    CBlockHeap& heap = CBlockHeap::Of(block);
    if (&heap == FindThreadHeap(id))
        heap.ReleaseOwn(block);
    else
        heap.ReleaseForeign(block);
}

} // namespace LanugageV4
