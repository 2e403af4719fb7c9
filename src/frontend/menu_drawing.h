// Menu drawing state: the hover caption, the player previews' spin and the
// you-win screen's bouncing pictures, plus the button animation step.
#pragma once

#include "vector.h"

#include <cstdint>

extern const char* gCaptionText; // caption of the last hovered button; null for none
extern float gCaptionX, gCaptionY;
extern float gCaptionTimer;      // caption alpha: 1 while hovered, then falls 1 per second
extern float gPreviewAngle[2];   // degrees, the player previews' current turn

extern int32_t gBouncerTexture[4];
extern Vec3 gBouncerPos[4];
extern Vec3 gBouncerVel[4];      // units per second
extern float gBouncerAngle[4];   // degrees
extern float gBouncerSpin[4];    // degrees per second
extern float gBouncerHalfSize[4];
extern bool gBouncersReady;
extern float gBouncerSpeed;      // base speed, 100

// One step of an integer size or place toward a target: moves by speed x dt
// truncated toward zero and never passes the target (itself truncated).
int32_t StepToward(int32_t value, float target, float speed, float dt);

// The caption place of a hovered button on a screen with no page open.
void CaptionPlaceFor(int screen, int x, int y, int height, int captionX, int captionY,
                     float* outX, float* outY);
