// The boss's projectiles: launching at the riders by turns, flight under
// gravity, splashes and crawlers, and their layered drawing.
#include "boss_projectiles.h"

#include "boss.h"
#include "frame_timer.h"
#include "level_records.h"
#include "player.h"
#include "random.h"
#include "shell_quad.h"
#include "sound.h"
#include "texture.h"

#include <GL/gl.h>

// Which rider the next throw goes to. Launch advances it before choosing, so with two players the
// throws alternate between the riders, and with one player it stays 0.
int32_t gLaunchTargetIndex = 0;
// One clock is shared by all three slots, so every bat beats its wings in step. DrawLaunches
// advances it.
float gLaunchFlapAngle = 0.0f;

void Boss::Launch()
{
    const float dt = gDt;
    // The timer counts down in game seconds, and nothing else happens until it runs out.
    fireTimer -= dt;
    if (fireTimer > 0.0f)
        return;
    // The next wait is drawn before a free slot is sought. When all three slots are busy, the
    // throw is skipped and a full wait starts again. Difficulty 0 waits 20 to 30 s, difficulty 1
    // waits 2 to 10 s, and anything higher waits 0.5 to 2 s.
    float r = RandomFraction();
    if (gDifficulty == 0)
        fireTimer = 20.0f + 10.0f * r;
    else if (gDifficulty == 1)
        fireTimer = 2.0f + 8.0f * r;
    else
        fireTimer = 0.5f + 1.5f * r;

    int slot = -1;
    for (int i = 0; i < kLaunchSlots; i++) {
        if (launchState[i] == LaunchIdle) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return;

    // Never a division by zero players, and never an index past player 2.
    int players = gNumPlayers < 2 ? gNumPlayers : 2;
    if (players < 1)
        players = 1;
    // C++ % keeps the sign of the left operand, so the correction below only matters when the
    // stored index is negative.
    gLaunchTargetIndex = (gLaunchTargetIndex + 1) % players;
    if (gLaunchTargetIndex < 0)
        gLaunchTargetIndex += players;
    // Index 1 with no second player gives null, and the throw is dropped below.
    Player* target = gLaunchTargetIndex == 0 ? gPlayer1 : gLaunchTargetIndex == 1 ? gPlayer2 : nullptr;

    // The growl comes before the null check, so the boss growls even when no throw follows. Growl
    // itself only sounds once its own timer has run out.
    Growl();
    if (!target)
        return;

    r = RandomFraction();
    // The throw sound plays at a pitch drawn between 0.7 and 1.2.
    PlaySoundId(8, 1.0f, 0.7f + 0.5f * r);

    int32_t state = LaunchFlying;
    float size = 2.0f, extent = 1.0f;
    // Snow, barf and fire fly as lobs of half-width 2 and depth 1, and pox flies flatter at depth
    // 0.5. Dust, ball and bat are not thrown: they crawl away from the boss. Dust and ball have
    // half-width 1.
    switch (launchTexture) {
    case LaunchTexturePox:
        extent = 0.5f;
        break;
    case LaunchTextureDust:
        state = LaunchCrawling;
        size = 1.0f;
        extent = 2.0f;
        break;
    case LaunchTextureBall:
        state = LaunchCrawling;
        size = 1.0f;
        extent = 0.7f;
        break;
    case LaunchTextureBat:
        state = LaunchCrawling;
        extent = 0.3f;
        break;
    default: // snow, barf, fire
        break;
    }
    launchState[slot] = state;
    launchSize[slot] = size;
    launchExtent[slot] = extent;
    // For a crawler this is its lifetime. A thrown lob does not count it down while airborne, so
    // its splash gets the whole 10 s.
    launchTimer[slot] = 10.0f;

    // Bats keep the boss's heading turned by a quarter turn. Every other picture gets a random
    // yaw, which costs one more random draw.
    float turn = 90.0f;
    if (launchTexture != LaunchTextureBat) {
        r = RandomFraction();
        turn = 360.0f * r;
    }
    // The slot starts at the boss's placement turned about its own vertical axis, then is raised
    // to the throw height.
    Mat4RotateLocal(&launchPlacement[slot], turn, 0.0f, 0.0f, 1.0f, &placement);
    launchPlacement[slot].Position()->z = launchHeight;

    Vec3* v = &launchVelocity[slot];
    // The horizontal aim is the offset to the rider plus up to 6 units of jitter on x and on y,
    // divided by flightTime so the throw covers it in that time. For example, a rider 30 units
    // away with flightTime 2 gives 15 units per second, give or take 3. The z part is then
    // replaced by the fixed upward speed.
    Vec3Sub(v, target->body.Position(), placement.Position());
    float rx = RandomFraction();
    v->x += 12.0f * rx - 6.0f;
    float ry = RandomFraction();
    v->y += 12.0f * ry - 6.0f;
    Vec3Scale(v, 1.0f / flightTime, v);
    v->z = launchSpeedZ;
}

// Splash growth per second, size cap, extent change per second and floor.
static void SplashGrowth(int32_t texture, float* growth, float* change, float* floor)
{
    // Snow, fire and pox grow 100 per second, so they reach the size cap of 6 (applied in
    // UpdateLaunches) within 0.04 s from 2. They thin by 1 per second down to 0.5. The rest grow 1
    // per second and thin by 0.2 per second down to 1.
    if (texture == LaunchTextureSnow || texture == LaunchTextureFire || texture == LaunchTexturePox) {
        *growth = 100.0f;
        *change = 1.0f;
        *floor = 0.5f;
    } else {
        *growth = 1.0f;
        *change = 0.2f;
        *floor = 1.0f;
    }
}

void Boss::UpdateLaunches()
{
    const float dt = gDt;
    for (int i = 0; i < kLaunchSlots; i++) {
        // A dead boss idles every slot on each call, so no projectile outlives it.
        if (dead) {
            launchState[i] = LaunchIdle;
            continue;
        }
        Mat4* m = &launchPlacement[i];
        Vec3* v = &launchVelocity[i];
        switch (launchState[i]) {
        case LaunchFlying:
            // Velocity is updated before position, so gravity already acts on this frame's step.
            v->z += gravity * dt;
            Vec3AddScaled(m->Position(), m->Position(), dt, v);
            // An airborne lob tumbles at 180° per second about its local vertical axis, then about
            // its local x axis.
            Mat4RotateLocal(m, 180.0f * dt, 0.0f, 0.0f, 1.0f, m);
            Mat4RotateLocal(m, 180.0f * dt, 1.0f, 0.0f, 0.0f, m);
            // Landing happens on the first frame below the ground. The rotation is rebuilt from
            // identity so the splash lies flat, with a fresh random yaw, 0 to 0.1 above the
            // ground. Landing takes three random draws.
            if (m->Position()->z < 0.0f) {
                launchState[i] = LaunchSplash;
                Vec3 pos = *m->Position();
                Mat4Identity(m);
                Mat4SetColumn(m, 3, &pos);
                float r = RandomFraction();
                Mat4RotateLocal(m, 360.0f * r, 0.0f, 0.0f, 1.0f, m);
                r = RandomFraction();
                m->Position()->z = 0.1f * r;
                *v = Vec3{0.0f, 0.0f, 0.0f};
                r = RandomFraction();
                PlaySoundId(9, 1.0f, 0.7f + 0.5f * r);
            }
            break;
        case LaunchCrawling:
            // The upward launch speed stays in the velocity, but z is pinned to 0 each frame, so
            // crawlers move only over the ground. Ball and dust also spin at 360° per second,
            // while bats glide without turning.
            launchTimer[i] -= dt;
            if (launchTexture == LaunchTextureBall || launchTexture == LaunchTextureDust) {
                Vec3AddScaled(m->Position(), m->Position(), dt, v);
                m->Position()->z = 0.0f;
                Mat4RotateLocal(m, 360.0f * dt, 0.0f, 0.0f, 1.0f, m);
            } else if (launchTexture == LaunchTextureBat) {
                Vec3AddScaled(m->Position(), m->Position(), dt, v);
                m->Position()->z = 0.0f;
            }
            if (launchTimer[i] < 0.0f)
                launchState[i] = LaunchIdle;
            break;
        case LaunchSplash: {
            launchTimer[i] -= dt;
            float growth, change, floor;
            SplashGrowth(launchTexture, &growth, &change, &floor);
            // Size grows toward 6 and depth shrinks toward the picture's floor until the 10 s run
            // out.
            launchSize[i] += growth * dt;
            if (launchSize[i] > 6.0f)
                launchSize[i] = 6.0f;
            launchExtent[i] -= change * dt;
            if (launchExtent[i] < floor)
                launchExtent[i] = floor;
            if (launchTimer[i] < 0.0f)
                launchState[i] = LaunchIdle;
            break;
        }
        default:
            break;
        }
    }
}

// Draws the four corners as a stack of layers spread along z by extentZ; a negative extent stacks
// downward. The remaining arguments pass straight to DrawShellQuad.
static void Shell(const Vec3 corners[4], float extentZ, int layers, float alpha, int flags)
{
    const Vec3 extrusion{0.0f, 0.0f, extentZ};
    DrawShellQuad(corners, &extrusion, layers, 0, alpha, flags);
}

// Raises the corners so that a second shell starts where the first one ends.
static void Lift(Vec3 corners[4], float dz)
{
    for (int k = 0; k < 4; k++)
        corners[k].z += dz;
}

void Boss::DrawLaunches()
{
    BindTexture(launchTexture, false);
    // The flap clock advances 720° per second, which is two beats per second. Its sine f lifts the
    // bat wing tips to 1.5 ± 0.5.
    gLaunchFlapAngle += 720.0f * gDt;
    if (gLaunchFlapAngle > 360.0f)
        gLaunchFlapAngle -= 360.0f;
    float f, unused;
    SinCosDeg(gLaunchFlapAngle, &f, &unused);

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);

    for (int i = 0; i < kLaunchSlots; i++) {
        const float s = launchSize[i];
        const float e = launchExtent[i];
        // Every slot gets a push and pop, including idle ones, which draw nothing. The quad of
        // half-width s lies in the slot's own frame.
        glPushMatrix();
        glMultMatrixf(launchPlacement[i].m);
        Vec3 sq[4] = {{-s, s, 0.0f}, {-s, -s, 0.0f}, {s, -s, 0.0f}, {s, s, 0.0f}};
        switch (launchState[i]) {
        case LaunchFlying:
            // Flying lobs are drawn additively with no depth writes. Two 16-layer shells, one
            // stacked up and one down, make the lob symmetric about its centre. Fire is tinted
            // orange.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            if (launchTexture == LaunchTextureFire)
                glColor4f(1.0f, 0.3f, 0.0f, 0.25f);
            else
                glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
            Shell(sq, e, 16, 0.25f, kShellAlphaRamp);
            Shell(sq, -e, 16, 0.25f, kShellAlphaRamp);
            break;
        case LaunchCrawling: {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // Crawlers draw at half strength and fade out over their last second: a = 0.5 ×
            // min(timer, 1).
            float a = launchTimer[i] < 1.0f ? launchTimer[i] : 1.0f;
            a *= 0.5f;
            glColor4f(1.0f, 1.0f, 1.0f, a);
            const int reverse = kShellAlphaRamp | kShellRampReverse;
            // The ball is a reversed-ramp lower half with a normal-ramp upper half stacked on top
            // of it.
            if (launchTexture == LaunchTextureBall) {
                Shell(sq, e, 8, a, reverse);
                Lift(sq, e);
                Shell(sq, e, 8, a, kShellAlphaRamp);
            } else if (launchTexture == LaunchTextureDust) {
                Shell(sq, e, 16, a, reverse);
            } else if (launchTexture == LaunchTextureBat) {
                // Two wings hinge on the centre line, the +x wing with 16 layers and the -x wing
                // with 8. Each wing is two stacked shells, and each is followed by a flat black
                // one-layer shadow quad on the ground.
                for (int side = 0; side < 2; side++) {
                    const float x = side == 0 ? 2.0f * s : -2.0f * s;
                    const int layers = side == 0 ? 16 : 8;
                    Vec3 wing[4] = {{x, s, 1.5f + 0.5f * f},
                                    {x, -s, 1.5f + 0.5f * f},
                                    {0.0f, -s, 1.5f},
                                    {0.0f, s, 1.5f}};
                    Shell(wing, e, layers, a, reverse);
                    Lift(wing, e);
                    Shell(wing, e, layers, a, kShellAlphaRamp);
                }
                glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
                Vec3 left[4] = {{-2.0f * s, s, 0.0f}, {-2.0f * s, -s, 0.0f}, {0.0f, -s, 0.0f},
                                {0.0f, s, 0.0f}};
                Vec3 right[4] = {{2.0f * s, s, 0.0f}, {2.0f * s, -s, 0.0f}, {0.0f, -s, 0.0f},
                                 {0.0f, s, 0.0f}};
                Shell(left, e, 1, 0.5f, reverse);
                Shell(right, e, 1, 0.5f, reverse);
            }
            break;
        }
        case LaunchSplash: {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Splashes write depth and fade over the last second of their 10 s. Fire's green
            // channel is redrawn at random each frame, so a fire splash costs one random draw per
            // frame.
            glDepthMask(GL_TRUE);
            float a = launchTimer[i] < 1.0f ? launchTimer[i] : 1.0f;
            if (launchTexture == LaunchTextureFire) {
                float r = RandomFraction();
                glColor4f(1.0f, r, 0.0f, a);
            } else {
                glColor4f(1.0f, 1.0f, 1.0f, a);
            }
            Shell(sq, e, 16, 1.0f, kShellAlphaRamp);
            break;
        }
        default:
            break;
        }
        glPopMatrix();
    }
    // Restores the depth writes and standard blending that the flying and crawling cases change.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
