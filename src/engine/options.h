// The player's seven options and their file, options.txt.
#pragma once

#include <cstdint>

extern uint8_t gOptionLaunchInWindow; // start in a 640 x 480 window
extern uint8_t gOptionMipMap;         // mip-mapped textures
extern uint8_t gOptionSoundEffectsOn;
extern uint8_t gOptionVoicesOn;
extern uint8_t gOptionWaves;          // the cells ripple
extern uint8_t gOptionAutoSave;       // the menus offer to continue the saved game
extern char gOptionLanguage[256];     // zero-terminated language name

// Reads options.txt into the globals; a missing file or key keeps the values.
// False when the file is there but was not read whole (another copy of the
// game held it for the whole wait, or a read failed): the start-up then does
// not write it back.
bool ReadOptions();

// Writes the globals to options.txt. The old file is replaced only by a
// complete new one, and only when it could be opened for reading and for
// writing (settings that could not be read are not overwritten by the
// defaults); any failure keeps it and is silent.
void WriteOptions();

// The forms on a given path, for the tests and for ReadOptions/WriteOptions.
bool ReadOptionsFrom(const char* path);
bool WriteOptionsTo(const char* path);
