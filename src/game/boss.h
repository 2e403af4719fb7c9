// The boss monster of a level: it wanders over the field, sows mutated cells
// around itself, eats popped cells in its reach (which hurts it) and throws
// projectiles at the riders.
#pragma once

#include "matrix.h"
#include "vector.h"

#include <cstdint>

const int kBossTypes = 7;     // 0 to 6, the level index
const int kLaunchSlots = 3;

struct Boss {
    // Dead, type 3, every other field zero, identity placement.
    Boss();
    // A live boss of that type for a level (the default state first).
    explicit Boss(int32_t type);
    ~Boss() {}

    // The level start's re-initialisation in place: assigns the type, health,
    // reach, a random position (the placement's rotation is kept) and target,
    // the headings and timers, idle projectile slots and the projectile
    // picture. Four random draws.
    void InitForLevel(int32_t type);

    // First pass: seed clock, easy cap, growl timer, aim, launch, the cell
    // scan (seeding, marking, eating) and the retarget after a hit.
    void Update();
    // Second pass: the projectiles, then turning and walking while alive.
    void Move();
    void Collide() {} // third pass: nothing
    // The projectiles, then the body and face while alive.
    void Draw();
    // Lowers health by amount (below 0.2 it becomes 0), growls, and dies at 0.
    void Hit(float amount);
    // A growl when the growl timer has run out; restarts it at 5 to 10 s.
    void Growl();

    // Projectiles (boss_projectiles.cpp).
    void Launch();
    void UpdateLaunches();
    void DrawLaunches();

    float growlTimer;
    int32_t type;             // BossType
    Mat4 placement;           // rotation about z by heading; translation = position (z 0)
    Mat4 previousPlacement;   // the placement at default construction; unused
    Vec3 target;              // where it walks (z 0)
    Vec3 velocity;            // units per second
    int32_t reachFactor;      // reach in grid cells at full health
    int32_t searchHalfWidth;  // half-width of the scanned and seeded window, grid cells
    float health;             // 1 at the level start, 0 when dead
    uint8_t dead;
    uint8_t hit;              // survived a hit this frame: retarget in Update
    float aimHeading;         // degrees toward the nearest rider
    float heading;            // degrees
    float fireTimer;          // seconds to the next launch
    float launchSpeedZ;       // upward speed of a thrown projectile
    float gravity;
    float flightTime;
    float launchHeight;
    int32_t launchTexture;    // projectile picture
    int32_t launchState[kLaunchSlots];   // LaunchState
    Mat4 launchPlacement[kLaunchSlots];
    Vec3 launchVelocity[kLaunchSlots];
    float launchSize[kLaunchSlots];      // half-width of the quads
    float launchExtent[kLaunchSlots];    // depth of the layer stack
    float launchTimer[kLaunchSlots];     // seconds left on the ground
};

// The one boss, made dead at start-up and never destroyed.
extern Boss* gBoss;
// Seconds toward the next seeding tick; set from the field's step period on
// the first Update of the run, then advanced only while a boss lives.
extern float gBossSeedClock;
// For tests: the next Update is again the first of the run.
void ForgetBossSeedClock();

// A boss type clamped into 0 to 6 for the table lookups.
int BossTypeIndex(int32_t type);
// The projectile picture of a boss type (clamped).
int32_t BossLaunchTexture(int32_t type);
