// The kept inputs of one fuzz target, replayed through the target's own checks as an
// ordinary test, so that every input that ever failed is tried by every build. A
// broken check ends the program, after the name of the input it was replaying.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size);

TEST(QX_FUZZ_REPLAY_SUITE, EveryKeptInputKeepsTheTargetsChecks)
{
    LLVMFuzzerInitialize(nullptr, nullptr);
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QX_FUZZ_CORPUS)) {
        if (!entry.is_regular_file())
            continue;
        std::fprintf(stderr, "replaying %s\n", entry.path().c_str());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0u);
}
