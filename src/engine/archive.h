// The packed data archive data.vrx: read whole at start, unscrambled and
// checked; loaders look their relative paths up in it before opening loose files.
#pragma once

#include <cstdint>

extern unsigned char* gDataArchive; // the whole file in memory, or null
extern int32_t gArchiveTotal;

void OpenDataArchive();
void LoadDataArchive();

// Entry data for a relative path (forward slashes, any letter case), or null.
// The pointer stays valid for the life of the process. sizeOut may be null;
// with no archive loaded it is left untouched, otherwise set (0 when missing).
const unsigned char* FindArchiveEntry(const char* name, int* sizeOut);

// Every loader passes its path through here before FindArchiveEntry.
void NativePath(char* name);
