#ifndef LANGUAGE_NODELIST_H
#define LANGUAGE_NODELIST_H

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace LanugageV4 {

class CSyntaxTreeNode;

// The children or the brackets of a tree node, in order. A compile keeps a list
// in every node of every statement, and most lists hold a pair (the operands of an
// operator, the brackets of a call or of a bracketed expression), so a list is 16
// bytes and its first room, for two, comes from a pool of its own; a longer list
// takes its room from the heap. It offers the part of a vector's interface that
// the passes use.
class CNodeList {
public:
    using value_type = CSyntaxTreeNode*;
    using iterator = CSyntaxTreeNode**;
    using const_iterator = CSyntaxTreeNode* const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    CNodeList() = default;
    ~CNodeList();
    CNodeList(const CNodeList&) = delete;
    CNodeList& operator=(const CNodeList&) = delete;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::size_t capacity() const { return room; }

    iterator begin() { return items; }
    iterator end() { return items + count; }
    const_iterator begin() const { return items; }
    const_iterator end() const { return items + count; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    CSyntaxTreeNode** data() { return items; }
    CSyntaxTreeNode* const* data() const { return items; }
    CSyntaxTreeNode*& operator[](std::size_t index) { return items[index]; }
    CSyntaxTreeNode* operator[](std::size_t index) const { return items[index]; }
    CSyntaxTreeNode*& front() { return items[0]; }
    CSyntaxTreeNode* front() const { return items[0]; }
    CSyntaxTreeNode*& back() { return items[count - 1]; }
    CSyntaxTreeNode* back() const { return items[count - 1]; }

    void reserve(std::size_t wanted);
    void push_back(CSyntaxTreeNode* node);
    void pop_back() { --count; }
    iterator insert(const_iterator at, CSyntaxTreeNode* node);
    iterator erase(const_iterator at);
    // Empties the list and gives its room back.
    void clear();

private:
    CSyntaxTreeNode** items = nullptr;
    std::uint32_t count = 0;
    std::uint32_t room = 0;
};

} // namespace LanugageV4

#endif
