// Drawing the shots, bubbles, the boss with its projectiles and the weapon
// carousel in a real GL context: something is drawn where it should be, the
// blend function comes back, and the random draws per drawn element.
#include "boss.h"
#include "boss_projectiles.h"
#include "bubble.h"
#include "camera.h"
#include "carousel.h"
#include "carousel_drawing.h"
#include "cell_field.h"
#include "emitter.h"
#include "frame_timer.h"
#include "frame_update.h"
#include "game_state.h"
#include "gl_window.h"
#include "input.h"
#include "player.h"
#include "random.h"
#include "shot.h"
#include "test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

int LitPixels(int x0, int y0, int w, int h)
{
    std::vector<unsigned char> px = ReadPixels(x0, y0, w, h);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] + px[i + 1] + px[i + 2] > 60)
            n++;
    return n;
}

void ExpectNormalBlend()
{
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

class DrawTest : public GameStateTest {
protected:
    void SetUp() override
    {
        EnsureGlWindow();
        gField = new CellField(80, 80);
        gField->Clear();
        gBoss = new Boss;
        gDt = 1.0f / 60.0f;
        gGameMode = 3;
        gLevelCountdown = 0.0f;
        LookFrom(Vec3{0.0f, -30.0f, 10.0f}, Vec3{0.0f, 0.0f, 3.0f});
        ClearFrame();
    }
    void TearDown() override
    {
        while (gShotList)
            delete gShotList;
        while (gBubbleList)
            delete gBubbleList;
        delete gBoss;
        gBoss = nullptr;
        delete gField;
        gField = nullptr;
    }
};

TEST_F(DrawTest, MissileDrawsItsCrossedQuadsOthersNothing)
{
    Mat4 f;
    Mat4FromEuler(&f, -90.0f, 0.0f, 0.0f); // along +x
    Vec3 at{0.0f, 0.0f, 3.0f};
    Mat4SetColumn(&f, 3, &at);
    Shot* bolt = SpawnShot(WeaponCrossbow, &f, nullptr);
    bolt->Draw();
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);
    Shot* missile = SpawnShot(WeaponMissile, &f, nullptr);
    missile->Draw();
    EXPECT_GT(LitPixels(0, 0, 640, 480), 20);
    ExpectNormalBlend();
}

TEST_F(DrawTest, BubbleBodyIconAndShieldFlicker)
{
    Bubble* b = SpawnBubble(BubbleHospital);
    b->position = Vec3{0.0f, 0.0f, 3.0f};
    uint32_t before = gRandomState;
    b->Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 0);
    EXPECT_GT(LitPixels(0, 0, 640, 480), 1000);
    delete b;

    // A shield with living cells flickers: three draws, and it fades the flash.
    Bubble* shield = SpawnBubble(BubbleShieldFirst);
    shield->position = Vec3{0.0f, 0.0f, 3.0f};
    gField->livingCount = 3;
    gShieldFlash = 1.0f;
    before = gRandomState;
    shield->Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 3);
    EXPECT_NEAR(gShieldFlash, 1.0f - gDt, 1e-6f);
    gField->livingCount = 0;
    before = gRandomState;
    shield->Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 0);

    // During the countdown only the icon is drawn; a kind with no icon then
    // draws nothing, and a kind beyond the table is drawn without one.
    ClearFrame();
    gLevelCountdown = 3.0f;
    Bubble odd(40);
    odd.flags = BubbleActive;
    odd.position = Vec3{0.0f, 0.0f, 3.0f};
    odd.Draw();
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);
    Bubble none(0);
    none.flags = BubbleActive;
    none.position = odd.position;
    none.Draw();
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);
    Bubble sword(BubbleSword);
    sword.flags = BubbleActive;
    sword.position = odd.position;
    sword.Draw();
    EXPECT_GT(LitPixels(0, 0, 640, 480), 50);
}

TEST_F(DrawTest, DeadBossDrawsNothingLiveBossAndProjectilesDraw)
{
    gBoss->Draw();
    EXPECT_EQ(LitPixels(0, 0, 640, 480), 0);

    gBoss->InitForLevel(4);
    Vec3 at{0.0f, 0.0f, 0.0f};
    Mat4FromEuler(&gBoss->placement, -90.0f, 0.0f, 0.0f); // facing -y, the camera
    Mat4SetColumn(&gBoss->placement, 3, &at);
    gBoss->Draw();
    int body = LitPixels(0, 0, 640, 480);
    EXPECT_GT(body, 2000);
    // The additive faces of this type leave additive blending set.
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);

    // A splash beside the boss adds pixels.
    ClearFrame();
    gBoss->dead = 1;
    gBoss->launchState[0] = LaunchSplash;
    gBoss->launchTimer[0] = 5.0f;
    gBoss->launchSize[0] = 3.0f;
    gBoss->launchExtent[0] = 1.0f;
    Mat4Identity(&gBoss->launchPlacement[0]);
    Vec3 splash{0.0f, 0.0f, 0.1f};
    Mat4SetColumn(&gBoss->launchPlacement[0], 3, &splash);
    uint32_t before = gRandomState;
    gBoss->Draw();
    EXPECT_EQ(DrawsBetween(before, gRandomState), 1) << "the fire splash flickers";
    EXPECT_GT(LitPixels(0, 0, 640, 480), 500);
    ExpectNormalBlend();
}

TEST_F(DrawTest, EveryCrawlerDraws)
{
    const int types[] = {2, 5, 6};
    for (int type : types) {
        ClearFrame();
        gBoss->InitForLevel(type);
        gBoss->dead = 1;
        gBoss->launchState[0] = LaunchCrawling;
        gBoss->launchTimer[0] = 5.0f;
        gBoss->launchSize[0] = 2.0f;
        gBoss->launchExtent[0] = 1.0f;
        Mat4Identity(&gBoss->launchPlacement[0]);
        gBoss->DrawLaunches();
        EXPECT_GT(LitPixels(0, 0, 640, 480), 200) << type;
    }
}

TEST_F(DrawTest, CarouselStepsOnlyThePlayersInTheGame)
{
    gNumPlayers = 1;
    for (int p = 0; p < 2; p++)
        for (int k = 0; k < 3; k++)
            gWeaponSlots[p][k] = 29;
    gTripleReady[1] = 0;
    DrawWeaponCarouselOverlay();
    EXPECT_TRUE(gTripleReady[0]);
    EXPECT_FALSE(gTripleReady[1]);
    // The slots at the top middle of the 640 x 480 overlay (GL rows from below).
    EXPECT_GT(LitPixels(290, 480 - 110, 60, 90), 300);
    ExpectNormalBlend();
    GLint depthWrites = 0;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    gNumPlayers = 2;
    DrawWeaponCarouselOverlay();
    EXPECT_TRUE(gTripleReady[1]);
}

// One whole level frame through the idle callback: a shot fired in the
// control pass tests the cell under its start in the same frame, is deleted
// at the frame's end once it hit, and the bubbles are stocked and kept.
TEST_F(DrawTest, LevelFrameFiresTestsAndCleansUp)
{
    Player* rider = new Player;
    gPlayers = rider;
    gPlayer1 = rider;
    gNumPlayers = 1;
    gHealth = gAmmo = gAttitude = 1.0f;
    Vec3 at{10.0f, 10.0f, 0.0f};
    Mat4SetColumn(&rider->body, 3, &at);
    Mat4Copy(&rider->draw, &rider->body);
    Mat4Copy(&rider->previous, &rider->body);
    // The trigger starts its shots one unit ahead, at the hover height.
    Vec3 start{10.0f, 11.0f, 0.0f};
    Cell* cell = gField->CellAtPos(&start, nullptr, nullptr, nullptr);

    OnIdle(); // the first frame stocks the bubbles
    EXPECT_EQ(CountBubbles(1), 1);
    cell->history = CellAliveNow | CellAlivePrev;
    cell->markers = 0;
    SetKeyState(32, 1); // player 1's fire key
    OnIdle();
    SetKeyState(32, 0);
    EXPECT_FALSE(CellIsLiving(*cell));
    EXPECT_TRUE(cell->markers & CellPopping);
    int shots = 0;
    for (Shot* s = gShotList; s; s = s->next) {
        EXPECT_FALSE(s->flags & ShotDead);
        EXPECT_TRUE(s->glow->flags & EmitterVisible);
        shots++;
    }
    EXPECT_EQ(shots, 2) << "one of the three shots hit and was deleted";
    int bubbles = 0;
    for (Bubble* b = gBubbleList; b; b = b->next)
        bubbles++;
    EXPECT_EQ(bubbles, 8);
    while (gShotList)
        delete gShotList;
    gPlayers = nullptr;
    gPlayer1 = nullptr;
    delete rider;
}

} // namespace
