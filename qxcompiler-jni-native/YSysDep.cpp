/*
 * Wrappers over the C heap; Calloc's zeroed blocks keep copied texts terminated.
 */
#include "qxcompiler-jni-native/YSysDep.h"

#include <cstdlib>

void* YSysDep::Malloc(unsigned int size)
{
    return std::malloc(size);
}

void* YSysDep::Calloc(unsigned int size)
{
    return std::calloc(size, 1);
}

void YSysDep::Free(void* block)
{
    std::free(block);
}
