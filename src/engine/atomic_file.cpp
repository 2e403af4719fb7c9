// Replace-by-rename writing of the options and save files, with an in-place
// write where a new file cannot take the old one's place.
#include "atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

static const int kMaxLinks = 40;                 // links followed from the path, as the system does
static const int kMaxTempNames = 16;             // names tried when one is taken
static const size_t kMaxKeptBytes = 1024 * 1024; // the largest old file an in-place write keeps
static const char kTempInfix[] = ".tmp.";

static AtomicWriteCalls sCalls = {};

void SetAtomicWriteCalls(const AtomicWriteCalls* calls)
{
    sCalls = calls ? *calls : AtomicWriteCalls{};
}

static ssize_t CallWrite(int fd, const void* bytes, size_t length)
{
    return sCalls.write ? sCalls.write(fd, bytes, length) : write(fd, bytes, length);
}

static int CallFsync(int fd)
{
    return sCalls.fsync ? sCalls.fsync(fd) : fsync(fd);
}

static int CallRename(const char* from, const char* to)
{
    return sCalls.rename ? sCalls.rename(from, to) : rename(from, to);
}

static int CallCreate(const char* path, int flags, mode_t mode)
{
    return sCalls.create ? sCalls.create(path, flags, mode) : open(path, flags, mode);
}

static pid_t ProcessId()
{
    return sCalls.processId ? sCalls.processId() : getpid();
}

static int CallLock(int fd, int operation)
{
    return sCalls.lock ? sCalls.lock(fd, operation) : flock(fd, operation);
}

static int sLockWaitMs = kGameFileLockWaitMs;

void SetGameFileLockWaitForTesting(int milliseconds)
{
    sLockWaitMs = milliseconds < 0 ? kGameFileLockWaitMs : milliseconds;
}

static int64_t MonotonicMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The lock, waited for until the deadline (in MonotonicMs).
static GameFileLock LockGameFileBy(int fd, int operation, int64_t deadline)
{
    long pauseUs = 500; // doubled up to 50 ms: a write of these files takes a few
    for (;;) {
        if (CallLock(fd, operation | LOCK_NB) == 0)
            return kGameFileLocked;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return kGameFileNoLocks;
        int64_t left = deadline - MonotonicMs();
        if (left <= 0)
            return kGameFileBusy;
        long pause = pauseUs < left * 1000 ? pauseUs : (long)(left * 1000);
        timespec step = {pause / 1000000, (pause % 1000000) * 1000};
        nanosleep(&step, nullptr);
        if (pauseUs < 50000)
            pauseUs *= 2;
    }
}

GameFileLock LockGameFile(int fd, int operation)
{
    return LockGameFileBy(fd, operation, MonotonicMs() + sLockWaitMs);
}

// The folder part of path into out: "." when it has none, "/" for the root.
static bool FolderOf(const char* path, char* out, size_t size)
{
    const char* slash = strrchr(path, '/');
    if (!slash)
        return snprintf(out, size, ".") == 1;
    size_t n = (size_t)(slash - path);
    if (n == 0)
        n = 1;
    if (n >= size)
        return false;
    memcpy(out, path, n);
    out[n] = '\0';
    return true;
}

static const char* NameOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Follows the symbolic links path names, one after the other, into out: the
// first name that is not a link, at which nothing stands or which cannot be
// looked at. After kMaxLinks links out holds the last one (a loop), which
// stat() then reports. False when a link's text or a name does not fit.
static bool FollowLinks(const char* path, char* out, size_t size)
{
    int n = snprintf(out, size, "%s", path);
    if (n < 0 || (size_t)n >= size)
        return false;
    for (int hop = 0; hop < kMaxLinks; hop++) {
        struct stat info;
        if (lstat(out, &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        char target[4096];
        ssize_t length = readlink(out, target, sizeof target);
        if (length <= 0 || (size_t)length >= sizeof target)
            return false;
        target[length] = '\0';
        char next[4096];
        char folder[4096];
        if (target[0] == '/')
            n = snprintf(next, sizeof next, "%s", target);
        else if (FolderOf(out, folder, sizeof folder))
            n = snprintf(next, sizeof next, "%s/%s", folder, target); // relative to the link's folder
        else
            return false;
        if (n < 0 || (size_t)n >= sizeof next || (size_t)n >= size)
            return false;
        memcpy(out, next, (size_t)n + 1);
    }
    return true;
}

// Whether the file at path may be opened with these flags; the probe opens it
// without truncating and without waiting on a FIFO, and changes nothing.
static bool CanOpen(const char* path, int flags)
{
    int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The file a write replaces, as it was looked at before the write.
struct OldFile {
    bool exists;
    mode_t mode; // permission bits
    uid_t owner;
    gid_t group;
};

// Whether the file at path (links already followed) may be replaced.
static bool MayReplace(const char* path, OldFile* old)
{
    *old = OldFile{false, 0, 0, 0};
    struct stat info;
    if (stat(path, &info) != 0)
        return errno == ENOENT; // a new file; anything else (a loop of links) is not known to be safe
    struct stat self;
    if (lstat(path, &self) != 0 || S_ISLNK(self.st_mode))
        return false; // a chain of more links than are followed
    if (!S_ISREG(info.st_mode) || !CanOpen(path, O_RDWR))
        return false;
    *old = OldFile{true, (mode_t)(info.st_mode & 07777), info.st_uid, info.st_gid};
    return true;
}

static bool WriteAll(int fd, const void* bytes, size_t length)
{
    const char* p = static_cast<const char*>(bytes);
    while (length > 0) {
        ssize_t written = CallWrite(fd, p, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        length -= (size_t)written;
    }
    return true;
}

// Whether name is <base>.tmp.<pid>.<n>, the pattern of this writer's
// temporary files (and of earlier versions', whose <n> counted up).
static bool IsTempNameOf(const char* name, const char* base)
{
    size_t baseLength = strlen(base);
    if (strncmp(name, base, baseLength) != 0 || strncmp(name + baseLength, kTempInfix, sizeof kTempInfix - 1) != 0)
        return false;
    const char* p = name + baseLength + sizeof kTempInfix - 1;
    long long value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; p++, digits++)
        value = value * 10 + (*p - '0');
    if (digits == 0 || *p != '.' || value <= 0 || value > 0x7fffffff)
        return false;
    p++;
    digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; p++)
        digits++;
    return digits > 0 && *p == '\0';
}

static bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary file name in the folder unless a running write holds
// it: the lock is the mark of life, since a process id repeats (a sandbox
// gives the game the same one at every start) and cannot be seen across pid
// namespaces or machines. Only a regular file, never through a link, one this
// process may open for writing, and only while the name still names the file
// that was locked.
static void RemoveUnlessHeld(int folder, const char* name)
{
    struct stat seen;
    if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode))
        return;
    int fd = openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened, now;
    // A lock that cannot be had, for whatever reason (held, or no locks in
    // this folder), keeps the file.
    if (fstat(fd, &opened) == 0 && SameFile(opened, seen) && CallLock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, opened))
        unlinkat(folder, name, 0);
    close(fd);
}

// Removes the temporary files of path's name that killed writes left behind.
static void ClearLeftovers(const char* path)
{
    char folder[4096];
    if (!FolderOf(path, folder, sizeof folder))
        return;
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    const char* base = NameOf(path);
    while (dirent* entry = readdir(dir))
        if (IsTempNameOf(entry->d_name, base))
            RemoveUnlessHeld(dirfd(dir), entry->d_name);
    closedir(dir);
}

// The <n> of a temporary name: random, so that copies of the game that share
// a process id (each in its own sandbox) seldom try the same names.
static uint32_t TempNameNumber()
{
    uint32_t n = 0;
    if (getrandom(&n, sizeof n, GRND_NONBLOCK) == (ssize_t)sizeof n)
        return n;
    static uint32_t counter = 0; // no randomness yet: the clock and a count
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ((uint32_t)now.tv_nsec * 2654435761u) ^ (uint32_t)now.tv_sec ^ (++counter * 40503u);
}

// Locks a new temporary file as a running write's. False when a clearing
// write got to it first: it locked the file before this write did, or has
// removed its name already; that write removes the name, this one does not.
static bool HoldTemp(int fd, const char* temp)
{
    // Where the folder gives no locks, the write goes on unmarked.
    if (CallLock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && lstat(temp, &named) == 0 && SameFile(opened, named);
}

// Creates and locks a new temporary file beside path, its name into temp;
// the open file, or -1 with errno set. The lock lasts until fd is closed.
static int CreateTemp(const char* path, char* temp, size_t size)
{
    for (int i = 0; i < kMaxTempNames; i++) {
        int n = snprintf(temp, size, "%s%s%ld.%u", path, kTempInfix, (long)ProcessId(),
                         (unsigned)TempNameNumber());
        if (n < 0 || (size_t)n >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // Exclusive: whatever stands at the name is not opened. A new file
        // gets the permissions fopen would give it.
        int fd = CallCreate(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (HoldTemp(fd, temp))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes this write's temporary file, the lock held until it is gone.
static void DiscardTemp(int fd, const char* temp)
{
    unlink(temp);
    close(fd);
}

// Gives the new file the old one's owner and group, where they differ (an
// administrator's start-up, or another member of a folder's group, would
// otherwise leave the file to them). False when this writer may not.
static bool TakeOwnerAndGroup(int fd, const OldFile& old)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    uid_t owner = info.st_uid == old.owner ? (uid_t)-1 : old.owner;
    gid_t group = info.st_gid == old.group ? (gid_t)-1 : old.group;
    return (owner == (uid_t)-1 && group == (gid_t)-1) || fchown(fd, owner, group) == 0;
}

// Syncs the folder that holds path, so that the rename itself is on disk.
static bool SyncFolder(const char* path)
{
    char folder[4096];
    if (!FolderOf(path, folder, sizeof folder))
        return false;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = CallFsync(fd) == 0;
    close(fd);
    return synced;
}

static bool ReadAll(int fd, char* out, size_t length)
{
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd, out + done, length - done, (off_t)done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

static bool WriteFromStart(int fd, const void* bytes, size_t length)
{
    return lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, length) &&
           ftruncate(fd, (off_t)length) == 0 && CallFsync(fd) == 0;
}

// Opens the file the path names for a write in place, holding its exclusive
// lock: a file put in the path's place while the write waited for the lock
// (another copy's write by rename) is opened in its turn, for as long as the
// wait lasts. -1 when it cannot be opened or locked.
static int OpenLockedForWriting(const char* path, struct stat* info)
{
    const int64_t deadline = MonotonicMs() + sLockWaitMs;
    for (;;) {
        int fd = open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat named;
        if (LockGameFileBy(fd, LOCK_EX, deadline) == kGameFileBusy || fstat(fd, info) != 0 ||
            lstat(path, &named) != 0) {
            close(fd);
            return -1;
        }
        if (SameFile(named, *info))
            return fd;
        close(fd);
        if (MonotonicMs() >= deadline)
            return -1;
    }
}

// Writes the bytes over the file itself, where a new file cannot take its
// place; it keeps its owner, group and permissions. This cannot give what
// the rename gives: a crash or power loss part-way can leave the file holding
// some of the new bytes over the old ones. What it does give: the file is the
// regular file the path names once the write holds its exclusive lock
// (opened without truncation, following no link), so another write in place
// or a reader never sees it half written; its old bytes are kept in memory,
// the new ones are written from the start, the file is cut to their length
// and synced; when a write, the cut or the sync fails, the old bytes are
// written back (as far as the disk lets) and false is returned. A file larger
// than kMaxKeptBytes is not written, nor one whose lock another copy held for
// the whole wait.
static bool WriteInPlace(const char* path, const void* bytes, size_t length)
{
    struct stat info;
    int fd = OpenLockedForWriting(path, &info);
    if (fd < 0)
        return false;
    if (!S_ISREG(info.st_mode) || (size_t)info.st_size > kMaxKeptBytes) {
        close(fd);
        return false;
    }
    size_t keptLength = (size_t)info.st_size;
    char* kept = static_cast<char*>(malloc(keptLength + 1));
    bool ok = kept && ReadAll(fd, kept, keptLength);
    if (ok && !WriteFromStart(fd, bytes, length)) {
        WriteFromStart(fd, kept, keptLength);
        ok = false;
    }
    free(kept);
    // Closing lets the lock go, after the sync.
    if (close(fd) != 0)
        ok = false;
    return ok;
}

bool WriteFileAtomically(const char* path, const void* bytes, size_t length)
{
    char target[4096];
    if (!path || !FollowLinks(path, target, sizeof target))
        return false;
    OldFile old;
    if (!MayReplace(target, &old))
        return false;
    ClearLeftovers(target);
    char temp[4096];
    int fd = CreateTemp(target, temp, sizeof temp);
    if (fd < 0) {
        // The folder takes no new file.
        bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return old.exists && refused && WriteInPlace(target, bytes, length);
    }
    if (old.exists && !TakeOwnerAndGroup(fd, old)) {
        DiscardTemp(fd, temp);
        return WriteInPlace(target, bytes, length);
    }
    // The permissions after the owner: a change of owner clears set-id bits.
    if (!(!old.exists || fchmod(fd, old.mode) == 0) || !WriteAll(fd, bytes, length) ||
        CallFsync(fd) != 0) {
        DiscardTemp(fd, temp);
        return false;
    }
    if (CallRename(temp, target) != 0) {
        // A sticky folder refuses to replace another player's file, which
        // may still be written itself.
        bool refused = errno == EPERM || errno == EACCES;
        DiscardTemp(fd, temp);
        return old.exists && refused && WriteInPlace(target, bytes, length);
    }
    // Closed only now: until the rename, the lock marks the temporary file as
    // a running write's. The bytes are synced already.
    close(fd);
    return SyncFolder(target);
}
