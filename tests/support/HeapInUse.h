#ifndef TESTS_SUPPORT_HEAPINUSE_H
#define TESTS_SUPPORT_HEAPINUSE_H

#include <malloc.h>

#include <cstddef>

// The bytes the C heap has handed out and not had back, in every thread's arena and
// in the blocks it maps apart: a block pool that keeps its chunks shows here.
inline std::size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

#endif
