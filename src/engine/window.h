// The program's one window: its GLUT id and size, and the quit path that
// closes it and ends the process.
#pragma once

#include <cstdint>

extern int32_t gWindowId;     // -1 until the window exists
extern int32_t gWindowSize[2]; // width, height in pixels; kept by the reshape callback

// Closes the window and ends the process with the given status.
[[noreturn]] void Quit(int code);
