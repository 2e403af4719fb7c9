// The boss's projectiles: three slots in the boss record, thrown lobs that
// splash where they land and creatures that crawl along the ground.
#pragma once

#include <cstdint>

enum LaunchState : int32_t {
    LaunchIdle = 0,     // slot free
    LaunchFlying = 1,   // thrown, under gravity
    LaunchSplash = 2,   // landed, spreading
    LaunchCrawling = 3, // moving along the ground
};

// Projectile pictures by texture id.
enum : int32_t {
    LaunchTextureBarf = 57,
    LaunchTextureSnow = 58,
    LaunchTextureFire = 59,
    LaunchTextureBall = 60,
    LaunchTextureBat = 61,
    LaunchTextureDust = 62,
    LaunchTexturePox = 63,
};

// Index of the player aimed at by the last launch (0 player 1, 1 player 2);
// carries over from level to level.
extern int32_t gLaunchTargetIndex;
// Degrees, the bats' wing-flap clock.
extern float gLaunchFlapAngle;
