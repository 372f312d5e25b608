#ifndef TESTS_SUPPORT_REPEATED_H
#define TESTS_SUPPORT_REPEATED_H

#include <cstddef>
#include <string>

// The long and deep statements that tests and benchmarks feed the compilers are one
// piece over and over, made at their size: some are megabytes.

// The text `times` times over.
inline std::string Repeated(const std::string& text, size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// `count` pieces with the joint between each two.
inline std::string Joined(const std::string& piece, const std::string& joint, size_t count)
{
    if (count == 0)
        return "";
    std::string all;
    all.reserve(count * piece.size() + (count - 1) * joint.size());
    all += piece;
    for (size_t i = 1; i < count; ++i)
        all.append(joint).append(piece);
    return all;
}

#endif
