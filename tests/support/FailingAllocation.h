#ifndef TESTS_SUPPORT_FAILINGALLOCATION_H
#define TESTS_SUPPORT_FAILINGALLOCATION_H

// A test program built with FailingAllocation.cpp has its own operator new and
// delete: while an object of this class lives, the allocations of its thread are
// counted, and those planned fail as memory that runs out does.
class FailingAllocation {
public:
    // How a planned failure refuses: that one allocation of any kind, or every block
    // that C code asks the host for from that one on, as when each asks for more than
    // is left, while the small blocks of operator new are still had. Only one fails of
    // those planned one by one: what the code gives back as it ends is then there to
    // be had again, as when a large block is refused.
    enum class Refusal { One, HostFromOneOn };

    // Plans the failure at the allocation after `succeeding` ones, of the kind that
    // `refusal` counts; none when it is negative.
    explicit FailingAllocation(long succeeding, Refusal refusal = Refusal::One);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // The allocations counted by the last object of this thread, or so far by the one
    // alive: of any kind, and of the blocks C code asked the host for.
    static long Counted();
    static long CountedHostBlocks();

    // Whether a block that C code asks the host for may be had: the gate a test gives
    // the host's allocator, so that those blocks are counted and refused as planned.
    static bool HostGranted();
};

#endif
