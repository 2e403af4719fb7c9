// Replace-by-rename writing of the options and save files, with an in-place
// write for a folder that takes no new file.
#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

static const int kMaxLinks = 40;                 // links followed from the path, as the system does
static const int kMaxTempNames = 16;             // names tried when one is taken
static const size_t kMaxKeptBytes = 1024 * 1024; // the largest old file an in-place write keeps
static const char kTempInfix[] = ".tmp.";

static AtomicWriteCalls sCalls = {nullptr, nullptr, nullptr, nullptr};
static unsigned sTempCounter = 0; // the <n> of this process's next temporary file

void SetAtomicWriteCalls(const AtomicWriteCalls* calls)
{
    sCalls = calls ? *calls : AtomicWriteCalls{nullptr, nullptr, nullptr, nullptr};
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
    dev_t device;
    ino_t inode;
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
    *old = OldFile{true, (mode_t)(info.st_mode & 07777), info.st_dev, info.st_ino};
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

// Whether name is <base>.tmp.<pid>.<n>; *pid gets the writer's process id.
static bool IsTempNameOf(const char* name, const char* base, pid_t* pid)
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
    if (digits == 0 || *p != '\0')
        return false;
    *pid = (pid_t)value;
    return true;
}

static bool ProcessRuns(pid_t pid)
{
    return kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary files of path's name that a killed write left behind:
// regular files only (links are not followed; FIFOs, folders and links of the
// pattern stay), and only those whose writing process no longer runs. A
// process in another pid namespace or on another machine sharing the folder
// looks gone: removing its temporary file makes its rename fail, and that
// write then keeps the old file.
static void ClearLeftovers(const char* path)
{
    char folder[4096];
    if (!FolderOf(path, folder, sizeof folder))
        return;
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    const char* base = NameOf(path);
    while (dirent* entry = readdir(dir)) {
        pid_t pid = 0;
        if (!IsTempNameOf(entry->d_name, base, &pid) || ProcessRuns(pid))
            continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Creates a new temporary file beside path, its name into temp; the open
// file, or -1 with errno set.
static int CreateTemp(const char* path, char* temp, size_t size)
{
    for (int i = 0; i < kMaxTempNames; i++) {
        int n = snprintf(temp, size, "%s%s%ld.%u", path, kTempInfix, (long)getpid(), sTempCounter++);
        if (n < 0 || (size_t)n >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        // Exclusive: whatever stands at the name is not opened. A new file
        // gets the permissions fopen would give it.
        int fd = CallCreate(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Syncs the folder that holds path, so that the rename itself is on disk.
static void SyncFolder(const char* path)
{
    char folder[4096];
    if (!FolderOf(path, folder, sizeof folder))
        return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    CallFsync(fd);
    close(fd);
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

// Writes the bytes over the file itself, for a folder that takes no new file.
// This cannot give what the rename gives: a crash or power loss part-way can
// leave the file holding some of the new bytes over the old ones, and a reader
// meanwhile may see such a mix. What it does give: the file is the same
// regular file that was looked at (opened without truncation, following no
// link), its old bytes are kept in memory, the new ones are written from the
// start, the file is cut to their length and synced; when a write, the cut or
// the sync fails, the old bytes are written back (as far as the disk lets)
// and false is returned. A file larger than kMaxKeptBytes is not written.
static bool WriteInPlace(const char* path, const OldFile& old, const void* bytes, size_t length)
{
    int fd = open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    char* kept = nullptr;
    size_t keptLength = 0;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == old.device &&
              info.st_ino == old.inode && (size_t)info.st_size <= kMaxKeptBytes;
    if (ok) {
        keptLength = (size_t)info.st_size;
        kept = static_cast<char*>(malloc(keptLength + 1));
        ok = kept && ReadAll(fd, kept, keptLength);
    }
    if (ok && !WriteFromStart(fd, bytes, length)) {
        WriteFromStart(fd, kept, keptLength);
        ok = false;
    }
    free(kept);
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
        if (old.exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            return WriteInPlace(target, old, bytes, length);
        return false;
    }
    bool ok = (!old.exists || fchmod(fd, old.mode) == 0) && WriteAll(fd, bytes, length) &&
              CallFsync(fd) == 0;
    if (close(fd) != 0)
        ok = false;
    if (ok && CallRename(temp, target) != 0)
        ok = false;
    if (!ok) {
        unlink(temp);
        return false;
    }
    SyncFolder(target);
    return true;
}
