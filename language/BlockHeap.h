#ifndef LANGUAGE_BLOCKHEAP_H
#define LANGUAGE_BLOCKHEAP_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace LanugageV4 {

// One thread's share of a block pool: the chunks it cut its blocks from and the
// blocks it got back. Only that thread, the owner, cuts and takes blocks and
// drops its own, so none of that waits on anything. A block dropped on another
// thread goes to a list of its own under a lock of this heap alone, which the
// owner takes over when it runs out of free blocks. When the owner ends, the
// heap lives on until its last block is back.
class CBlockHeap {
public:
    explicit CBlockHeap(std::size_t blockSize);
    ~CBlockHeap();
    CBlockHeap(const CBlockHeap&) = delete;
    CBlockHeap& operator=(const CBlockHeap&) = delete;

    // The heap whose chunk holds a block it handed out.
    static CBlockHeap& Of(void* block) noexcept;

    // On the owner's thread only.
    void* Allocate();
    void ReleaseOwn(void* block) noexcept;
    // The owner lets the heap go; it is deleted now or with its last block.
    void Leave() noexcept;

    // On any other thread.
    void ReleaseForeign(void* block) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    void* CutNextChunk();
    void AddSlab();
    void TakeForeignBlocks() noexcept;
    void Reset() noexcept;

    const std::size_t blockSize;
    FreeBlock* freeBlocks = nullptr;
    // The C heap's allocations the chunks lie in, and the chunks in cutting order.
    std::vector<char*> slabs;
    std::vector<char*> chunks;
    // How many chunks blocks were cut from, and what is left uncut of the last.
    std::size_t chunksBegun = 0;
    char* cutNext = nullptr;
    char* cutEnd = nullptr;
    // Blocks handed out and not back on the owner's list: the owner's count
    // while it lives, kept under the lock once it has left.
    std::size_t liveBlocks = 0;

    std::mutex foreignLock;
    FreeBlock* foreignBlocks = nullptr;
    std::size_t foreignCount = 0;
    bool ownerLeft = false;
    // Read by the owner without the lock, to skip it while nothing waits.
    std::atomic<bool> foreignWaiting{false};
};

} // namespace LanugageV4

#endif
