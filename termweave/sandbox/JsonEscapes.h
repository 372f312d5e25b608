#ifndef TERMWEAVE_SANDBOX_JSONESCAPES_H
#define TERMWEAVE_SANDBOX_JSONESCAPES_H

namespace TERMWEAVE {

// The characters a JSON string writes as a backslash and a letter, each with
// its letter: what the encoder escapes so and the decoder reads back. The
// slash is escaped too, as lua-cjson does.
constexpr char kJsonEscapes[][2] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'\b', 'b'},
                                    {'\f', 'f'}, {'\n', 'n'},  {'\r', 'r'}, {'\t', 't'}};

} // namespace TERMWEAVE

#endif
