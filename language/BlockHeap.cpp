#include "language/BlockHeap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace LanugageV4 {

namespace {

// Chunks are aligned to their size, so a block finds its chunk, and the heap
// written at the chunk's start, by clearing the low bits of its address. The
// C heap serves an aligned request from a block of twice the size; at this size
// that stays below the size it maps from the system one request at a time.
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr std::size_t kHeaderBytes = sizeof(CBlockHeap*);
// What an idle heap keeps for its thread's next compile (512 KB): enough for a
// group of a few hundred statements, little enough to leave a host of many
// threads alone.
constexpr std::size_t kKeptChunks = 16;

} // namespace

CBlockHeap::CBlockHeap(std::size_t blockSize) : blockSize(blockSize) {}

CBlockHeap::~CBlockHeap()
{
    for (char* chunk : chunks)
        std::free(chunk);
}

CBlockHeap& CBlockHeap::Of(void* block) noexcept
{
    const std::uintptr_t chunk = reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1);
    return **reinterpret_cast<CBlockHeap**>(chunk);
}

// Blocks are cut in order, so objects made one after another lie side by side.
void* CBlockHeap::Allocate()
{
    if (freeBlocks == nullptr && foreignWaiting.load(std::memory_order_relaxed))
        TakeForeignBlocks();
    void* block;
    if (freeBlocks != nullptr) {
        block = freeBlocks;
        freeBlocks = freeBlocks->next;
    } else if (static_cast<std::size_t>(cutEnd - cutNext) >= blockSize) {
        block = cutNext;
        cutNext += blockSize;
    } else {
        block = CutNextChunk();
    }
    ++liveBlocks;
    return block;
}

// The first block of the chunk after the one cut so far: a kept one, or a new one.
// Runs out of memory before changing anything.
void* CBlockHeap::CutNextChunk()
{
    if (chunksBegun == chunks.size()) {
        chunks.reserve(chunks.size() + 1);
        char* chunk = static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
        if (chunk == nullptr)
            throw std::bad_alloc();
        new (chunk) CBlockHeap*(this);
        chunks.push_back(chunk);
    }
    char* chunk = chunks[chunksBegun++];
    cutNext = chunk + kHeaderBytes + blockSize;
    cutEnd = chunk + kChunkBytes;
    return chunk + kHeaderBytes;
}

void CBlockHeap::ReleaseOwn(void* block) noexcept
{
    freeBlocks = new (block) FreeBlock{freeBlocks};
    if (--liveBlocks == 0)
        Reset();
}

// With no block out, the free list and every chunk past the kept ones can go:
// the next compile cuts afresh from the start. Blocks dropped on other threads
// count as out until the owner takes them, so none can be waiting here.
void CBlockHeap::Reset() noexcept
{
    for (std::size_t i = kKeptChunks; i < chunks.size(); ++i)
        std::free(chunks[i]);
    if (chunks.size() > kKeptChunks)
        chunks.resize(kKeptChunks);
    freeBlocks = nullptr;
    chunksBegun = 0;
    cutNext = nullptr;
    cutEnd = nullptr;
}

void CBlockHeap::TakeForeignBlocks() noexcept
{
    FreeBlock* taken;
    std::size_t count;
    {
        std::lock_guard<std::mutex> guard(foreignLock);
        taken = foreignBlocks;
        count = foreignCount;
        foreignBlocks = nullptr;
        foreignCount = 0;
        foreignWaiting.store(false, std::memory_order_relaxed);
    }
    while (taken != nullptr) {
        FreeBlock* next = taken->next;
        taken->next = freeBlocks;
        freeBlocks = taken;
        taken = next;
    }
    liveBlocks -= count;
}

void CBlockHeap::ReleaseForeign(void* block) noexcept
{
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(foreignLock);
        if (ownerLeft) {
            last = --liveBlocks == 0;
        } else {
            foreignBlocks = new (block) FreeBlock{foreignBlocks};
            ++foreignCount;
            foreignWaiting.store(true, std::memory_order_relaxed);
        }
    }
    if (last)
        delete this;
}

void CBlockHeap::Leave() noexcept
{
    bool idle;
    {
        std::lock_guard<std::mutex> guard(foreignLock);
        liveBlocks -= foreignCount;
        foreignBlocks = nullptr;
        foreignCount = 0;
        ownerLeft = true;
        idle = liveBlocks == 0;
    }
    if (idle)
        delete this;
}

} // namespace LanugageV4
