// The game's mode and the flags the frame step runs by. The world, the menus
// and the program set and read them; the frame step (app/frame_update)
// sequences each mode's updates by them.
#pragma once

#include <cstdint>

// 0 menus, 1 intro fly-in, 2 hub, 3 level.
extern int32_t gGameMode;
extern uint8_t gPaused;
extern uint8_t gQuitRequested;
extern float gLevelCountdown; // seconds left of the level-complete sequence
