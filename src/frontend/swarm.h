// Swarms: flocks of additive sprites in the 640 x 480 menu space: the menu's
// moving light and cursor trail, and the you-win screen's fireworks.
#pragma once
#include "vector.h"

#include <cstdint>

enum SwarmType : int32_t {
    SwarmMenu = 0,
    SwarmFirework = 1, // adds gravity
};

struct SwarmSprite {
    Vec3 position; // z kept 0
    Vec4 colour;
    Vec3 velocity; // per second; z kept 0
    float size;    // 5 to 10: half the length of the drawn diamond
};

class Swarm {
public:
    // count sprites (none when count is 0 or below) scattered around the
    // centre, mostly far off the screen; idle until life is set above 0.
    Swarm(int32_t type, int32_t count);
    ~Swarm();
    Swarm(const Swarm&) = delete;
    Swarm& operator=(const Swarm&) = delete;

    void Tick();    // life -= gRawDt
    void Update();  // the flock step on gRawDt, while alive
    void Collide(); // nothing: the third per-frame step of the menu swarm
    // One additive batch in the current 2-D space, while alive. Leaves face
    // culling and the depth test off, depth writes on and the blend function
    // at source alpha, one minus source alpha.
    void Draw();

    bool freeFlight;   // pull to the centre and drag off
    float attraction;  // pull towards the centre, per second
    float buddyPush;   // push away from the previous sprite, per second
    float drag;        // velocity fraction lost per second outside the radius
    int32_t type;      // SwarmType
    float life;        // seconds left; idle at 0 or below
    Vec3 centre;       // z = 0
    float radius;      // beyond it the drag acts
    int32_t texture;   // 24 glowspark1
    int32_t count;
    SwarmSprite* sprites; // count of them, owned
};

// The diamond of one sprite: side A, front, side B, rear (each two floats).
void SwarmSpriteCorners(const SwarmSprite* sprite, float corners[4][2]);

// Created at start-up, never freed.
extern Swarm* gMenuSwarm;     // type 0, 200 sprites
extern Swarm* gFireworks[3];  // type 1, 50 sprites each
extern float gFireworkTimer;  // seconds until the next burst may start

// The you-win screen's burst timer: starts the first idle firework when it
// runs out. Does nothing while the fireworks are not created.
void LaunchFireworks();
