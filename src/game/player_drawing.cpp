// Drawing a rider: the trail ribbons in world space, then in the draw frame
// the engine flame, the board's shadow, the board, the rider's picture and,
// in levels, the held weapon with the placement of its glows.
#include "player.h"

#include "emitter.h"
#include "game_mode.h"
#include "random.h"
#include "shell_quad.h"
#include "texture.h"

#include <GL/gl.h>

namespace {

// The tables are indexed by weapon type. Entries not written are zero.
const int kWeaponTable = 17;

// The handle fraction h that WeaponPicture uses to split the picture's length behind and ahead of
// its offset.
const float kWeaponHandleDists[kWeaponTable] = {0, 0, 0, 0.25f, 0.25f, 0, 0, 0.5f};

// The picture's offset in the rider's frame, which is also the point the weapon glow follows.
const Vec3 kWeaponOffsets[kWeaponTable] = {
    {0, 0, 0}, {0.4f, -0.6f, 0.6f}, {0, 0, 0}, {0, 0.7f, 1.7f}, {0, 0.7f, 1.7f},
    {0.4f, -0.6f, 0.6f}, {0, 0, 0}, {0, 0.7f, 1.7f},
};

const int kWeaponTextures[kWeaponTable] = {0, 29, 26, 27, 28, 29, 30, 31, 32};

} // namespace

// The trail is drawn before the matrix push because its samples are world positions. The flame and
// rider come after, in the draw frame. Leaves the alpha test keeping only alpha above 0.
void Player::Draw()
{
    if (index < 0 || index >= kMaxPlayers)
        return;
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);

    DrawTrail();

    glPushMatrix();
    glMultMatrixf(draw.m);
    // The flame is drawn only while thrusting. It is a fan at negative y just under hover height.
    // Its centre's alpha flickers from 0.25 to 0.75 each frame, and its rim is transparent.
    if (thrust > 0.0f) {
        float z = hoverHeight - 0.05f;
        float r = RandomFraction();
        glBegin(GL_TRIANGLE_FAN);
        glColor4f(1.0f, 1.0f, 1.0f, 0.25f + 0.5f * r);
        glVertex3f(0.0f, -1.2f, z);
        glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
        glVertex3f(0.0f, -1.8f, z);
        glVertex3f(-0.3f, -0.6f, z);
        glVertex3f(0.3f, -0.6f, z);
        glVertex3f(0.0f, -1.8f, z);
        glEnd();
    }
    DrawRider();
    glPopMatrix();
}

// Draws two triangle strips, one from the right edge and one from the left, each paired with the
// midline. Both walk backwards from the newest sample. Edge vertices have alpha 0, so each ribbon
// fades outward from the middle. Depth writes are off, so the ribbons hide nothing drawn later.
void Player::DrawTrail()
{
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    // Right after a reset the ring holds nothing yet.
    if (trailHead < 0 || trailHead >= kTrailLength)
        return;

    Vec4 midHue{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 sideHue{1.0f, 1.0f, 1.0f, 0.0f};
    // The second player's purple trail is used only with more than one player.
    if (index == 1 && gNumPlayers != 1) {
        midHue = Vec4{209.0f / 255.0f, 97.0f / 255.0f, 252.0f / 255.0f, 1.0f};
        sideHue = Vec4{midHue.x, midHue.y, midHue.z, 0.0f};
    }
    float strength = (index == 0) ? 0.5f : 1.0f;
    const Vec3* here = draw.Position();

    const Vec3* strips[2] = {trailRight, trailLeft};
    for (const Vec3* edge : strips) {
        glBegin(GL_TRIANGLE_STRIP);
        int k = trailHead;
        for (int i = 0; i < kTrailLength; i++) {
            // k steps back before it is read. trailHead is the next slot to write, so the first
            // sample read is the newest, and the index wraps from 0 to the last slot.
            k = (k == 0) ? kTrailLength - 1 : k - 1;
            Vec3 mid;
            Vec3Combine(&mid, 0.5f, &trailRight[k], 0.5f, &trailLeft[k]);
            // Fades the ribbon near the rider. It is half the squared distance, capped at 1. At
            // distance 1 it gives 0.5, and from about 1.41 outward it gives full strength.
            float near = 0.5f * Vec3DistanceSq(&mid, here);
            if (near > 1.0f)
                near = 1.0f;
            // Alpha falls linearly with age. For example, the 25th sample back gives 0.5 ×
            // strength × near.
            midHue.w = (1.0f - (float)i / 50.0f) * strength * near;
            glColor4f(sideHue.x, sideHue.y, sideHue.z, sideHue.w);
            glVertex3f(edge[k].x, edge[k].y, edge[k].z);
            glColor4f(midHue.x, midHue.y, midHue.z, midHue.w);
            glVertex3f(mid.x, mid.y, mid.z);
        }
        glEnd();
    }
}

// A flat square of half size s at height z, with the board's texture corners.
static void BoardQuad(float s, float z)
{
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(s, -s, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(s, s, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(-s, s, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(-s, -s, z);
}

// Draws the shadow (modes 3 and 0 only), the board, the rider picture and, in mode 3, both held
// weapons. All are in the draw frame already on the matrix stack.
void Player::DrawRider()
{
    const float s = 1.0f;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);

    // The shadow is the board texture tinted black at alpha 0.2, flat at z 0.05.
    if (gGameMode == 3 || gGameMode == 0) {
        BindTexture(6 + index, false);
        glColor4f(0.0f, 0.0f, 0.0f, 0.2f);
        glBegin(GL_QUADS);
        BoardQuad(s, 0.05f);
        glEnd();
    }

    BindTexture(6 + index, false);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Eight stacked copies, 0.00625 apart, from hoverHeight − 0.05 to just under hoverHeight, give
    // the board a visible thickness.
    for (int k = 0; k < 8; k++)
        BoardQuad(s, hoverHeight - 0.05f + (float)k * 0.05f / 8.0f);
    glEnd();

    // The rider picture is a 2 × 2 upright square in the plane x = −0.05. It is extruded 0.1 in x
    // and stands on the board's top.
    BindTexture(4 + index, false);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const Vec3 corners[4] = {
        {-0.05f, -s, hoverHeight},
        {-0.05f, -s, hoverHeight + 2.0f * s},
        {-0.05f, s, hoverHeight + 2.0f * s},
        {-0.05f, s, hoverHeight},
    };
    const Vec3 extrusion{0.1f, 0.0f, 0.0f};
    DrawShellQuad(corners, &extrusion, 16, 0, 1.0f, kShellEndQuads);

    // Both glows are hidden first. DrawWeapon shows them again only for a weapon that uses them,
    // so outside mode 3, or with other weapons, they stay hidden.
    if (weaponGlow)
        weaponGlow->flags &= ~(uint32_t)EmitterVisible;
    if (swordGlow)
        swordGlow->flags &= ~(uint32_t)EmitterVisible;

    if (gGameMode == 3) {
        DrawWeapon(weapon);
        DrawWeapon(secondWeapon);
    }
}

// The weapon picture: 2 x 2, flat, reaching 2h behind its handle point and
// 2(1 - h) ahead, moved by offset, in the rider's frame.
static void WeaponPicture(float h, const Vec3* offset)
{
    // With h = 0.25 the picture runs from y −0.5 to 1.5. With h = 0 it runs from 0 to 2.
    Vec3 corners[4] = {
        {-1.0f, -2.0f * h, 0.0f},
        {1.0f, -2.0f * h, 0.0f},
        {1.0f, 2.0f * (1.0f - h), 0.0f},
        {-1.0f, 2.0f * (1.0f - h), 0.0f},
    };
    for (Vec3& c : corners)
        Vec3Add(&c, &c, offset);
    const Vec3 extrusion{0.0f, 0.0f, 1.0f};
    DrawShellQuad(corners, &extrusion, 1, 0, 1.0f, 0);
}

// Draws additively and restores the usual blend at the end. Types outside the tables draw nothing.
void Player::DrawWeapon(int32_t type)
{
    if (type < 0 || type >= kWeaponTable)
        return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    bool glowShown = false, swordShown = false;
    Vec3 glowPos{0, 0, 0}, swordPos{0, 0, 0};
    float swordAlpha = 0.0f;
    // These three types place the weapon glow at their offset, carried into world space by the
    // draw frame.
    if (type == WeaponWristRocket || type == WeaponSword || type == WeaponFifth) {
        Mat4TransformPoint(&glowPos, &kWeaponOffsets[type], &draw);
        glowShown = true;
        BindTexture(kWeaponTextures[type], false);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        WeaponPicture(kWeaponHandleDists[type], &kWeaponOffsets[type]);
        // Above forward speed 30, the sword's tip glow sits one unit further along y. Its alpha
        // grows by 0.05 per unit of speed up to 0.5. For example, speed 36 gives 0.3.
        if (type == WeaponSword) {
            float forwardSpeed = Vec3Dot(&velocity, body.Forward());
            if (forwardSpeed > 30.0f) {
                Vec3 tip = kWeaponOffsets[WeaponSword];
                tip.y += 1.0f;
                Mat4TransformPoint(&swordPos, &tip, &draw);
                swordAlpha = (forwardSpeed - 30.0f) * 0.05f;
                if (swordAlpha > 0.5f)
                    swordAlpha = 0.5f;
                swordShown = true;
            }
        }
    } else if (type == WeaponMissile || type == 5) {
        BindTexture(kWeaponTextures[type], false);
        glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
        const Vec3 shoulder{0.4f, -0.6f, 0.6f};
        WeaponPicture(0.0f, &shoulder);
    }

    // Both DrawWeapon calls share one weaponGlow. When both weapons show it, the second call's
    // position is the one kept.
    if (glowShown && weaponGlow) {
        weaponGlow->flags |= EmitterVisible;
        weaponGlow->position = glowPos;
    }
    if (swordShown && swordGlow) {
        swordGlow->flags |= EmitterVisible;
        swordGlow->position = swordPos;
        swordGlow->colour.w = swordAlpha;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws five jittered line strips in one colour. Each has points at tenths of the way from a, for
// i from 0 to 9. Each point is moved by 0.3 times a fresh random fraction on each axis, so the
// bolt changes every frame.
void DrawLightning(const Vec3* a, const Vec3* b)
{
    glColor4f(1.0f, 0.8f, 0.0f, 1.0f);
    Vec3 span;
    Vec3Sub(&span, b, a);
    for (int strip = 0; strip < 5; strip++) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < 10; i++) {
            Vec3 p;
            Vec3AddScaled(&p, a, (float)i * 0.1f, &span);
            float rx = RandomFraction();
            float ry = RandomFraction();
            float rz = RandomFraction();
            glVertex3f(p.x + 0.3f * rx, p.y + 0.3f * ry, p.z + 0.3f * rz);
        }
        glEnd();
    }
}
