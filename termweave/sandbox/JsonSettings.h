#ifndef TERMWEAVE_SANDBOX_JSONSETTINGS_H
#define TERMWEAVE_SANDBOX_JSONSETTINGS_H

namespace TERMWEAVE {

// The deepest nesting of JSON the script may read or write, and the default
// of both depth settings: scripts may lower it but not raise it.
const int kJsonMaxDepth = 1000;
// The most significant digits a number is written with, and the default.
const int kJsonMaxPrecision = 14;

// The characters a JSON string writes as a backslash and a letter, each with
// its letter: what the encoder escapes so and the decoder reads back. The
// slash is escaped too, as lua-cjson does.
constexpr char kJsonEscapes[][2] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'\b', 'b'},
                                    {'\f', 'f'}, {'\n', 'n'},  {'\r', 'r'}, {'\t', 't'}};

// What a cjson module's setting functions change, one record per module:
// cjson.new makes a module with a record of its own.
struct JsonSettings {
    enum InvalidNumbers { REFUSED, WRITTEN, AS_NULL };

    // A table whose highest index passes both ratio times its entries and
    // safe is excessively sparse: written as an object when converted, else
    // refused. A ratio of 0 lets every array through.
    bool sparseConverted = false;
    int sparseRatio = 2;
    int sparseSafe = 10;
    int encodeMaxDepth = kJsonMaxDepth;
    int decodeMaxDepth = kJsonMaxDepth;
    int precision = kJsonMaxPrecision;
    // Asked and answered for scripts that set it; the text is built in the
    // script's memory on every call and nothing is kept between calls.
    bool keepBuffer = true;
    InvalidNumbers encodeInvalid = REFUSED;
    // Hexadecimal, infinity, NaN, a leading plus or zeros.
    bool decodeInvalid = true;
};

} // namespace TERMWEAVE

#endif
