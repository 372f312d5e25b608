#include "language/BlockPool.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QX_POOL_PASSES_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_POOL_PASSES_THROUGH 1
#endif
#endif

namespace LanugageV4 {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// What an idle pool keeps for the next compile: enough for a few thousand
// statements, little enough to leave a host process alone.
constexpr std::size_t kKeptChunks = 16;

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

} // namespace

CBlockPool::CBlockPool(std::size_t blockSize) : blockSize(RoundedBlockSize(blockSize)) {}

CBlockPool::~CBlockPool()
{
    for (char* chunk : chunks)
        std::free(chunk);
}

void* CBlockPool::Allocate(std::size_t size)
{
    if (!kPooled || RoundedBlockSize(size) != blockSize)
        return ::operator new(size);
    std::lock_guard<std::mutex> guard(lock);
    void* block = freeBlocks != nullptr ? Pop() : Cut();
    ++liveBlocks;
    return block;
}

void* CBlockPool::Pop() noexcept
{
    FreeBlock* block = freeBlocks;
    freeBlocks = block->next;
    return block;
}

void CBlockPool::Release(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (!kPooled || RoundedBlockSize(size) != blockSize) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    freeBlocks = new (block) FreeBlock{freeBlocks};
    if (--liveBlocks == 0)
        Reset();
}

// Blocks are cut in order, so objects made one after another lie side by side.
// Runs out of memory before changing anything.
void* CBlockPool::Cut()
{
    if (chunkInUse < chunks.size() && cutBytes + blockSize > kChunkBytes) {
        ++chunkInUse;
        cutBytes = 0;
    }
    if (chunkInUse == chunks.size()) {
        chunks.reserve(chunks.size() + 1);
        char* chunk = static_cast<char*>(std::malloc(kChunkBytes));
        if (chunk == nullptr)
            throw std::bad_alloc();
        chunks.push_back(chunk);
    }
    void* block = chunks[chunkInUse] + cutBytes;
    cutBytes += blockSize;
    return block;
}

// With no block out, the free list and every chunk past the kept ones can go:
// the next compile cuts afresh from the start.
void CBlockPool::Reset() noexcept
{
    for (std::size_t i = kKeptChunks; i < chunks.size(); ++i)
        std::free(chunks[i]);
    if (chunks.size() > kKeptChunks)
        chunks.resize(kKeptChunks);
    freeBlocks = nullptr;
    chunkInUse = 0;
    cutBytes = 0;
}

} // namespace LanugageV4
