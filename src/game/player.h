// The riders: one hero on a hover board per player, with its controls,
// movement over the field and its ramps, collisions, trail and drawing.
#pragma once

#include "matrix.h"
#include "vector.h"

#include <cstdint>

struct Emitter;

// Bits of Player::flags.
enum PlayerFlags : uint32_t {
    PlayerOnRamp = 1, // on an edge ramp in the last movement step
    PlayerActive = 2, // index below gNumPlayers (kept by the game start; nothing reads it)
};

// The held weapon's code, which is also the kind of the shots it fires.
// Codes 2, 5, 6 and 8 come only from bubbles that are never stocked and fire
// like the crossbow.
enum WeaponType : int32_t {
    WeaponCrossbow = 0,
    WeaponMissile = 1,
    WeaponWristRocket = 3, // auto-fire while the trigger is held
    WeaponSword = 4,
    WeaponFifth = 7,       // freezes the cells it hits
};

// Slots of a row of gKeyBindings.
enum PlayerKey { KeyTurnLeft, KeyTurnRight, KeyThrust, KeyBrake, KeyFire, KeyCycle, kPlayerKeys };

// Trail ring length, in movement frames.
const int kTrailLength = 50;
// Entries of the per-player arrays (key rows, specials): player 1 and 2. A
// player with any other index is never stepped or drawn.
const int kMaxPlayers = 2;

struct Player {
    // Links the new player at the head of gPlayers with one more than the
    // highest index already there, and creates its two glows.
    Player();
    // Deletes the glows and unlinks the player from gPlayers.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The control step (keys to turning, thrust, braking, firing, cycling,
    // camera rates); once per world frame in game modes 2, 3 and 0.
    void HandleControls();
    // One trigger of a weapon type: one or three shots, a sound, AMMO.
    void FireWeapon(int32_t type);
    // velocity += thrust (units/s^2) x gDt along the forward axis; plays the
    // engine hum where the platform has one.
    void Thrust(float thrust);
    // Turns body by rate (degrees/s, positive left) x gDt about its own z.
    void Turn(float rate);
    // Plays sound id when forced or when the cooldown has run out, then
    // restarts the cooldown at 5 to 10 s. otherVoiceId is not played.
    void PlayRemark(int32_t id, int32_t otherVoiceId, bool force);
    // Advances the spin barrage, the omni wave and the forward wave.
    void UpdateSpecials();

    // The movement step: turn, thrust, drags, speed cap, and the draw frame
    // mapped onto the edge ramps. Does nothing in game mode 0.
    void Move();
    // The collision step: the other riders, hard walls, living cells (level
    // only) and setbacks; ends with UpdateTrail.
    void Collide();
    // Adds one pair of trail points (refills the ring first after a reset).
    void UpdateTrail();

    // Trail, flame and rider in the draw frame.
    void Draw();
    void DrawTrail();
    // Shadow (levels and menus), board, picture, and the weapons in levels,
    // in the current modelview transform.
    void DrawRider();
    // One weapon picture and the placement of the glows that go with it.
    void DrawWeapon(int32_t type);

    uint32_t flags;       // PlayerFlags
    Mat4 body;            // steering frame: turns only about world z; translation on the field plane
    Mat4 draw;            // body mapped onto the edge ramps: what is drawn and fired from
    Mat4 previous;        // body at the start of the last movement step
    Vec3 velocity;        // units per second; z is 0 after every movement step
    float remarkCooldown; // seconds until an unforced remark may play
    float fireTimer;      // wrist-rocket auto-fire timer, seconds
    float speed;          // |velocity| after the last movement step, at most 200
    float hoverHeight;    // 0.5
    bool wallHit;         // beyond the top of an edge ramp this step
    float turnRate;       // degrees per second, positive left; rebuilt every control step
    float thrust;         // units per second squared; rebuilt every control step
    float brake;          // drag per second; rebuilt every control step
    float cameraDistance; // asked-for camera distance, 6 to 100; 30 at creation
    int32_t weapon;       // WeaponType held
    int32_t secondWeapon; // WeaponType of the joystick's second button
    Emitter* weaponGlow;  // owned spark at the held weapon, or null
    Emitter* swordGlow;   // owned halo at the sword's tip, or null
    int32_t index;        // 0 for player 1, 1 for player 2
    int32_t imageIndex;   // player-picture catalogue entry
    int32_t boardIndex;   // board-picture catalogue entry
    char name[256];       // display name, "Player N" at creation
    Player* next;         // next player of gPlayers
    Vec3 trailRight[kTrailLength]; // right edge points of the trail ring, world
    Vec3 trailLeft[kTrailLength];  // left edge points
    int32_t trailHead;    // next slot, or -1: the next update refills the ring
};

// The active players, singly linked; new players go to the head, the game
// start relinks it as player 1 alone or player 1 then player 2.
extern Player* gPlayers;
// Both riders, created at start-up (indices 0 and 1) and never destroyed.
extern Player* gPlayer1;
extern Player* gPlayer2;

// Key codes per player index: turn left, turn right, thrust, brake, fire, cycle.
extern uint8_t gKeyBindings[kMaxPlayers][kPlayerKeys];

// Triple-weapon specials by player index, started by the shot spawner.
extern float gSpinTimer[kMaxPlayers];      // seconds left of the spin barrage
extern float gSpinShotTimer[kMaxPlayers];  // countdown to the next barrage shot
extern float gOmniWave[kMaxPlayers];       // 1 to 0 while the omni wave runs
extern Vec3 gOmniWaveCentre[kMaxPlayers];
extern float gForwardWave[kMaxPlayers];    // 1 to 0 while the forward wave runs
extern Vec3 gForwardWaveCentre[kMaxPlayers];

// The three meters shared by both riders, 0 to 1 (0.7, 0.5, 0.9 at load).
extern float gHealth;
extern float gAmmo;
extern float gAttitude;

// 1 or 2; set by the front end and by restoring a saved game (1 at load).
extern int32_t gNumPlayers;

// Radius of the quarter-circle ramps around the field, 10; 0 or less turns
// them off and the field gets hard walls.
extern float gRampWidth;

// What one trigger of a weapon does, decided from its type and whether a
// meter is empty: the shots in spawn order, the sound and the AMMO cost.
struct TriggerPlan {
    int32_t shotCount;    // 1 or 3
    int32_t kind;         // WeaponType of every shot (0 when a meter is empty)
    Mat4 frames[3];       // launch frames, shotCount of them
    int32_t soundId;
    float volume;
    bool soundAfterShots; // an empty meter's plain shot sounds after it leaves
    float ammoCost;       // follows the type asked for, not the shot fired
};
// From the draw frame: raised to hoverHeight and moved 1 ahead when below it;
// three-shot weapons add two frames whose forward axis is skewed by 0.1 of
// the side axis to either side (not normalised again).
void PlanTrigger(TriggerPlan* plan, int32_t type, const Mat4* drawFrame, float hoverHeight,
                 bool meterEmpty);

// Whether the segment a-b crosses the segment c-d in the x-y plane (z is
// ignored); an end touching the other segment and collinear overlaps count.
bool SegmentsCross(const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d);

// A jagged bolt of five strips from a to b in the current state (unused).
void DrawLightning(const Vec3* a, const Vec3* b);
