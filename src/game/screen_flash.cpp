// The state of the full-screen flash.
#include "screen_flash.h"

float gFlashAlpha = 0.0f;
float gFlashRate = 1.0f;
Vec4 gFlashColor = {1.0f, 1.0f, 1.0f, 1.0f};
