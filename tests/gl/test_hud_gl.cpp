// The HUD pass in a real GL context: what it draws in the hub and in a level,
// the shared quad and disc, the flash, the banner, the state it leaves behind
// and the pause bookkeeping; the you-win sparkles' quads.
#include "archive.h"
#include "boss.h"
#include "camera.h"
#include "carousel.h"
#include "cell_field.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "gl_window.h"
#include "hud.h"
#include "hud_graph.h"
#include "menu.h"
#include "player.h"
#include "sparkles.h"
#include "test_support.h"
#include "texture.h"

#include <unistd.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// Lit pixels of a rectangle given in the 640 x 480 overlay (y down).
int LitPixels(int x, int y, int w, int h)
{
    std::vector<unsigned char> px = ReadPixels(x, 480 - y - h, w, h);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] + px[i + 1] + px[i + 2] > 30)
            n++;
    return n;
}

void Overlay()
{
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void ExpectNormalBlend()
{
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

class HudTest : public GameStateTest {
protected:
    void SetUp() override
    {
        EnsureGlWindow();
        gField = new CellField(80, 80);
        gField->Clear();
        gBoss = new Boss;
        gMenu = new Menu;
        gDt = 1.0f / 60.0f;
        gRawDt = 1.0f / 60.0f;
        gLevelCountdown = 0.0f;
        gPaused = 0;
        gHealth = gAmmo = gAttitude = 1.0f;
        CameraReset();
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 1000.0);
        CameraApplyView();
        glEnable(GL_DEPTH_TEST);
        ClearFrame();
    }
    void TearDown() override
    {
        delete gMenu;
        gMenu = nullptr;
        delete gBoss;
        gBoss = nullptr;
        delete gField;
        gField = nullptr;
    }
};

TEST_F(HudTest, HubShowsOnlyTheShieldsRow)
{
    gGameMode = 2;
    gFlashAlpha = 1.0f; // the flash belongs to levels only
    DrawHud();
    EXPECT_GT(LitPixels(30, 30, 128, 64), 2000);
    EXPECT_EQ(LitPixels(0, 270, 140, 210), 0); // no meters
    EXPECT_EQ(LitPixels(450, 50, 180, 50), 0); // no graph
    EXPECT_EQ(LitPixels(280, 20, 80, 90), 0);  // no carousel
    EXPECT_FLOAT_EQ(gFlashAlpha, 1.0f);
    gFlashAlpha = 0.0f;
}

TEST_F(HudTest, LevelShowsMetersCompassGraphAndCarousel)
{
    gGameMode = 3;
    gNumPlayers = 1;
    gAmmo = 0.0f; // an empty meter: its arrow on the compass
    gField->livingCount = 500; // bars of 25 pixels
    for (int32_t& sample : gGraphSamples)
        sample = 500;
    GLfloat projection[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    DrawHud();
    EXPECT_GT(LitPixels(22, 278, 100, 190), 2000); // meters and icons
    EXPECT_GT(LitPixels(450, 74, 180, 3), 150);    // the graph's line over its bars
    EXPECT_EQ(LitPixels(450, 50, 180, 20), 0);     // above them only the dark backdrop
    EXPECT_GT(LitPixels(280, 20, 80, 90), 300);    // carousel slots
    EXPECT_GT(LitPixels(400, 300, 240, 180), 500); // the compass, lower right
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(after[i], projection[i]);
    GLint depthWrites = 0;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    ExpectNormalBlend();
    EXPECT_FLOAT_EQ(gTimeScale, 1.0f);
}

// With the game's own pictures: the graph's bars, the thermometers and the
// shields show their art.
TEST_F(HudTest, LevelWithTheGameArt)
{
    std::string archive = std::string(KIPS_GAME_DIR) + "/data.vrx";
    if (access(archive.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no data archive at " << archive;
    TempDir dir(true);
    ASSERT_EQ(symlink(archive.c_str(), "data.vrx"), 0);
    LoadDataArchive();
    LoadAllTextures();
    gGameMode = 3;
    gNumPlayers = 1;
    gField->livingCount = 500;
    for (int32_t& sample : gGraphSamples)
        sample = 500;
    gHealth = 0.5f;
    DrawHud();
    EXPECT_GT(LitPixels(450, 76, 180, 24), 3000);  // bars 25 pixels high
    EXPECT_EQ(LitPixels(450, 50, 180, 20), 0);
    EXPECT_GT(LitPixels(22, 278, 96, 128), 3000);  // thermometers
    EXPECT_GT(LitPixels(30, 30, 128, 64), 2000);   // shields (blank slots too)
    ExpectNormalBlend();
}

TEST_F(HudTest, PausedFramesForceThePauseScreen)
{
    gGameMode = 3;
    gPaused = 1;
    gMenu->screen = 4;
    gPauseFade = 0.0f;
    gRawDt = 0.5f;
    DrawHud();
    EXPECT_EQ(gMenu->screen, 10);
    EXPECT_FLOAT_EQ(gTimeScale, 0.01f);
    EXPECT_FLOAT_EQ(gPauseFade, 0.5f);
    gPaused = 0;
    DrawHud();
    EXPECT_FLOAT_EQ(gTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(gPauseFade, 0.0f);
}

TEST_F(HudTest, FlashCoversTheScreenAndBannerItsBand)
{
    gGameMode = 3;
    gFlashAlpha = 1.0f;
    gFlashRate = 2.0f;
    gFlashColor = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    DrawHud();
    EXPECT_NEAR(gFlashAlpha, 1.0f - 2.0f / 60.0f, 1e-5f);
    EXPECT_GT(LitPixels(0, 0, 640, 480), 640 * 480 * 9 / 10);
    gFlashAlpha = 0.0f;

    ClearFrame();
    Overlay();
    glEnable(GL_BLEND);
    gLevelCountdown = 1.0f; // all three copies on (120, 100, 400, 100)
    for (int frame = 0; frame < 4; frame++)
        DrawCompleteBanner();
    EXPECT_GT(LitPixels(130, 110, 380, 80), 380 * 80 * 9 / 10);
    EXPECT_EQ(LitPixels(0, 220, 640, 100), 0);
    ExpectNormalBlend();
    gLevelCountdown = 0.0f;
}

TEST_F(HudTest, QuadAndDiscFillTheirBoxes)
{
    ClearFrame();
    Overlay();
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad(100.0f, 50.0f, 40.0f, 20.0f);
    EXPECT_EQ(LitPixels(100, 50, 40, 20), 800);
    EXPECT_EQ(LitPixels(0, 0, 640, 50), 0);
    EXPECT_EQ(LitPixels(0, 70, 640, 20), 0);
    ClearFrame();
    DrawDisc(200.0f, 200.0f, 100.0f, 60.0f);
    EXPECT_EQ(LitPixels(245, 225, 10, 10), 100); // the middle
    EXPECT_EQ(LitPixels(200, 200, 8, 5), 0);     // the box's corner lies outside
    int lit = LitPixels(200, 200, 100, 60);
    EXPECT_NEAR(lit, 3.14159f * 50.0f * 30.0f, 150.0f);
}

TEST_F(HudTest, SparklesDrawWhileAlive)
{
    MenuSparkle records[kMenuSparkles] = {};
    int32_t count = 0;
    SpawnSparkleInWindow(records, &count, 320.0f, 240.0f, 40.0f, 640, 480);
    ClearFrame();
    Overlay();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawSparkles(records, count);
    std::vector<unsigned char> px = ReadPixels(320, 240, 1, 1);
    EXPECT_EQ(px[0], 0);
    EXPECT_GT(px[1], 200); // green
    EXPECT_GT(LitPixels(280, 200, 80, 80), 3000);
    records[0].life = 0.0f;
    ClearFrame();
    DrawSparkles(records, count);
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);
}

} // namespace
