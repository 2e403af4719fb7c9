// Small services of the Mac program: listing a folder beside the application,
// the millisecond clock and opening a web page.
#pragma once

#include <cstdint>

extern uint64_t gClockBase; // ms; the reading of the first GetTimeMs call

// Items (files and folders, hidden ones too) directly inside the named folder
// of the application folder, 0 to 65535; 0 when it cannot be read.
int CountFolderItems(const char* folderName);

// Writes the name of item index (0 to count - 1, catalog order) of that folder
// into outName (64 bytes: at most 63 characters and a zero) and returns 1;
// returns 0 and leaves outName alone when there is no such item.
int GetFolderItemName(const char* folderName, char* outName, int index);

// Milliseconds since the first call (which returns 0), low 32 bits.
uint32_t GetTimeMs();

// Hands the page to the browser through Internet Config; in full screen it
// then shuts QuickTime down (sound comes back at the next play).
void LaunchUrl(const char* url);
