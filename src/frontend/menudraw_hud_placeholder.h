// PLACEHOLDER until the HUD branch lands: the swarm record, the 2-D quad and
// disc and the pause fade as the menu drawing uses them. Delete this file and
// its .cpp when the real swarm and HUD units are merged.
#pragma once

#include "vector.h"

#include <cstdint>

class Swarm {
public:
    void Tick() {}
    void Update() {}
    void Collide() {}
    void Draw() {}

    bool freeFlight = false;
    float attraction = 1000.0f;
    float buddyPush = 100.0f;
    float drag = 1.0f;
    int32_t type = 0;
    float life = 0.0f;
    Vec3 centre = {0.0f, 0.0f, 0.0f};
    float radius = 30.0f;
};

extern Swarm* gMenuSwarm;
extern Swarm* gFireworks[3];
extern float gPauseFade;

void LaunchFireworks();
void DrawQuad(float x, float y, float w, float h);
void DrawDisc(float x, float y, float w, float h);
