// Whole-file reads for the loaders of loose files.
#include "file_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* OpenRegularFile(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    bool update = strchr(mode, '+') != nullptr;
    int flags;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    // Non-blocking, so that opening a FIFO returns at once; truncation waits
    // until the file is known to be a regular one.
    int fd = open(path, flags | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    int status = fcntl(fd, F_GETFL);
    if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1 ||
        (mode[0] == 'w' && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

// Prints the line on a file over its cap and closes it.
static unsigned char* RefuseLargeFile(FILE* file, size_t maxBytes, const char* path)
{
    printf("%s is larger than %zu MB: not read\n", path ? path : "a file", maxBytes >> 20);
    fclose(file);
    return nullptr;
}

unsigned char* ReadAndCloseFile(FILE* file, size_t maxBytes, const char* path, size_t* length)
{
    if (!file)
        return nullptr;
    // The size it claims now; the reads below keep to the cap if it grows.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0 && (uint64_t)info.st_size > maxBytes)
        return RefuseLargeFile(file, maxBytes, path);
    unsigned char* data = nullptr;
    size_t size = 0, capacity = 0;
    for (;;) {
        if (size == capacity) {
            capacity = capacity ? capacity * 2 : 65536;
            unsigned char* grown = (unsigned char*)realloc(data, capacity + 1);
            if (!grown) {
                free(data);
                fclose(file);
                return nullptr;
            }
            data = grown;
        }
        size_t got = fread(data + size, 1, capacity - size, file);
        size += got;
        if (size > maxBytes) {
            free(data);
            return RefuseLargeFile(file, maxBytes, path);
        }
        if (got == 0)
            break;
    }
    fclose(file);
    // Some readers keep the buffer for the life of the process: no slack.
    unsigned char* fitted = (unsigned char*)realloc(data, size + 1);
    if (fitted)
        data = fitted;
    data[size] = 0;
    *length = size;
    return data;
}
