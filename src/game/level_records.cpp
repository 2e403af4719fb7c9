// The level records of the game in progress.
#include "level_records.h"

LevelRecord gLevelRecords[kLevelCount] = {};
int32_t gCurrentLevel = 0;
int32_t gDifficulty = 0;
int32_t gNextLevelNumber = 0;

void ResetLevelRecords()
{
    for (int i = 0; i < kLevelCount; i++)
        gLevelRecords[i] = LevelRecord{11 + i, i, gDifficulty, -1, 0};
    gNextLevelNumber = 0;
}
