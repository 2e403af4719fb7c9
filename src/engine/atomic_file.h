// Whole-file replacement of the options and save files: a reader sees the old
// file or the new one, never a mix, except where the file has to be written
// in place (see WriteFileAtomically).
#pragma once

#include <cstddef>
#include <sys/types.h>

// Replaces the file at path with the bytes. True when the new bytes are in the
// file and synced, and the folder too; false otherwise, and the file then
// holds its old bytes (or the new ones, when only the folder's sync failed).
//
// A symbolic link at path is followed (up to 40 links) and the file it names
// is the one replaced, so the link stays a link. That file is replaced only
// when it is a regular file that can be opened for reading and for writing (a
// file that could not be read holds what this run never saw), or created when
// nothing stands there; any other stat() error leaves everything as it is.
//
// The bytes go to a new temporary file of this write's own beside the file,
// named <file>.tmp.<pid>.<random number> and created exclusively (whatever
// already stands at a name, a FIFO, a folder or a link, is never opened: the
// next name is tried), and locked (flock) until it has been renamed. It gets
// the old file's owner, group and permissions, is synced, renamed over the
// file, and the folder is synced. Temporary files of that pattern whose lock
// can be taken, left by killed writes whatever process id they carry, are
// removed by the next write beside them. On a network folder the lock holds
// across machines where the folder's lock service works; where the folder
// gives no locks, the write goes on unlocked and leftovers there are kept.
//
// The file is written in place instead, keeping its owner and group, where
// the folder takes no new file (EACCES, EPERM, EROFS), refuses the rename
// (EPERM, EACCES: a sticky shared folder holding another player's file), or
// the new file may not be given the old one's owner or group. A write in
// place holds the file's exclusive lock (LockGameFile) from before it reads
// the old bytes to after its sync, and the readers of the options and save
// files hold the shared one while they read: two copies of the game writing
// in place at once take turns, and a reader sees each write whole. A write
// that cannot have the lock within the wait changes nothing and returns
// false. What a lock cannot give: a write in place cut short by a crash or a
// kill can leave new bytes over old ones; on a failure it sees, it writes the
// old bytes back.
//
// On a network folder the locks hold across machines where the folder's lock
// service works (NFS maps them to its byte-range locks). Where the folder
// gives no locks at all, writes in place and reads go on unlocked, and two
// machines writing in place at once can mix their bytes; on a folder mounted
// with locks local to each machine (NFS's nolock), only the copies on one
// machine take turns.
//
// On any failure no temporary file is left. One process writes one file at a
// time (the game has one thread); two processes, or a write started inside
// another's seam call, never share a temporary file.
bool WriteFileAtomically(const char* path, const void* bytes, size_t length);

// Test seam: the system calls the write goes through. Null members (or a
// null table) use the system's own.
struct AtomicWriteCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t length);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*create)(const char* path, int flags, mode_t mode); // the temporary file's open
    pid_t (*processId)();                                    // the <pid> of the temporary names
    int (*lock)(int fd, int operation);                      // every flock, the readers' too
};
void SetAtomicWriteCalls(const AtomicWriteCalls* calls);

// The lock that keeps a write in place apart from another one and from the
// readers: a flock on the file itself, LOCK_SH to read, LOCK_EX to write in
// place, held until fd is closed. It is waited for, polling, up to
// kGameFileLockWaitMs: far longer than a write of these small files takes,
// short enough that a copy of the game stopped while it holds the lock only
// delays the others.
enum GameFileLock {
    kGameFileLocked,  // held
    kGameFileNoLocks, // the file system gives no locks: go on unlocked
    kGameFileBusy,    // another copy held it for the whole wait
};
const int kGameFileLockWaitMs = 5000;
GameFileLock LockGameFile(int fd, int operation);
// Test seam: the wait, in milliseconds; a negative value restores the default.
void SetGameFileLockWaitForTesting(int milliseconds);
