// The in-game overlay drawn over the hub and the levels: compass, meters,
// shields row, living-cell graph, carousel, level banner, screen flash and
// the pause presentation; also the shared 2-D quad and disc.
#pragma once
#include "screen_flash.h" // the flash that StepFlash and DrawFlash fade and draw
#include "vector.h"

#include <cstdint>

// 0 to 1; rises by the unscaled frame time while paused, 0 otherwise.
extern float gPauseFade;
extern float gCompassPhase; // degrees 0 to 360, the compass pulse
extern float gMeterBlink;   // 0 to 1, falls 1 per second and wraps
extern float gShieldWave;   // 0 to 1, rises 0.2 per second and wraps

// HEALTH, AMMO, ATTITUDE in that order.
extern const Vec4 gMeterHues[3];
extern const int32_t gRefillIcons[3]; // 20 icon_health, 21 icon_pharmacy, 22 icon_house

// The whole pass, once per frame in game modes 2 and 3 after the scene,
// with the scene's projection and camera view current. Restores both
// matrices; leaves depth writes on and the alpha test off.
void DrawHud();

// One quad (x, y)-(x + w, y + h) in the current 2-D space, upright when y
// points down. Binds nothing and sets no colour.
void DrawQuad(float x, float y, float w, float h);
// A filled ellipse inscribed in that box as a 32-segment triangle fan.
void DrawDisc(float x, float y, float w, float h);
// Rim point k (0 to 32; 32 repeats 0) of DrawDisc's box, with its texture
// coordinate; out and tex take two floats each.
void DiscRimPoint(float x, float y, float w, float h, int k, float out[2], float tex[2]);

// The pieces of the pass (level mode unless said otherwise).
void DrawCompass();  // in the scene's 3-D view
void DrawMeters();
void DrawShields();  // hub and level
void DrawCompleteBanner();
void DrawFlash();

// The rules behind the pieces, on gDt.
// Blink clock and warning beep, then regeneration while no cell lives or
// the boss is dead. Returns true when the beep played this frame.
bool StepMeters(int32_t livingCount, bool bossDead);
// The meter's colour this frame: its hue, flashing towards white while the
// meter (0, 1 or 2) is empty.
void MeterColour(int meter, float value, Vec4* out);
// Bar height in pixels of a meter value (0 to 1): 88 x value, truncated.
int MeterBarHeight(float value);
// Top-left corner of shield slot i (0 to 6).
void ShieldSlotPosition(int i, float* x, float* y);
// Brightness of a collected shield slot i at wave phase w (0 to 1).
float ShieldLevel(int i, float wave);
// The three x positions of the level banner's copies at a countdown.
void BannerCopyX(float countdown, float out[3]);
// Fades the flash by one frame; false when it is spent (nothing to draw).
// colour receives gFlashColor with its alpha times the new gFlashAlpha.
bool StepFlash(Vec4* colour);
// Pause bookkeeping of one frame: gPauseFade, gTimeScale and, while paused,
// the menu's screen; the menu's drawing and button animation are left to
// DrawHud.
void StepPause(bool paused);
