// The HUD's rules: empty meters, regeneration, the shields row, the banner's
// copies, the flash, the pause bookkeeping, the living-cell graph and the
// disc's rim.
#include "frame_timer.h"
#include "game_state.h"
#include "hud.h"
#include "hud_graph.h"
#include "menu.h"
#include "player.h"

#include <gtest/gtest.h>

// Each test starts from the game's state at load.
using HudBanner = GameStateTest;
using HudDisc = GameStateTest;
using HudFlash = GameStateTest;
using HudGraph = GameStateTest;
using HudMeters = GameStateTest;
using HudPause = GameStateTest;
using HudShields = GameStateTest;

namespace {

TEST_F(HudMeters, AnEmptyMeterBeepsOncePerSecond)
{
    struct Case {
        float health, ammo, attitude;
        int beeps;
    } cases[] = {
        {0.0f, 0.5f, 0.5f, 2},  // exactly 0 is empty
        {0.5f, -0.1f, 0.5f, 2},
        {0.5f, 0.5f, 0.0f, 2},
        {0.01f, 0.5f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        gMeterBlink = 0.0f;
        gDt = 0.25f;
        int beeps = 0;
        for (int frame = 0; frame < 8; frame++) { // two seconds
            gHealth = c.health;
            gAmmo = c.ammo;
            gAttitude = c.attitude;
            // Five living cells and a living boss give no regeneration, so an empty meter stays
            // empty for all eight frames.
            beeps += StepMeters(5, false) ? 1 : 0;
            EXPECT_GE(gMeterBlink, 0.0f);
            EXPECT_LE(gMeterBlink, 1.0f);
        }
        // At 0.25 s a frame, two seconds of an empty meter give two beeps; a meter at exactly 0 or
        // below counts as empty, while 0.01 does not.
        EXPECT_EQ(beeps, c.beeps) << c.health << " " << c.ammo << " " << c.attitude;
    }
}

TEST_F(HudMeters, RegenerateWithNoCellsOrADeadBoss)
{
    struct Case {
        int living;
        bool bossDead;
        bool rises;
    } cases[] = {{0, false, true}, {12, true, true}, {12, false, false}};
    for (const Case& c : cases) {
        gHealth = 0.0f;
        gAmmo = 0.5f;
        gAttitude = 0.95f;
        gDt = 0.5f;
        StepMeters(c.living, c.bossDead);
        if (c.rises) {
            EXPECT_FLOAT_EQ(gHealth, 0.1f); // an empty meter rises too
            EXPECT_FLOAT_EQ(gAmmo, 0.6f);
            // 0.95 + 0.1 would pass 1, so the meter is held at 1.
            EXPECT_FLOAT_EQ(gAttitude, 1.0f); // capped
        } else {
            EXPECT_FLOAT_EQ(gHealth, 0.0f);
            EXPECT_FLOAT_EQ(gAmmo, 0.5f);
            EXPECT_FLOAT_EQ(gAttitude, 0.95f);
        }
    }
}

TEST_F(HudMeters, EmptyMeterFlashesTowardsWhite)
{
    Vec4 c;
    // At full blink an empty meter is pure white, whatever its own hue.
    gMeterBlink = 1.0f;
    MeterColour(1, 0.0f, &c);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    EXPECT_FLOAT_EQ(c.z, 1.0f);
    EXPECT_FLOAT_EQ(c.w, 1.0f);
    gMeterBlink = 0.5f;
    MeterColour(0, 0.0f, &c);
    EXPECT_FLOAT_EQ(c.x, 1.0f);
    EXPECT_FLOAT_EQ(c.y, 0.65f);
    EXPECT_FLOAT_EQ(c.w, 0.65f);
    // A non-empty meter keeps its plain hue (0.8, 1, 0) with an alpha of 0.3.
    MeterColour(2, 0.4f, &c); // not empty: the plain hue
    EXPECT_FLOAT_EQ(c.x, 0.8f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    EXPECT_FLOAT_EQ(c.z, 0.0f);
    EXPECT_FLOAT_EQ(c.w, 0.3f);
    // The bar grows linearly to 88 at a full meter, so a half meter gives 44.
    EXPECT_EQ(MeterBarHeight(1.0f), 88);
    EXPECT_EQ(MeterBarHeight(0.5f), 44);
    EXPECT_EQ(MeterBarHeight(0.0f), 0);
}

TEST_F(HudShields, SlotsLieInTwoOffsetRows)
{
    // The first row holds four slots 32 apart from x 30. The second row holds three, shifted right
    // by 16 and down by 32.
    const float expected[7][2] = {{30, 30}, {62, 30}, {94, 30}, {126, 30},
                                  {46, 62}, {78, 62}, {110, 62}};
    for (int i = 0; i < 7; i++) {
        float x, y;
        ShieldSlotPosition(i, &x, &y);
        EXPECT_FLOAT_EQ(x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(y, expected[i][1]) << i;
    }
    // The wave: 0.8 where its sine is not positive, up to 1 at its crest.
    EXPECT_FLOAT_EQ(ShieldLevel(0, 0.0f), 0.8f);
    EXPECT_NEAR(ShieldLevel(0, 0.25f), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ShieldLevel(0, 0.75f), 0.8f);
    // Slot 1 starts further along the wave than slot 0, so at t 0 it already sits above 0.8.
    EXPECT_NEAR(ShieldLevel(1, 0.0f), 0.8f + 0.2f * 0.75f, 1e-4f); // sin 60
}

TEST_F(HudBanner, CopiesSlideInAndMeetAtTwoSeconds)
{
    float x[3];
    // The copies close in at 300 a second: at countdown 5 they are 3 s from meeting, so 900 either
    // side of 120.
    BannerCopyX(5.0f, x);
    EXPECT_FLOAT_EQ(x[0], 120.0f);
    EXPECT_FLOAT_EQ(x[1], 1020.0f);
    EXPECT_FLOAT_EQ(x[2], -780.0f);
    BannerCopyX(2.5f, x);
    // At 2.5 the copies are 0.5 s from meeting: 120 ± 150.
    EXPECT_FLOAT_EQ(x[1], 270.0f);
    EXPECT_FLOAT_EQ(x[2], -30.0f);
    for (float countdown : {2.0f, 1.0f, 0.01f}) {
        BannerCopyX(countdown, x);
        EXPECT_FLOAT_EQ(x[1], 120.0f);
        EXPECT_FLOAT_EQ(x[2], 120.0f);
    }
}

TEST_F(HudFlash, FadesByItsRateAndStopsWhenSpent)
{
    gFlashAlpha = 1.0f;
    gFlashRate = 2.0f;
    gFlashColor = Vec4{1.0f, 0.5f, 0.25f, 0.8f};
    gDt = 0.25f;
    Vec4 c;
    // Alpha falls by rate × dt, here 2 × 0.25. The colour's alpha is scaled by what remains, 0.8 ×
    // 0.5 = 0.4.
    ASSERT_TRUE(StepFlash(&c));
    EXPECT_FLOAT_EQ(gFlashAlpha, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    EXPECT_FLOAT_EQ(c.w, 0.4f);
    ASSERT_TRUE(StepFlash(&c));
    EXPECT_FLOAT_EQ(gFlashAlpha, 0.0f);
    // Once alpha has reached 0 the step draws nothing and alpha stays at 0.
    EXPECT_FALSE(StepFlash(&c));
    EXPECT_FLOAT_EQ(gFlashAlpha, 0.0f);
}

TEST_F(HudFlash, LoadValues)
{
    EXPECT_FLOAT_EQ(gFlashAlpha, 0.0f);
    EXPECT_FLOAT_EQ(gFlashRate, 1.0f);
    EXPECT_FLOAT_EQ(gFlashColor.x, 1.0f);
    EXPECT_FLOAT_EQ(gFlashColor.w, 1.0f);
}

TEST_F(HudPause, SlowsTheWorldAndForcesThePauseScreen)
{
    Menu* saved = gMenu;
    Menu menu;
    gMenu = &menu;
    gRawDt = 0.25f;
    for (int frame = 1; frame <= 5; frame++) {
        // The screen is set back to 4 each frame to check that a paused step forces it to 10 every
        // time.
        menu.screen = 4;
        StepPause(true);
        EXPECT_FLOAT_EQ(gTimeScale, 0.01f);
        EXPECT_EQ(menu.screen, 10);
        // The fade rises by the raw frame time of 0.25, so it reaches 1 at frame 4 and stays
        // there.
        EXPECT_FLOAT_EQ(gPauseFade, frame < 4 ? 0.25f * (float)frame : 1.0f);
    }
    StepPause(false);
    EXPECT_FLOAT_EQ(gPauseFade, 0.0f);
    EXPECT_FLOAT_EQ(gTimeScale, 1.0f);
    EXPECT_EQ(menu.screen, 10); // left alone when not paused
    // The game's own menu is put back so later tests do not see the one on the stack.
    gMenu = saved;
}

TEST_F(HudGraph, FillsInSixtyFramesThenSamplesOncePerSecond)
{
    gGraphSampleCount = 0; // as the field's Clear does
    gGraphTimer = 0.0f;
    gDt = 0.01f;
    for (int i = 0; i < 60; i++)
        StepCellGraph(i == 59 ? 77 : 40);
    EXPECT_EQ(gGraphSampleCount, 60);
    for (int i = 0; i < 59; i++)
        EXPECT_EQ(gGraphSamples[i], 40);
    EXPECT_EQ(gGraphSamples[59], 77);
    EXPECT_EQ(gGraphHead, 0);
    // Now only when the timer passes a second (it stands at 0.6).
    gDt = 0.1f;
    for (int i = 0; i < 4; i++)
        StepCellGraph(5);
    EXPECT_EQ(gGraphSampleCount, 60);
    // 0.6 + 5 × 0.1 = 1.1 passes the second, so a sample is taken and one second is taken off the
    // timer.
    int hi = StepCellGraph(5); // 1.1 s: sample, timer back to about 0.1
    EXPECT_EQ(gGraphSampleCount, 61);
    EXPECT_EQ(gGraphSamples[0], 5);
    EXPECT_EQ(gGraphHead, 1);
    EXPECT_NEAR(gGraphTimer, 0.1f, 1e-4f);
    // The value returned is the timer's fraction of a second on a 0 to 60 scale.
    EXPECT_EQ(hi, (int)(gGraphTimer * 60.0f));
}

TEST_F(HudGraph, BarHeightsAndABadHead)
{
    // One bar unit for every 20 cells, capped at 50: 39 gives 1 and 999 gives 49.
    EXPECT_EQ(GraphBarHeight(0), 0);
    EXPECT_EQ(GraphBarHeight(39), 1);
    EXPECT_EQ(GraphBarHeight(999), 49);
    EXPECT_EQ(GraphBarHeight(1000), 50);
    EXPECT_EQ(GraphBarHeight(64000), 50);
    gGraphHead = 4000; // out of the ring: the sample goes to entry 0
    gGraphSampleCount = 0;
    gDt = 0.01f;
    StepCellGraph(9);
    EXPECT_EQ(gGraphSamples[0], 9);
    EXPECT_EQ(gGraphHead, 1);
}

TEST_F(HudDisc, RimPointsRunFromTheBottomRoundAndClose)
{
    float p[2], t[2];
    // Point 0 is the bottom middle of the box: x is 26 + 23/2 = 37.5, y is 377 + 23 = 400, and the
    // texture coordinate is (0.5, 1).
    DiscRimPoint(26.0f, 377.0f, 23.0f, 23.0f, 0, p, t);
    EXPECT_FLOAT_EQ(p[0], 37.5f);
    EXPECT_FLOAT_EQ(p[1], 400.0f);
    EXPECT_FLOAT_EQ(t[0], 0.5f);
    EXPECT_FLOAT_EQ(t[1], 1.0f);
    // Thirty-two points make the full round, so point 8 is a quarter turn, at the right edge
    // halfway up.
    DiscRimPoint(0.0f, 0.0f, 40.0f, 20.0f, 8, p, t); // 90 degrees
    EXPECT_NEAR(p[0], 40.0f, 1e-4f);
    EXPECT_NEAR(p[1], 10.0f, 1e-4f);
    float q[2], u[2];
    // Point 32 coincides with point 0, so the rim closes.
    DiscRimPoint(0.0f, 0.0f, 40.0f, 20.0f, 32, p, t);
    DiscRimPoint(0.0f, 0.0f, 40.0f, 20.0f, 0, q, u);
    EXPECT_FLOAT_EQ(p[0], q[0]);
    EXPECT_FLOAT_EQ(p[1], q[1]);
}

} // namespace
