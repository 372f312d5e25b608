#ifndef TERMWEAVE_SANDBOX_JSONSETTINGS_H
#define TERMWEAVE_SANDBOX_JSONSETTINGS_H

#include "termweave/sandbox/ScriptLimits.h"

namespace TERMWEAVE {

// The most significant digits a number is written with, and the default.
const int kJsonMaxPrecision = 14;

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
