// What the display service of either original platform gave the game for
// free: buffer swaps synced to the display, and so frames no shorter than
// its refresh. Shared by the Windows and the Mac side.
#pragma once

#include <cstdint>

// Blocks until at least minMs milliseconds have passed since the previous
// call returned.
void SleepUntilFrameDue(uint32_t minMs);

// Asks the GLX driver for synced swaps where it offers an extension for it.
void EnableGlxSwapInterval();
