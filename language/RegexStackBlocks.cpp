// Boost.Regex's matcher takes a block for its backtracking stack at the start of
// every match and gives it back at the end, through two functions of
// libboost_regex that keep up to 16 blocks in one array for the whole process.
// A compile matches its glossary phrases thousands of times: on many threads at
// once every match writes that array's two cache lines, and the threads then
// spend a sixth of their time passing them to each other. Where this library is
// loaded before libboost_regex, as in every program built here, these two
// definitions take the place of the library's: each thread keeps a few blocks of
// its own and gives them back to the heap when it ends. A host that loads
// libboost_regex first (linked ahead of us, through LD_PRELOAD, or opened before
// us) keeps the library's own functions for the library's matches, and for ours
// too when it loaded it for everyone: matches stay right, and only the gain per
// thread is lost. A block is what the library's own functions hand out, memory
// of BOOST_REGEX_BLOCKSIZE bytes from operator new, so the two kinds of blocks
// may meet in any order.
#include <boost/regex.hpp>

#include <new>

namespace boost {
namespace BOOST_REGEX_DETAIL_NS {

namespace {

// A match takes a second block only when its backtracking outgrows the first.
constexpr int kKeptBlocks = 4;

// Plain data, so that every match reaches it without a check that it was
// constructed; `ended` once the thread has given its blocks back, for matches
// that destructors running after that still make.
struct KeptBlocks {
    void* blocks[kKeptBlocks];
    int count;
    bool ended;
};

thread_local KeptBlocks kept;

struct ThreadEnd {
    ~ThreadEnd()
    {
        while (kept.count > 0)
            ::operator delete(kept.blocks[--kept.count]);
        kept.ended = true;
    }
};

} // namespace

void* BOOST_REGEX_CALL get_mem_block()
{
    if (kept.count > 0)
        return kept.blocks[--kept.count];
    return ::operator new(BOOST_REGEX_BLOCKSIZE);
}

void BOOST_REGEX_CALL put_mem_block(void* block)
{
    if (kept.ended || kept.count == kKeptBlocks) {
        ::operator delete(block);
        return;
    }
    static thread_local ThreadEnd end;
    kept.blocks[kept.count++] = block;
}

} // namespace BOOST_REGEX_DETAIL_NS
} // namespace boost
