// The game mode, the pause and quit flags and the level-complete countdown.
#include "game_mode.h"

int32_t gGameMode = 0;
uint8_t gPaused = 0;
uint8_t gQuitRequested = 0;
float gLevelCountdown = 0.0f;
