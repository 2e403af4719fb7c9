// Flat pictures given volume: a quad drawn as a stack of alpha-tested layers.
#pragma once

#include "vector.h"

enum ShellQuadFlags {
    kShellEndQuads = 0x1,   // two slanted copies of the quad through the slab
    kShellAlphaRamp = 0x2,  // the alpha-test threshold ramps over the layers
    kShellWobble = 0x4,     // per-layer wobble
    kShellRampReverse = 0x10, // the ramp runs the other way (with kShellAlphaRamp)
};

enum { kShellTableSize = 256 };

// The wobble tables, indexed by layer, shared by every call.
extern float gShellPhase[kShellTableSize];  // -1 to 1
extern float gShellRate[kShellTableSize];   // phase change per second, 1 to 2
extern float gShellFade[kShellTableSize];   // brightness, (1 - |phase|)^2
extern float gShellAlpha[kShellTableSize];  // alpha scale
extern float gShellDriftX[kShellTableSize]; // sideways drift, -1 to 1
extern float gShellDriftY[kShellTableSize];

// Draws the quad corners[0..3] (texture coordinates (0,0), (0,1), (1,1),
// (1,0)) as layers from the near face to corners + extrusion, with the
// caller's texture, blending and colour. Sets the alpha-test function (and
// leaves it passing alpha above 0) but does not enable the alpha test.
// Layer counts outside 1 to 256 are clamped into it. slices is unused by the
// game and draws nothing.
void DrawShellQuad(const Vec3 corners[4], const Vec3* extrusion, int layers, int slices, float alpha,
                   int flags);

// The alpha-test threshold factor of layer i (the test passes alpha above
// alpha x factor), or -1 when the layer uses the call's plain test.
float ShellLayerThreshold(int layer, int layers, int flags);

// For tests: the next draw fills the wobble tables again, as the first does.
void ForgetShellTables();
