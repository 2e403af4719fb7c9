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

// Walks the entry heads without touching the data: every head and data range
// lies inside the bytes read, every name holds its zero, sizes are not
// negative, and a terminator exists. False on any damage.
static bool LayoutIsSound(const unsigned char* base, uint64_t length)
{
    uint64_t offset = kArchiveFirstEntry;
    for (;;) {
        if (offset + 8 > length)
            return false; // no terminator
        int32_t size = ReadLe32(base + offset);
        if (size == 0)
            return true;
        if (size < 0)
            return false;
        if (offset + kArchiveEntryHead > length)
            return false;
        if (!memchr(base + offset + 8, 0, kArchiveNameSize))
            return false;
        if (offset + kArchiveEntryHead + (uint64_t)size > length)
            return false;
        offset = NextEntryOffset(offset, size);
    }
}

void LoadDataArchive()
{
    FILE* file = PlatformOpenArchive();
    if (!file)
        return;
    if (fseek(file, 0, SEEK_END) != 0) {
        fclose(file);
        return;
    }
    long fileSize = ftell(file);
    if (fileSize < 1) {
        fclose(file);
        return;
    }
    rewind(file);

    // A header and a terminator at the least.
    if ((uint64_t)fileSize < (uint64_t)kArchiveFirstEntry + 8) {
        fclose(file);
        Quit(1);
    }
    // malloc's alignment keeps the 4-byte entry alignment of the file.
    // No memory for it: as if there were no archive.
    unsigned char* buffer = (unsigned char*)malloc((size_t)fileSize);
    if (!buffer) {
        fclose(file);
        return;
    }
    size_t got = fread(buffer, 1, (size_t)fileSize, file);
    fclose(file);
    if (got != (size_t)fileSize)
        Quit(1);
    gDataArchive = buffer;
    gDataArchiveSize = (size_t)fileSize;

    if (memcmp(buffer + kArchiveHeaderOffset, kArchiveHeaderText, sizeof kArchiveHeaderText) != 0)
        Quit(1);
    if (!LayoutIsSound(buffer, gDataArchiveSize))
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
