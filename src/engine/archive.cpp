// The data archive: loading with its layout and sum checks, the key, and the
// lookup of entries by relative path.
#include "archive.h"

#include "platform/platform.h"
#include "window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

unsigned char* gDataArchive = nullptr;
size_t gDataArchiveSize = 0;
int32_t gArchiveTotal = 0;

const char kArchiveHeaderText[] = "Kip's Game VRX file v1.0";
const char kArchiveKey[] = "pale gray heron";
static const int kKeyLength = 15;

static int32_t ReadLe32(const unsigned char* p)
{
    uint32_t v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                 ((uint32_t)p[3] << 24);
    return (int32_t)v;
}

// Offset of the entry after the one at offset (a multiple of 4) with size
// data bytes: the first multiple of 4 at or after the end of its data.
static uint64_t NextEntryOffset(uint64_t offset, int32_t size)
{
    return (offset + (uint64_t)size + 267) & ~(uint64_t)3;
}

void OpenDataArchive()
{
    LoadDataArchive();
    if (gDataArchive)
        return;
    // A player who starts the game from the wrong folder would otherwise see
    // only an empty window.
    char places[4096];
    PlatformDescribeArchivePlaces(places, sizeof places);
    printf("no usable data.vrx %s: the loaders read loose files instead\n", places);
}

void UnscrambleEntry(unsigned char* data, int32_t length)
{
    for (int32_t i = 0; i < length; i++)
        data[i] ^= (unsigned char)kArchiveKey[i % kKeyLength];
}

int32_t SumBytes(const unsigned char* data, int32_t length)
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < length; i++)
        sum += data[i];
    gArchiveTotal = (int32_t)((uint32_t)gArchiveTotal + sum);
    return (int32_t)sum;
}

// Reads count bytes of the archive at offset into out; false when they are
// not all there.
typedef bool (*HeadReader)(void* source, uint64_t offset, unsigned char* out, size_t count);

static bool ReadHeadFromFile(void* source, uint64_t offset, unsigned char* out, size_t count)
{
    FILE* file = (FILE*)source;
    return fseeko(file, (off_t)offset, SEEK_SET) == 0 && fread(out, 1, count, file) == count;
}

static bool ReadHeadFromBuffer(void* source, uint64_t offset, unsigned char* out, size_t count)
{
    memcpy(out, (const unsigned char*)source + offset, count);
    return true;
}

// Walks the entry heads of an archive of length bytes without touching the
// data: every head and data range lies inside, every name holds its zero,
// sizes are not negative, and a terminator exists. False on any damage.
static bool IndexIsSound(HeadReader read, void* source, uint64_t length)
{
    unsigned char head[kArchiveEntryHead];
    uint64_t offset = kArchiveFirstEntry;
    for (;;) {
        if (offset + 8 > length || !read(source, offset, head, 8))
            return false; // no terminator
        int32_t size = ReadLe32(head);
        if (size == 0)
            return true;
        if (size < 0 || offset + kArchiveEntryHead + (uint64_t)size > length)
            return false;
        if (!read(source, offset + 8, head + 8, kArchiveNameSize) ||
            !memchr(head + 8, 0, kArchiveNameSize))
            return false;
        offset = NextEntryOffset(offset, size);
    }
}

// Ends the program as a damaged archive does, closing the file first.
[[noreturn]] static void RefuseArchive(FILE* file)
{
    fclose(file);
    Quit(1);
}

void LoadDataArchive()
{
    FILE* file = PlatformOpenArchive();
    if (!file)
        return;
    if (fseeko(file, 0, SEEK_END) != 0) {
        fclose(file);
        return;
    }
    off_t fileSize = ftello(file);
    if (fileSize < 1) {
        fclose(file);
        return;
    }

    // The header text and the index are checked in the file, so that a
    // damaged or absurd archive costs neither the time nor the memory of
    // reading it whole.
    unsigned char header[kArchiveFirstEntry];
    if (!ReadHeadFromFile(file, 0, header, sizeof header) ||
        memcmp(header + kArchiveHeaderOffset, kArchiveHeaderText, sizeof kArchiveHeaderText) != 0)
        RefuseArchive(file);
    if ((uint64_t)fileSize > kMaxArchiveSize || !IndexIsSound(ReadHeadFromFile, file, (uint64_t)fileSize))
        RefuseArchive(file);

    // malloc's alignment keeps the 4-byte entry alignment of the file.
    unsigned char* buffer = (unsigned char*)malloc((size_t)fileSize);
    if (!buffer || fseeko(file, 0, SEEK_SET) != 0 ||
        fread(buffer, 1, (size_t)fileSize, file) != (size_t)fileSize)
        RefuseArchive(file);
    fclose(file);
    gDataArchive = buffer;
    gDataArchiveSize = (size_t)fileSize;

    // Again in memory: the file may have changed since its index was read.
    if (memcmp(buffer + kArchiveHeaderOffset, kArchiveHeaderText, sizeof kArchiveHeaderText) != 0 ||
        !IndexIsSound(ReadHeadFromBuffer, buffer, gDataArchiveSize))
        Quit(1);

    uint64_t offset = kArchiveFirstEntry;
    for (;;) {
        unsigned char* head = buffer + offset;
        int32_t size = ReadLe32(head);
        if (size == 0)
            break;
        unsigned char* data = head + kArchiveEntryHead;
        UnscrambleEntry(data, size);
        if (SumBytes(data, size) != ReadLe32(head + 4))
            exit(1);
        offset = NextEntryOffset(offset, size);
    }
    if (ReadLe32(buffer + offset + 4) != gArchiveTotal)
        Quit(1);
}

// ASCII case-fold comparison of a zero-terminated name with an entry's name
// field (zero-terminated within its 256 bytes).
static bool NamesMatch(const char* name, const unsigned char* field)
{
    for (int i = 0; i < kArchiveNameSize; i++) {
        unsigned char a = (unsigned char)name[i];
        unsigned char b = field[i];
        if (a >= 'A' && a <= 'Z')
            a = (unsigned char)(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = (unsigned char)(b - 'A' + 'a');
        if (a != b)
            return false;
        if (a == 0)
            return true;
    }
    return false;
}

const unsigned char* FindArchiveEntry(const char* name, int* sizeOut)
{
    if (!gDataArchive)
        return nullptr;
    // The layout was checked at load: every head and data range is inside.
    uint64_t offset = kArchiveFirstEntry;
    while (offset + 8 <= gDataArchiveSize) {
        const unsigned char* head = gDataArchive + offset;
        int32_t size = ReadLe32(head);
        if (size <= 0)
            break;
        if (NamesMatch(name, head + 8)) {
            if (sizeOut)
                *sizeOut = size;
            return head + kArchiveEntryHead;
        }
        offset = NextEntryOffset(offset, size);
    }
    if (sizeOut)
        *sizeOut = 0;
    return nullptr;
}

void NativePath(char*)
{
}
