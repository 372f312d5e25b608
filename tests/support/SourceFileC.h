#ifndef TESTS_SUPPORT_SOURCEFILEC_H
#define TESTS_SUPPORT_SOURCEFILEC_H

/* The C test programs read their inputs from the source tree, which QX_SOURCE_DIR
 * names. */
#include <stdio.h>
#include <stdlib.h>

/* A whole file of the source tree, zero-terminated, its size in `size` when given;
 * the program ends when it cannot be read. */
static char* ReadSourceFile(const char* path, size_t* size)
{
    char full[1024];
    snprintf(full, sizeof full, "%s/%s", QX_SOURCE_DIR, path);
    FILE* in = fopen(full, "rb");
    if (!in) {
        fprintf(stderr, "cannot read %s\n", full);
        exit(2);
    }
    fseek(in, 0, SEEK_END);
    const long length = ftell(in);
    fseek(in, 0, SEEK_SET);
    char* text = calloc((size_t)length + 1, 1);
    if (fread(text, 1, (size_t)length, in) != (size_t)length)
        exit(2);
    fclose(in);
    if (size)
        *size = (size_t)length;
    return text;
}

#endif
