// PLACEHOLDER until the HUD lands: the flash values it owns.
#include "flash_placeholder.h"

float gFlashAlpha = 0.0f;
float gFlashRate = 1.0f;
Vec4 gFlashColor = {1.0f, 1.0f, 1.0f, 1.0f};
