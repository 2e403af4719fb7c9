// Layered quads for the boss, its projectiles, the portals and the riders.
#include "shell_quad.h"

#include "frame_timer.h"
#include "random.h"

#include <GL/gl.h>
#include <cmath>

float gShellPhase[kShellTableSize];
float gShellRate[kShellTableSize];
float gShellFade[kShellTableSize];
float gShellAlpha[kShellTableSize];
float gShellDriftX[kShellTableSize];
float gShellDriftY[kShellTableSize];
// Cleared by ForgetShellTables. DrawShellQuad tests it at the start of every call and refills all
// kShellTableSize entries when it is false.
static bool sShellTablesFilled = false;

// Each entry uses four draws in a fixed order: phase, rate, drift x, drift y. A fraction f becomes
// 2f - 1 for phase and drift, and f + 1 for rate; for example f = 0.25 gives phase -0.5 and rate
// 1.25.
static void FillShellTables()
{
    for (int i = 0; i < kShellTableSize; i++) {
        float phase = RandomFraction();
        float rate = RandomFraction();
        float driftX = RandomFraction();
        float driftY = RandomFraction();
        gShellPhase[i] = 2.0f * phase - 1.0f;
        gShellRate[i] = rate + 1.0f;
        // Fade starts at 0. AdvanceWobble sets it before any wobble layer is drawn, so this
        // starting value never reaches the screen.
        gShellFade[i] = 0.0f;
        gShellAlpha[i] = 1.0f;
        gShellDriftX[i] = 2.0f * driftX - 1.0f;
        gShellDriftY[i] = 2.0f * driftY - 1.0f;
    }
    sShellTablesFilled = true;
}

void ForgetShellTables()
{
    sShellTablesFilled = false;
}

// Only the first `layers` entries move. Phase rises by rate x gDt; past 1 the layer restarts at -1
// with a new rate, alpha (0.5 to 1) and drift. For example, phase 0.9, rate 1.5 and gDt 0.1 give
// 1.05, which resets to -1.
static void AdvanceWobble(int layers)
{
    for (int i = 0; i < layers; i++) {
        gShellPhase[i] += gDt * gShellRate[i];
        if (gShellPhase[i] > 1.0f) {
            float rate = RandomFraction();
            float alphaScale = RandomFraction();
            float driftX = RandomFraction();
            float driftY = RandomFraction();
            gShellPhase[i] = -1.0f;
            gShellRate[i] = rate + 1.0f;
            gShellAlpha[i] = 0.5f * alphaScale + 0.5f;
            gShellDriftX[i] = 2.0f * driftX - 1.0f;
            gShellDriftY[i] = 2.0f * driftY - 1.0f;
        }
        // Fade is 1 at phase 0 and 0 at phase -1 and 1, then it is squared. Phase 0.5 gives 0.5,
        // then 0.25. The clamp keeps fade at 0 for any phase outside -1..1.
        float fade = 1.0f - std::fabs(gShellPhase[i]);
        if (fade < 0.0f)
            fade = 0.0f;
        gShellFade[i] = fade * fade;
    }
}

// The factor runs from 0 on layer 0 to 1 on the last layer. With 5 layers, layer 1 gets 0.25, or
// 0.75 when reversed. The -1 result for a single layer also avoids dividing by layers - 1 = 0.
float ShellLayerThreshold(int layer, int layers, int flags)
{
    if (!(flags & kShellAlphaRamp) || layers <= 1)
        return -1.0f;
    float t = (float)layer / (float)(layers - 1);
    return (flags & kShellRampReverse) ? 1.0f - t : t;
}

// Must be called between glBegin(GL_QUADS) and glEnd. It gives a..d the texture corners (0,0),
// (0,1), (1,1), (1,0) in that order.
static void QuadVertices(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(a.x, a.y, a.z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(b.x, b.y, b.z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(c.x, c.y, c.z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(d.x, d.y, d.z);
}

void DrawShellQuad(const Vec3 corners[4], const Vec3* extrusion, int layers, int /*slices*/, float alpha,
                   int flags)
{
    if (!sShellTablesFilled)
        FillShellTables();
    // The clamp keeps every table index in range and the divisor in the step computation nonzero.
    if (layers < 1)
        layers = 1;
    if (layers > kShellTableSize)
        layers = kShellTableSize;

    // Layer i sits at corners + i x step. With extrusion (0,0,2) and 4 layers, step is (0,0,0.5)
    // and the layers sit at z offsets 0, 0.5, 1 and 1.5. far is the full extrusion, which only the
    // end quads use.
    Vec3 step, far[4];
    Vec3Set(&step, extrusion->x / (float)layers, extrusion->y / (float)layers,
            extrusion->z / (float)layers);
    for (int k = 0; k < 4; k++)
        Vec3Add(&far[k], &corners[k], extrusion);

    // A stack of layers gets a plain test of alpha above 0.5; a single layer passes any alpha
    // above 0.
    glAlphaFunc(GL_GREATER, layers > 1 ? 0.5f : 0.0f);
    glBegin(GL_QUADS);
    // Each end quad joins one edge of the near face to the opposite edge of the far face, so the
    // two cross the slab. Without the flag this glBegin/glEnd pair sends no vertices.
    if (flags & kShellEndQuads) {
        QuadVertices(corners[0], corners[1], far[2], far[3]);
        QuadVertices(far[0], far[1], corners[2], corners[3]);
    }
    glEnd();

    Vec3 work[4];
    for (int k = 0; k < 4; k++)
        work[k] = corners[k];

    // The tables advance once per call, before the loop, so every layer of this call reads the
    // same updated state.
    if (flags & kShellWobble)
        AdvanceWobble(layers);

    for (int i = 0; i < layers; i++) {
        float threshold = ShellLayerThreshold(i, layers, flags);
        if (threshold >= 0.0f)
            glAlphaFunc(GL_GREATER, alpha * threshold);
        Vec3 offset = {0.0f, 0.0f, 0.0f};
        // Wobble replaces the caller's colour with white at alpha fade x alpha scale. It shifts
        // the layer by up to 1.25 in x and y and by 2.5 x phase in z.
        if (flags & kShellWobble) {
            glColor4f(1.0f, 1.0f, 1.0f, gShellFade[i] * gShellAlpha[i]);
            Vec3Set(&offset, 1.25f * gShellDriftX[i], 1.25f * gShellDriftY[i], 2.5f * gShellPhase[i]);
        }
        // Each layer is its own quad batch: the alpha function cannot change
        // inside glBegin/glEnd.
        glBegin(GL_QUADS);
        Vec3 moved[4];
        // The offset goes only into the copy, moved. Because of that the wobble never accumulates
        // into work, which steps by exactly step per layer.
        for (int k = 0; k < 4; k++)
            Vec3Add(&moved[k], &work[k], &offset);
        QuadVertices(moved[0], moved[1], moved[2], moved[3]);
        glEnd();
        for (int k = 0; k < 4; k++)
            Vec3Add(&work[k], &work[k], &step);
    }
    // Leaves the test passing any alpha above 0, whatever threshold the last layer set.
    glAlphaFunc(GL_GREATER, 0.0f);
}
