// The packed data archive data.vrx: read whole at start, unscrambled and
// checked; loaders look their relative paths up in it before opening loose files.
#pragma once

#include <cstddef>
#include <cstdint>

extern unsigned char* gDataArchive; // the whole file in memory, or null; never freed
extern size_t gDataArchiveSize;     // bytes in gDataArchive (0 with no archive)
extern int32_t gArchiveTotal;       // running total of the entry sums

// Layout of data.vrx (all integers signed 32-bit little-endian).
const int kArchiveHeaderOffset = 8;      // header text, zero-terminated
const int kArchiveFirstEntry = 264;      // first entry head
const int kArchiveEntryHead = 264;       // size, sum, 256-byte name
const int kArchiveNameSize = 256;        // name field, including its zero
// Larger archives are refused as damaged: the game's own is a few tens of MB.
const uint64_t kMaxArchiveSize = (uint64_t)1 << 30;
extern const char kArchiveHeaderText[];  // "Kip's Game VRX file v1.0"
extern const char kArchiveKey[];         // the 15-character scrambling key

// The start-up's load: LoadDataArchive, then, when that left no archive (no
// file, an empty one, or one that is not a readable regular file), one
// console line naming data.vrx and where it was looked for.
void OpenDataArchive();

// Reads data.vrx (through PlatformOpenArchive) and checks it. No file or an
// empty one: no archive. The header text and the index are checked in the
// file before it is read whole. A wrong header text, a damaged index, a file
// over kMaxArchiveSize or one that cannot be held in memory, or a wrong
// total ends the process through Quit(1); a wrong entry sum ends it at once
// with exit(1). Prints nothing.
void LoadDataArchive();

// XORs length bytes in place with the key, restarting at its first character.
void UnscrambleEntry(unsigned char* data, int32_t length);

// Byte sum of length bytes (each 0 to 255), wrapping in 32 bits; also added
// into gArchiveTotal.
int32_t SumBytes(const unsigned char* data, int32_t length);

// Entry data for a relative path (forward slashes, any letter case), or null.
// The pointer stays valid for the life of the process. sizeOut may be null;
// with no archive loaded it is left untouched, otherwise set (0 when missing).
// With two entries of the same name the earlier one wins.
const unsigned char* FindArchiveEntry(const char* name, int* sizeOut);

// Every loader passes its path through here before FindArchiveEntry; it
// leaves the path as it is.
void NativePath(char* name);
