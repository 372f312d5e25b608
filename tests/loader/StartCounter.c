// Preloaded into a program, counts what runs before its main: the blocks asked of
// the C allocator, and the functions registered to run at exit (each 32nd of which
// asks the C library for a block). It tells both on standard error as main starts:
//     qx-start: allocations A, exit functions E
// The C library's own allocator serves every block, as it would unpreloaded.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

static int g_mainStarted;
static long g_allocations;
static long g_exitFunctions;

static void counted(void)
{
    if (!g_mainStarted)
        ++g_allocations;
}

void* malloc(size_t size)
{
    counted();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size)
{
    counted();
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *block = memalign(alignment, size);
    return *block != NULL || size == 0 ? 0 : ENOMEM;
}

void free(void* block)
{
    __libc_free(block);
}

typedef int (*ExitRegistration)(void (*)(void*), void*, void*);

int __cxa_atexit(void (*function)(void*), void* argument, void* library)
{
    if (!g_mainStarted)
        ++g_exitFunctions;
    ExitRegistration next = (ExitRegistration)dlsym(RTLD_NEXT, "__cxa_atexit");
    return next(function, argument, library);
}

typedef int (*Main)(int, char**, char**);
typedef int (*Start)(Main, int, char**, void (*)(void), void (*)(void), void (*)(void), void*);

static Main g_main;

static int CountedMain(int argc, char** argv, char** environment)
{
    g_mainStarted = 1;
    char line[96];
    const int length =
        snprintf(line, sizeof line, "qx-start: allocations %ld, exit functions %ld\n", g_allocations, g_exitFunctions);
    if (write(STDERR_FILENO, line, (size_t)length) != length)
        return 127;
    return g_main(argc, argv, environment);
}

int __libc_start_main(Main main, int argc, char** argv, void (*init)(void), void (*fini)(void),
                      void (*loaderFini)(void), void* stackEnd)
{
    g_main = main;
    Start start = (Start)dlsym(RTLD_NEXT, "__libc_start_main");
    return start(CountedMain, argc, argv, init, fini, loaderFini, stackEnd);
}
