#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "language/BlockPool.h"
#include "tests/support/HeapInUse.h"

using namespace LanugageV4;

namespace {

// Enough blocks to fill many chunks, past what an idle pool keeps.
constexpr int kManyBlocks = 20000;

// Each block carries its own index in every byte; a block that overlaps
// another, or memory handed out twice, shows up as a wrong byte.
std::vector<void*> FillBlocks(CBlockPool& pool, std::size_t size, int count)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(pool.Allocate(size));
        std::memset(blocks.back(), i & 0xff, size);
    }
    return blocks;
}

bool BlocksIntact(const std::vector<void*>& blocks, std::size_t size)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
        if (reinterpret_cast<std::uintptr_t>(bytes) % alignof(void*) != 0)
            return false;
        for (std::size_t b = 0; b < size; ++b)
            if (bytes[b] != (i & 0xff))
                return false;
    }
    return true;
}

void ReleaseBlocks(CBlockPool& pool, const std::vector<void*>& blocks, std::size_t size)
{
    for (void* block : blocks)
        pool.Release(block, size);
}

} // namespace

// Sizes that do not divide a chunk, and one below a pointer.
class BlockPoolSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BlockPoolSizes, BlocksStaySeparateAcrossChunksAndAfterTheIdlePoolShrinks)
{
    const std::size_t size = GetParam();
    CBlockPool pool(size);
    for (int round = 0; round < 3; ++round) {
        const std::vector<void*> blocks = FillBlocks(pool, size, kManyBlocks);
        ASSERT_TRUE(BlocksIntact(blocks, size)) << "round " << round;
        ReleaseBlocks(pool, blocks, size);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolSizes, ::testing::Values(1, 8, 24, 88, 120));

TEST(BlockPool, ReleasedBlocksComeBackWithoutDisturbingLiveOnes)
{
    const std::size_t size = 40;
    CBlockPool pool(size);
    std::vector<void*> blocks = FillBlocks(pool, size, 1000);
    std::vector<void*> kept, dropped;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        (i % 3 == 0 ? dropped : kept).push_back(blocks[i]);
    ReleaseBlocks(pool, dropped, size);
    const std::vector<void*> again = FillBlocks(pool, size, static_cast<int>(dropped.size()) * 2);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 3 == 0)
            continue;
        EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), i & 0xff) << "live block " << i;
    }
    EXPECT_TRUE(BlocksIntact(again, size));
    ReleaseBlocks(pool, kept, size);
    ReleaseBlocks(pool, again, size);
}

TEST(BlockPool, OtherSizesAndNullAreHandledByTheHeap)
{
    CBlockPool pool(16);
    const std::vector<void*> larger = FillBlocks(pool, 200, 100);
    EXPECT_TRUE(BlocksIntact(larger, 200));
    ReleaseBlocks(pool, larger, 200);
    pool.Release(nullptr, 16);
}

// Once every block is back, the thread's heap gives back all its chunks but those of
// its first slab: 20,000 blocks of 88 bytes took four slabs.
TEST(BlockPool, AnIdlePoolGivesItsMemoryBack)
{
    const std::size_t size = 88;
    CBlockPool pool(size);
    const std::size_t before = HeapInUse();
    ReleaseBlocks(pool, FillBlocks(pool, size, kManyBlocks), size);
    EXPECT_LT(HeapInUse(), before + 1024 * 1024);
}

// Blocks made on one thread may be dropped on another, as when a caller hands
// a compile's results across threads.
TEST(BlockPool, ThreadsShareOnePool)
{
    const std::size_t size = 32;
    CBlockPool pool(size);
    std::vector<std::vector<void*>> made(4);
    std::vector<std::thread> makers;
    for (auto& blocks : made)
        makers.emplace_back([&pool, &blocks, size] { blocks = FillBlocks(pool, size, 5000); });
    for (auto& t : makers)
        t.join();
    for (const auto& blocks : made)
        EXPECT_TRUE(BlocksIntact(blocks, size));
    std::vector<std::thread> droppers;
    for (std::size_t i = 0; i < made.size(); ++i)
        droppers.emplace_back([&pool, &made, i, size] { ReleaseBlocks(pool, made[(i + 1) % made.size()], size); });
    for (auto& t : droppers)
        t.join();
}

// Blocks dropped on another thread while their maker still runs go back to the
// maker: making blocks and dropping them so, round after round, holds no more
// memory than the first round did, and the maker's other blocks stay untouched.
TEST(BlockPool, BlocksDroppedOnAnotherThreadGoBackToTheirMaker)
{
    const std::size_t size = 48;
    CBlockPool pool(size);
    const std::vector<void*> live = FillBlocks(pool, size, 3000);
    std::size_t settled = 0;
    for (int round = 0; round < 50; ++round) {
        const std::vector<void*> made = FillBlocks(pool, size, 1000);
        std::thread([&] { ReleaseBlocks(pool, made, size); }).join();
        if (round == 0)
            settled = HeapInUse();
    }
    EXPECT_LT(HeapInUse(), settled + 16 * 1024);
    EXPECT_TRUE(BlocksIntact(live, size));
    ReleaseBlocks(pool, live, size);
}
