#ifndef BENCH_SUPPORT_HEAPCOUNT_H
#define BENCH_SUPPORT_HEAPCOUNT_H

#include <cstddef>

// The bytes of the C heap in use, for benchmarks that report a peak of memory. A
// program that links HeapCount.cpp has malloc and its kin count what they hand out
// (by its usable size) before they pass each call on to the C library, so the count
// holds every allocation of every library the program loads, and does not move with
// the load of the machine as a resident size does.
namespace HeapCount {

// The bytes in use now.
long long InUse();
// The most in use since the last Restart.
long long Peak();
// Starts the peak again from what is in use now.
void Restart();

} // namespace HeapCount

#endif
