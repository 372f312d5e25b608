/* Compiles a home through the C interface and writes the YLC file of each output
 * group into a folder: compile_home user.txt system.json project.json folder */
#include <cjson/cJSON.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qxcompiler/CQxCompiler.h"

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

/* Without a callback the library prints every record on standard output; this one
 * keeps quiet, and a failure is told by CqxGetErr. */
static void Quiet(const char* sourceId, const char* text, void* user)
{
    (void)sourceId;
    (void)text;
    (void)user;
}

/* Writes folder/<ylcId>.ylc for each entry; the ids come from your own project file
 * and are taken only when they are plain words. */
static int WriteGroups(const cJSON* files, const char* folder)
{
    static const char plain[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    const cJSON* file;
    cJSON_ArrayForEach(file, files)
    {
        const char* id = cJSON_GetStringValue(cJSON_GetObjectItem(file, "ylcId"));
        const char* content = cJSON_GetStringValue(cJSON_GetObjectItem(file, "content"));
        if (!id || !content || !*id || strspn(id, plain) != strlen(id))
            return 1;
        unsigned char* bytes = malloc(strlen(content) + 1);
        if (!bytes)
            return 1;
        const size_t size = DecodeBase64(content, bytes);
        char path[4096];
        snprintf(path, sizeof path, "%s/%s.ylc", folder, id);
        FILE* out = fopen(path, "wb");
        const bool written = out && fwrite(bytes, 1, size, out) == size;
        const bool closed = out && fclose(out) == 0;
        free(bytes);
        if (!written || !closed)
            return 1;
        printf("%s: %zu bytes\n", path, size);
    }
    return 0;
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

    CqxSetLogout("myhome", Quiet, NULL);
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
        const char* why = CqxGetErr(&length);
        fprintf(stderr, "编译失败！%s\n", why ? why : "");
        FreeCqxData(why);
    }
    FreeCqxData(answer);
    FreeCqxQXCompile();
    return status;
}
