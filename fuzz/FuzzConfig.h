#ifndef FUZZ_FUZZCONFIG_H
#define FUZZ_FUZZCONFIG_H

#include <map>
#include <string>

#include "seedtables/YConfigType.h"

// The configuration of one fuzzed compile, read from the first two bytes of the
// input so that the log listings, the table selection, the statement size limit,
// the trigger limit and the statement numbers all get their share of inputs.
inline std::map<YConfigType, std::string> FuzzConfig(const std::string& input)
{
    const unsigned first = input.size() > 0 ? static_cast<unsigned char>(input[0]) : 3;
    const unsigned second = input.size() > 1 ? static_cast<unsigned char>(input[1]) : 0;
    return {
        {Y_CONFIG_LOGOUT_LEVEL, std::to_string(first % 4)},
        {Y_CONFIG_VM_FILE_VAR, std::to_string(7 - (first >> 2) % 8)},
        {Y_CONFIG_VM_FILE_FUN, std::to_string(7 - (first >> 5) % 8)},
        {Y_CONFIG_MAX_LOGIC_SEG_BYTES, std::to_string(second % 8 == 0 ? second / 8 : 0)},
        {Y_CONFIG_MAX_LOGIC_TRIGGERED, std::to_string(second % 8 == 1 ? second / 8 : 0)},
        {Y_CONFIG_LOGIC_NO, std::to_string(second % 2)},
    };
}

#endif
