#ifndef TERMWEAVE_UNSAFECHARACTERS_H
#define TERMWEAVE_UNSAFECHARACTERS_H

// The characters a text from outside must never show raw: on a terminal, in a log or in
// a file name. Header-only, so that a front end that links only the compiler reads the
// same table as the engine's log records.

namespace TERMWEAVE {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Controls act on a terminal; the others show nothing, or show the text around them in
// another order than it is written ("a\u202Eplm.txt" shows as "atxt.lmp").
inline constexpr CodePointRange kUnsafeToShow[] = {
    {0x0000, 0x001F}, // C0 controls
    {0x007F, 0x009F}, // DEL and C1 controls
    {0x061C, 0x061C}, // Arabic letter mark
    {0x200B, 0x200F}, // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x2028, 0x202E}, // line and paragraph separators; embeddings, overrides and their end
    {0x2060, 0x2069}, // word joiner, invisible operators; isolates and their end
    {0xFEFF, 0xFEFF}, // zero-width no-break space, the byte-order mark
};

constexpr bool isUnsafeToShow(char32_t character)
{
    for (const CodePointRange& range : kUnsafeToShow)
        if (character >= range.first && character <= range.last)
            return true;
    return false;
}

} // namespace TERMWEAVE

#endif
