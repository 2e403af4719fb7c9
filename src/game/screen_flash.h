// The full-screen flash: the hub starts it at the intro's descent and at
// every level start; the HUD fades it by gFlashRate per second and draws it.
#pragma once

#include "vector.h"

// Alpha 0, rate 1, opaque white at load.
extern float gFlashAlpha;
extern float gFlashRate;
extern Vec4 gFlashColor;
