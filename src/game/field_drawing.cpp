// Drawing of a level's field: gradient walls, the rim, the corner beacons,
// the base, every cell (one vertex-array batch) and the half-bubbles.
#include "cell_field.h"
#include "field_drawing.h"

#include "camera.h"
#include "frame_timer.h"
#include "options.h"
#include "random.h"
#include "texture.h"

#include <GL/gl.h>

// One phase per colour channel of the sky's horizon, in degrees, kept below 360 by DrawSky.
float gSkyPhase[3] = {0.0f, 0.0f, 0.0f};
// A fraction of a cycle, 0 to 1, advancing 0.1 per second in Draw, so one wave cycle takes 10
// seconds.
float gWavePhase = 0.0f;

// The width of the quarter-circle ramp that riders climb beyond the edge.
static const float kRampWidth = 10.0f;

// Dead cells take this faint white, so they show only slightly over the base.
static const Vec4 kHueHealthy = {1.0f, 1.0f, 1.0f, 0.2f};
static const Vec4 kHueCancer = {1.0f, 0.0f, 0.0f, 1.0f};
static const Vec4 kHueDark = {0.7f, 0.0f, 0.0f, 1.0f};
static const Vec4 kHueGood = {0.0f, 1.0f, 1.0f, 1.0f};
static const Vec4 kHueBack = {0.3f, 0.3f, 0.8f, 1.0f};

// Matches the 80 x 80 field; Draw clamps its cell count to this so the batches never overrun.
static const int kMaxCells = 80 * 80;

// The cell batch and the half-bubble batch, four vertices per quad, kept for
// the whole run so that drawing allocates nothing.
static float sCellVertices[kMaxCells * 4 * 3];
static float sCellColours[kMaxCells * 4 * 4];
static float sCellTexCoords[kMaxCells * 4 * 2];
static float sBubbleVertices[kMaxCells * 4 * 3];
static float sBubbleColours[kMaxCells * 4 * 4];
static float sBubbleTexCoords[kMaxCells * 4 * 2];
static bool sTexCoordsFilled = false;

// Degrees in, the sine out; the cosine from SinCosDeg is dropped.
static float Sine(float degrees)
{
    float s, c;
    SinCosDeg(degrees, &s, &c);
    return s;
}

static float Cosine(float degrees)
{
    float s, c;
    SinCosDeg(degrees, &s, &c);
    return c;
}

// Colour and height of one generation state: x alive in that generation,
// y alive in the one before.
static void StateLook(bool x, bool y, const Vec4** colour, float* height)
{
    // Alive gives bright red at height 1, just died gives dark red still at height 1, and dead in
    // both gives the faint hue at height 0.
    if (x) {
        *colour = &kHueCancer;
        *height = 1.0f;
    } else if (y) {
        *colour = &kHueDark;
        *height = 1.0f;
    } else {
        *colour = &kHueHealthy;
        *height = 0.0f;
    }
}

// Cross-fades from the look of the previous generation (Prev and Before) to the current one (Now
// and Prev) by frac. Example: a cell alive now after two dead generations, at frac 0.25, gets
// height 0.25 and alpha 0.75 x 0.2 + 0.25 x 1 = 0.4.
static void BlendStates(const Cell& cell, float frac, Vec4* colour, float* height)
{
    const Vec4* oldColour;
    const Vec4* newColour;
    float oldHeight, newHeight;
    StateLook(cell.history & CellAlivePrev, cell.history & CellAliveBefore, &oldColour, &oldHeight);
    StateLook(cell.history & CellAliveNow, cell.history & CellAlivePrev, &newColour, &newHeight);
    float keep = 1.0f - frac;
    colour->x = keep * oldColour->x + frac * newColour->x;
    colour->y = keep * oldColour->y + frac * newColour->y;
    colour->z = keep * oldColour->z + frac * newColour->z;
    colour->w = keep * oldColour->w + frac * newColour->w;
    *height = keep * oldHeight + frac * newHeight;
}

float CellStateHeight(const Cell& cell, float frac)
{
    Vec4 colour;
    float height;
    BlendStates(cell, frac, &colour, &height);
    return height;
}

// The overrides run in order, each later one winning: the wave shifts alpha by up to 0.1, clamped
// to 0 to 1; an empty field flashes a cell white on 0.5 percent of draws; a near-boss cell turns a
// random dim red; a frozen cell blends toward cyan by its remaining time, held at 1; a popping
// cell ends a random grey. Only the colour changes, and lift stays the blended height.
void CellLook(const Cell& cell, float frac, float wave, int livingCount, Vec4* colour, float* lift)
{
    BlendStates(cell, frac, colour, lift);
    colour->w += 0.1f * wave;
    if (colour->w < 0.0f)
        colour->w = 0.0f;
    if (colour->w > 1.0f)
        colour->w = 1.0f;
    if (livingCount == 0) {
        float r = RandomFraction();
        if (r < 0.005f)
            Vec4Set(colour, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (cell.markers & CellNearBoss) {
        float r = RandomFraction();
        float v = 0.4f + 0.1f * r;
        Vec4Set(colour, v, v / 2.0f, v / 2.0f, 1.0f);
    }
    if (cell.markers & CellFrozen) {
        // Example: with 0.25 seconds of freezing left, the cell is 75 percent its own colour and
        // 25 percent cyan; above 1 second it is fully cyan.
        float t = cell.frozenTime;
        if (t > 1.0f)
            t = 1.0f;
        float keep = 1.0f - t;
        colour->x = keep * colour->x + t * kHueGood.x;
        colour->y = keep * colour->y + t * kHueGood.y;
        colour->z = keep * colour->z + t * kHueGood.z;
        colour->w = keep * colour->w + t * kHueGood.w;
    }
    if (cell.markers & CellPopping) {
        float r = RandomFraction();
        float g = 0.7f + 0.3f * r;
        Vec4Set(colour, g, g, g, 1.0f);
    }
}

// Returns false and writes nothing for a cell that is neither popping nor touched. A popping
// bubble grows and fades over the generation: with spacing 2 at frac 0.5 it is 6.9 across at alpha
// 0.2; a touched one stays 1.9 across at alpha 0.4.
bool HalfBubbleLook(const Cell& cell, float frac, float spacing, Vec4* colour, float* size)
{
    bool popping = (cell.markers & CellPopping) != 0;
    if (!popping && !(cell.markers & CellTouched))
        return false;
    float r = RandomFraction();
    float g = 0.7f + 0.3f * r;
    if (popping) {
        Vec4Set(colour, g, g, g, 0.4f * (1.0f - frac));
        *size = (5.0f * frac + 0.95f) * spacing;
    } else {
        Vec4Set(colour, g, g, g, 0.4f);
        *size = 0.95f * spacing;
    }
    return true;
}

// The horizon colour's red, green and blue each swing between 0 and 0.3, with periods of 100, 50
// and about 33 seconds; two strips walk around the 400 x 400 square, fading to black at z = 200
// above and at z = -200 below. Depth writes stay off while they draw, so the walls hide nothing.
void CellField::DrawSky()
{
    const float speeds[3] = {0.01f, 0.02f, 0.03f};
    float horizon[3];
    for (int k = 0; k < 3; k++) {
        gSkyPhase[k] += 360.0f * gDt * speeds[k];
        if (gSkyPhase[k] > 360.0f)
            gSkyPhase[k] -= 360.0f;
        horizon[k] = (Sine(gSkyPhase[k]) + 1.0f) * 0.15f;
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const float corners[5][2] = {{200, 200}, {-200, 200}, {-200, -200}, {200, -200}, {200, 200}};
    const float tops[2] = {200.0f, -200.0f};
    for (float top : tops) {
        glBegin(GL_TRIANGLE_STRIP);
        for (const auto& corner : corners) {
            glColor4f(horizon[0], horizon[1], horizon[2], 1.0f);
            glVertex3f(corner[0], corner[1], 0.0f);
            glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
            glVertex3f(corner[0], corner[1], top);
        }
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void CellField::DrawRim()
{
    float minX, maxX, minY, maxY;
    GetBounds(&minX, &maxX, &minY, &maxY);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BindTexture(8, false);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);

    float outPrev = 0.0f;
    float upPrev = 0.0f;
    // Eighteen rings at 5 degree steps trace a quarter circle of radius 10: each strip joins ring
    // a to the previous one, at height (1 - cos a) x 10 and pushed out by 10 sin a along both
    // axes. Example: at 30 degrees the height is 1.34 and the push is 5; at 90 degrees both are
    // 10.
    for (int a = 5; a <= 90; a += 5) {
        float up = (1.0f - Cosine((float)a)) * kRampWidth;
        float out = kRampWidth * Sine((float)a);
        // Corners in the order (min, min), (max, min), (max, max), (min, max),
        // closed at the first; each pushed out diagonally.
        const float sx[5] = {-1, 1, 1, -1, -1};
        const float sy[5] = {-1, -1, 1, 1, -1};
        // u alternates between 0 and 30 at the corners, so the texture coordinate runs from 0 to
        // 30 along each side.
        const float u[5] = {0, 30, 0, 30, 0};
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < 5; k++) {
            float x = sx[k] < 0 ? minX : maxX;
            float y = sy[k] < 0 ? minY : maxY;
            glTexCoord2f(u[k], 0.0f);
            glVertex3f(x + sx[k] * out, y + sy[k] * out, up);
            glTexCoord2f(u[k], 1.0f);
            glVertex3f(x + sx[k] * outPrev, y + sy[k] * outPrev, upPrev);
        }
        glEnd();
        outPrev = out;
        upPrev = up;
    }
    // Only depth writes are restored; culling, the depth and alpha tests and blending stay as set
    // here.
    glDepthMask(GL_TRUE);
}

void CellField::DrawBeacons()
{
    float minX, maxX, minY, maxY;
    GetBounds(&minX, &maxX, &minY, &maxY);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    struct Beacon {
        float r, g, b;
        float x, y;   // the corner
        float dx, dy; // toward the first top vertex; the second is opposite
    };
    // Three of the four corners get a beacon, and (maxX, maxY) has none. Each is a triangle from
    // the corner at the ground, opaque, to two transparent vertices at height 8.
    const Beacon beacons[3] = {
        {0.8f, 1.0f, 0.0f, minX, minY, -2.0f, 2.0f}, // home
        {1.0f, 0.3f, 0.0f, maxX, minY, 2.0f, 2.0f},  // hospital
        {0.0f, 1.0f, 0.6f, minX, maxY, -2.0f, -2.0f}, // pharmacy
    };
    glBegin(GL_TRIANGLES);
    for (const Beacon& b : beacons) {
        glColor4f(b.r, b.g, b.b, 1.0f);
        glVertex3f(b.x, b.y, 0.0f);
        glColor4f(b.r, b.g, b.b, 0.0f);
        glVertex3f(b.x + b.dx, b.y + b.dy, 8.0f);
        glVertex3f(b.x - b.dx, b.y - b.dy, 8.0f);
    }
    glEnd();
}

static void PutVertex(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

static void PutColour(float* c, const Vec4& colour)
{
    c[0] = colour.x;
    c[1] = colour.y;
    c[2] = colour.z;
    c[3] = colour.w;
}

// Every quad gets the same four coordinates, so both arrays are filled once on the first Draw and
// never rewritten.
static void FillTexCoords()
{
    const float quad[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < kMaxCells; i++)
        for (int k = 0; k < 8; k++) {
            sCellTexCoords[i * 8 + k] = quad[k];
            sBubbleTexCoords[i * 8 + k] = quad[k];
        }
    sTexCoordsFilled = true;
}

static void DrawQuadBatch(const float* vertices, const float* colours, const float* texCoords, int quads)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_FLOAT, 0, colours);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    if (quads > 0)
        glDrawArrays(GL_QUADS, 0, quads * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CellField::Draw()
{
    if (!sTexCoordsFilled)
        FillTexCoords();
    int count = cellCount < kMaxCells ? cellCount : kMaxCells;
    Vec3 camPos = gCamEye.Get();
    Vec3 camUp = gCamUp.Get();

    gWavePhase += 0.1f * gDt;
    if (gWavePhase > 1.0f)
        gWavePhase -= 1.0f;
    // How far the field is toward its next generation; clamped so the cross-fade weights stay
    // within 0 to 1.
    float frac = stepClock / stepPeriod;
    if (frac < 0.0f)
        frac = 0.0f;
    if (frac > 1.0f)
        frac = 1.0f;

    float minX, maxX, minY, maxY;
    GetBounds(&minX, &maxX, &minY, &maxY);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // The base sits 0.1 below the cells' rest height.
    float baseZ = centre.z - 0.1f;
    glBegin(GL_QUADS);
    glColor4f(kHueBack.x, kHueBack.y, kHueBack.z, kHueBack.w);
    glVertex3f(minX, minY, baseZ);
    glVertex3f(maxX, minY, baseZ);
    glVertex3f(maxX, maxY, baseZ);
    glVertex3f(minX, maxY, baseZ);
    glEnd();

    DrawBeacons();

    // Cells: every one, dead ones faint, in memory order.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    BindTexture(1, false);
    float half = spacing / 2.0f;
    for (int i = 0; i < count; i++) {
        int r = i / columns;
        // Two whole waves span the rows at once (720 degrees over 80 rows), so row 20 is 180
        // degrees behind row 0; cells rise and fall by 0.6, and their alpha shifts with the wave.
        // With gOptionWaves off, sw is 0.
        float sw = gOptionWaves ? Sine(360.0f * gWavePhase + 720.0f * (float)r / (float)rows) : 0.0f;
        Vec3 p;
        CellCenter(i, &p);
        p.z = centre.z + 0.6f * sw;
        Vec4 colour;
        float lift;
        CellLook(cells[i], frac, sw, livingCount, &colour, &lift);
        p.z += lift;
        // Cell i always fills quad i, so the batch holds every cell, dead ones included.
        float* v = &sCellVertices[i * 12];
        PutVertex(v + 0, p.x - half, p.y - half, p.z);
        PutVertex(v + 3, p.x + half, p.y - half, p.z);
        PutVertex(v + 6, p.x + half, p.y + half, p.z);
        PutVertex(v + 9, p.x - half, p.y + half, p.z);
        float* c = &sCellColours[i * 16];
        for (int k = 0; k < 4; k++)
            PutColour(c + 4 * k, colour);
    }
    DrawQuadBatch(sCellVertices, sCellColours, sCellTexCoords, count);

    // Half-bubbles over popping and touched cells, facing the camera.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BindTexture(2, false);
    int bubbles = 0;
    for (int i = 0; i < count; i++) {
        const Cell& cell = cells[i];
        if (!(cell.markers & (CellPopping | CellTouched)))
            continue;
        int r = i / columns;
        // The bubble's height is the wave at amplitude 0.3, taken whatever gOptionWaves says, plus
        // the blended state height.
        float sw = Sine(360.0f * gWavePhase + 720.0f * (float)r / (float)rows);
        Vec3 p;
        CellCenter(i, &p);
        p.z = centre.z + 0.3f * sw + CellStateHeight(cell, frac);
        Vec4 colour;
        float size;
        // Its result can be ignored here, because only popping or touched cells reach this point.
        HalfBubbleLook(cell, frac, spacing, &colour, &size);
        Vec3 toCam, over, up;
        // over = toCam x camUp and up = over x toCam give a square facing the eye; both are scaled
        // to size, and the corner moves back by half of each, centring the square on p.
        Vec3Sub(&toCam, &camPos, &p);
        Vec3Cross(&over, &toCam, &camUp);
        Vec3Cross(&up, &over, &toCam);
        Vec3Normalize(&over);
        Vec3Normalize(&up);
        Vec3Scale(&over, size, &over);
        Vec3Scale(&up, size, &up);
        Vec3 corner;
        Vec3AddScaled(&corner, &p, -0.5f, &up);
        Vec3AddScaled(&corner, &corner, -0.5f, &over);
        // Bubbles are packed from slot 0, so only the first bubbles quads are drawn.
        float* v = &sBubbleVertices[bubbles * 12];
        PutVertex(v + 0, corner.x, corner.y, corner.z);
        PutVertex(v + 3, corner.x + over.x, corner.y + over.y, corner.z + over.z);
        PutVertex(v + 6, corner.x + over.x + up.x, corner.y + over.y + up.y, corner.z + over.z + up.z);
        PutVertex(v + 9, corner.x + up.x, corner.y + up.y, corner.z + up.z);
        float* c = &sBubbleColours[bubbles * 16];
        for (int k = 0; k < 4; k++)
            PutColour(c + 4 * k, colour);
        bubbles++;
    }
    DrawQuadBatch(sBubbleVertices, sBubbleColours, sBubbleTexCoords, bubbles);
    // Leaves texturing, blending and the depth test on, depth writes off.
}
