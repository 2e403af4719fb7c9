// Bubbles: the pick-ups of a level (refills, weapons and the level's shield)
// that drop onto the field, bob there and are collected by riding through.
#pragma once

#include "vector.h"
#include "weapons.h" // SpawnShot, CollectBubbles, CycleWeapon

#include <cstdint>

struct Player;

// 1 hospital, 2 pharmacy, 3 home (refills at three field corners); 4 to 11
// weapons (drifting); 12 to 18 the shields of boss types 0 to 6 (fourth corner).
enum BubbleKind : int32_t {
    BubbleHospital = 1,
    BubblePharmacy = 2,
    BubbleHome = 3,
    BubbleCrossbow = 4,
    BubbleMissile = 5,
    BubbleWristRocket = 6,
    BubbleSword = 7,
    BubbleSecond5 = 8,
    BubbleSecond6 = 9,
    BubbleFifth = 10,
    BubbleSecond8 = 11,
    BubbleShieldFirst = 12,
    BubbleShieldLast = 18,
};

// Bits of Bubble::flags.
enum BubbleFlags : int32_t {
    BubbleActive = 1, // live: set at spawn, cleared when collected
};

struct Bubble {
    // Links at the head of gBubbleList; three random draws (bob phase, spin,
    // drop height).
    explicit Bubble(int kind);
    // Unlinks from gBubbleList. Never during a walk of the list.
    ~Bubble();
    Bubble(const Bubble&) = delete;
    Bubble& operator=(const Bubble&) = delete;

    void Control() {} // first pass: nothing
    // Drift, bob, drop and spin (active bubbles only).
    void Update();
    // Keeps the position inside the field rectangle, reflecting the drift.
    void Bounce();
    // The body, a shield's flicker and the icon (active bubbles only).
    void Draw();

    int32_t kind;     // BubbleKind
    int32_t flags;    // BubbleFlags
    int32_t reserved0;
    float size;       // drawn half-width 0.5 x size; reached within 0.75 x size
    Vec4 colour;      // (1, 1, 1, 0.25) at spawn; not read by the drawing
    int32_t texture;  // body texture, 9
    int32_t reserved1;
    Vec3 position;    // world; z is rebuilt by every update
    Vec3 velocity;    // drift, units per second; z is 0
    float bobPhase;   // 0 to 1
    float spin;       // 0 to 16
    float dropHeight; // height still to fall at 5 per second; collectable at 0
    Bubble* prev;
    Bubble* next;
};

// Head of the list, newest first; null when empty.
extern Bubble* gBubbleList;
// 1 when a rider touches the shield while cells live; fades while it is drawn.
extern float gShieldFlash;
// The icon texture of each kind (index = kind); -1 for kind 0.
extern const int32_t gBubbleIcon[19];

// Bubbles of that kind in the list, active or not.
int CountBubbles(int kind);
// An active bubble of that kind at its place (kinds outside 1 to 3 and 12 to
// 18 drift from a random place). Returns it.
Bubble* SpawnBubble(int kind);
// First pass: one bubble of every stocked kind and the level's shield.
void KeepBubblesStocked();
void UpdateBubbles();
void BounceBubbles();
// End of every frame: in a level the collected bubbles go, in other modes all.
void ClearBubbles();
void DrawBubbles();
