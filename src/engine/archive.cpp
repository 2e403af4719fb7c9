// Placeholder until the archive loader lands: no archive, every lookup misses.
#include "archive.h"

unsigned char* gDataArchive = nullptr;
int32_t gArchiveTotal = 0;

void OpenDataArchive()
{
    LoadDataArchive();
}

void LoadDataArchive()
{
}

const unsigned char* FindArchiveEntry(const char*, int*)
{
    return nullptr;
}

void NativePath(char*)
{
}
