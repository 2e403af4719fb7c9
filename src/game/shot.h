// Shots: the projectiles of the riders' weapons in one doubly linked list,
// each testing the cell under it every level frame and owning its glow.
#pragma once

#include "matrix.h"
#include "vector.h"
#include "weapons.h" // SpawnShot, CollectBubbles, CycleWeapon

#include <cstdint>

struct Emitter;
struct Player;

// Bits of Shot::flags.
enum ShotFlags : uint32_t {
    ShotDead = 1,    // finished: deleted by DeleteDeadShots at the end of the frame
    ShotPowered = 2, // a missile fired with the triple bonus: its splits never stop splitting
};

struct Shot {
    // A shot of a WeaponType kind at rest at the origin, with its glow (none
    // when that cannot be made), linked at the head of gShotList.
    explicit Shot(int32_t kind);
    // Unlinks the shot and deletes its glow. Never during a walk of the list.
    ~Shot();
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    void Kill() { flags |= ShotDead; }
    // Life and the test of the cell under the shot (first pass).
    void Update();
    // position += gDt x velocity (second pass).
    void Move();
    // Marks the glow visible at the shot's position (third pass).
    void FollowEmitter();
    // The missile's crossed quads; other kinds draw nothing of their own.
    void Draw();

    int32_t kind;       // WeaponType of the weapon that fired it
    uint32_t flags;     // ShotFlags
    int32_t generation; // missile split depth: 0 when fired
    float life;         // seconds left
    float speed;        // along the frame's forward axis when made
    Mat4 frame;         // orientation; the translation is the position
    Vec3 velocity;      // field units per second
    Player* owner;      // the rider that fired it (not owned), or null
    Emitter* glow;      // owned, or null
    Shot* prev;
    Shot* next;
};

// Head of the list, newest first; null when empty.
extern Shot* gShotList;

// Each walks gShotList from the head along next; shots made during a walk
// are not visited by it.
void UpdateShots();
void MoveShots();
void FollowShotEmitters();
void DrawShots();
// Deletes every shot marked ShotDead.
void DeleteDeadShots();
