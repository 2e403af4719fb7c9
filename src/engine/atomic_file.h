// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <sys/types.h>

// What the replaced file must allow before it is replaced. A file that does
// not exist yet may always be created.
enum ReplaceRule {
    ReplaceWhenWritable,            // the old file could be opened for writing
    ReplaceWhenReadableAndWritable, // ... and for reading (its contents were read)
};

// Writes the bytes to the temporary file path + ".tmp" beside path (one fixed
// name, so a leftover of a crash is overwritten by the next write), syncs it,
// renames it over path and syncs the folder. Nothing is written when an
// existing file at path breaks the rule (or is not a regular file). The new
// file keeps the old one's permissions. On any failure the temporary file is
// removed, the old file stays as it was, and false is returned.
bool WriteFileAtomically(const char* path, const void* bytes, size_t length,
                         ReplaceRule rule = ReplaceWhenWritable);

// Test seam: the system calls the write goes through. Null members (or a
// null table) use the system's own.
struct AtomicWriteCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t length);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
void SetAtomicWriteCalls(const AtomicWriteCalls* calls);
