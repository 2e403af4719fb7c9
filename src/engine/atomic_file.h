// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include <cstddef>
#include <sys/types.h>

// Replaces the file at path with the bytes; true when they are on disk.
//
// A symbolic link at path is followed (up to 40 links) and the file it names
// is the one replaced, so the link stays a link. That file is replaced only
// when it is a regular file that can be opened for reading and for writing (a
// file that could not be read holds what this run never saw), or created when
// nothing stands there; any other stat() error leaves everything as it is.
//
// The bytes go to a new temporary file of this write's own beside the file,
// named <file>.tmp.<pid>.<n> and created exclusively (whatever already stands
// at a name, a FIFO, a folder or a link, is never opened: the next name is
// tried). It gets the old file's permissions, is synced, renamed over the file,
// and the folder is synced. Temporary files of that pattern whose writing
// process no longer runs (a write killed part-way) are removed by the next
// write beside them, so none accumulate.
//
// Where the folder takes no new file (EACCES, EPERM, EROFS) but the file
// exists, the file is written in place instead; see the .cpp for what that
// cannot guarantee.
//
// On any failure the old file keeps its bytes, no temporary file is left, and
// false is returned. One process writes one file at a time (the game has one
// thread); two processes, or a write started inside another's seam call,
// never share a temporary file.
bool WriteFileAtomically(const char* path, const void* bytes, size_t length);

// Test seam: the system calls the write goes through. Null members (or a
// null table) use the system's own.
struct AtomicWriteCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t length);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*create)(const char* path, int flags, mode_t mode); // the temporary file's open
};
void SetAtomicWriteCalls(const AtomicWriteCalls* calls);
