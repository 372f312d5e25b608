#ifndef TERMWEAVE_JSONSYNTAX_H
#define TERMWEAVE_JSONSYNTAX_H

namespace TERMWEAVE {

// Which texts are JSON, read without making anything. cJSON answers null both for a
// text that is no JSON and for one it found no memory for: a text this reader takes
// is one that cJSON reads whenever it has the memory, so that a null parse of it is
// memory that ran out. It is never more lenient than cJSON and in places stricter,
// which costs no more than a refusal told as a text that is no JSON: it reads the
// numbers of RFC 8259 only (cJSON takes 01, 1. and -.5), of at most
// kLongestNumber characters; a \u escape of four hex digits only (cJSON reads other
// characters as zero digits); white space of RFC 8259 only (cJSON skips every byte
// up to the blank). Like cJSON, it takes any other byte inside a string, a lone
// surrogate escape nowhere, one byte-order mark before the value, and values nested
// CJSON_NESTING_LIMIT deep at most. It keeps no list and never recurses: its time
// grows with the text, its stack not at all.
class JsonSyntax {
public:
    // Characters of the longest number read: some builds of cJSON read no more of one.
    static constexpr int kLongestNumber = 63;

    JsonSyntax() = delete;

    // Where the value at the start of the zero-terminated `text` ends, white space
    // behind it included: the end of the text when the value is all it holds, as
    // cJSON_ParseWithOpts requires when asked to; null when no value begins there.
    static const char* ValueEnd(const char* text);
};

} // namespace TERMWEAVE

#endif
