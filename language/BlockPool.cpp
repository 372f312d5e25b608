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

// A compile takes and drops a block of one of a handful of pools at every token,
// node and value, in turn: each pool's heap is found again in a place of its own,
// one for each pool id modulo their number, before the list is searched. Pool ids
// start at 1, so an empty place matches none.
constexpr std::size_t kRecentHeaps = 8;
thread_local ThreadHeap recentHeaps[kRecentHeaps];

ThreadHeap& RecentPlace(std::uint64_t pool) noexcept
{
    return recentHeaps[pool % kRecentHeaps];
}

void Forget(std::uint64_t pool) noexcept
{
    ThreadHeap& recent = RecentPlace(pool);
    if (recent.pool == pool)
        recent = {0, nullptr};
}

// Lets the thread's heaps go when the thread ends.
struct ThreadEnd {
    ~ThreadEnd()
    {
        for (const ThreadHeap& entry : *threadHeaps) {
            Forget(entry.pool);
            entry.heap->Leave();
        }
        delete threadHeaps;
        threadHeaps = nullptr;
    }
};

CBlockHeap* SearchThreadHeap(std::uint64_t pool) noexcept
{
    if (threadHeaps != nullptr)
        for (const ThreadHeap& entry : *threadHeaps)
            if (entry.pool == pool) {
                RecentPlace(pool) = entry;
                return entry.heap;
            }
    return nullptr;
}

inline CBlockHeap* FindThreadHeap(std::uint64_t pool) noexcept
{
    const ThreadHeap& recent = RecentPlace(pool);
    return recent.pool == pool ? recent.heap : SearchThreadHeap(pool);
}

CBlockHeap& AddThreadHeap(std::uint64_t pool, std::size_t blockSize)
{
    if (threadHeaps == nullptr) {
        threadHeaps = new std::vector<ThreadHeap>;
        static thread_local ThreadEnd end;
    }
    auto heap = std::make_unique<CBlockHeap>(blockSize);
    threadHeaps->push_back({pool, heap.get()});
    RecentPlace(pool) = threadHeaps->back();
    return *heap.release();
}

} // namespace

CBlockPool::CBlockPool(std::size_t objectSize)
    : objectSize(objectSize),
      blockSize(RoundedBlockSize(objectSize)),
      id(nextPoolId.fetch_add(1, std::memory_order_relaxed))
{
}

CBlockPool::~CBlockPool()
{
    if (threadHeaps == nullptr)
        return;
    for (auto entry = threadHeaps->begin(); entry != threadHeaps->end(); ++entry)
        if (entry->pool == id) {
            CBlockHeap* heap = entry->heap;
            Forget(id);
            threadHeaps->erase(entry);
            heap->Leave();
            return;
        }
}

void* CBlockPool::Allocate(std::size_t size)
{
    if (!kPooled || size != objectSize)
        return ::operator new(size);
    CBlockHeap* heap = FindThreadHeap(id);
    return (heap != nullptr ? *heap : AddThreadHeap(id, blockSize)).Allocate();
}

void CBlockPool::Release(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (!kPooled || size != objectSize) {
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
