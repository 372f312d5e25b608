#ifndef LANGUAGE_BLOCKPOOL_H
#define LANGUAGE_BLOCKPOOL_H

#include <cstddef>
#include <cstdint>

namespace LanugageV4 {

// Hands out blocks of one size, cut in order from large chunks. A compile makes
// and drops hundreds of thousands of tokens and nodes: from a pool they lie next
// to each other, and dropping one is a push on a list instead of a trip through
// the heap's bins. Each thread cuts from chunks of its own (a CBlockHeap), so
// compiles on many threads at once never wait on each other; a block may still
// be dropped on any thread. Once every block of a thread is back, its heap keeps
// its first chunks for the thread's next compile and returns the rest; a thread
// that ends gives its chunks back. A request of another size (a derived class)
// goes to the global heap, and so does every request in a sanitizer build, so
// that the sanitizer still watches each object.
class CBlockPool {
public:
    explicit CBlockPool(std::size_t objectSize);
    // Every block must be back. Other threads that used the pool and still run
    // keep their idle chunks of it until they end.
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
    // The size of the objects the pool is for, and of their blocks, rounded up
    // for alignment.
    const std::size_t objectSize;
    const std::size_t blockSize;
    // Never reused, so that no thread takes its heap of an earlier pool for one
    // of this pool.
    const std::uint64_t id;
};

// Gives T class-wide new and delete from its own pool.
template <typename T>
struct CPooled {
    static void* operator new(std::size_t size) { return CBlockPool::For<T>().Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { CBlockPool::For<T>().Release(block, size); }
};

} // namespace LanugageV4

#endif
