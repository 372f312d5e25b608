#include "termweave/sandbox/LuaPattern.h"

#include <cstdio>
#include <cstring>

namespace TERMWEAVE {

namespace {

const char kEscape = '%';

// The class letters over bytes as the C locale classifies them, whatever
// locale the host has set.
bool isLower(int c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}
bool isAlpha(int c)
{
    return isLower(c) || isUpper(c);
}
bool isAlnum(int c)
{
    return isAlpha(c) || isDigit(c);
}
bool isHexDigit(int c)
{
    return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
bool isSpace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isControl(int c)
{
    return c < 0x20 || c == 0x7f;
}
bool isGraph(int c)
{
    return c > 0x20 && c < 0x7f;
}
bool isPunct(int c)
{
    return isGraph(c) && !isAlnum(c);
}
bool isZero(int c)
{
    return c == 0;
}

struct ClassRow {
    char letter;
    bool (*has)(int);
};

// 'z' is kept from Lua 5.1, as Lua 5.3 keeps it.
const ClassRow kClasses[] = {
    {'a', isAlpha}, {'c', isControl}, {'d', isDigit}, {'g', isGraph},    {'l', isLower}, {'p', isPunct},
    {'s', isSpace}, {'u', isUpper},   {'w', isAlnum}, {'x', isHexDigit}, {'z', isZero},
};

// Every byte's classes as bits, one bit per row above, so that a class test
// costs one lookup.
struct ClassTable {
    ClassTable()
    {
        for (int row = 0; row < static_cast<int>(sizeof kClasses / sizeof kClasses[0]); ++row) {
            bitOfLetter[static_cast<unsigned char>(kClasses[row].letter)] = 1u << row;
            for (int c = 0; c < 256; ++c)
                if (kClasses[row].has(c))
                    bitsOfByte[c] |= 1u << row;
        }
    }
    unsigned bitOfLetter[256] = {};
    unsigned bitsOfByte[256] = {};
};

const ClassTable& classTable()
{
    static const ClassTable table;
    return table;
}

// `%x` for the letter x: a class, its complement for the upper-case letter,
// and any other character for itself.
bool inClass(unsigned char c, unsigned char letter)
{
    const ClassTable& table = classTable();
    unsigned bit = table.bitOfLetter[isUpper(letter) ? letter | 0x20 : letter];
    if (bit == 0)
        return c == letter;
    return ((table.bitsOfByte[c] & bit) != 0) != isUpper(letter);
}

// A set from its '[' to its ']': single characters, `%x` classes and ranges
// `a-z`; a '^' after the '[' takes the complement.
bool inSet(unsigned char c, const char* p, const char* close)
{
    bool complement = p[1] == '^';
    if (complement)
        ++p;
    while (++p < close) {
        if (*p == kEscape) {
            ++p;
            if (inClass(c, static_cast<unsigned char>(*p)))
                return !complement;
        } else if (p[1] == '-' && p + 2 < close) {
            if (static_cast<unsigned char>(p[0]) <= c && c <= static_cast<unsigned char>(p[2]))
                return !complement;
            p += 2;
        } else if (static_cast<unsigned char>(*p) == c) {
            return !complement;
        }
    }
    return complement;
}

// The escapes that are items of their own rather than a character class.
bool isMatcherEscape(char kind)
{
    return kind == 'b' || kind == 'f' || isDigit(kind);
}

// The quantifiers that let an item match nothing.
bool mayBeAbsent(char quantifier)
{
    return quantifier == '*' || quantifier == '?' || quantifier == '-';
}

} // namespace

LuaPattern::LuaPattern(const char* subject, size_t subjectLength, const char* pattern, size_t patternLength,
                       long long allowance)
    : subjectStart(subject),
      subjectEnd(subject + subjectLength),
      patternStart(pattern),
      patternEnd(pattern + patternLength),
      matchEnd(nullptr),
      stepsLeft(allowance),
      stepsGiven(allowance),
      depthLeft(MAX_DEPTH),
      level(0),
      message()
{
}

LuaPattern::Outcome LuaPattern::matchAt(const char* start)
{
    level = 0;
    depthLeft = MAX_DEPTH;
    try {
        matchEnd = match(start, patternStart);
    } catch (const Stop& stop) {
        return stop.outcome;
    }
    return matchEnd != nullptr ? MATCHED : NOT_MATCHED;
}

void LuaPattern::allow(long long allowance)
{
    stepsLeft = stepsGiven = allowance;
}

void LuaPattern::spent()
{
    throw Stop{SPENT};
}

void LuaPattern::malformed(const char* text)
{
    std::snprintf(message, sizeof message, "%s", text);
    throw Stop{MALFORMED};
}

void LuaPattern::badCaptureIndex(int index)
{
    std::snprintf(message, sizeof message, "invalid capture index %%%d", index);
    throw Stop{MALFORMED};
}

// Each call keeps one alternative open until it returns; their nesting is
// bounded by the pattern, never by the subject.
const char* LuaPattern::match(const char* s, const char* p)
{
    if (depthLeft-- == 0)
        malformed("pattern too complex");
    const char* end = matchItems(s, p);
    ++depthLeft;
    return end;
}

// Walks the items one after the other; only an item that leaves a choice
// behind calls match again for the rest of the pattern.
const char* LuaPattern::matchItems(const char* s, const char* p)
{
    for (;;) {
        step();
        if (p == patternEnd)
            return s;
        switch (*p) {
        case '(':
            if (at(p + 1) == ')')
                return openCapture(s, p + 2, POSITION);
            return openCapture(s, p + 1, UNFINISHED);
        case ')':
            return closeCapture(s, p + 1);
        case '$':
            if (p + 1 == patternEnd)
                return s == subjectEnd ? s : nullptr;
            break;
        case kEscape:
            if (!isMatcherEscape(at(p + 1)))
                break;
            s = matchEscape(s, p);
            if (s == nullptr)
                return nullptr;
            continue;
        default:
            break;
        }
        const char* itemEnd = endOfItem(p);
        char quantifier = at(itemEnd);
        if (!matchesOne(s, p, itemEnd)) {
            if (!mayBeAbsent(quantifier))
                return nullptr;
            p = itemEnd + 1;
            continue;
        }
        switch (quantifier) {
        case '?':
            if (const char* end = match(s + 1, itemEnd + 1))
                return end;
            p = itemEnd + 1;
            continue;
        case '+':
            return longest(s + 1, p, itemEnd);
        case '*':
            return longest(s, p, itemEnd);
        case '-':
            return shortest(s, p, itemEnd);
        default:
            ++s;
            p = itemEnd;
            continue;
        }
    }
}

// `%b`, `%f` and back references, which move `p` past themselves.
const char* LuaPattern::matchEscape(const char* s, const char*& p)
{
    char kind = p[1];
    if (kind == 'b') {
        s = balanced(s, p + 2);
        p += 4;
        return s;
    }
    if (kind == 'f')
        return frontier(s, p);
    s = backReference(s, kind);
    p += 2;
    return s;
}

const char* LuaPattern::openCapture(const char* s, const char* p, ptrdiff_t length)
{
    if (level >= MAX_CAPTURES)
        malformed("too many captures");
    captures[level] = {s, length};
    ++level;
    const char* end = match(s, p);
    if (end == nullptr)
        --level;
    return end;
}

const char* LuaPattern::closeCapture(const char* s, const char* p)
{
    int open = level - 1;
    while (open >= 0 && captures[open].length != UNFINISHED)
        --open;
    if (open < 0)
        malformed("invalid pattern capture");
    captures[open].length = s - captures[open].start;
    const char* end = match(s, p);
    if (end == nullptr)
        captures[open].length = UNFINISHED;
    return end;
}

// `%bxy` from its x: the text up to the y that balances it.
const char* LuaPattern::balanced(const char* s, const char* p)
{
    if (p + 1 >= patternEnd)
        malformed("malformed pattern (missing arguments to '%b')");
    if (s >= subjectEnd || *s != p[0])
        return nullptr;
    char open = p[0];
    char close = p[1];
    ptrdiff_t depth = 1;
    while (++s < subjectEnd) {
        step();
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// `%f[set]`: the place where the character before is not in the set and the
// one at `s` is; the ends of the subject count as '\0'.
const char* LuaPattern::frontier(const char* s, const char*& p)
{
    p += 2;
    if (at(p) != '[')
        malformed("missing '[' after '%f' in pattern");
    const char* itemEnd = endOfItem(p);
    unsigned char before = s == subjectStart ? '\0' : static_cast<unsigned char>(s[-1]);
    unsigned char here = s < subjectEnd ? static_cast<unsigned char>(*s) : '\0';
    step(2 * (itemEnd - p));
    bool found = !inSet(before, p, itemEnd - 1) && inSet(here, p, itemEnd - 1);
    p = itemEnd;
    return found ? s : nullptr;
}

const char* LuaPattern::backReference(const char* s, char digit)
{
    int index = digit - '1';
    if (index < 0 || index >= level || captures[index].length == UNFINISHED)
        badCaptureIndex(index + 1);
    ptrdiff_t length = captures[index].length;
    // A position capture holds no text, so nothing repeats it.
    if (length < 0 || subjectEnd - s < length)
        return nullptr;
    step(length);
    return std::memcmp(captures[index].start, s, static_cast<size_t>(length)) == 0 ? s + length : nullptr;
}

// `x*` and `x+`: as many x as there are, then one fewer at a time.
const char* LuaPattern::longest(const char* s, const char* p, const char* itemEnd)
{
    ptrdiff_t count = 0;
    while (matchesOne(s + count, p, itemEnd))
        ++count;
    for (; count >= 0; --count) {
        if (const char* end = match(s + count, itemEnd + 1))
            return end;
    }
    return nullptr;
}

// `x-`: as few x as the rest of the pattern allows.
const char* LuaPattern::shortest(const char* s, const char* p, const char* itemEnd)
{
    for (;;) {
        if (const char* end = match(s, itemEnd + 1))
            return end;
        if (!matchesOne(s, p, itemEnd))
            return nullptr;
        ++s;
    }
}

bool LuaPattern::matchesOne(const char* s, const char* p, const char* itemEnd)
{
    if (s >= subjectEnd)
        return false;
    step();
    unsigned char c = static_cast<unsigned char>(*s);
    switch (*p) {
    case '.':
        return true;
    case kEscape:
        return inClass(c, static_cast<unsigned char>(p[1]));
    case '[': // a set is walked whole at each character
        step(itemEnd - p);
        return inSet(c, p, itemEnd - 1);
    default:
        return static_cast<unsigned char>(*p) == c;
    }
}

// Where the single-character item at `p` ends: after `%x`, after a set's
// ']' (a ']' first in the set, or escaped, belongs to it), else after p.
const char* LuaPattern::endOfItem(const char* p)
{
    char first = *p++;
    if (first == kEscape) {
        if (p == patternEnd)
            malformed("malformed pattern (ends with '%')");
        return p + 1;
    }
    if (first != '[')
        return p;
    const char* set = p;
    if (at(p) == '^')
        ++p;
    do {
        if (p == patternEnd)
            malformed("malformed pattern (missing ']')");
        if (*p++ == kEscape && p < patternEnd)
            ++p;
    } while (at(p) != ']');
    step(p - set); // found again at every character the set is tried on
    return p + 1;
}

} // namespace TERMWEAVE
