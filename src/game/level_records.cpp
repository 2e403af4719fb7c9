// The level records of the game in progress.
#include "level_records.h"

LevelRecord gLevelRecords[kLevelCount] = {};
int32_t gCurrentLevel = 0;
int32_t gDifficulty = 0;
int32_t gNextLevelNumber = 0;

// ResetLevelRecords is the hub's (hub.cpp): it also clears the hub's choice.
