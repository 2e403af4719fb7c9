// Replace-by-rename writing of the options and save files.
#include "atomic_file.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileAtomically(const char* path, const void* bytes, size_t length)
{
    char temp[4096];
    int n = snprintf(temp, sizeof temp, "%s.tmpXXXXXX", path);
    if (n < 0 || (size_t)n >= sizeof temp)
        return false;
    int fd = mkstemp(temp);
    if (fd < 0)
        return false;
    fchmod(fd, 0644);

    const char* p = static_cast<const char*>(bytes);
    size_t left = length;
    bool ok = true;
    while (ok && left > 0) {
        ssize_t written = write(fd, p, left);
        if (written <= 0) {
            ok = false;
            break;
        }
        p += written;
        left -= (size_t)written;
    }
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && rename(temp, path) != 0)
        ok = false;
    if (!ok)
        unlink(temp);
    return ok;
}
