// The seven levels' records of the game in progress, the level being played
// and the difficulty: shared by the hub, the level start, the HUD and the
// save file.
#pragma once

#include <cstdint>

// One level's record; index = the level, 0 to 6.
struct LevelRecord {
    int32_t portalTexture; // 11 + level: its shield picture, also on its portal
    int32_t bossType;      // the level index
    int32_t difficulty;    // gDifficulty when the game started; never read
    int32_t entryNumber;   // order in which the level was first entered, -1 before
    uint8_t completed;     // its shield was taken (or restored from a save)
};
const int kLevelCount = 7;
extern LevelRecord gLevelRecords[kLevelCount]; // zero at load
extern int32_t gCurrentLevel;    // the level being started or played, 0 to 6
extern int32_t gDifficulty;      // 0 easy, 1 medium, 2 hard
extern int32_t gNextLevelNumber; // entry number the next newly entered level gets

// A new game's records: level i gets (11 + i, i, gDifficulty, -1, not
// completed); gNextLevelNumber becomes 0, and the hub has no portal chosen
// and no flight under way.
void ResetLevelRecords();
