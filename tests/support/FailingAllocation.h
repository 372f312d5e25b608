#ifndef TESTS_SUPPORT_FAILINGALLOCATION_H
#define TESTS_SUPPORT_FAILINGALLOCATION_H

// A test program built with FailingAllocation.cpp has its own operator new and
// delete: while an object of this class lives, the allocations of its thread are
// counted, and the one planned fails as memory that runs out does. Only that one
// fails: what the code gives back as it ends is then there to be had again, as
// when a large block is refused.
class FailingAllocation {
public:
    // Fails the allocation after `succeeding` ones; none when it is negative.
    explicit FailingAllocation(long succeeding);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // The allocations counted by the last object of this thread, or so far by the one alive.
    static long Counted();
};

#endif
