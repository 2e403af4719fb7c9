// Glow emitters: textured squares that follow an owner (a rider's weapon, its
// sword, every shot), kept in one doubly linked list and drawn over the scene.
#pragma once

#include "vector.h"

#include <cstdint>

enum EmitterType : int32_t {
    EmitterSpark = 0, // camera-facing, twisted at random each time it is drawn
    EmitterSweep = 1, // lies flat along its motion, grows and fades
    EmitterGlow = 2,  // like the spark, larger and faint
};

// Bits of Emitter::flags.
enum EmitterFlags : uint32_t {
    EmitterVisible = 1, // placed by its owner for this frame: only then updated and drawn
};

// One slot of the particle pool; nothing fills or draws it.
struct EmitterParticle {
    uint32_t state; // 0 free
    Vec3 position;
    Vec3 velocity;
    float life;
};

struct Emitter {
    // Links the new emitter at the head of gEmitters; hidden until its owner
    // places it. particleCount slots are allocated (none when it is 0 or less).
    Emitter(int32_t type, int32_t particleCount);
    // Unlinks from gEmitters and frees the pool. Only the owner deletes it,
    // never during a walk of the list.
    ~Emitter();
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    // Puts a new glow where its owner starts, moving as the owner does
    // (position and lastPosition at position), so that its first update and
    // a sweep's first drawing see the owner's motion rather than a jump from
    // the origin. Does not make it visible.
    void StartAt(const Vec3* startPosition, const Vec3* startVelocity);

    void Control() {} // first pass: nothing
    // Second pass, visible only: velocity from the last position; a sweep
    // grows by 100 per second and fades by 10 alpha per second.
    void Update();
    void Collide() {} // third pass: nothing
    // One square in colour at position, visible only; depth test off.
    void Draw();

    int32_t type;          // EmitterType
    uint32_t flags;        // EmitterFlags
    float size;            // edge of the drawn square, field units
    Vec4 colour;
    int32_t texture;       // texture id
    Vec3 position;         // world, set by the owner
    Vec3 lastPosition;     // position at the previous update; starts at 0
    Vec3 velocity;         // estimated by the update, units per second; starts at 0
    int32_t particleCount;
    EmitterParticle* particles; // particleCount slots, owned, or null
    Emitter* prev;
    Emitter* next;
};

// Head of the list, newest first; null when empty.
extern Emitter* gEmitters;

// Each walks gEmitters from the head along next and calls one operation.
void ControlEmitters();
void UpdateEmitters();
void CollideEmitters();
void DrawEmitters();
