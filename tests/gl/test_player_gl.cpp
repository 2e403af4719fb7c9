// Drawing the riders, the setbacks and the glows in a real GL context: a
// rider with its trail, flame and weapon glow seen from the side (saved as a
// picture under the build folder), the glow handshake by weapon and mode,
// and the random draws and states of the setback and emitter drawing.
#include "camera.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "gl_window.h"
#include "player.h"
#include "random.h"
#include "setbacks.h"
#include "test_support.h"

#include <GL/gl.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

// Each test starts from the game's state at load.
using PlayerGl = GameStateTest;

namespace {

// Pixels brighter than the background in a window rectangle (GL rows).
int BrightPixels(const std::vector<unsigned char>& px, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const unsigned char* p = &px[((size_t)y * 640 + (size_t)x) * 4];
            if (p[0] > 60 && p[1] > 60)
                n++;
        }
    return n;
}

void SavePicture(const std::vector<unsigned char>& px, const char* name)
{
    std::string dir = std::string(KIPS_BINARY_DIR) + "/gl-out";
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/" + name + ".ppm";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fprintf(f, "P6\n640 480\n255\n");
    for (int y = 479; y >= 0; y--)
        for (int x = 0; x < 640; x++)
            fwrite(&px[((size_t)y * 640 + (size_t)x) * 4], 1, 3, f);
    fclose(f);
}

// A rider heading +y that has ridden 12 units up to the origin, with its
// trail behind it.
void RideUp(Player* p)
{
    Mat4FromEuler(&p->body, 0.0f, 0.0f, 0.0f);
    Vec3 start{0.0f, -12.0f, 0.0f};
    Mat4SetColumn(&p->body, 3, &start);
    Mat4Copy(&p->draw, &p->body);
    Mat4Copy(&p->previous, &p->body);
    p->velocity = Vec3{0.0f, 20.0f, 0.0f};
    p->trailHead = -1;
    gDt = 0.025f;
    for (int i = 0; i < 24; i++) {
        p->thrust = 0.0f;
        p->brake = 0.0f;
        p->Move();
        p->velocity = Vec3{0.0f, 20.0f, 0.0f};
        p->Collide();
    }
}

} // namespace

TEST_F(PlayerGl, RiderWithTrailFlameAndGlowFromTheSide)
{
    EnsureGlWindow();
    CellField field(200, 200);
    gField = &field;
    gGameMode = 3;
    gNumPlayers = 1;
    Player rider;
    rider.weapon = WeaponWristRocket;
    RideUp(&rider);
    const Vec3* at = rider.draw.Position();
    EXPECT_NEAR(at->y, 0.0f, 0.05f);

    LookFrom(Vec3{9.0f, -4.0f, 3.5f}, Vec3{0.0f, -2.0f, 1.0f});
    ClearFrame();
    rider.thrust = 0.0f;
    rider.Draw();
    DrawEmitters();
    std::vector<unsigned char> plain = ReadPixels(0, 0, 640, 480);

    ClearFrame();
    rider.thrust = 20.0f;
    rider.Draw();
    DrawEmitters();
    std::vector<unsigned char> full = ReadPixels(0, 0, 640, 480);
    SavePicture(full, "rider_side");
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // The rider, its board and the weapon fill the middle of the picture.
    EXPECT_GT(BrightPixels(full, 220, 140, 420, 380), 4000);
    // The trail lies behind (to the left of) the rider and is faint but there.
    EXPECT_GT(BrightPixels(full, 0, 0, 640, 480), BrightPixels(full, 200, 0, 640, 480) + 200);
    // The flame differs only where it is drawn, behind the board.
    int changed = 0;
    for (size_t i = 0; i < full.size(); i += 4)
        if (full[i] != plain[i] || full[i + 1] != plain[i + 1])
            changed++;
    EXPECT_GT(changed, 50);
    EXPECT_LT(changed, 640 * 480 / 10);

    ASSERT_NE(rider.weaponGlow, nullptr);
    EXPECT_TRUE(rider.weaponGlow->flags & EmitterVisible);
    Vec3 hand{0.0f, 0.7f, 1.7f};
    Vec3 expect;
    Mat4TransformPoint(&expect, &hand, &rider.draw);
    EXPECT_FLOAT_EQ(rider.weaponGlow->position.y, expect.y);
    EXPECT_FLOAT_EQ(rider.weaponGlow->position.z, expect.z);
    EXPECT_FALSE(rider.swordGlow->flags & EmitterVisible);
    gField = nullptr;
}

TEST_F(PlayerGl, GlowsByWeaponAndMode)
{
    EnsureGlWindow();
    Player rider;
    LookFrom(Vec3{9.0f, -4.0f, 3.5f}, Vec3{0.0f, 0.0f, 1.0f});
    struct Case {
        int mode, weapon;
        float forwardSpeed;
        bool glow, sword;
        float swordAlpha;
    } cases[] = {
        {3, WeaponCrossbow, 0, false, false, 0},
        {3, WeaponMissile, 0, false, false, 0},
        {3, WeaponWristRocket, 0, true, false, 0},
        {3, WeaponFifth, 0, true, false, 0},
        {3, WeaponSword, 25, true, false, 0},
        {3, WeaponSword, 35, true, true, 0.25f},
        {3, WeaponSword, 45, true, true, 0.5f},
        {2, WeaponSword, 45, false, false, 0}, // the hub draws no weapon
        {0, WeaponWristRocket, 0, false, false, 0},
        {3, 17, 0, false, false, 0}, // beyond the weapon tables: nothing
        {3, -1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        gGameMode = c.mode;
        rider.weapon = c.weapon;
        rider.velocity = Vec3{0.0f, c.forwardSpeed, 0.0f};
        rider.weaponGlow->flags = EmitterVisible; // left from an earlier frame
        rider.swordGlow->flags = EmitterVisible;
        ClearFrame();
        rider.Draw();
        EXPECT_EQ((rider.weaponGlow->flags & EmitterVisible) != 0, c.glow) << c.mode << " " << c.weapon;
        EXPECT_EQ((rider.swordGlow->flags & EmitterVisible) != 0, c.sword) << c.forwardSpeed;
        if (c.sword) {
            EXPECT_FLOAT_EQ(rider.swordGlow->colour.w, c.swordAlpha);
        }
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(PlayerGl, ShadowOnlyInLevelsAndMenus)
{
    EnsureGlWindow();
    Player rider;
    // From below the ground the shadow (0.05 high) is nearer than the board
    // (0.45 to 0.5) and darkens it; without the shadow the board shows white.
    LookFrom(Vec3{0.0f, -0.01f, -10.0f}, Vec3{0.0f, 0.0f, 0.0f});
    int bright[4] = {};
    for (int mode : {0, 1, 2, 3}) {
        gGameMode = mode;
        ClearFrame();
        rider.DrawRider();
        bright[mode] = BrightPixels(ReadPixels(0, 0, 640, 480), 0, 0, 640, 480);
    }
    EXPECT_GT(bright[1], 2000) << "the board, seen from below";
    EXPECT_EQ(bright[2], bright[1]) << "the hub draws no shadow";
    EXPECT_LT(bright[3], bright[2] / 4) << "the level's shadow covers the board";
    EXPECT_LT(bright[0], bright[2] / 4) << "the menu preview has its shadow";
}

TEST_F(PlayerGl, NoTrailRightAfterAReset)
{
    EnsureGlWindow();
    gGameMode = 2;
    Player rider;
    rider.trailHead = -1; // the intro and the frame after every reset
    LookFrom(Vec3{9.0f, -4.0f, 3.5f}, Vec3{0.0f, 0.0f, 1.0f});
    ClearFrame();
    rider.DrawTrail();
    EXPECT_EQ(BrightPixels(ReadPixels(0, 0, 640, 480), 0, 0, 640, 480), 0);
    rider.UpdateTrail(); // refilled at the rider: still nothing visible
    ClearFrame();
    rider.DrawTrail();
    EXPECT_EQ(BrightPixels(ReadPixels(0, 0, 640, 480), 0, 0, 640, 480), 0);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
}

TEST_F(PlayerGl, SetbacksDrawFiveRandomsPerSegmentAndStepTheZap)
{
    EnsureGlWindow();
    CellField field(200, 200);
    gDifficulty = 0;
    gCurrentLevel = 0;
    gLevelRecords[0].entryNumber = 0;
    LoadSetbacks(&field);
    ASSERT_EQ(field.setbackCount, 4);
    LookFrom(Vec3{-35.0f, -40.0f, 10.0f}, Vec3{-35.0f, 0.0f, 1.0f});
    gZapPhase = 0.0f;
    gZapFrame = 0.75f;
    gDt = 0.06f; // 20 x 0.06 = 1.2: one frame step
    ClearFrame();
    uint32_t before = gRandomState;
    DrawSetbacks(&field);
    EXPECT_EQ(DrawsBetween(before, gRandomState), 20);
    EXPECT_NEAR(gZapPhase, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(gZapFrame, 0.0f); // 0.75 + 0.25 wraps
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    std::vector<unsigned char> px = ReadPixels(0, 0, 640, 480);
    SavePicture(px, "setbacks");
    EXPECT_GT(BrightPixels(px, 0, 0, 640, 480), 500);

    gDt = 0.01f; // no step this time
    field.setbackCount = 0;
    before = gRandomState;
    DrawSetbacks(&field);
    EXPECT_EQ(before, gRandomState);
    EXPECT_NEAR(gZapPhase, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(gZapFrame, 0.0f);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(PlayerGl, EmittersDrawOneTwistPerVisibleGlowOverEverything)
{
    EnsureGlWindow();
    LookFrom(Vec3{0.0f, -10.0f, 0.0f}, Vec3{0.0f, 0.0f, 0.0f});
    Emitter spark(EmitterSpark, 64);
    Emitter sweep(EmitterSweep, 64);
    Emitter hidden(EmitterGlow, 64);
    spark.flags = EmitterVisible;
    sweep.flags = EmitterVisible;
    sweep.velocity = Vec3{0.0f, 10.0f, 0.0f};
    sweep.position = Vec3{2.0f, 0.0f, 0.0f};
    sweep.colour.w = 1.0f;
    ClearFrame();
    uint32_t before = gRandomState;
    DrawEmitters();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 1) << "the spark's twist only";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    std::vector<unsigned char> px = ReadPixels(0, 0, 640, 480);
    EXPECT_GT(BrightPixels(px, 300, 220, 340, 260), 500) << "the spark faces the camera";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(PlayerGl, SecondPlayersTrailIsPurpleWithTwoPlayers)
{
    EnsureGlWindow();
    gGameMode = 3;
    Player first;
    Player second; // index 1
    LookFrom(Vec3{0.0f, -30.0f, 25.0f}, Vec3{0.0f, -6.0f, 0.0f});
    struct Case {
        Player* rider;
        int players;
        bool purple;
    } cases[] = {{&second, 2, true}, {&second, 1, false}, {&first, 2, false}};
    for (const Case& c : cases) {
        gNumPlayers = c.players;
        RideUp(c.rider);
        ClearFrame();
        c.rider->DrawTrail();
        std::vector<unsigned char> px = ReadPixels(0, 0, 640, 480);
        // The brightest trail pixel: purple has red and blue well above green.
        int best = 0;
        unsigned char r = 0, g = 0, b = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            int sum = px[i] + px[i + 1] + px[i + 2];
            if (sum > best) {
                best = sum;
                r = px[i];
                g = px[i + 1];
                b = px[i + 2];
            }
        }
        ASSERT_GT(best, 150) << "no trail drawn";
        if (c.purple) {
            EXPECT_GT(r, g + 30);
            EXPECT_GT(b, g + 40);
        } else {
            EXPECT_NEAR(r, g, 8);
        }
    }
    gPlayers = nullptr;
}
