/*
 * Stores a node list's pointers in one block. A block of exactly two slots comes from the pool for
 * FirstRoom, any other size from operator new. TakeRoom and GiveRoom choose the source by the room
 * alone, so a block must be given back with the room it was taken for. insert doubles the room,
 * starting from two, and shifts the tail up.
 */
#include "language/NodeList.h"

#include <algorithm>
#include <limits>
#include <new>

#include "language/BlockPool.h"

namespace LanugageV4 {

namespace {

// The room every list starts with.
constexpr std::size_t kFirstRoom = 2;

struct FirstRoom {
    CSyntaxTreeNode* items[kFirstRoom];
};

CSyntaxTreeNode** TakeRoom(std::size_t room)
{
    if (room == kFirstRoom)
        return static_cast<CSyntaxTreeNode**>(CBlockPool::For<FirstRoom>().Allocate(sizeof(FirstRoom)));
    return static_cast<CSyntaxTreeNode**>(::operator new(room * sizeof(CSyntaxTreeNode*)));
}

void GiveRoom(CSyntaxTreeNode** items, std::size_t room) noexcept
{
    if (room == kFirstRoom)
        CBlockPool::For<FirstRoom>().Release(items, sizeof(FirstRoom));
    else
        ::operator delete(items);
}

} // namespace

CNodeList::~CNodeList()
{
    clear();
}

void CNodeList::reserve(std::size_t wanted)
{
    if (wanted <= room)
        return;
    // Room and count are kept in 32 bits, so a larger request fails as an allocation failure.
    if (wanted > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    // Any request smaller than two still takes the two-slot pool block; reserve(1) gives room 2.
    const std::size_t grown = std::max<std::size_t>(wanted, kFirstRoom);
    CSyntaxTreeNode** moved = TakeRoom(grown);
    std::copy(items, items + count, moved);
    // The old block is given back only after its pointers are copied out.
    if (items)
        GiveRoom(items, room);
    items = moved;
    room = static_cast<std::uint32_t>(grown);
}

void CNodeList::push_back(CSyntaxTreeNode* node)
{
    insert(end(), node);
}

CNodeList::iterator CNodeList::insert(const_iterator at, CSyntaxTreeNode* node)
{
    const std::size_t index = static_cast<std::size_t>(at - items);
    // A full list doubles: room 0 becomes 2 from the pool, and room 2 with two items becomes 4
    // from the heap.
    if (count == room)
        reserve(room == 0 ? kFirstRoom : std::size_t{room} * 2);
    std::copy_backward(items + index, items + count, items + count + 1);
    items[index] = node;
    ++count;
    return items + index;
}

CNodeList::iterator CNodeList::erase(const_iterator at)
{
    const std::size_t index = static_cast<std::size_t>(at - items);
    // The tail moves down one slot; the room never shrinks.
    std::copy(items + index + 1, items + count, items + index);
    --count;
    return items + index;
}

void CNodeList::clear()
{
    // The block is released with the current room, which matches the size it was taken with.
    if (items)
        GiveRoom(items, room);
    items = nullptr;
    count = 0;
    room = 0;
}

} // namespace LanugageV4
