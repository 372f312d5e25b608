/* Compiles a home through the C interface and writes the YLC file of each output
 * group into a folder: compile_home user.txt system.json project.json folder
 * It shows the Warnings and Errors of the compile, and writes the files as one set:
 * each under a name of its own first, and all take their names once all are
 * written, so that a run that fails leaves the folder as it was. */
#include <cjson/cJSON.h>
#include <errno.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qxcompiler/CQxCompiler.h"

/* The ending of a file until the whole set is written. */
static const char kUnfinished[] = ".part";

/* A group's file: where it goes, where it is written first, and its size. */
struct Output {
    char path[4096];
    char unfinished[4096 + sizeof kUnfinished];
    size_t size;
};

/* The whole file as a zero-terminated text, or null. */
static char* ReadFile(const char* path)
{
    FILE* in = fopen(path, "rb");
    if (!in)
        return NULL;
    char* text = calloc(1, 1);
    size_t size = 0;
    char chunk[4096];
    size_t got;
    while (text && (got = fread(chunk, 1, sizeof chunk, in)) > 0) {
        char* grown = realloc(text, size + got + 1);
        if (!grown) {
            free(text);
            text = NULL;
            break;
        }
        text = grown;
        memcpy(text + size, chunk, got);
        size += got;
        text[size] = '\0';
    }
    fclose(in);
    return text;
}

/* Standard Base64 into bytes; returns their count. */
static size_t DecodeBase64(const char* text, unsigned char* bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t count = 0;
    unsigned bits = 0;
    int held = 0;
    for (; *text && *text != '='; ++text) {
        const char* at = strchr(alphabet, *text);
        if (!at)
            break;
        bits = (bits << 6 | (unsigned)(at - alphabet)) & 0xFFFFFFu;
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes[count++] = (unsigned char)(bits >> held);
        }
    }
    return count;
}

static bool StartsWith(const char* text, const char* start)
{
    return strncmp(text, start, strlen(start)) == 0;
}

/* Shows each Warning and Error record as the line qxCLI prints for it: the library
 * has escaped and cut what the record quotes. The level stands behind the
 * statement, module, line and position, none of which holds text of the user's. */
static void ShowRecord(const char* sourceId, const char* text, void* user)
{
    static const char field[] = ";日志等级:";
    const char* at = strstr(text, field);
    const char* level = at ? at + strlen(field) : "";
    (void)sourceId;
    (void)user;
    if (StartsWith(level, "Warning;") || StartsWith(level, "Error;"))
        fprintf(stderr, "%s\n", text);
}

/* Writes the bytes to a new file; false, with errno set, when not all are written. */
static bool WriteBytes(const char* path, const unsigned char* bytes, size_t size)
{
    FILE* out = fopen(path, "wb");
    if (!out)
        return false;
    const bool written = fwrite(bytes, 1, size, out) == size;
    return fclose(out) == 0 && written;
}

/* Writes the number-th group's file under its unfinished name; false, after saying
 * why, when it cannot. The ids come from your own project file and are taken only
 * when they are plain words, so that none names a file outside the folder; the
 * compile has refused a project that names two groups alike (error 135), so no
 * group's file takes the place of another's. */
static bool WriteUnfinished(const cJSON* group, int number, const char* folder, struct Output* outputs)
{
    static const char plain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    struct Output* output = &outputs[number - 1];
    const char* id = cJSON_GetStringValue(cJSON_GetObjectItem(group, "ylcId"));
    const char* content = cJSON_GetStringValue(cJSON_GetObjectItem(group, "content"));
    if (!id || !*id || strspn(id, plain) != strlen(id)) {
        fprintf(stderr, "output group %d: its id is no plain word of A-Z, a-z, 0-9, _ and -\n", number);
        return false;
    }
    const int length = snprintf(output->path, sizeof output->path, "%s/%s.ylc", folder, id);
    if (length < 0 || (size_t)length >= sizeof output->path) {
        fprintf(stderr, "output group %d: the path of its file is too long\n", number);
        return false;
    }
    snprintf(output->unfinished, sizeof output->unfinished, "%s%s", output->path, kUnfinished);
    unsigned char* bytes = content ? malloc(strlen(content) + 1) : NULL;
    if (!bytes) {
        fprintf(stderr, "output group %d: its file cannot be decoded\n", number);
        return false;
    }
    output->size = DecodeBase64(content, bytes);
    const bool written = WriteBytes(output->unfinished, bytes, output->size);
    const int error = errno;
    free(bytes);
    if (!written) {
        fprintf(stderr, "cannot write %s: %s\n", output->path, strerror(error));
        remove(output->unfinished);
    }
    return written;
}

/* Writes folder/<ylcId>.ylc for each group, all of them or none. Should a file fail
 * to take its name once all are written (a folder of that name stands there, say),
 * the lines on standard output name the files that took theirs. */
static int WriteGroups(const cJSON* groups, const char* folder)
{
    const int count = cJSON_GetArraySize(groups);
    struct Output* outputs = count > 0 ? calloc((size_t)count, sizeof *outputs) : NULL;
    if (!outputs) {
        fprintf(stderr, "the answer lists no YLC file that could be written\n");
        return 1;
    }
    int written = 0;
    const cJSON* group;
    cJSON_ArrayForEach(group, groups)
    {
        if (!WriteUnfinished(group, written + 1, folder, outputs))
            break;
        ++written;
    }
    int named = 0;
    if (written == count) {
        while (named < count && rename(outputs[named].unfinished, outputs[named].path) == 0) {
            printf("%s: %zu bytes\n", outputs[named].path, outputs[named].size);
            ++named;
        }
        if (named < count)
            fprintf(stderr, "cannot write %s: %s\n", outputs[named].path, strerror(errno));
    }
    for (int i = named; i < written; ++i)
        remove(outputs[i].unfinished);
    free(outputs);
    if (named == count)
        return 0;
    fprintf(stderr, "%d of %d files written in %s\n", named, count, folder);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: compile_home user.txt system.json project.json folder\n");
        return 2;
    }
    static const char* const members[] = {"QX_FILE_TYPE_USER", "QX_FILE_TYPE_SYSTEM", "QX_FILE_TYPE_PROJECT"};
    cJSON* request = cJSON_CreateObject();
    for (int i = 0; i < 3; ++i) {
        char* text = ReadFile(argv[i + 1]);
        if (!text) {
            fprintf(stderr, "cannot read %s\n", argv[i + 1]);
            cJSON_Delete(request);
            return 1;
        }
        cJSON_AddStringToObject(request, members[i], text);
        free(text);
    }
    char* requestText = cJSON_PrintUnformatted(request);
    cJSON_Delete(request);

    CqxSetLogout("myhome", ShowRecord, NULL);
    bool ok = false;
    int length = 0;
    const char* answer = CqxCompile(requestText, &ok, &length);
    cJSON_free(requestText);

    int status = 1;
    if (ok) {
        cJSON* files = cJSON_Parse(answer);
        status = WriteGroups(cJSON_GetObjectItem(files, "QX_FILE_TYPE_YLC"), argv[4]);
        cJSON_Delete(files);
    } else {
        /* A compile that fails has shown its Error; a refused call logs nothing. */
        const char* why = answer ? NULL : CqxGetErr(&length);
        fprintf(stderr, "编译失败！%s\n", why ? why : "");
        FreeCqxData(why);
    }
    FreeCqxData(answer);
    FreeCqxQXCompile();
    return status;
}
