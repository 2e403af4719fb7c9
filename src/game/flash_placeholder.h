// PLACEHOLDER until the HUD lands (delete this file and its .cpp, and include
// the HUD's header in hub.cpp instead): the screen flash the hub starts and
// the HUD draws and fades.
#pragma once

#include "vector.h"

extern float gFlashAlpha; // 0 at load; 1 when a flash starts
extern float gFlashRate;  // fade per second, 1 at load
extern Vec4 gFlashColor;  // opaque white at load
