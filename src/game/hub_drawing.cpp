// Drawing the hub: the grid ground, the lit arena wall, the shimmering dome
// and the portal tubes with their spinning icons.
#include "hub.h"

#include "frame_timer.h"
#include "random.h"
#include "shell_quad.h"
#include "texture.h"

#include <GL/gl.h>

// One texture serves as both the ground grid and the portal tube surface.
static const int kGridTexture = 8;
// A unit vector tilted 45 degrees between +x and straight up (+z), shared by both wall greys.
static const Vec3 kLightDir = {0.707f, 0.0f, 0.707f};

// Grey of a wall vertex lit from kLightDir: outward faces are brighter.
static float OutwardGrey(const Vec3& n)
{
    // The dot product in -1..1 maps to a grey of 0.4..0.9. For example, a side normal (1, 0, 0)
    // gives dot 0.707, then 0.854, then 0.827.
    return 0.5f * (0.5f * Vec3Dot(&n, &kLightDir) + 0.5f) + 0.4f;
}

// The inner face is passed the same outward normals as the outer face, so the dot is negated to
// light it as if facing the centre; the grey range is 0.25..0.75.
static float InwardGrey(const Vec3& n)
{
    return 0.5f * (0.5f * -Vec3Dot(&n, &kLightDir) + 0.5f) + 0.25f;
}

// k wraps modulo the table size, so k = 64 lands on angle 0 again and closes the ring. Sine gives
// x and cosine gives y.
static void WallVertex(const Hub* hub, int k, float r, float height, const Vec3& n, float grey)
{
    glColor4f(grey, grey, grey, 1.0f);
    glNormal3f(n.x, n.y, n.z);
    glVertex3f(hub->centre.x + r * hub->sinTable[k % kHubTableSize],
               hub->centre.y + r * hub->cosTable[k % kHubTableSize], hub->centre.z + height);
}

void Hub::Draw()
{
    // Ground: one grid quad reaching 2 x radius from the middle.
    glEnable(GL_TEXTURE_2D);
    BindTexture(kGridTexture, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth testing off, the ground is neither hidden nor hiding here; whatever is drawn
    // after it paints over it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // One random draw per frame, from 0.8 to 1.0, flickers both the blue and the alpha.
    float v = 0.8f + 0.2f * RandomFraction();
    glColor4f(0.0f, 1.0f, v, v);
    // At radius 200 the quad is 800 units across. The texture coordinates span 80, so one texture
    // unit covers 10 world units.
    float e = 2.0f * radius;
    // Sunk 0.1 under the wall bases at height 0.
    float z = centre.z - 0.1f;
    glBegin(GL_QUADS);
    glTexCoord2f(-40.0f, -40.0f);
    glVertex3f(centre.x - e, centre.y - e, z);
    glTexCoord2f(-40.0f, 40.0f);
    glVertex3f(centre.x + e, centre.y - e, z);
    glTexCoord2f(40.0f, 40.0f);
    glVertex3f(centre.x + e, centre.y + e, z);
    glTexCoord2f(40.0f, -40.0f);
    glVertex3f(centre.x - e, centre.y + e, z);
    glEnd();

    // Arena wall: outer face, inner face and top, each a closed ring.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // The outer face runs at radius 100 from height 0 to 60. Its 65 vertex pairs (k = 0 to 64)
    // close the ring.
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= kHubTableSize; k++) {
        float s = sinTable[k % kHubTableSize], c = cosTable[k % kHubTableSize];
        Vec3 side{s, c, 0.0f};
        Vec3 slant{0.707f * s, 0.707f * c, 0.707f};
        WallVertex(this, k, 100.0f, 0.0f, side, OutwardGrey(side));
        WallVertex(this, k, 100.0f, 60.0f, slant, OutwardGrey(slant));
    }
    glEnd();
    // The inner face runs at radius 70 and rises to 66, above the outer top.
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= kHubTableSize; k++) {
        float s = sinTable[k % kHubTableSize], c = cosTable[k % kHubTableSize];
        Vec3 side{s, c, 0.0f};
        Vec3 slant{0.707f * s, 0.707f * c, 0.707f};
        WallVertex(this, k, 70.0f, 0.0f, side, InwardGrey(side));
        WallVertex(this, k, 70.0f, 66.0f, slant, InwardGrey(slant));
    }
    glEnd();
    // The top strip joins the outer top edge (100, 60) to the inner one (70, 66).
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k <= kHubTableSize; k++) {
        float s = sinTable[k % kHubTableSize], c = cosTable[k % kHubTableSize];
        Vec3 slant{0.707f * s, 0.707f * c, 0.707f};
        Vec3 up{0.0f, 0.0f, 1.0f};
        WallVertex(this, k, 100.0f, 60.0f, slant, OutwardGrey(slant));
        WallVertex(this, k, 70.0f, 66.0f, up, OutwardGrey(up));
    }
    glEnd();

    // Dome: ten rings of 5 degrees from the ground up to 50 degrees, each
    // vertex with its own flickering alpha.
    for (int ring = 0; ring < 10; ring++) {
        float lowS, lowC, highS, highC;
        SinCosDeg(5.0f * (float)ring, &lowS, &lowC);
        SinCosDeg(5.0f * (float)(ring + 1), &highS, &highC);
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k <= kHubTableSize; k++) {
            float s = sinTable[k % kHubTableSize], c = cosTable[k % kHubTableSize];
            float a = 0.7f + 0.1f * RandomFraction();
            glColor4f(1.0f, 1.0f, 1.0f, a);
            glVertex3f(centre.x + 100.0f * lowC * s, centre.y + 100.0f * lowC * c,
                       centre.z + 100.0f * lowS);
            a = 0.7f + 0.1f * RandomFraction();
            glColor4f(1.0f, 1.0f, 1.0f, a);
            glVertex3f(centre.x + 100.0f * highC * s, centre.y + 100.0f * highC * c,
                       centre.z + 100.0f * highS);
        }
        glEnd();
    }

    DrawPortals();
}

void Hub::DrawPortals()
{
    // Both offsets wrap by whole turns even after a long frame: U stays at most 1 and V stays in
    // 0..1.
    gPortalScrollU += gDt;
    while (gPortalScrollU > 1.0f)
        gPortalScrollU -= 1.0f;
    gPortalScrollV -= gDt;
    while (gPortalScrollV < 0.0f)
        gPortalScrollV += 1.0f;

    // Tubes: open ones orange and scrolling, completed ones green and still.
    glEnable(GL_TEXTURE_2D);
    BindTexture(kGridTexture, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    for (int i = 0; i < kLevelCount; i++) {
        if (gLevelRecords[i].completed) {
            glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
            DrawSplineTube(gLevelPathWalkers[i], 5.0f, 10, 20, 0.0f, 0.0f);
        } else {
            glColor4f(1.0f, 0.7f, 0.5f, 1.0f);
            DrawSplineTube(gLevelPathWalkers[i], 5.0f, 10, 20, gPortalScrollU, gPortalScrollV);
        }
    }

    // Icons: the level's shield, 6 units wide, spinning over each open
    // portal's entrance.
    gPortalSpin += 90.0f * gDt;
    if (gPortalSpin > 360.0f)
        gPortalSpin -= 360.0f;
    // The corners span -1..1 in x and z, so the quad stands upright with z up; the scale of 3
    // makes it 6 units wide.
    static const Vec3 kCorners[4] = {
        {1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, -1.0f}};
    static const Vec3 kExtrusion = {0.0f, 1.0f, 0.0f};
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < kLevelCount; i++) {
        if (gLevelRecords[i].completed)
            continue;
        Vec3 entrance;
        PortalEntrance(i, &entrance);
        glPushMatrix();
        glTranslatef(entrance.x, entrance.y, entrance.z);
        // Rotating about z spins the icon around the vertical through the entrance.
        glRotatef(gPortalSpin, 0.0f, 0.0f, 1.0f);
        glScalef(3.0f, 3.0f, 3.0f);
        BindTexture(gLevelRecords[i].portalTexture, false);
        // Three-quarter alpha passes the alpha test (greater than 0) set for the tubes, so the
        // icons blend over them.
        glColor4f(1.0f, 1.0f, 1.0f, 0.75f);
        DrawShellQuad(kCorners, &kExtrusion, 1, 0, 0.0f, 0);
        glPopMatrix();
    }
}
