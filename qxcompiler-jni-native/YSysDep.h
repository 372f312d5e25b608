#ifndef QXCOMPILER_JNI_NATIVE_YSYSDEP_H
#define QXCOMPILER_JNI_NATIVE_YSYSDEP_H

// The heap of the bridge's text blocks: every block one part makes and another
// releases comes from here, so both sides agree on the allocator.
class YSysDep {
public:
    YSysDep() = delete;

    // Null when the memory is exhausted.
    static void* Malloc(unsigned int size);
    // A zeroed block; null when the memory is exhausted.
    static void* Calloc(unsigned int size);
    // Null is ignored.
    static void Free(void* block);
};

#endif
