/* The YLC reader for tests written in C. */
#ifndef TESTS_SUPPORT_YLCREADERC_H
#define TESTS_SUPPORT_YLCREADERC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define YLC_MAX_TABLES 16

/* What the reader found in a YLC file. */
typedef struct {
    int crcMatches;    /* the stored CRC-16 is that of every byte after it */
    int lengthMatches; /* the stored total length is the file's length */
    int checkValue;    /* of the VM header */
    int vmFileType;
    int tableCount;
    int tableTypes[YLC_MAX_TABLES];
    int tablesDecode; /* every table is well-formed MessagePack that fills it exactly */
} YlcSummary;

/* Reads the file back. The empty text when its headers and table directory are
 * sound, else what is malformed; the text stays valid until the next call. */
const char* YlcSummarize(const char* data, size_t length, YlcSummary* summary);

#ifdef __cplusplus
}
#endif

#endif
