// The hub: the walled arena under a dome with seven portal tubes, the intro
// fly-in into it, the choice of a portal and the four-second flight that
// starts its level.
#pragma once

#include "level_records.h"
#include "matrix.h"
#include "spline.h"
#include "vector.h"

#include <cstdint>

struct Player;

const int kHubTableSize = 64; // angle steps of 5.625 degrees

class Hub {
public:
    // Builds the tables and, on the first construction of the run, the intro
    // path and the seven portal paths (portal paths draw random jitter).
    Hub();

    // Game mode 1: moves the eye along the intro path; at its end the hub
    // (mode 2) begins. Returns 0.
    int UpdateIntro();
    // Game modes 1 and 2: chooses a portal a rider has reached, or holds the
    // riders inside the arena.
    void UpdateSelect();
    // Game mode 2: the flight along the chosen portal's path, and at its end
    // the start of the level (mode 3). True in the frame the level began, so
    // that the frame step can restart what the HUD keeps of the last field.
    bool UpdateLevelStart();
    // Ground, wall, dome and portals (game modes 1 and 2, before the riders).
    void Draw();
    // The seven tubes and the icons of the open portals.
    void DrawPortals();

    float sinTable[kHubTableSize]; // sine of k x 5.625 degrees
    float cosTable[kHubTableSize];
    float radius;                  // 200
    Vec3 centre;                   // (0, 0, 0)
};

extern Hub* gHub; // created once at start-up, never destroyed

// Made by the first Hub and kept for the run. The portal walkers stay at
// their paths' starts (they are only drawn and copied).
extern SplineWalker* gIntroPathWalker;
extern SplineWalker* gLevelPathWalkers[kLevelCount];
// The copy that carries the riders into a level.
extern SplineWalker gLevelFlightWalker;

extern int32_t gSelectedLevel;   // the portal chosen, -1 while none
extern float gLevelStartClock;   // seconds of flight; -1 when chosen or reset, 0 after a level begins
extern float gFlightSteer[2];    // each rider's roll around the flight tube, degrees, by player index
extern float gPortalScrollU;     // texture offsets of the open tubes, 0 to 1
extern float gPortalScrollV;
extern float gPortalSpin;        // turn of the portal icons, degrees

// The entrance of portal i (the first point of its path), the point a rider
// must come within 20 of. Portal walkers must exist.
void PortalEntrance(int level, Vec3* out);

// The highest level whose portal entrance some rider of gPlayers is within
// 20 of (in three dimensions) and that is not completed; -1 when none.
int ChoosePortal();

// The first frame of a level after its flight: the boss for the level's type,
// mode 3, a flash, a field cleared and seeded three times, the riders at rest
// at (2 x index, 0, 0) heading 90 with empty weapon slots, full meters, step
// period 0.5 and the level's announcement.
void BeginLevel();
