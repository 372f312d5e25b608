#include "language/BlockHeap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace LanugageV4 {

namespace {

// Chunks are aligned to their size, so a block finds its chunk, and the heap
// written at the chunk's start, by clearing the low bits of its address.
constexpr std::size_t kChunkBytes = 32 * 1024;
constexpr std::size_t kHeaderBytes = sizeof(CBlockHeap*);
// Chunks are cut from slabs of the C heap, each one chunk larger than the chunks
// it holds so that they can be aligned in it. An aligned request of the C heap
// for each chunk would leave a free piece on either side of it, whose list entries
// touch a page or two more for every chunk: a quarter more memory touched.
constexpr std::size_t kChunksPerSlab = 16;
constexpr std::size_t kSlabBytes = (kChunksPerSlab + 1) * kChunkBytes;
// What an idle heap keeps for its thread's next compile, its first slab (512 KB
// of chunks): enough for a group of a few hundred statements, little enough to
// leave a host of many threads alone.
constexpr std::size_t kKeptSlabs = 1;

} // namespace

CBlockHeap::CBlockHeap(std::size_t blockSize) : blockSize(blockSize) {}

CBlockHeap::~CBlockHeap()
{
    for (void* slab : slabs)
        std::free(slab);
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

// The first block of the chunk after the one cut so far: a kept one, or one of a
// new slab. Runs out of memory before changing anything. A chunk's header is
// written as it is begun, so that the pages of chunks not yet needed stay untouched.
void* CBlockHeap::CutNextChunk()
{
    if (chunksBegun == chunks.size())
        AddSlab();
    char* chunk = chunks[chunksBegun++];
    new (chunk) CBlockHeap*(this);
    cutNext = chunk + kHeaderBytes + blockSize;
    cutEnd = chunk + kChunkBytes;
    return chunk + kHeaderBytes;
}

void CBlockHeap::AddSlab()
{
    chunks.reserve(chunks.size() + kChunksPerSlab);
    slabs.reserve(slabs.size() + 1);
    char* slab = static_cast<char*>(std::malloc(kSlabBytes));
    if (slab == nullptr)
        throw std::bad_alloc();
    slabs.push_back(slab);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(slab);
    char* first = slab + ((kChunkBytes - start % kChunkBytes) % kChunkBytes);
    for (std::size_t i = 0; i < kChunksPerSlab; ++i)
        chunks.push_back(first + i * kChunkBytes);
}

void CBlockHeap::ReleaseOwn(void* block) noexcept
{
    freeBlocks = new (block) FreeBlock{freeBlocks};
    if (--liveBlocks == 0)
        Reset();
}

// With no block out, the free list and every slab past the kept ones can go: the
// next compile cuts afresh from the start. Blocks dropped on other threads count
// as out until the owner takes them, so none can be waiting here.
void CBlockHeap::Reset() noexcept
{
    for (std::size_t i = kKeptSlabs; i < slabs.size(); ++i)
        std::free(slabs[i]);
    if (slabs.size() > kKeptSlabs) {
        slabs.resize(kKeptSlabs);
        chunks.resize(kKeptSlabs * kChunksPerSlab);
    }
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
