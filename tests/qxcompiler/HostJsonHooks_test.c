/* A host that uses cJSON itself, with allocation hooks of its own: each block its
 * hooks make has a header of 16 bytes before it, and a block without one aborts the
 * program when it reaches them. The host sets its hooks before its first request
 * ("before") or after one ("after"), makes trees of its own around its requests,
 * compiles the example home and lists a statement's tokens through the C interface,
 * and releases its trees: the library neither takes the hooks away nor gives them a
 * block they did not make, nor keeps one past its request. */
#include "qxcompiler/CQxCompiler.h"

#include <cjson/cJSON.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tests/support/SourceFileC.h"

#define HEADER_BYTES 16

static const char kMark[HEADER_BYTES] = "host json block";

static long liveBlocks = 0;
static int failed = 0;

static void Check(int condition, const char* what, int line)
{
    if (condition)
        return;
    ++failed;
    fprintf(stderr, "HostJsonHooks_test.c:%d: %s\n", line, what);
}

#define CHECK(condition) Check((condition) != 0, #condition, __LINE__)

static void* HostAllocate(size_t bytes)
{
    char* block = malloc(HEADER_BYTES + bytes);
    if (!block)
        return NULL;
    memcpy(block, kMark, HEADER_BYTES);
    ++liveBlocks;
    return block + HEADER_BYTES;
}

static void HostRelease(void* pointer)
{
    if (!pointer)
        return;
    char* block = (char*)pointer - HEADER_BYTES;
    if (memcmp(block, kMark, HEADER_BYTES) != 0) {
        fputs("HostJsonHooks_test: the hooks were handed a block they did not make\n", stderr);
        abort();
    }
    memset(block, 0, HEADER_BYTES);
    --liveBlocks;
    free(block);
}

static void SetHostHooks(void)
{
    cJSON_Hooks hooks = {HostAllocate, HostRelease};
    cJSON_InitHooks(&hooks);
}

/* A tree of the host's own, as a host keeps one beside its requests. */
static cJSON* HostTree(const char* name)
{
    cJSON* tree = cJSON_CreateObject();
    cJSON_AddStringToObject(tree, "name", name);
    cJSON* list = cJSON_AddArrayToObject(tree, "list");
    for (int i = 0; i < 3; ++i)
        cJSON_AddItemToArray(list, cJSON_CreateNumber(i));
    CHECK(cJSON_GetArraySize(list) == 3);
    return tree;
}

/* The example home as a request, made with cJSON's hooks of the moment; without its
 * project, the project's defaults. */
static char* HomeRequest(int withProject)
{
    const char* members[] = {"QX_FILE_TYPE_USER", "QX_FILE_TYPE_SYSTEM", "QX_FILE_TYPE_PROJECT"};
    const char* files[] = {"examples/home/user.txt", "examples/home/system.json", "examples/home/project.json"};
    cJSON* request = cJSON_CreateObject();
    for (int i = 0; i < (withProject ? 3 : 2); ++i) {
        char* text = ReadSourceFile(files[i], NULL);
        cJSON_AddStringToObject(request, members[i], text);
        free(text);
    }
    char* printed = cJSON_PrintUnformatted(request);
    cJSON_Delete(request);
    return printed;
}

/* A token list and a compile of the home, each on a compiler of its own, their answers
 * read with cJSON. The compile's compiler stays, with whatever it kept, until the next
 * requests or the end. */
static void RequestsOfTheHome(void)
{
    FreeCqxQXCompile();
    char* request = HomeRequest(0);
    int length = 0;
    const char* tokens = CqxGetTokenList(request, "卧室人感是有人", "夜间时段", "打开卧室灯", "", &length);
    CHECK(tokens && length > 0);
    cJSON* trees = cJSON_Parse(tokens);
    CHECK(cJSON_IsObject(cJSON_GetObjectItemCaseSensitive(trees, "eventCondition")));
    cJSON_Delete(trees);
    FreeCqxData(tokens);
    cJSON_free(request);
    FreeCqxQXCompile();

    request = HomeRequest(1);
    bool ok = false;
    const char* answer = CqxCompile(request, &ok, &length);
    CHECK(ok);
    cJSON* files = cJSON_Parse(answer);
    CHECK(cJSON_GetArraySize(cJSON_GetObjectItemCaseSensitive(files, "QX_FILE_TYPE_YLC")) == 2);
    cJSON_Delete(files);
    FreeCqxData(answer);
    cJSON_free(request);
}

static void Quiet(const char* sourceId, const char* text, void* user)
{
    (void)sourceId;
    (void)text;
    (void)user;
}

int main(int argc, char** argv)
{
    const int hooksFirst = argc == 2 && strcmp(argv[1], "before") == 0;
    if (argc != 2 || (!hooksFirst && strcmp(argv[1], "after") != 0)) {
        fputs("usage: qxcompiler_hostjsonhooks_test before|after\n", stderr);
        return 2;
    }
    CqxSetLogout("host", Quiet, NULL);
    if (!hooksFirst)
        RequestsOfTheHome();
    SetHostHooks();
    cJSON* early = HostTree("early");
    RequestsOfTheHome();
    cJSON* late = HostTree("late");
    cJSON_Delete(early);
    cJSON_Delete(late);
    FreeCqxQXCompile();
    CHECK(liveBlocks == 0);

    printf("hostjsonhooks_test %s: %s\n", argv[1], failed == 0 ? "passed" : "failed");
    return failed == 0 ? 0 : 1;
}
