// The shell's "open" verb for web addresses, over xdg-open.
#include "shell32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

// Browsers started and not yet reaped; a full list forgets the oldest.
static pid_t sChildren[16];

// waitpid with WNOHANG answers 0 while a child still runs; an ended or unknown child frees its
// slot by setting it to 0.
static void ReapChildren()
{
    for (pid_t& child : sChildren)
        if (child > 0 && waitpid(child, nullptr, WNOHANG) != 0)
            child = 0;
}

static void RememberChild(pid_t pid)
{
    // Takes the first free slot, zero or negative.
    for (pid_t& child : sChildren)
        if (child <= 0) {
            child = pid;
            return;
        }
}

bool ShellOpensWebAddress(const char* verb, const char* file)
{
    if (!verb || !file || strcmp(verb, "open") != 0)
        return false;
    if (strncasecmp(file, "http://", 7) != 0 && strncasecmp(file, "https://", 8) != 0)
        return false;
    // One plain argument: no control characters or blanks.
    for (const unsigned char* c = (const unsigned char*)file; *c; c++)
        if (*c <= 32 || *c == 127)
            return false;
    return true;
}

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char* params,
                        const char* directory, int)
{
    // Win32 convention for results: above 32 is success (33 when only printed, 42 when started), 2
    // file not found, 31 no association, 8 out of memory.
    if (params || directory)
        return (HINSTANCE)(uintptr_t)2;
    if (!ShellOpensWebAddress(verb, file))
        return (HINSTANCE)(uintptr_t)31;
    if (getenv("KIPS_NO_BROWSER")) {
        printf("open web page: %s\n", file);
        return (HINSTANCE)(uintptr_t)33;
    }
    ReapChildren();
    char program[] = "xdg-open";
    // argv wants writable strings; the copy is freed right after the spawn has passed the
    // arguments to the new process.
    char* address = strdup(file);
    if (!address)
        return (HINSTANCE)(uintptr_t)8;
    char* argv[] = {program, address, nullptr};
    pid_t child;
    int failed = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
    free(address);
    if (!failed)
        RememberChild(child);
    return (HINSTANCE)(uintptr_t)(failed ? 2 : 42);
}
