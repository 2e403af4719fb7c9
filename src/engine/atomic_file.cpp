// Replace-by-rename writing of the options and save files.
#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static AtomicWriteCalls sCalls = {nullptr, nullptr, nullptr};

void SetAtomicWriteCalls(const AtomicWriteCalls* calls)
{
    sCalls = calls ? *calls : AtomicWriteCalls{nullptr, nullptr, nullptr};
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

// Whether the file at path may be opened with these flags; the probe opens it
// without truncating and without waiting on a FIFO, and changes nothing.
static bool CanOpen(const char* path, int flags)
{
    int fd = open(path, flags | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Whether path may be replaced under the rule; *mode gets the old file's
// permissions, or 0 when there is no old file.
static bool MayReplace(const char* path, ReplaceRule rule, mode_t* mode)
{
    *mode = 0;
    struct stat info;
    if (stat(path, &info) != 0)
        return errno == ENOENT; // a new file; anything else is not known to be safe
    if (!S_ISREG(info.st_mode))
        return false;
    if (!CanOpen(path, O_WRONLY))
        return false;
    if (rule == ReplaceWhenReadableAndWritable && !CanOpen(path, O_RDONLY))
        return false;
    *mode = info.st_mode & 07777;
    return true;
}

// Syncs the folder that holds path, so that the rename itself is on disk.
static void SyncFolder(const char* path)
{
    char folder[4096];
    const char* slash = strrchr(path, '/');
    if (!slash) {
        snprintf(folder, sizeof folder, ".");
    } else {
        size_t n = (size_t)(slash - path);
        if (n == 0)
            n = 1; // the root folder
        if (n >= sizeof folder)
            return;
        memcpy(folder, path, n);
        folder[n] = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    CallFsync(fd);
    close(fd);
}

bool WriteFileAtomically(const char* path, const void* bytes, size_t length, ReplaceRule rule)
{
    if (!path)
        return false;
    char temp[4096];
    int n = snprintf(temp, sizeof temp, "%s.tmp", path);
    if (n < 0 || (size_t)n >= sizeof temp)
        return false;
    mode_t mode = 0;
    if (!MayReplace(path, rule, &mode))
        return false;
    // A new file gets the permissions fopen would give it.
    int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    if (mode != 0 && fchmod(fd, mode) != 0)
        ok = false;

    const char* p = static_cast<const char*>(bytes);
    size_t left = length;
    while (ok && left > 0) {
        ssize_t written = CallWrite(fd, p, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        p += written;
        left -= (size_t)written;
    }
    if (ok && CallFsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && CallRename(temp, path) != 0)
        ok = false;
    if (!ok) {
        unlink(temp);
        return false;
    }
    SyncFolder(path);
    return true;
}
