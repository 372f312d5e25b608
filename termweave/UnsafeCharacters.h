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
// another order than it is written ("a\u202Eplm.txt" shows as "atxt.lmp"). Those that
// show nothing are Unicode's default-ignorable code points, and the format characters
// and fillers that are blank wherever they stand: a name that holds one looks like the
// name without it.
inline constexpr CodePointRange kUnsafeToShow[] = {
    {0x0000, 0x001F},   // C0 controls
    {0x007F, 0x009F},   // DEL and C1 controls
    {0x00AD, 0x00AD},   // soft hyphen
    {0x034F, 0x034F},   // combining grapheme joiner
    {0x061C, 0x061C},   // Arabic letter mark
    {0x115F, 0x1160},   // Hangul choseong and jungseong fillers
    {0x17B4, 0x17B5},   // Khmer inherent vowels
    {0x180B, 0x180F},   // Mongolian free variation selectors and vowel separator
    {0x200B, 0x200F},   // zero-width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x2028, 0x202E},   // line and paragraph separators; embeddings, overrides and their end
    {0x2060, 0x206F},   // word joiner, invisible operators; isolates and their end; deprecated format controls
    {0x2800, 0x2800},   // braille pattern blank
    {0x3164, 0x3164},   // Hangul filler
    {0xFE00, 0xFE0F},   // variation selectors
    {0xFEFF, 0xFEFF},   // zero-width no-break space, the byte-order mark
    {0xFFA0, 0xFFA0},   // halfwidth Hangul filler
    {0xFFF0, 0xFFFB},   // unassigned specials; interlinear annotation anchor, separator and terminator
    {0x13430, 0x1343F}, // Egyptian hieroglyph format controls
    {0x16FE4, 0x16FE4}, // Khitan small script filler
    {0x1BCA0, 0x1BCA3}, // shorthand format controls
    {0x1D173, 0x1D17A}, // musical symbol format controls: beams, ties, slurs, phrases
    {0xE0000, 0xE0FFF}, // tags, variation selectors supplement, and the block's unassigned rest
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
