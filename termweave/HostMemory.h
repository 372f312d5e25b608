#ifndef TERMWEAVE_HOSTMEMORY_H
#define TERMWEAVE_HOSTMEMORY_H

#include <cstddef>

namespace TERMWEAVE {

// The process's allocator as C code reaches it that cannot throw: the conversion
// script's interpreter, where a refused block reads as the script's own failure.
// Each refusal is counted on the thread that asked, as is one that C++ code met
// where it could not throw, so that a request tells memory that ran out from
// everything else, and ends with the one record that says so. cJSON keeps the
// host's allocator: CheckedJson tells its refusals.
class HostMemory {
public:
    // The refusals of the calling thread from the watch's making on.
    class Watch {
    public:
        Watch();
        // Whether a block was refused since.
        bool ranOut() const;
        // Throws std::bad_alloc when one was.
        void check() const;

    private:
        unsigned long long start;
    };

    HostMemory() = delete;

    // realloc and free, each refusal counted.
    static void* resize(void* block, size_t bytes);
    static void release(void* block);
    // Counts a refusal that C++ code met where it could not throw.
    static void refused();

    // Lets the tests refuse blocks: each block asked for afterwards is refused
    // when `grants` answers false. Null grants them all again.
    static void setGateForTests(bool (*grants)());
};

} // namespace TERMWEAVE

#endif
