/*
 * Formats each cached item as a comma followed by its JSON, then frames the joined text as an
 * array when it is flushed.
 */
#include "qxcompiler-jni-native/JsonArrayOutputBuffer.h"

#include <cstring>

#include "qxcompiler-jni-native/JsonSerializable.h"
#include "qxcompiler-jni-native/YSysDep.h"

namespace {

// `first`, then the text from `skip` on, then `last`; null when the memory is
// exhausted.
char* Framed(char first, const char* text, size_t skip, const char* last)
{
    const size_t body = std::strlen(text + skip);
    const size_t tail = std::strlen(last);
    // The block holds one byte for `first`, the body, the tail and a terminator, which Calloc's
    // zeroing supplies.
    auto* framed = static_cast<char*>(YSysDep::Calloc(static_cast<unsigned int>(1 + body + tail + 1)));
    if (!framed)
        return nullptr;
    framed[0] = first;
    std::memcpy(framed + 1, text + skip, body);
    std::memcpy(framed + 1 + body, last, tail);
    return framed;
}

} // namespace

JsonArrayOutputBuffer::JsonArrayOutputBuffer(unsigned int size) : AbsOutputBuffer(size) {}

char* JsonArrayOutputBuffer::fmtin(void* item)
{
    char* json = static_cast<JsonSerializable*>(item)->Convert2JsonStr();
    if (!json)
        return nullptr;
    char* text = Framed(',', json, 0, "");
    // The item's own JSON block is released once copied; only the framed copy goes on.
    YSysDep::Free(json);
    return text;
}

char* JsonArrayOutputBuffer::beforeflush(char* text)
{
    // An empty cache gives "[]", while ",A,B" skips its comma and becomes "[A,B]".
    return Framed('[', text, *text ? 1 : 0, "]");
}
