// The game's progress in savegames.txt: four save slots, of which slot 0
// holds the game to continue; each slot carries a check value against
// tampering.
#pragma once

#include <cstdint>

const int32_t kSaveVersion = 333572;
const int kSaveSlots = 4;
const int kSaveNameSize = 256; // names hold at most 255 characters

struct SaveSlot {
    int32_t players;             // 1 or 2; 0: no game to continue
    char pName1[kSaveNameSize];  // player picture base names of players 1 and 2
    char pName2[kSaveNameSize];
    char bName1[kSaveNameSize];  // board picture base names
    char bName2[kSaveNameSize];
    char shields[8];             // seven digits: '0' empty, k the shield of level k - 1
    int32_t diff;                // difficulty, 0 to 2
    int32_t count;               // never set by the game; in the check
    float playTime;              // never set by the game; in the check
    int32_t check;               // SaveSlotCheck when last written
};

struct SaveGames {
    int32_t version;
    int32_t numSaves;
    SaveSlot slots[kSaveSlots];
};

extern SaveGames gSaveGames; // all zero at load

// Reads savegames.txt into gSaveGames. A missing file gives empty slots
// (names "none", shields "0000000"); a wrong version keeps everything as it
// was; a slot whose check fails, or whose player count or difficulty is out
// of range, keeps its state from before the read. A file that is there but
// could not be read whole (another copy of the game held it for the whole
// wait, or a read failed) gives empty slots and false: the start-up then
// does not write over it.
bool ReadSaveGames();
// Recomputes the four checks and writes savegames.txt. The old file is
// replaced only by a complete new one, and only when it could be opened for
// reading and for writing; a failure keeps it and is silent.
void WriteSaveGames();
// Copies the game in progress (players, difficulty, the riders' picture and
// board names, the shield slots) into slot 0; count, play time and check
// stay.
void StoreGameInSlot();
// What a completed level leaves in save slot 0 and in savegames.txt, for the
// level end and for a game left from the pause screen while the level's
// complete countdown runs: with all seven levels completed the game is won
// and slot 0 no longer holds a game to continue (its names and shields
// stay); otherwise the game goes into slot 0. The file is written either
// way. Returns whether the game is won.
bool StoreCompletedLevel();
// Continues the game of slot 0: players, difficulty and pictures, a new game,
// then its shields and their levels completed. Does nothing but print a line
// when slot 0 holds no game.
void RestoreGameFromSlot();

// The slot's check value (names do not enter it).
int32_t SaveSlotCheck(const SaveSlot* slot);
// Whether every value the slot would restore is inside its table: players 0
// to 2, difficulty 0 to 2.
bool SaveSlotValuesInRange(const SaveSlot* slot);

// The forms on a given path, for the tests and for Read/WriteSaveGames.
bool ReadSaveGamesFrom(const char* path);
bool WriteSaveGamesTo(const char* path);
