#ifndef LANGUAGE_BLOCKPOOL_H
#define LANGUAGE_BLOCKPOOL_H

#include <cstddef>
#include <mutex>
#include <vector>

namespace LanugageV4 {

// Hands out blocks of one size, cut in order from large chunks. A compile makes
// and drops hundreds of thousands of tokens and nodes: from a pool they lie next
// to each other, and dropping one is a push on a list instead of a trip through
// the heap's bins. Once every block is back the pool keeps its first chunks for
// the next compile and returns the rest. A request of another size (a derived
// class) goes to the global heap, and so does every request in a sanitizer
// build, so that the sanitizer still watches each object.
class CBlockPool {
public:
    explicit CBlockPool(std::size_t blockSize);
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    void* Allocate(std::size_t size);
    void Release(void* block, std::size_t size) noexcept;

    // The pool for objects of T. It is never destroyed: an object released while
    // the program's statics are torn down still finds it.
    template <typename T>
    static CBlockPool& For()
    {
        static_assert(alignof(T) <= alignof(void*), "blocks are aligned for pointers only");
        static CBlockPool* pool = new CBlockPool(sizeof(T));
        return *pool;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    void* Pop() noexcept;
    void* Cut();
    void Reset() noexcept;

    const std::size_t blockSize;
    std::mutex lock;
    FreeBlock* freeBlocks = nullptr;
    std::vector<char*> chunks;
    std::size_t chunkInUse = 0;
    std::size_t cutBytes = 0;
    std::size_t liveBlocks = 0;
};

// Gives T class-wide new and delete from its own pool.
template <typename T>
struct CPooled {
    static void* operator new(std::size_t size) { return CBlockPool::For<T>().Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { CBlockPool::For<T>().Release(block, size); }
};

} // namespace LanugageV4

#endif
