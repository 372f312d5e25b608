#ifndef MAKEFILE_YFILE_H
#define MAKEFILE_YFILE_H

#include <cstdint>

// One file handed to or from the rule-language compiler. On input the data is the
// zero-terminated table text; on output it is a calloc'ed buffer that the receiver
// releases with free().
struct _YFile {
    char* data = nullptr;
    uint32_t length = 0;
};

// Keys of the compiler's output map.
enum Y_FILE_TYPE {
    Y_FILE_TYPE_YLC = 0, // the YLC file bytes
    Y_FILE_TYPE_MONI = 1 // the JSON list of variables and functions, zero byte included
};

#endif
